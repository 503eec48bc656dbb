// SPDX-License-Identifier: MIT
#include "play/Game.h"
#include "shared/Module1.h"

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
  ShowCellMarks();
}

// The editor draws in the first picture set whatever PieceSet holds.
void Game::EditorToggleCell() {
  std::int32_t& c = lib.StageCells[Module1::CurrentStage][CellX][CellY];
  c = kFaceDown - c;  // empty <-> face-down
  screen_.SetPicture(CellIndex, PictureFor(kEditorPieceSet, c));
  screen_.SetVisible(Ctl::Image1, CellIndex, true);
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
void Game::Command1_Click() {
  const int cs = Module1::CurrentStage;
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
