// SPDX-License-Identifier: MIT
// The hint's search, a module of its own that the page runs in a Web
// Worker (page/hint-worker.js), loaded on the first hint: the solver stays
// out of the page's first load, and a long search never stops the page.

#include <emscripten.h>

#include "play/Hint.h"

using namespace veltrix;

// The position HintPosition copied out; from * 16 + to of the hinted jump,
// or -1 when there is no solution within the jumps left.
extern "C" EMSCRIPTEN_KEEPALIVE int vx_hint(int readable, unsigned board, int lastLanding, int jumpsLeft) {
  HintQuery asked;
  asked.valid = true;
  asked.readable = readable != 0;
  asked.board = board;
  asked.lastLanding = lastLanding;
  asked.jumpsLeft = jumpsLeft;
  const HintAnswer answer = FindHint(asked);
  return answer.solvable ? answer.from * 16 + answer.to : -1;
}

int main() { return 0; }
