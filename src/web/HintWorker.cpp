// SPDX-License-Identifier: MIT
// The hint's search, a module of its own that the page runs in a Web
// Worker (page/hint-worker.js), loaded on the first hint: the solver stays
// out of the page's first load, and a long search never stops the page.

#include <emscripten.h>

#include <cstdint>

#include "play/Hint.h"
#include "play/Search.h"

using namespace veltrix;

// The position HintPosition copied out; from * 16 + to of the hinted jump,
// -1 when there is no solution within the jumps left, -3 when the stage
// has none from its start. With book 0 the search answers even on the hint
// book's positions (the bench times the search so).
extern "C" EMSCRIPTEN_KEEPALIVE int vx_hint(int readable, unsigned board, int lastLanding, int jumpsLeft,
                                            unsigned start, int book) {
  HintQuery asked;
  asked.valid = true;
  asked.readable = readable != 0;
  asked.board = board;
  asked.lastLanding = lastLanding;
  asked.jumpsLeft = jumpsLeft;
  asked.start = start;
  const HintAnswer answer = book != 0 ? FindHint(asked) : SearchHint(asked);
  if (answer.solvable) return answer.from * 16 + answer.to;
  return answer.why == HintAnswer::kUnsolvable ? -3 : -1;
}

// One of the game's other searches (play/Search.h); out gets the answer's
// nine numbers: solvable, MOVEs, JUMPs, stars; found, its board, MOVEs,
// JUMPs, stars.
extern "C" EMSCRIPTEN_KEEPALIVE void vx_search(int kind, unsigned board, int stars, unsigned seedLo,
                                               unsigned seedHi, const unsigned* taken, int count, int* out) {
  SearchJob job;
  job.kind = static_cast<SearchJob::Kind>(kind);
  job.board = board;
  job.pick.stars = stars;
  job.pick.seed = (std::uint64_t{seedHi} << 32) | seedLo;
  job.pick.taken.assign(taken, taken + count);
  const SearchAnswer a = RunSearch(job);
  const int numbers[9] = {a.figures.solvable,    a.figures.moves,       a.figures.jumps,
                          a.figures.stars,       a.found.found,         static_cast<int>(a.found.board),
                          a.found.figures.moves, a.found.figures.jumps, a.found.figures.stars};
  for (int k = 0; k < 9; ++k) out[k] = numbers[k];
}

int main() { return 0; }
