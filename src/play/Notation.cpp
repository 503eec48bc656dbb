// SPDX-License-Identifier: MIT
#include "play/Game.h"

namespace veltrix {

void Game::BuildNotation() {
  MoveCount = 0;
  for (int step = 1; step <= JumpCount; ++step) {
    if (step == 1)
      StartNotationEntry(step);
    else
      ExtendNotation(step);
  }
}

void Game::StartNotationEntry(int step) {
  ++MoveCount;
  Notation[MoveCount] = CellLetter[JumpLog[step][0]] + "-" + CellLetter[JumpLog[step][1]];
}

// A jump from where the last one landed is the same piece going on.
void Game::ExtendNotation(int step) {
  if (JumpLog[step][0] == JumpLog[step - 1][1]) {
    Notation[MoveCount] += CellLetter[JumpLog[step][1]];
    return;
  }
  StartNotationEntry(step);
}

}  // namespace veltrix
