// SPDX-License-Identifier: MIT
#include "play/Game.h"

namespace veltrix {

// With a piece selected, undo drops the selection: redo selects it again.
void Game::NoteUndoneStep() {
  if (PieceSelected == 1)
    RedoSteps.push_back({SelCell, -1, JumpCountShown});
  else if (JumpCount >= 1)
    RedoSteps.push_back({JumpLog[JumpCount][0], JumpLog[JumpCount][1], JumpCountShown});
}

// The step is clicked again, through the same routines as the player's
// clicks, so a redo that solves the stage is a solve with its records. A
// selection made since the undo is dropped first, as undo would drop it.
void Game::メニュー進め_Click() {
  if (EditorMode == 1 || RedoSteps.empty()) {
    screen_.Beep();
    return;
  }
  const UndoneStep step = RedoSteps.back();
  RedoSteps.pop_back();
  replaying_ = true;
  if (PieceSelected == 1) {
    DeselectPiece();
    --JumpCount;
    ShowJumpCount();
  }
  Image1_Click(step.from);
  if (step.to >= 0) Image1_Click(step.to);
  replaying_ = false;
  // The counter shows what it showed before the undo (a click on nothing
  // shows the step of a selection, not the jumps made).
  if (step.shown != JumpCountShown) {
    JumpCountShown = step.shown;
    screen_.SetText(Ctl::Label20, step.shown < 0 ? std::string() : std::to_string(step.shown));
  }
  ShowCellMarks();
}

}  // namespace veltrix
