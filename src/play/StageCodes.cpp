// SPDX-License-Identifier: MIT
// Stages that come from outside the editor: by a code handed on, and new
// ones picked from the whole space by their stars.
#include "play/Game.h"
#include "play/StageCode.h"
#include "shared/Module1.h"
#include "solver/Board.h"
#include "stages/Upgrade.h"

namespace veltrix {

namespace {
// One step of splitmix64: every new stage of a run gets a seed of its own.
std::uint64_t NextSeed(std::uint64_t seed) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

int Game::StageHolding(std::uint32_t board) const {
  const std::uint32_t canonical = Canonical(board);
  for (int s = 1; s <= Module1::StageCount; ++s) {
    std::uint32_t b = 0;
    if (BoardFromCells(lib.StageCells[s], b) && Canonical(b) == canonical) return s;
  }
  return 0;
}

bool Game::CodeSettledByLibrary(std::uint32_t board) {
  if (const int there = StageHolding(board); there != 0) {
    EndEditorWithoutSaving();
    Module1::CurrentStage = there;
    StartStage();
    return true;
  }
  if (Module1::StageCount == kMaxStages) {
    screen_.Message(Text(Txt::MsgEditorFull));
    return true;
  }
  return false;
}

void Game::OpenStageCode(const std::string& text) {
  std::int32_t cells[5][5] = {};
  std::uint32_t board = 0;
  if (!ParseStageCode(text, cells) || !BoardFromCells(cells, board)) {
    screen_.Message(Text(Txt::MsgBadCode));
    return;
  }
  if (CodeSettledByLibrary(board)) return;
  if (const StageFigures* known = FiguresKnown(board)) {
    FinishStageCode(board, *known);
    return;
  }
  if (!searches_) {
    screen_.Beep();
    return;
  }
  PendingCode = 1;
  PendingCodeBoard = board;
  AskFigures(board, SearchJob::kWaited);
}

// The board shows the stage while the question is up; declined, it shows
// again what it showed.
void Game::FinishStageCode(std::uint32_t board, const StageFigures& figures) {
  if (!figures.solvable) {
    screen_.Message(Text(Txt::MsgCodeUnsolvable));
    return;
  }
  if (CodeSettledByLibrary(board)) return;  // again: the library may have changed during the search
  std::int32_t cells[5][5] = {};
  BoardToCells(board, cells);
  for (int i = 0; i < kCells; ++i)
    screen_.SetPicture(i, PictureFor(Module1::PieceSet, cells[ColumnOf(i)][RowOf(i)]));
  if (!screen_.Ask(Text(Txt::MsgAddCode), Text(Txt::ButtonAdd), Text(Txt::ButtonCancel))) {
    const int cs = Module1::CurrentStage;
    for (int i = 0; i < kCells; ++i) {
      if (EditorMode == 1)
        screen_.SetPicture(i, PictureFor(kEditorPieceSet, lib.StageCells[cs][ColumnOf(i)][RowOf(i)]));
      else
        DrawCell(i, History[JumpCount][ColumnOf(i)][RowOf(i)]);
    }
    return;
  }
  EndEditorWithoutSaving();
  AddFoundStage(cells, figures);
}

// Its proven optimum is its best-known record, and its stars are what that
// optimum earns.
void Game::AddFoundStage(const std::int32_t (&cells)[5][5], const StageFigures& figures) {
  if (Module1::StageCount == kMaxStages) {
    screen_.Message(Text(Txt::MsgEditorFull));
    return;
  }
  const int cs = Module1::StageCount + 1;
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y) lib.StageCells[cs][x][y] = x >= 1 && y >= 1 ? cells[x][y] : 0;
  lib.Difficulty[cs] = figures.stars;
  lib.BestMoves[cs] = figures.moves;
  lib.BestJumps[cs] = figures.jumps;
  FreshPlayerRecord(lib, cs);
  ++Module1::StageCount;
  Module1::CurrentStage = cs;
  SaveLibraryFiles();
  StartStage();
}

void Game::メニュー新しい面_Click() {
  if (Module1::StageCount == kMaxStages) {
    screen_.Message(Text(Txt::MsgEditorFull));
    return;
  }
  if (!searches_) {
    screen_.Beep();
    return;
  }
  Module1::NewStageStars = 0;
  screen_.OpenDialog(Dialog::NewStage);
  const std::int32_t stars = Module1::NewStageStars;
  Module1::NewStageStars = 0;
  if (stars < 1 || stars > 5) return;
  SearchJob job;
  job.kind = SearchJob::kNewStage;
  job.purpose = SearchJob::kWaited;
  job.pick.stars = stars;
  job.pick.seed = NewStageSeed;
  NewStageSeed = NextSeed(NewStageSeed);
  for (int s = 1; s <= Module1::StageCount; ++s) {
    std::uint32_t b = 0;
    if (BoardFromCells(lib.StageCells[s], b)) job.pick.taken.push_back(b);
  }
  PendingNewStars = stars;
  searches_->Ask(job);
}

}  // namespace veltrix
