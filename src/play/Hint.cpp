// SPDX-License-Identifier: MIT
#include "play/Hint.h"

#include <algorithm>
#include <cstddef>

#include "play/AccessibleText.h"
#include "play/Game.h"
#include "shared/Module1.h"
#include "solver/Cores.h"
#include "solver/HintBook.h"
#include "solver/Solver.h"

namespace veltrix {

// The bytes of assets/hint-book.bin, compiled in (embed-bytes.cmake).
extern const unsigned char kHintBook[];
extern const std::size_t kHintBookSize;

namespace {
// Beyond four, the helpers wait on memory more than they help.
constexpr int kMostHintThreads = 4;

bool Askable(const HintQuery& asked) { return asked.valid && asked.readable && asked.jumpsLeft >= 1; }

// The book's answer is the search's while the optimum fits the jumps left:
// the search alone does not hang on the limit then.
bool FromBook(const HintQuery& asked, const HintBook& book, HintAnswer& answer) {
  const BookEntry* e = LookUpHint(book, asked.board, asked.lastLanding);
  if (e == nullptr || asked.jumpsLeft < e->optimum.jumps) return false;
  answer.solvable = true;
  answer.from = e->from;
  answer.to = e->to;
  return true;
}

const HintBook& ShippedBook() {
  static const HintBook book = [] {
    HintBook parsed;
    ParseHintBook(ShippedHintBook(), parsed);
    return parsed;
  }();
  return book;
}
}  // namespace

std::string_view ShippedHintBook() { return {reinterpret_cast<const char*>(kHintBook), kHintBookSize}; }

HintAnswer FindHint(const HintQuery& asked) {
  HintAnswer answer;
  if (Askable(asked) && FromBook(asked, ShippedBook(), answer)) return answer;
  return SearchHint(asked);
}

HintAnswer FindHint(const HintQuery& asked, std::string_view book) {
  HintBook parsed;
  ParseHintBook(book, parsed);
  HintAnswer answer;
  if (Askable(asked) && FromBook(asked, parsed, answer)) return answer;
  return SearchHint(asked);
}

HintAnswer SearchHint(const HintQuery& asked) {
  HintAnswer answer;
  if (!Askable(asked)) return answer;
  // The player waits for it: on the cores the game may use, a few threads
  // look ahead of the search on its big steps.
  const int threads = std::min(UsableCores(), kMostHintThreads);
  const Solution s = SolveFrom(asked.board, asked.lastLanding, asked.jumpsLeft, threads);
  if (s.solvable && !s.path.empty()) {
    answer.solvable = true;
    answer.from = s.path.front().from;
    answer.to = s.path.front().to;
    return answer;
  }
  // A jump lands on the first empty cell behind the pieces it jumps, so the
  // same piece can jump back over them, turning them back: from any position
  // of a stage that can be solved, going back and solving it is a solution.
  // With no optimum needing more than 32 jumps, only the limit stands in the
  // way then.
  const bool fresh = asked.board == asked.start && asked.lastLanding < 0 && asked.jumpsLeft == kJumpLimit;
  answer.why = fresh || !Solve(asked.start).solvable ? HintAnswer::kUnsolvable : HintAnswer::kLimit;
  return answer;
}

// With a piece selected the step on screen is the selection's, pushed on
// the board of the last jump.
HintQuery Game::HintPosition() const {
  HintQuery q;
  if (EditorMode == 1) return q;
  q.valid = true;
  q.stage = Module1::CurrentStage;
  const std::int32_t jumpsMade = JumpCount - (PieceSelected == 1 ? 1 : 0);
  q.jumpsLeft = kJumpLimit - jumpsMade;
  q.lastLanding = jumpsMade >= 1 ? JumpLog[jumpsMade][1] : -1;
  std::int32_t cells[5][5] = {};
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) cells[x][y] = History[jumpsMade][x][y];
  q.readable = BoardFromCells(cells, q.board) && BoardFromCells(History[0], q.start);
  if (!q.readable) q.board = q.start = 0;
  return q;
}

void Game::ShowHint(const HintQuery& asked, const HintAnswer& answer) {
  if (!asked.valid || !(HintPosition() == asked)) return;
  if (!answer.solvable) {
    const Txt why = answer.why == HintAnswer::kUnsolvable    ? Txt::MsgHintUnsolvable
                    : answer.why == HintAnswer::kNotSearched ? Txt::MsgHintFailed
                                                             : Txt::MsgNoHint;
    screen_.Message(Text(why));
    return;
  }
  HintUsed = 1;
  // Another piece selected: dropped as １手戻し drops it, without a step to redo.
  if (PieceSelected == 1 && SelCell != answer.from) {
    DeselectPiece();
    --JumpCount;
    ShowJumpCount();
  }
  hinting_ = true;
  if (PieceSelected == 0) Image1_Click(answer.from);
  hinting_ = false;
  HintCell = answer.to;
  ShowCellMarks();
  screen_.Announce(HintAnnouncement(answer.from, answer.to));
}

void Game::メニューヒント_Click() {
  const HintQuery q = HintPosition();
  if (!q.valid) {
    screen_.Beep();
    return;
  }
  ShowHint(q, FindHint(q));
}

// In place of the record lines: no record is compared, kept or saved. The
// third line may still hold an earlier solve's of the same play.
void Game::ShowHintedSolve() {
  ShowResultLine(Ctl::Label22, Txt::ResultCleared);
  ShowResultLine(Ctl::Label23, Txt::ResultHintUsed);
  screen_.SetText(Ctl::Label24, "");
}

}  // namespace veltrix
