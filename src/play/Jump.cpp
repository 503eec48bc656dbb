// SPDX-License-Identifier: MIT
#include <climits>

#include "play/AccessibleText.h"
#include "play/Game.h"
#include "shared/Module1.h"
#include "shared/Texts.h"

namespace veltrix {

void Game::AcceptTarget() {
  DestCell = CellIndex;
  DestX = CellX;
  DestY = CellY;
  ProbeHit = 0;
  for (int n = 1; n <= TargetCount; ++n) {
    if (TargetCell[n] == DestCell) {
      ProbeHit = 1;
      DirX = TargetDirX[n];
      DirY = TargetDirY[n];
      return;
    }
  }
  RefuseSelection(Text(Txt::MsgBadLanding));
}

void Game::ExecuteJump() {
  const std::int32_t v = History[JumpCount][SelX][SelY] - kSelectionMark;
  History[JumpCount][DestX][DestY] = v;
  DrawCell(DestCell, v);
  History[JumpCount][SelX][SelY] = kEmpty;
  DrawCell(SelCell, kEmpty);
  if (DirY == 0) FlipRow();
  if (DirX == 0) FlipColumn();
  if (DirX != 0 && DirY != 0) FlipDiagonal();
  JumpLog[JumpCount][0] = SelCell;
  JumpLog[JumpCount][1] = DestCell;
  PieceSelected = 0;
  if (!replaying_) RedoSteps.clear();
  CheckSolved();
  if (SolvedNow == 1) {
    BuildNotation();
    // A play helped by a hint keeps no record and writes no file.
    if (HintUsed == 1)
      ShowHintedSolve();
    else
      RecordSolve();
  }
}

// Said after the jump is drawn and its records kept: the jump, what it
// turned over, then the result lines the solve showed.
void Game::AnnounceJump() {
  Turned turned[2] = {};
  int count = 0;
  for (int i = 0; i < kCells && count < 2; ++i) {
    if (i == SelCell || i == DestCell) continue;
    const std::int32_t now = History[JumpCount][ColumnOf(i)][RowOf(i)];
    if (now != History[JumpCount - 1][ColumnOf(i)][RowOf(i)]) turned[count++] = {i, now};
  }
  std::string text = JumpAnnouncement(SelCell, DestCell, turned, count);
  if (SolvedNow == 1)
    text +=
        "\n" + results_ + "\n" + Text(Txt::A11yAnnounceCounts, {{"moves", MoveCount}, {"jumps", JumpCount}});
  results_.clear();
  screen_.Announce(text);
}

void Game::FlipRow() {
  ScanY = SelY;
  for (ScanX = SelX + DirX; ScanX != DestX; ScanX += DirX) FlipCell();
}

void Game::FlipColumn() {
  ScanX = SelX;
  for (ScanY = SelY + DirY; ScanY != DestY; ScanY += DirY) FlipCell();
}

void Game::FlipDiagonal() {
  int n = 1;
  for (ScanX = SelX + DirX; ScanX != DestX; ScanX += DirX, ++n) {
    ScanY = SelY + n * DirY;
    FlipCell();
  }
}

void Game::FlipCell() {
  std::int32_t& c = History[JumpCount][ScanX][ScanY];
  // 3 - c leaves 32 bits only for codes no game writes; such a cell keeps it.
  if (c >= 3 - INT32_MAX) c = 3 - c;
  CellIndex = CellIndexOf(ScanX, ScanY);
  DrawCell(CellIndex, c);
}

void Game::CheckSolved() {
  SolvedNow = 0;
  for (int i = 0; i < kCells; ++i)
    if (History[JumpCount][ColumnOf(i)][RowOf(i)] == kFaceDown) return;
  SolvedNow = 1;
}

// The box stands over the board as the jump left it, marks and all.
void Game::JumpLimitTest() {
  if (JumpCount != kJumpLimit) return;
  ShowCellMarks();
  screen_.Message(Text(Txt::MsgJumpLimit));
  StartStage();
}

// Undo. With a piece selected, the step before the selection carries no
// mark, so the selection is dropped with it.
void Game::Label18_Click() {
  NoteUndoneStep();
  HintCell = -1;
  --JumpCount;
  if (JumpCount < 0) JumpCount = 0;
  PieceSelected = 0;
  ShowJumpCount();
  DrawBoard(JumpCount);
  ShowCellMarks();
}

void Game::Label19_Click() { StartStage(); }

}  // namespace veltrix
