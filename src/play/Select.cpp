// SPDX-License-Identifier: MIT
#include <climits>

#include "play/AccessibleText.h"
#include "play/Game.h"
#include "shared/Module1.h"

namespace veltrix {

namespace {
// The marks follow whatever the click changed, whichever way it returns.
struct MarksAfterClick {
  Game& game;
  ~MarksAfterClick() { game.ShowCellMarks(); }
};
}  // namespace

// A click goes one of three ways: to the editor, to selecting the piece on an occupied cell, or to
// landing the selected piece on an empty one. With a piece already selected, an occupied cell only
// beeps, even the piece's own.
void Game::Image1_Click(int index) {
  const MarksAfterClick marks{*this};
  HintCell = -1;
  CellIndex = index;
  CellX = ColumnOf(CellIndex);
  CellY = RowOf(CellIndex);
  if (EditorMode == 1) {
    EditorToggleCell();
    return;
  }
  ShowJumpCount();
  const std::int32_t c = History[JumpCount][CellX][CellY];
  if (c != kEmpty) {
    // A code from a hand-edited file may be too large to take the mark.
    if (PieceSelected == 1 || c > INT32_MAX - kSelectionMark) {
      screen_.Beep();
      return;
    }
    SelectPiece();
    FindJumpTargets();
    if (PieceSelected == 1 && !hinting_) {
      int landings[3] = {};
      for (int n = 1; n <= TargetCount; ++n) landings[n - 1] = TargetCell[n];
      screen_.Announce(SelectionAnnouncement(SelCell, landings, TargetCount));
    }
    return;
  }
  if (PieceSelected == 0) {
    screen_.Beep();
    return;
  }
  AcceptTarget();
  if (ProbeHit == 1 && PieceSelected == 1) {
    ExecuteJump();
    AnnounceJump();
  }
  JumpLimitTest();
}

// The selection gets a history step of its own: the mark goes on the copy, and the step below
// keeps the plain position.
void Game::SelectPiece() {
  PushSnapshot();
  History[JumpCount][CellX][CellY] += kSelectionMark;
  DrawCell(CellIndex, History[JumpCount][CellX][CellY]);
  SelCell = CellIndex;
  SelX = CellX;
  SelY = CellY;
}

void Game::PushSnapshot() {
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) History[JumpCount + 1][x][y] = History[JumpCount][x][y];
  ++JumpCount;
}

// On a board four cells wide, each axis has room for a two-cell step in one direction only, so at
// most three targets turn up.
void Game::FindJumpTargets() {
  TargetCount = 0;
  ProbeHit = 0;
  for (int n = 1; n <= 3; ++n) TargetCell[n] = -1;
  for (DirY = -1; DirY <= 1; ++DirY) {
    for (DirX = -1; DirX <= 1; ++DirX) {
      ScanX = SelX + DirX;
      ScanY = SelY + DirY;
      ProbeNeighbour();
      // Direction 0, 0 probes the marked piece itself, which counts as occupied, so it is ruled
      // out here.
      if (ProbeHit == 1 && !(DirX == 0 && DirY == 0)) ProbeLanding();
    }
  }
  if (TargetCount > 0) {
    PieceSelected = 1;
    return;
  }
  RefuseSelection(Text(Txt::MsgCannotJump));
}

// The piece keeps its mark while the message is open; then the step pushed
// for the selection is taken back.
void Game::RefuseSelection(const char* message) {
  screen_.Message(message);
  // The mark has to go before JumpCount drops, because DeselectPiece edits the step that JumpCount
  // points at.
  DeselectPiece();
  --JumpCount;
  ShowJumpCount();
}

void Game::ProbeNeighbour() {
  if (!OnBoard(ScanX, ScanY)) {
    ProbeHit = 0;
    return;
  }
  ProbeHit = History[JumpCount][ScanX][ScanY] != kEmpty ? 1 : 0;
}

// A jump clears one piece or two in a row. From column 1 going right over column 2, it lands on
// column 3, or on column 4 when 3 is occupied; with 4 occupied too, there is no target. CellIndex
// is overwritten on the way, so the piece's own cell is kept in SelCell.
void Game::ProbeLanding() {
  ScanX = SelX + 2 * DirX;
  ScanY = SelY + 2 * DirY;
  CellIndex = CellIndexOf(ScanX, ScanY);
  if (!OnBoard(ScanX, ScanY)) {
    ProbeHit = 0;
    return;
  }
  if (History[JumpCount][ScanX][ScanY] != kEmpty) {
    ScanX = SelX + 3 * DirX;
    ScanY = SelY + 3 * DirY;
    CellIndex = CellIndexOf(ScanX, ScanY);
    if (!OnBoard(ScanX, ScanY) || History[JumpCount][ScanX][ScanY] != kEmpty) {
      ProbeHit = 0;
      return;
    }
  }
  ProbeHit = 1;
  ++TargetCount;
  TargetCell[TargetCount] = CellIndex;
  TargetDirX[TargetCount] = DirX;
  TargetDirY[TargetCount] = DirY;
}

void Game::DeselectPiece() {
  History[JumpCount][SelX][SelY] -= kSelectionMark;
  DrawCell(SelCell, History[JumpCount][SelX][SelY]);
  PieceSelected = 0;
}

}  // namespace veltrix
