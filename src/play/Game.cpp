// SPDX-License-Identifier: MIT
#include "play/Game.h"

#include "shared/Module1.h"
#include "stages/FileSystem.h"

namespace veltrix {

// A fresh window: every number 0, every text empty, before start-up runs.
Game::Game(Screen& screen, std::string dir) : screen_(screen), dir_(std::move(dir)) {
  Module1::StageCount = 0;
  Module1::CurrentStage = 0;
  Module1::PieceSet = 0;
}

void Game::Form_Load() {
  static const char* const kLetters[kCells] = {"A", "B", "C", "D", "E", "F", "G", "H",
                                               "I", "J", "K", "L", "M", "N", "O", "P"};
  for (int i = 0; i < kCells; ++i) CellLetter[i] = kLetters[i];
  Module1::PieceSet = 1;
  LoadStageFiles();
  Module1::CurrentStage = 1;
  StartStage();
  ShowCellLetters();
}

void Game::LoadStageFiles() {
  try {
    LoadLibrary(dir_, lib, Module1::StageCount);
  } catch (const DataFileError& e) {
    screen_.Fatal(e.what());
  }
}

void Game::Save(const char* name, const std::string& content) {
  try {
    SaveFileAtomically(dir_ + name, content);
  } catch (const DataFileError& e) {
    screen_.Fatal(e.what());
  }
}

// The editor's OK. A failure leaves the best-record file as it was, so the
// next start loads the library without the new stage.
void Game::SaveLibraryFiles() {
  try {
    SaveLibrary(dir_, lib, Module1::StageCount);
  } catch (const DataFileError& e) {
    screen_.Fatal(std::string(e.what()) +
                  "新しい面は追加されていません。次の起動では元のライブラリが読み込まれます。");
  }
}

void Game::SaveBestFile() { Save(kBestFile, FormatBestFile(lib, Module1::StageCount)); }
void Game::SavePlayerFile() { Save(kPlayerFile, FormatPlayerFile(lib, Module1::StageCount)); }

void Game::DrawCell(int index, std::int32_t code) {
  screen_.SetPicture(index, PictureFor(Module1::PieceSet, code));
}

void Game::DrawBoard(int step) {
  for (int i = 0; i < kCells; ++i) {
    DrawCell(i, History[step][ColumnOf(i)][RowOf(i)]);
    screen_.SetVisible(Ctl::Image1, i, true);
  }
}

}  // namespace veltrix
