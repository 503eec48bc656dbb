// SPDX-License-Identifier: MIT
// The overview of the library: each stage's standing against its proven
// optimum, the counts, choosing, deleting and copying a stage.
#include "play/Game.h"
#include "play/StageCode.h"
#include "shared/Module1.h"
#include "shared/record.h"
#include "solver/Board.h"

namespace veltrix {

namespace {
// The layout of stage s as a board; false for a hand-edited odd one.
bool LayoutOf(const Library& lib, int s, std::uint32_t& board) {
  return BoardFromCells(lib.StageCells[s], board);
}

// Only a record no worse than the best-known one can be the optimum, which
// no record beats.
bool MayBeOptimal(const Library& lib, int s) {
  return lib.Solved[s] == 1 &&
         !Beats({lib.BestMoves[s], lib.BestJumps[s]}, {lib.YourMoves[s], lib.YourJumps[s]});
}
}  // namespace

namespace {
std::string Stars(std::int32_t stars) {
  std::string text;
  for (std::int32_t n = 0; n < stars && n < 5; ++n) text += "★";
  return text;
}
}  // namespace

std::string SolvedCountText(int solved, int stages) {
  return Text(Txt::OverviewSolvedCount, {{"solved", solved}, {"stages", stages}});
}

std::string OptimumCountText(int atOptimum) {
  return Text(Txt::OverviewOptimalCount, {{"count", atOptimum}});
}

std::string StandingText(Standing standing) {
  switch (standing) {
    case Standing::NotSolved: return Text(Txt::OverviewNotSolved);
    case Standing::Solved: return Text(Txt::OverviewSolved);
    case Standing::AtOptimum: return Text(Txt::OverviewAtOptimum);
  }
  return "";
}

std::string OverviewEntryName(const OverviewEntry& entry) {
  return Text(
      Txt::OverviewEntry,
      {{"number", entry.stage}, {"stars", Stars(entry.stars)}, {"standing", StandingText(entry.standing)}});
}

std::string OptimumText(std::int32_t moves, std::int32_t jumps) {
  return Text(Txt::EditorOptimum, {{"moves", moves}, {"jumps", jumps}});
}

std::string StarsGuideText(int stars) { return Text(Txt::EditorStars, {{"stars", Stars(stars)}}); }

std::string DeleteQuestion(int stage) { return Text(Txt::OverviewDeleteQuestion, {{"number", stage}}); }

void Game::UseSearches(SearchRunner* runner) { searches_ = runner; }

const StageFigures* Game::FiguresKnown(std::uint32_t board) const {
  for (const AskedLayout& a : AskedLayouts)
    if (a.board == board) return a.answered ? &a.figures : nullptr;
  return nullptr;
}

void Game::AskFigures(std::uint32_t board, SearchJob::Purpose purpose) {
  if (!searches_ || FiguresKnown(board)) return;
  // The overview asks once; the editor's job may have been dropped for a
  // newer one, and a waited one goes before what is queued.
  bool asked = false;
  for (const AskedLayout& a : AskedLayouts) asked = asked || a.board == board;
  if (purpose == SearchJob::kOverview && asked) return;
  if (!asked) AskedLayouts.push_back({board, false, {}});
  SearchJob job;
  job.kind = SearchJob::kFigures;
  job.purpose = purpose;
  job.board = board;
  searches_->Ask(job);
}

OverviewEntry Game::OverviewOf(int s) const {
  OverviewEntry e;
  e.stage = s;
  for (int i = 0; i < kCells; ++i) e.cells[i] = lib.StageCells[s][ColumnOf(i)][RowOf(i)];
  e.stars = lib.Difficulty[s];
  e.own = s > ShippedCount;
  e.code = StageCode(lib.StageCells[s]);
  if (lib.Solved[s] != 1) return e;
  e.standing = Standing::Solved;
  std::uint32_t board = 0;
  if (!MayBeOptimal(lib, s) || !LayoutOf(lib, s, board)) return e;
  const StageFigures* known = FiguresKnown(board);
  if (!known) {
    e.pending = searches_ != nullptr;
    return e;
  }
  if (known->solvable && Ties({lib.YourMoves[s], lib.YourJumps[s]}, {known->moves, known->jumps}))
    e.standing = Standing::AtOptimum;
  return e;
}

int Game::SolvedStageCount() const { return SolvedStages(lib, Module1::StageCount); }

int Game::OptimalStageCount() const {
  int n = 0;
  for (int s = 1; s <= Module1::StageCount; ++s) n += OverviewOf(s).standing == Standing::AtOptimum;
  return n;
}

void Game::WantStandings() {
  for (int s = 1; s <= Module1::StageCount; ++s) {
    std::uint32_t board = 0;
    if (MayBeOptimal(lib, s) && LayoutOf(lib, s, board)) AskFigures(board, SearchJob::kOverview);
  }
}

// Opening it reads what the game holds and writes nothing; only a stage
// chosen there changes the board.
void Game::メニュー一覧_Click() {
  OverviewChoice = 0;
  WantStandings();
  screen_.OpenDialog(Dialog::Overview);
  const int chosen = OverviewChoice;
  OverviewChoice = 0;
  if (chosen < 1 || chosen > Module1::StageCount) return;
  EndEditorWithoutSaving();
  Module1::CurrentStage = chosen;
  StartStage();
}

void Game::OverviewChoose(int s) { OverviewChoice = s; }

void Game::CopyStageCode(int s) {
  if (s < 1 || s > Module1::StageCount) return;
  const std::string code = StageCode(lib.StageCells[s]);
  if (code.empty()) {
    screen_.Beep();
    return;
  }
  screen_.CopyText(code);
}

// The stages after it move up one: the play on one of them goes on under
// its new number, the editor's drawing too; a deleted stage on the board
// gives way to the one now at its number.
void Game::OverviewDelete(int s) {
  if (s < 1 || s > Module1::StageCount || s <= ShippedCount) {
    screen_.Beep();
    return;
  }
  if (!screen_.Ask(DeleteQuestion(s), Text(Txt::ButtonDelete), Text(Txt::ButtonCancel))) return;
  StageRemoval removal;
  removal.stage = s;
  for (int x = 0; x <= 4; ++x)
    for (int y = 0; y <= 4; ++y) removal.cells[x][y] = lib.StageCells[s][x][y];
  const int cs = Module1::CurrentStage;
  const bool onBoard = EditorMode == 0 && cs == s;
  // The drawing lies outside the library, which the save makes anew.
  std::int32_t drawing[5][5] = {};
  const std::int32_t drawnStars = lib.Difficulty[cs];
  if (EditorMode == 1)
    for (int x = 0; x <= 4; ++x)
      for (int y = 0; y <= 4; ++y) drawing[x][y] = lib.StageCells[cs][x][y];
  RemoveStage(lib, Module1::StageCount, s);
  if (s <= SyncedCount) --SyncedCount;
  if (EditorMode == 1 || cs > s) Module1::CurrentStage = cs - 1;
  SaveMerged(kSaveAllFiles, 0, Text(Txt::MsgDeleteNotSaved), &removal);
  if (EditorMode == 1 && Module1::StageCount < kMaxStages) {
    Module1::CurrentStage = Module1::StageCount + 1;
    for (int x = 0; x <= 4; ++x)
      for (int y = 0; y <= 4; ++y) lib.StageCells[Module1::CurrentStage][x][y] = drawing[x][y];
    lib.Difficulty[Module1::CurrentStage] = drawnStars;
    ShowStageNumber();
  } else if (EditorMode == 1) {
    // Another copy filled the library meanwhile: no room for the drawing.
    EndEditorWithoutSaving();
    StartStage();
  } else if (onBoard || Module1::CurrentStage > Module1::StageCount) {
    if (Module1::CurrentStage > Module1::StageCount) Module1::CurrentStage = Module1::StageCount;
    if (Module1::CurrentStage < 1) Module1::CurrentStage = 1;
    StartStage();
  } else {
    ShowStageNumber();
  }
  screen_.StandingsChanged();
}

void Game::SearchDone(const SearchJob& job, const SearchAnswer& answer) {
  if (!answer.searched) {
    SearchFailed(job);
    return;
  }
  if (job.kind == SearchJob::kNewStage) {
    if (PendingNewStars == 0 || job.pick.stars != PendingNewStars) return;
    PendingNewStars = 0;
    if (!answer.found.found) {
      screen_.Message(Text(Txt::MsgNoNewStage));
      return;
    }
    // Another copy of the game may have added it meanwhile.
    if (const int there = StageHolding(answer.found.board); there != 0) {
      EndEditorWithoutSaving();
      Module1::CurrentStage = there;
      StartStage();
      return;
    }
    std::int32_t cells[5][5] = {};
    BoardToCells(answer.found.board, cells);
    EndEditorWithoutSaving();
    AddFoundStage(cells, answer.found.figures);
    return;
  }
  for (AskedLayout& a : AskedLayouts)
    if (a.board == job.board) a = {job.board, true, answer.figures};
  std::uint32_t drawing = 0;
  if (EditorMode == 1 && LayoutOf(lib, Module1::CurrentStage, drawing) && drawing == job.board) {
    ShowEditorFigures();
    if (PendingOK == 1) FinishEditorOK();
  }
  if (PendingCode == 1 && PendingCodeBoard == job.board) {
    PendingCode = 0;
    FinishStageCode(job.board, answer.figures);
  }
  if (job.purpose == SearchJob::kOverview) screen_.StandingsChanged();
}

// Nothing is known of the layout: it is forgotten, so that a later ask
// searches again. The editor's figures are left blank rather than asked
// again at once, which a search that can never run would repeat for ever;
// its OK asks again, and says so if it fails.
void Game::SearchFailed(const SearchJob& job) {
  bool told = false;
  if (job.kind == SearchJob::kNewStage) {
    if (PendingNewStars == 0 || job.pick.stars != PendingNewStars) return;
    PendingNewStars = 0;
    told = true;
  } else {
    std::erase_if(AskedLayouts, [&](const AskedLayout& a) { return a.board == job.board && !a.answered; });
    std::uint32_t drawing = 0;
    if (EditorMode == 1 && LayoutOf(lib, Module1::CurrentStage, drawing) && drawing == job.board) {
      for (int k = 0; k < 3; ++k) screen_.SetText(kEditorFigureControls[k], "");
      if (PendingOK == 1) PendingOK = 0, told = true;
    }
    if (PendingCode == 1 && PendingCodeBoard == job.board) PendingCode = 0, told = true;
  }
  if (told) screen_.Message(Text(Txt::MsgSearchFailed));
}

}  // namespace veltrix
