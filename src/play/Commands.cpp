// SPDX-License-Identifier: MIT
#include "play/Game.h"
#include "shared/Module1.h"

namespace veltrix {

// Carries out the stage and menu commands. Stepping wraps around: back from stage 1 goes to the
// last, and on from the last to 1. Menu commands that restart a stage end the editor first, since
// that resets CurrentStage to 1 and would overwrite a stage chosen earlier.
void Game::Label5_Click() {
  --Module1::CurrentStage;
  if (Module1::CurrentStage < 1) Module1::CurrentStage = Module1::StageCount;
  StartStage();
}

void Game::Label6_Click() {
  ++Module1::CurrentStage;
  if (Module1::CurrentStage > Module1::StageCount) Module1::CurrentStage = 1;
  StartStage();
}

void Game::メニュー最初_Click() {
  EndEditorWithoutSaving();
  Module1::CurrentStage = 1;
  StartStage();
}

void Game::メニュー続き_Click() {
  // Starts the lowest unsolved stage; with none left, nothing changes and an open editor stays
  // open.
  for (int s = 1; s <= Module1::StageCount; ++s) {
    if (lib.Solved[s] == 0) {
      EndEditorWithoutSaving();
      Module1::CurrentStage = s;
      StartStage();
      return;
    }
  }
}

void Game::メニュー面選択_Click() {
  EndEditorWithoutSaving();
  screen_.OpenDialog(Dialog::StageSelect);
  StartStage();
}

void Game::メニュー駒変更_Click() {
  EndEditorWithoutSaving();
  screen_.OpenDialog(Dialog::PieceSet);
  StartStage();
}

void Game::メニュールール_Click() { screen_.OpenDialog(Dialog::Rules); }
void Game::メニューバージョン_Click() { screen_.OpenDialog(Dialog::Version); }
void Game::メニュー終了_Click() { screen_.Quit(); }

}  // namespace veltrix
