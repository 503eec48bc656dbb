#include "Game.h"
#include "Module1.h"

namespace veltrix {

void Game::RecordSolve() {
  const int s = Module1::CurrentStage;
  const std::int32_t m = MoveCount;
  const std::int32_t j = JumpCount;
  lib.Solved[s] = 1;
  screen_.SetVisible(Ctl::Image3, true);
  screen_.SetText(Ctl::Label22, kTextCleared);
  screen_.SetVisible(Ctl::Label22, true);
  if (m == lib.BestMoves[s] && j == lib.BestJumps[s]) {
    screen_.SetText(Ctl::Label23, kTextBest);
    screen_.SetVisible(Ctl::Label23, true);
  }
  if (m < lib.BestMoves[s]) {
    lib.BestMoves[s] = m;
    lib.BestJumps[s] = j;
    UpdateBestRecord();
  }
  if (m == lib.BestMoves[s] && j < lib.BestJumps[s]) {
    lib.BestJumps[s] = j;
    UpdateBestRecord();
  }
  if (m < lib.YourMoves[s]) {
    lib.YourMoves[s] = m;
    lib.YourJumps[s] = j;
    UpdateYourRecord();
  }
  if (m == lib.YourMoves[s] && j < lib.YourJumps[s]) {
    lib.YourJumps[s] = j;
    UpdateYourRecord();
  }
}

void Game::UpdateBestRecord() {
  ShowBestRecord();
  screen_.SetText(Ctl::Label23, kTextBest);
  screen_.SetVisible(Ctl::Label23, true);
  SaveBestFile();
}

void Game::UpdateYourRecord() {
  const int s = Module1::CurrentStage;
  for (int i = 1; i <= MoveCount; ++i) lib.YourNotation[s][i] = Notation[i];
  ShowYourRecord();
  screen_.SetText(Ctl::Label24, kTextYourRecord);
  screen_.SetVisible(Ctl::Label24, true);
  CountSolved();
  SavePlayerFile();
}

void Game::CountSolved() {
  lib.SolvedCount = 0;
  for (int i = 1; i <= Module1::StageCount; ++i)
    if (lib.Solved[i] == 1) ++lib.SolvedCount;
}

}  // namespace veltrix
