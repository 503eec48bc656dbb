// SPDX-License-Identifier: MIT
#include <algorithm>

#include "play/Game.h"
#include "shared/Module1.h"

namespace veltrix {

// The keys do what a click on the control would; in the editor the controls
// of play are hidden, so their keys only beep.
void Game::メニュー戻し_Click() {
  if (EditorMode == 1) {
    screen_.Beep();
    return;
  }
  Label18_Click();
}

void Game::メニューやり直し_Click() {
  if (EditorMode == 1) {
    screen_.Beep();
    return;
  }
  Label19_Click();
}

void Game::Key(KeyAction action, int cell) {
  const KeyActionInfo& info = KeyActionOf(action);
  // The gate runs before the switch, so a key barred in the editor beeps once and reaches no
  // handler.
  if (EditorMode == 1 && !info.inEditor) {
    screen_.Beep();
    return;
  }
  switch (action) {
    case KeyAction::ClickCell:
      // A cell outside 0..kCells - 1 is dropped silently, without a beep, before it can index the
      // board.
      if (cell >= 0 && cell < kCells) Image1_Click(cell);
      break;
    case KeyAction::CursorLeft:
    case KeyAction::CursorRight:
    case KeyAction::CursorUp:
    case KeyAction::CursorDown: MoveCursor(info.dx, info.dy); break;
    case KeyAction::CursorClick: CursorClick(); break;
    case KeyAction::PageBack: Label5_Click(); break;
    case KeyAction::PageNext: Label6_Click(); break;
    case KeyAction::StepDifficulty: StepDifficulty(); break;
    case KeyAction::CopyCode: Command3_Click(); break;  // shown in the editor only: beeps in play
    case KeyAction::PasteCode: Command4_Click(); break;
  }
}

// 難易度 takes clicks in the editor only.
void Game::StepDifficulty() {
  if (EditorMode != 1) {
    screen_.Beep();
    return;
  }
  Label7_Click();
}

void Game::MoveCursor(int dx, int dy) {
  // While the cursor is hidden the arrow's direction is ignored and CursorCell stays put. Once
  // shown, column 4 with dx 1 gives 5, which clamps back to 4, so there is no wrap to the next
  // row.
  if (CursorShown == 1) {
    const int x = std::clamp(ColumnOf(CursorCell) + dx, 1, 4);
    const int y = std::clamp(RowOf(CursorCell) + dy, 1, 4);
    CursorCell = CellIndexOf(x, y);
  }
  CursorShown = 1;
  ShowCellMarks();
}

void Game::CursorClick() {
  if (CursorShown == 0) {
    // A zero step only reveals the cursor, so the first press never clicks a cell the player has
    // not seen marked.
    MoveCursor(0, 0);
    return;
  }
  Image1_Click(CursorCell);
}

void Game::UseSettings(SettingsStore* settings) {
  settings_ = settings;
  // Without a store both options fall back to 0. Only the fields are set here; nothing is sent to
  // the screen.
  SelectionFrame = settings_ && settings_->ReadFlag(kSelectionFrameKey, false) ? 1 : 0;
  Module1::ClearText = settings_ && settings_->ReadFlag(kClearTextKey, false) ? 1 : 0;
}

void Game::メニュー枠表示_Click() {
  // The flip relies on the field holding exactly 0 or 1.
  SelectionFrame = 1 - SelectionFrame;
  if (settings_) settings_->WriteFlag(kSelectionFrameKey, SelectionFrame == 1);
  screen_.ShowOption(SelectionFrame == 1);
  ShowCellMarks();
}

void Game::メニュー文字表示_Click() {
  Module1::ClearText = 1 - Module1::ClearText;
  if (settings_) settings_->WriteFlag(kClearTextKey, Module1::ClearText == 1);
  screen_.ShowClearText(Module1::ClearText == 1);
}

void Game::ShowCellMarks() {
  // Each cell's marks are rebuilt from zero and sent even when 0, which clears marks left from an
  // earlier state.
  for (int i = 0; i < kCells; ++i) {
    int marks = 0;
    if (EditorMode == 0) {
      // ExecuteJump clears PieceSelected but leaves SelCell and TargetCount as they were, so
      // without this test old marks would stay after a jump.
      if (PieceSelected == 1) {
        if (i == SelCell) marks |= kMarkSelected;
        for (int n = 1; n <= TargetCount; ++n)
          if (TargetCell[n] == i) marks |= kMarkLanding;
        // Tested before the hint and cursor bits are added, so neither of those alone brings a
        // frame.
        if (marks != 0 && SelectionFrame == 1) marks |= kMarkFramed;
      }
      if (i == HintCell) marks |= kMarkHint;
    }
    if (CursorShown == 1 && i == CursorCell) marks |= kMarkCursor;
    screen_.SetCellMarks(i, marks);
  }
}

}  // namespace veltrix
