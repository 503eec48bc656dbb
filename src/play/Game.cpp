// SPDX-License-Identifier: MIT
#include "play/Game.h"

#include "shared/Module1.h"
#include "shared/record.h"
#include "stages/FileSystem.h"
#include "stages/SharedSave.h"
#include "stages/Upgrade.h"

namespace veltrix {

// A fresh window: every number 0, every text empty, before start-up runs.
Game::Game(Screen& screen, std::string dir) : screen_(screen), dir_(std::move(dir)) {
  Module1::StageCount = 0;
  Module1::CurrentStage = 0;
  Module1::PieceSet = 0;
  Module1::NewStageStars = 0;
  Module1::ClearText = 0;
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

// Under the directory's lock, so a start never reads another copy's save
// half done.
void Game::LoadStageFiles() {
  try {
    DirectoryLock lock(dir_);
    LoadLibrary(dir_, lib, Module1::StageCount);
    // An installed copy's data directory and the page's stored set say how
    // many stages came with the game.
    try {
      const ShippedLibrary shipped = ParseShippedFile(ReadWholeFile(dir_ + kShippedFile));
      if (shipped.stageCount >= 0) ShippedCount = shipped.stageCount;
    } catch (const DataFileError&) {
      // none there: a copy beside its program keeps what it was given
    }
  } catch (const DataFileError& e) {
    screen_.Fatal(e.what());
  }
  SyncedCount = Module1::StageCount;
}

int Game::SaveMerged(unsigned files, int s, const std::string& tail, const StageRemoval* removal) {
  const int cs = Module1::CurrentStage;
  const Record best{lib.BestMoves[cs], lib.BestJumps[cs]}, yours{lib.YourMoves[cs], lib.YourJumps[cs]};
  const std::int32_t solved = lib.Solved[cs];
  const std::int32_t synced = SyncedCount;
  MergedSave saved;
  try {
    saved = SaveMergedLibrary(dir_, lib, Module1::StageCount, SyncedCount, files, removal);
  } catch (const DataFileError& e) {
    screen_.Fatal(tail.empty() ? std::string(e.what())
                               : Text(Txt::TextTwoSentences, {{"first", e.what()}, {"second", tail}}));
  }
  if (s > synced) return s - synced + saved.otherStages;
  // The other copy's records of the stage on the board, where better.
  if (EditorMode == 0 && cs >= 1 && cs <= Module1::StageCount) {
    if (!Ties(best, {lib.BestMoves[cs], lib.BestJumps[cs]})) ShowBestRecord();
    if (!Ties(yours, {lib.YourMoves[cs], lib.YourJumps[cs]})) ShowYourRecord();
    if (solved != lib.Solved[cs]) ShowSolvedMark();
  }
  return s;
}

// The editor's OK. A failure leaves the best-record file as it was, so the
// next start loads the library without the new stage.
void Game::SaveLibraryFiles() {
  const int added = SaveMerged(kSaveAllFiles, Module1::CurrentStage, Text(Txt::MsgEditorNotSaved));
  Module1::CurrentStage = added <= Module1::StageCount ? added : 1;
  if (added > Module1::StageCount) screen_.Message(Text(Txt::MsgEditorFull));
}

void Game::SaveRecordFiles() {
  const unsigned files = FilesToSave;
  FilesToSave = 0;
  if (files != 0) SaveMerged(files, Module1::CurrentStage, "");
}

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
