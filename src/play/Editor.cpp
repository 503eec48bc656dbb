// SPDX-License-Identifier: MIT
#include "play/Game.h"
#include "play/StageCode.h"
#include "shared/Module1.h"
#include "solver/Board.h"

namespace veltrix {

void Game::メニューエディタ_Click() {
  if (Module1::StageCount == kMaxStages) {
    screen_.Message(Text(Txt::MsgEditorFull));
    return;
  }
  EditorMode = 1;
  for (Ctl c :
       {Ctl::Label5, Ctl::Label6, Ctl::Label9, Ctl::Label10, Ctl::Label11, Ctl::Label12, Ctl::Label13,
        Ctl::Label14, Ctl::Label15, Ctl::Label16, Ctl::Label18, Ctl::Label19, Ctl::Label21, Ctl::Image3})
    screen_.SetVisible(c, false);
  for (int k = 0; k < kMoveListLabels; ++k) {
    screen_.SetText(Ctl::Label17, k, "");
    screen_.SetVisible(Ctl::Label17, k, false);
  }
  Module1::CurrentStage = Module1::StageCount + 1;
  ShowStageNumber();
  const int cs = Module1::CurrentStage;
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) lib.StageCells[cs][x][y] = kEmpty;
  lib.Difficulty[cs] = 1;
  for (int i = 0; i < kCells; ++i) {
    screen_.SetPicture(i, PictureFor(kEditorPieceSet, lib.StageCells[cs][ColumnOf(i)][RowOf(i)]));
    screen_.SetVisible(Ctl::Image1, i, true);
  }
  ShowDifficulty();
  screen_.SetVisible(Ctl::Command1, true);
  screen_.SetVisible(Ctl::Command2, true);
  for (Ctl c : kEditorFigureControls) screen_.SetVisible(c, true);
  PendingOK = 0;
  ShowEditorFigures();
  ShowCellMarks();
}

// The editor draws in the first picture set whatever PieceSet holds. A
// face-up piece (from a pasted code) goes as a face-down one would.
void Game::EditorToggleCell() {
  std::int32_t& c = lib.StageCells[Module1::CurrentStage][CellX][CellY];
  c = c == kEmpty ? kFaceDown : kEmpty;
  screen_.SetPicture(CellIndex, PictureFor(kEditorPieceSet, c));
  screen_.SetVisible(Ctl::Image1, CellIndex, true);
  PendingOK = 0;  // an OK waiting was for the drawing before
  ShowEditorFigures();
}

// What the drawing is worth, as far as the searches know; the search runs
// elsewhere, so a click never waits for it.
void Game::ShowEditorFigures() {
  const int cs = Module1::CurrentStage;
  std::string texts[4];  // Label25..Label28
  texts[3] = Text(Txt::EditorCode, {{"code", StageCode(lib.StageCells[cs])}});
  std::uint32_t board = 0;
  const bool readable = BoardFromCells(lib.StageCells[cs], board);
  if (const StageFigures* f = readable ? FiguresKnown(board) : nullptr) {
    texts[0] = Text(f->solvable ? Txt::EditorSolvable : Txt::EditorUnsolvable);
    if (f->solvable) {
      texts[1] = OptimumText(f->moves, f->jumps);
      texts[2] = StarsGuideText(f->stars);
    }
  } else if (readable && searches_) {
    texts[0] = Text(Txt::EditorSolving);
    AskFigures(board, SearchJob::kEditor);
  }
  for (int k = 0; k < 4; ++k) screen_.SetText(kEditorFigureControls[k], texts[k]);
}

void Game::Command3_Click() {
  if (EditorMode != 1) {
    screen_.Beep();
    return;
  }
  screen_.CopyText(StageCode(lib.StageCells[Module1::CurrentStage]));
}

// A code pasted in becomes the drawing, to change or to add with OK.
void Game::Command4_Click() {
  if (EditorMode != 1) {
    screen_.Beep();
    return;
  }
  std::int32_t cells[5][5] = {};
  if (!ParseStageCode(screen_.PasteText(), cells)) {
    screen_.Message(Text(Txt::MsgBadCode));
    return;
  }
  const int cs = Module1::CurrentStage;
  for (int i = 0; i < kCells; ++i) {
    lib.StageCells[cs][ColumnOf(i)][RowOf(i)] = cells[ColumnOf(i)][RowOf(i)];
    screen_.SetPicture(i, PictureFor(kEditorPieceSet, cells[ColumnOf(i)][RowOf(i)]));
  }
  PendingOK = 0;
  ShowEditorFigures();
}

void Game::Label7_Click() {
  if (EditorMode != 1) return;
  std::int32_t& d = lib.Difficulty[Module1::CurrentStage];
  ++d;
  if (d > 5) d = 1;
  ShowDifficulty();
}

// The three files are saved together, all or nothing: saved one by one, a
// failure after the first left a stage file and a best-record file that
// counted a stage the player file had no block for. The new stage goes
// after any another copy of the game added meanwhile.
//
// An unsolvable drawing is added only when the player says so; its figures
// may still be searched for, and OK goes on when they come.
void Game::Command1_Click() {
  const int cs = Module1::CurrentStage;
  PendingOK = 0;
  std::uint32_t board = 0;
  if (searches_ && BoardFromCells(lib.StageCells[cs], board)) {
    const StageFigures* known = FiguresKnown(board);
    if (!known) {
      PendingOK = 1;
      AskFigures(board, SearchJob::kWaited);
      return;
    }
    if (!known->solvable &&
        !screen_.Ask(Text(Txt::MsgAddUnsolvable), Text(Txt::ButtonAdd), Text(Txt::ButtonKeepDrawing)))
      return;
  }
  ++Module1::StageCount;
  lib.BestMoves[cs] = kNoRecord;
  lib.BestJumps[cs] = kNoRecord;
  lib.YourMoves[cs] = kNoRecord;
  lib.YourJumps[cs] = kNoRecord;
  lib.Solved[cs] = 0;
  for (int n = 1; n <= lib.YourMoves[cs]; ++n) lib.YourNotation[cs][n].clear();
  SaveLibraryFiles();
  ShowPlayControls();
  EditorMode = 0;
  StartStage();
}

void Game::FinishEditorOK() { Command1_Click(); }

void Game::Command2_Click() {
  ShowPlayControls();
  EditorMode = 0;
  Module1::CurrentStage = 1;
  StartStage();
}

void Game::ShowPlayControls() {
  for (Ctl c : {Ctl::Label5, Ctl::Label6, Ctl::Label9, Ctl::Label10, Ctl::Label11, Ctl::Label14, Ctl::Label18,
                Ctl::Label19, Ctl::Label21})
    screen_.SetVisible(c, true);
  screen_.SetVisible(Ctl::Command1, false);
  screen_.SetVisible(Ctl::Command2, false);
  for (Ctl c : kEditorFigureControls) screen_.SetVisible(c, false);
  PendingOK = 0;
}

// A stage command while the editor is open first ends it as DEL does, so
// that no library stage is drawn on and CurrentStage never leaves the
// editor's slot with the editor still open.
void Game::EndEditorWithoutSaving() {
  if (EditorMode != 1) return;
  ShowPlayControls();
  EditorMode = 0;
  Module1::CurrentStage = 1;
}

}  // namespace veltrix
