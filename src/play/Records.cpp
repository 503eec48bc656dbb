// SPDX-License-Identifier: MIT
#include "play/Game.h"
#include "shared/Module1.h"
#include "shared/record.h"
#include "stages/SharedSave.h"

namespace veltrix {

// A solution that ties the best-known record is announced; one that beats a
// record replaces it. The files of the records it beat are saved together
// at the end, so a kill or a failure keeps both new records or neither. A
// tie with the player's own record changes nothing.
void Game::RecordSolve() {
  const int s = Module1::CurrentStage;
  const Record solution{MoveCount, JumpCount};
  lib.Solved[s] = 1;
  screen_.SetVisible(Ctl::Image3, true);
  ShowResultLine(Ctl::Label22, Txt::ResultCleared);
  if (Ties(solution, {lib.BestMoves[s], lib.BestJumps[s]})) ShowResultLine(Ctl::Label23, Txt::ResultBest);
  if (Beats(solution, {lib.BestMoves[s], lib.BestJumps[s]})) {
    lib.BestMoves[s] = solution.moves;
    lib.BestJumps[s] = solution.jumps;
    UpdateBestRecord();
  }
  if (Beats(solution, {lib.YourMoves[s], lib.YourJumps[s]})) {
    lib.YourMoves[s] = solution.moves;
    lib.YourJumps[s] = solution.jumps;
    UpdateYourRecord();
  }
  SaveRecordFiles();
}

void Game::UpdateBestRecord() {
  ShowBestRecord();
  ShowResultLine(Ctl::Label23, Txt::ResultBest);
  FilesToSave |= kSaveBestFile;
}

void Game::UpdateYourRecord() {
  const int s = Module1::CurrentStage;
  for (int i = 1; i <= MoveCount; ++i) lib.YourNotation[s][i] = Notation[i];
  ShowYourRecord();
  ShowResultLine(Ctl::Label24, Txt::ResultYourRecord);
  CountSolved();
  FilesToSave |= kSavePlayerFile;
}

void Game::CountSolved() {
  lib.SolvedCount = 0;
  for (int i = 1; i <= Module1::StageCount; ++i)
    if (lib.Solved[i] == 1) ++lib.SolvedCount;
}

}  // namespace veltrix
