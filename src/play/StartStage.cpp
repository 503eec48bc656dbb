// SPDX-License-Identifier: MIT
#include "play/Game.h"
#include "shared/Module1.h"

namespace veltrix {

namespace {
// A number with one blank in the place of its sign.
std::string Signed(std::int32_t n) {
  // std::to_string writes the minus itself, so just zero and above get the blank: 7 becomes " 7",
  // -7 stays "-7".
  std::string text = n < 0 ? "" : " ";
  text += std::to_string(n);
  return text;
}
}  // namespace

// ResetPlay has to come before ShowYourRecord: it blanks the Label17 move list, which
// ShowYourRecord then fills for a solved stage. In the other order the list would stay empty.
void Game::StartStage() {
  const int cs = Module1::CurrentStage;
  ShowStageNumber();
  ResetPlay();
  for (int i = 0; i < kCells; ++i) {
    // StageCells is indexed column first, both from 1: cell 6 reads [cs][3][2].
    DrawCell(i, lib.StageCells[cs][ColumnOf(i)][RowOf(i)]);
    screen_.SetVisible(Ctl::Image1, i, true);
  }
  ShowDifficulty();
  ShowSolvedMark();
  ShowBestRecord();
  ShowYourRecord();
  ShowCellMarks();
}

void Game::ResetPlay() {
  const int cs = Module1::CurrentStage;
  MoveCount = 0;
  JumpCount = 0;
  PieceSelected = 0;
  HintUsed = 0;
  HintCell = -1;
  RedoSteps.clear();
  // Differs from the JumpCount of 0 set above, as Label20 is blanked below; ShowJumpCount brings
  // the two into step.
  JumpCountShown = -1;
  // Slot 0 holds the starting layout; the slots after it get -1, which is no cell code.
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) History[0][x][y] = lib.StageCells[cs][x][y];
  for (int k = 1; k <= kMaxSteps; ++k)
    for (int y = 1; y <= 4; ++y)
      for (int x = 1; x <= 4; ++x) History[k][x][y] = -1;
  for (int n = 1; n <= 3; ++n) TargetCell[n] = -1;
  for (int column = 0; column <= 1; ++column)
    for (int k = 1; k <= kMaxSteps; ++k) JumpLog[k][column] = -1;
  for (int i = 0; i < kMoveListLabels; ++i) {
    screen_.SetText(Ctl::Label17, i, "");
    screen_.SetVisible(Ctl::Label17, i, false);
  }
  // Left visible but empty, so nothing of the previous play shows.
  for (Ctl label : {Ctl::Label20, Ctl::Label22, Ctl::Label23, Ctl::Label24}) {
    screen_.SetText(label, "");
    screen_.SetVisible(label, true);
  }
  for (std::optional<Txt>& line : ResultLine) line.reset();
}

void Game::ShowStageNumber() {
  screen_.SetText(Ctl::Label1, Signed(Module1::CurrentStage));
  screen_.SetVisible(Ctl::Label1, true);
}

void Game::ShowDifficulty() {
  const std::int32_t stars = lib.Difficulty[Module1::CurrentStage];
  std::string text;
  // Stops at five stars whatever the table holds; zero or less gives an empty text.
  for (std::int32_t n = 0; n < stars && n < 5; ++n) text += "★";
  screen_.SetText(Ctl::Label8, text);
  screen_.SetVisible(Ctl::Label8, true);
}

void Game::ShowSolvedMark() { screen_.SetVisible(Ctl::Image3, lib.Solved[Module1::CurrentStage] == 1); }

void Game::ShowBestRecord() {
  const int cs = Module1::CurrentStage;
  screen_.SetText(Ctl::Label12, std::to_string(lib.BestMoves[cs]));
  screen_.SetText(Ctl::Label13, std::to_string(lib.BestJumps[cs]));
  // A missing record is still written as "99" above, but hidden here. Moves and jumps are judged
  // separately.
  screen_.SetVisible(Ctl::Label12, lib.BestMoves[cs] != kNoRecord);
  screen_.SetVisible(Ctl::Label13, lib.BestJumps[cs] != kNoRecord);
}

void Game::ShowYourRecord() {
  const int cs = Module1::CurrentStage;
  screen_.SetText(Ctl::Label15, std::to_string(lib.YourMoves[cs]));
  screen_.SetText(Ctl::Label16, std::to_string(lib.YourJumps[cs]));
  if (lib.Solved[cs] == 1) {
    screen_.SetVisible(Ctl::Label15, true);
    screen_.SetVisible(Ctl::Label16, true);
  }
  // An unsolved stage leaves Label17 untouched; in StartStage, ResetPlay has already emptied it.
  if (lib.Solved[cs] == 0) {
    screen_.SetVisible(Ctl::Label15, false);
    screen_.SetVisible(Ctl::Label16, false);
    return;
  }
  // All labels are cleared first, so a list of 8 moves leaves no rows of an earlier one of 12.
  for (int i = 0; i < kMoveListLabels; ++i) {
    screen_.SetText(Ctl::Label17, i, "");
    screen_.SetVisible(Ctl::Label17, i, false);
  }
  // Moves count from 1 and labels from 0: move 30 lands in Label17(29), and later moves are not
  // listed.
  for (int n = 1; n <= lib.YourMoves[cs] && n <= kMoveListLabels; ++n) {
    screen_.SetText(Ctl::Label17, n - 1, lib.YourNotation[cs][n]);
    screen_.SetVisible(Ctl::Label17, n - 1, true);
  }
}

void Game::ShowCellLetters() {
  for (int i = 0; i < kCells; ++i) {
    screen_.SetText(Ctl::Label2, i, CellLetter[i]);
    screen_.SetVisible(Ctl::Label2, i, true);
  }
}

void Game::ShowJumpCount() {
  JumpCountShown = JumpCount;
  screen_.SetText(Ctl::Label20, std::to_string(JumpCount));
  screen_.SetVisible(Ctl::Label20, true);
}

}  // namespace veltrix
