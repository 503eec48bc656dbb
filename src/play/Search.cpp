// SPDX-License-Identifier: MIT
#include "play/Search.h"

#include <algorithm>
#include <new>
#include <set>
#include <string_view>

#include "solver/Board.h"
#include "solver/LayoutTable.h"
#include "solver/Solver.h"

namespace veltrix {

// assets/five-stars.bin, compiled in (embed-bytes.cmake).
extern const unsigned char kFiveStarTable[];
extern const std::size_t kFiveStarTableSize;

namespace {

constexpr std::uint64_t kLayouts = 43046721;  // 3^16
// Draws before a trial gives up: some 125,000 candidates, where four stars
// need some 40 on average.
constexpr int kMostDraws = 1000000;

// One of the 3^16 layouts, each as likely (the bias of 2^64 mod 3^16 is
// far below anything a player could see).
Board RandomBoard(std::mt19937_64& rng) {
  std::uint64_t n = rng() % kLayouts;
  Board b = 0;
  for (int i = 0; i < kCells; ++i, n /= 3) b = WithCode(b, i, static_cast<std::int32_t>(n % 3));
  return b;
}

const std::vector<Board>& FiveStarClasses() {
  static const std::vector<Board> classes = [] {
    std::vector<Board> table;
    ParseLayoutTable(std::string_view(reinterpret_cast<const char*>(kFiveStarTable), kFiveStarTableSize),
                     table);
    return table;
  }();
  return classes;
}

StageFigures FiguresOfSolution(const Solution& s) {
  StageFigures f;
  if (!s.solvable) return f;
  f.solvable = true;
  f.moves = s.optimum.moves;
  f.jumps = s.optimum.jumps;
  f.stars = StarsFor(s.optimum);
  return f;
}

}  // namespace

StageFigures FiguresOf(std::uint32_t board) {
  if (FaceDownCount(board) == 0) return {};
  return FiguresOfSolution(Solve(board));
}

// A layout whose canonical image is itself stands for its class: drawing
// layouts uniformly and keeping only those makes every class as likely.
NewStageFound PickNewStage(const NewStageAsk& ask) {
  std::mt19937_64 rng(ask.seed);
  std::set<Board> taken;
  for (std::uint32_t b : ask.taken) taken.insert(Canonical(b));
  NewStageFound out;
  if (ask.stars == 5) {
    std::vector<Board> open;
    for (Board b : FiveStarClasses())
      if (!taken.count(b)) open.push_back(b);
    while (!open.empty()) {
      const std::size_t at = static_cast<std::size_t>(rng() % open.size());
      const StageFigures f = FiguresOf(open[at]);
      if (f.stars == 5) {
        out = {true, open[at], f};
        break;
      }
      open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));  // not what the table says
    }
  } else if (ask.stars >= 1 && ask.stars <= 4) {
    for (int draw = 0; draw < kMostDraws && !out.found; ++draw) {
      const Board b = RandomBoard(rng);
      if (Canonical(b) != b || FaceDownCount(b) == 0 || taken.count(b)) continue;
      const StageFigures f = FiguresOf(b);
      if (f.stars == ask.stars) out = {true, b, f};
    }
  }
  if (out.found) out.board = Transform(out.board, static_cast<int>(rng() % 8));
  return out;
}

SearchAnswer RunSearch(const SearchJob& job) {
  SearchAnswer answer;
  try {
    if (job.kind == SearchJob::kFigures) answer.figures = FiguresOf(job.board);
    if (job.kind == SearchJob::kNewStage) answer.found = PickNewStage(job.pick);
  } catch (const std::bad_alloc&) {
    answer = SearchAnswer{};
    answer.searched = false;
  }
  return answer;
}

}  // namespace veltrix
