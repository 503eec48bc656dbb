// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "LayoutOf.h"
#include "TestSeed.h"
#include "solver/SharedSearch.h"
#include "solver/Solver.h"

namespace veltrix {
namespace {

using testing::Layout;

// The rules written out plainly on an x/y grid, independent of the solver's
// tables: landing cells in scan order, then the board after the jump.
struct Grid {
  int c[6][6] = {};
};

Grid ToGrid(Board b) {
  Grid g;
  for (int i = 0; i < 16; ++i) g.c[i % 4 + 1][i / 4 + 1] = CodeAt(b, i);
  return g;
}

Board FromGrid(const Grid& g) {
  Board b = 0;
  for (int i = 0; i < 16; ++i) b = WithCode(b, i, g.c[i % 4 + 1][i / 4 + 1]);
  return b;
}

bool In(int x, int y) { return x >= 1 && x <= 4 && y >= 1 && y <= 4; }

std::vector<Jump> ReferenceJumps(Board b) {
  std::vector<Jump> out;
  const Grid g = ToGrid(b);
  for (int i = 0; i < 16; ++i) {
    const int x = i % 4 + 1, y = i / 4 + 1;
    if (g.c[x][y] == 0) continue;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        if (!In(x + dx, y + dy) || g.c[x + dx][y + dy] == 0) continue;
        int over = 1;
        if (!In(x + 2 * dx, y + 2 * dy)) continue;
        if (g.c[x + 2 * dx][y + 2 * dy] != 0) {
          over = 2;
          if (!In(x + 3 * dx, y + 3 * dy) || g.c[x + 3 * dx][y + 3 * dy] != 0) continue;
        }
        Grid n = g;
        const int lx = x + (over + 1) * dx, ly = y + (over + 1) * dy;
        n.c[lx][ly] = g.c[x][y];
        n.c[x][y] = 0;
        for (int k = 1; k <= over; ++k) n.c[x + k * dx][y + k * dy] = 3 - n.c[x + k * dx][y + k * dy];
        out.push_back(Jump{i, lx + 4 * ly - 5, FromGrid(n)});
      }
    }
  }
  return out;
}

// Every jump sequence of up to `limit` jumps; the best solve by MOVEs then
// JUMPs.
void BruteForce(Board b, int last, int moves, int jumps, int limit, Record& best) {
  if (jumps == limit) return;
  for (const Jump& j : ReferenceJumps(b)) {
    const int m = moves + (j.from == last ? 0 : 1);
    if (IsSolved(j.after) && Beats(Record{m, jumps + 1}, best)) best = Record{m, jumps + 1};
    BruteForce(j.after, j.to, m, jumps + 1, limit, best);
  }
}

// The path is a legal run of jumps that ends solved, with the claimed counts
// and notation.
// From a position in play whose last jump landed on `last`, a jump from
// there going on with that MOVE.
void ExpectValidPath(Board start, const Solution& s, int last = -1) {
  ASSERT_TRUE(s.solvable);
  ASSERT_EQ(static_cast<int>(s.path.size()), s.optimum.jumps);
  Board b = start;
  int moves = 0;
  // The move list gives the run that goes on an entry of its own.
  const int goesOn = !s.path.empty() && s.path.front().from == last ? 1 : 0;
  for (const Jump& step : s.path) {
    bool legal = false;
    for (const Jump& j : ReferenceJumps(b))
      legal = legal || (j.from == step.from && j.to == step.to && j.after == step.after);
    ASSERT_TRUE(legal) << FormatLayout(b) << " " << step.from << "->" << step.to;
    if (step.from != last) ++moves;
    last = step.to;
    b = step.after;
  }
  EXPECT_TRUE(IsSolved(b));
  EXPECT_EQ(moves, s.optimum.moves);
  EXPECT_EQ(static_cast<int>(s.notation.size()), s.optimum.moves + goesOn);
}

TEST(SolverJumps, LandingCellsAndFlipsFollowTheRules) {
  struct Case {
    const char* board;
    int cell;
    std::vector<std::pair<int, const char*>> jumps;  // landing, board after
  };
  const Case cases[] = {
      // Corner piece with three neighbours: right, down, down-right, in scan order.
      {"1200220000000000", 0, {{2, "0110220000000000"}, {8, "0200120010000000"}, {10, "0200210000100000"}}},
      // Over two pieces onto the far end of the row; blocked when it is full.
      {"2120000000000000", 0, {{3, "0212000000000000"}}},
      {"2121000000000000", 0, {}},
      // Over two on the diagonal, flipping both.
      {"1000010000200000", 0, {{15, "0000020000100001"}}},
      // Neighbour only towards the edge: nothing.
      {"2200000000000000", 1, {}},
      // Down-left from the top-right corner, up from the bottom-left corner.
      {"0002001000000000", 3, {{9, "0000002002000000"}}},
      {"0000000010002000", 12, {{4, "0000200020000000"}}},
  };
  for (const Case& c : cases) {
    Jump out[3];
    const int n = ListJumpsFrom(Layout(c.board), c.cell, out);
    ASSERT_EQ(n, static_cast<int>(c.jumps.size())) << c.board;
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(out[k].from, c.cell);
      EXPECT_EQ(out[k].to, c.jumps[static_cast<std::size_t>(k)].first) << c.board;
      EXPECT_EQ(FormatLayout(out[k].after), c.jumps[static_cast<std::size_t>(k)].second) << c.board;
    }
  }
}

TEST(SolverJumps, AgreeWithPlainRulesOnRandomBoards) {
  std::mt19937 rng(testing::TestSeed(7));
  for (int n = 0; n < 3000; ++n) {
    const Board b = RandomLayout(rng, static_cast<int>(rng() % 17), 50);
    const std::vector<Jump> mine = ListJumps(b), ref = ReferenceJumps(b);
    ASSERT_EQ(mine.size(), ref.size()) << FormatLayout(b);
    for (std::size_t k = 0; k < ref.size(); ++k) {
      EXPECT_EQ(mine[k].from, ref[k].from);
      EXPECT_EQ(mine[k].to, ref[k].to);
      EXPECT_EQ(mine[k].after, ref[k].after) << FormatLayout(b);
    }
  }
}

TEST(Solver, HandCheckedLayouts) {
  struct Case {
    const char* board;
    bool solvable;
    Record optimum;
    std::vector<std::string> notation;
  };
  const Case cases[] = {
      // One jump turns the only face-down piece over.
      {"2100000000000000", true, {1, 1}, {"A-C"}},
      // The same piece jumps on from where it landed: one MOVE of two JUMPs.
      {"2100001000000000", true, {1, 2}, {"A-CK"}},
      // Nothing face-down, yet a solve needs a jump: out and straight back.
      {"2200000000000000", true, {1, 2}, {"A-CA"}},
      // No piece can move.
      {"0100000000002002", false, {kNoRecord, kNoRecord}, {}},
      {"1000000000000000", false, {kNoRecord, kNoRecord}, {}},
      // A lone pair: the face-down piece can never be turned over for good.
      {"1200000000000000", false, {kNoRecord, kNoRecord}, {}},
  };
  for (const Case& c : cases) {
    const Solution s = Solve(Layout(c.board));
    EXPECT_EQ(s.solvable, c.solvable) << c.board;
    EXPECT_EQ(s.optimum.moves, c.optimum.moves) << c.board;
    EXPECT_EQ(s.optimum.jumps, c.optimum.jumps) << c.board;
    EXPECT_EQ(s.notation, c.notation) << c.board;
    if (c.solvable) ExpectValidPath(Layout(c.board), s);
  }
}

TEST(Solver, MoveListRunsOnlyConsecutiveJumps) {
  const Board b = 0;
  // A-C, C-K continues; F-H is another piece; a later jump from C starts anew.
  EXPECT_EQ(MoveList({{0, 2, b}, {2, 10, b}, {5, 7, b}, {10, 2, b}}),
            (std::vector<std::string>{"A-CK", "F-H", "K-C"}));
  EXPECT_EQ(MoveList({{5, 7, b}, {7, 5, b}}), (std::vector<std::string>{"F-HF"}));
}

// Optimum and proof of none, against every jump sequence, with limits small
// enough that the limit itself often decides.
TEST(Solver, MatchesExhaustiveSearchUnderJumpLimits) {
  std::mt19937 rng(testing::TestSeed(12345));
  int solvable = 0, cutByLimit = 0;
  for (int n = 0; n < 500; ++n) {
    const Board b = RandomLayout(rng, 3 + static_cast<int>(rng() % 5), 40);
    const int limit = 1 + static_cast<int>(rng() % 6);
    Record best{1 << 20, 1 << 20};
    BruteForce(b, -1, 0, 0, limit, best);
    const Solution s = Solve(b, limit);
    const bool expect = best.moves != (1 << 20);
    ASSERT_EQ(s.solvable, expect) << FormatLayout(b) << " limit " << limit;
    if (!expect) continue;
    ++solvable;
    EXPECT_EQ(s.optimum.moves, best.moves) << FormatLayout(b) << " limit " << limit;
    EXPECT_EQ(s.optimum.jumps, best.jumps) << FormatLayout(b) << " limit " << limit;
    ExpectValidPath(b, s);
    const Solution free = Solve(b);
    if (!Ties(free.optimum, s.optimum)) ++cutByLimit;
  }
  // The cases must reach both searches to mean anything.
  EXPECT_GT(solvable, 50);
  EXPECT_GT(cutByLimit, 3);
}

// A plain search to compare with on larger boards: for each number of
// jumps, the fewest MOVEs that reach each (board, last landing cell).
Record ReferenceOptimum(Board start, int limit, int last = -1) {
  std::map<std::pair<Board, int>, int> layer{{{start, last}, 0}};
  Record best{1 << 20, 1 << 20};
  for (int j = 1; j <= limit && !layer.empty(); ++j) {
    std::map<std::pair<Board, int>, int> next;
    for (const auto& [state, moves] : layer) {
      for (const Jump& jump : ReferenceJumps(state.first)) {
        // A jump turns over two pieces at most: this board cannot be
        // solved with the jumps left.
        if (j + (FaceDownCount(jump.after) + 1) / 2 > limit) continue;
        const int m = moves + (jump.from == state.second ? 0 : 1);
        auto [it, fresh] = next.try_emplace({jump.after, jump.to}, m);
        if (!fresh && m < it->second) it->second = m;
      }
    }
    for (const auto& [state, moves] : next) {
      if (IsSolved(state.first) && Beats(Record{moves, j}, best)) best = Record{moves, j};
    }
    layer.swap(next);
  }
  return best;
}

TEST(Solver, MatchesPlainSearchOnLargerBoards) {
  std::mt19937 rng(testing::TestSeed(99));
  int solvable = 0;
  for (int n = 0; n < 30; ++n) {
    const Board b = RandomLayout(rng, 4 + static_cast<int>(rng() % 3), 50);
    const int limit = 8 + static_cast<int>(rng() % 4);
    const Record ref = ReferenceOptimum(b, limit);
    const Solution s = Solve(b, limit);
    ASSERT_EQ(s.solvable, ref.moves != (1 << 20)) << FormatLayout(b);
    if (!s.solvable) continue;
    ++solvable;
    EXPECT_TRUE(Ties(s.optimum, ref))
        << FormatLayout(b) << " limit " << limit << ": " << s.optimum.moves << "/" << s.optimum.jumps
        << " against " << ref.moves << "/" << ref.jumps;
    ExpectValidPath(b, s);
  }
  EXPECT_GT(solvable, 10);
}

// Positions in play: a last landing, and boards already solved, which a
// jump away and back solves again (a solve counts only after a jump).
TEST(Solver, MatchesPlainSearchFromPositionsInPlay) {
  std::mt19937 rng(testing::TestSeed(7));
  int solvedStarts = 0;
  for (int n = 0; n < 60; ++n) {
    const Board b = RandomLayout(rng, 3 + static_cast<int>(rng() % 4), n % 3 == 0 ? 0 : 50);
    int last = static_cast<int>(rng() % 16);
    if (CodeAt(b, last) == 0) last = -1;
    const int limit = 1 + static_cast<int>(rng() % 9);
    const Record ref = ReferenceOptimum(b, limit, last);
    const Solution s = SolveFrom(b, last, limit);
    ASSERT_EQ(s.solvable, ref.moves != (1 << 20))
        << FormatLayout(b) << " last " << last << " limit " << limit;
    if (!s.solvable) continue;
    solvedStarts += IsSolved(b) ? 1 : 0;
    EXPECT_TRUE(Ties(s.optimum, ref))
        << FormatLayout(b) << " last " << last << " limit " << limit << ": " << s.optimum.moves << "/"
        << s.optimum.jumps << " against " << ref.moves << "/" << ref.jumps;
    ExpectValidPath(b, s, last);
  }
  EXPECT_GT(solvedStarts, 5);
  // The piece that just landed jumps away and back: no MOVE at all.
  const Solution back = SolveFrom(Layout("2022020222020002"), 0, kJumpLimit);
  EXPECT_EQ(back.optimum.moves, 0);
  EXPECT_EQ(back.optimum.jumps, 2);
}

// Where the optimum needs more jumps than are left, the search under the
// limit decides: a line with more MOVEs, or none at all.
TEST(Solver, UnderABindingLimitMatchesPlainSearch) {
  std::mt19937 rng(testing::TestSeed(13));
  int found = 0, none = 0;
  for (int n = 0; n < 2000 && found + none < 300; ++n) {
    const Board b = RandomLayout(rng, 5 + static_cast<int>(rng() % 5), 40 + static_cast<int>(rng() % 60));
    int last = static_cast<int>(rng() % 16);
    if (CodeAt(b, last) == 0) last = -1;
    const Solution free = SolveFrom(b, last, kJumpLimit);
    // Short lines, so that the plain search stays quick.
    if (!free.solvable || free.optimum.jumps < 3 || free.optimum.jumps > 9) continue;
    const int limit = free.optimum.jumps - 1 - static_cast<int>(rng() % 2);
    const Record ref = ReferenceOptimum(b, limit, last);
    const Solution s = SolveFrom(b, last, limit);
    ASSERT_EQ(s.solvable, ref.moves != (1 << 20))
        << FormatLayout(b) << " last " << last << " limit " << limit;
    if (!s.solvable) {
      ++none;
      continue;
    }
    ++found;
    EXPECT_TRUE(Ties(s.optimum, ref))
        << FormatLayout(b) << " last " << last << " limit " << limit << ": " << s.optimum.moves << "/"
        << s.optimum.jumps << " against " << ref.moves << "/" << ref.jumps;
    EXPECT_GT(s.optimum.moves, free.optimum.moves);
    ExpectValidPath(b, s, last);
  }
  EXPECT_GT(found, 40);
  EXPECT_GT(none, 10);
}

// With helpers looking ahead, the search takes the same states in the same
// order as alone: the same optimum, the same path, the same count, solvable
// or not. The layouts are big enough for steps to be shared out.
TEST(Solver, HelpersChangeNothingTheSearchFinds) {
  std::mt19937 rng(testing::TestSeed(31));
  struct Position {
    Board board;
    int last;
  };
  std::vector<Position> positions{{Layout("1222202122101111"), -1},
                                  {Layout("1021221112111111"), -1},
                                  {Layout("2022020222020002"), 0},
                                  {Layout("1200000000000000"), -1}};
  for (int n = 0; n < 12; ++n) {
    const Board b = RandomLayout(rng, 11 + static_cast<int>(rng() % 4), 30 + static_cast<int>(rng() % 70));
    int last = static_cast<int>(rng() % 16);
    if (CodeAt(b, last) == 0) last = -1;
    positions.push_back({b, last});
  }
  for (const Position& p : positions) {
    // The first searches find the helpers asleep, the later ones awake;
    // each is offered its first big step even on a busy machine.
    const Solution alone = SolveFrom(p.board, p.last, kJumpLimit);
    search::SearchHelpers::Get().Forget();
    const Solution shared = SolveFrom(p.board, p.last, kJumpLimit, 4);
    ASSERT_EQ(shared.solvable, alone.solvable) << FormatLayout(p.board) << " last " << p.last;
    EXPECT_EQ(shared.statesSearched, alone.statesSearched) << FormatLayout(p.board) << " last " << p.last;
    EXPECT_EQ(shared.notation, alone.notation) << FormatLayout(p.board) << " last " << p.last;
    EXPECT_TRUE(Ties(shared.optimum, alone.optimum)) << FormatLayout(p.board) << " last " << p.last;
  }
}

// Helpers that did not even look at a step (no core was free for them)
// are not offered the steps after it, a doubling run of them; a step they
// looked at ends the run.
TEST(Solver, HelpersWithoutACoreAreLeftOutOfADoublingRunOfSteps) {
  search::SearchHelpers& helpers = search::SearchHelpers::Get();
  helpers.Forget();
  auto skipped = [&helpers] {
    int n = 0;
    while (!helpers.ShouldOffer() && n <= 100) ++n;
    return n;
  };
  helpers.Helped(true);
  EXPECT_EQ(skipped(), 0);
  for (int expected : {1, 2, 4, 8, 16, 32, 32}) {
    helpers.Helped(false);
    EXPECT_EQ(skipped(), expected);
  }
  helpers.Helped(true);
  EXPECT_EQ(skipped(), 0);
  helpers.Helped(false);
  EXPECT_EQ(skipped(), 1);
  helpers.Forget();
}

TEST(Solver, ContinuingFromALandingCellCostsNoMove) {
  // After A-C the piece on C can jump on over G: that finishes the move.
  const Board afterFirst = Layout("0220001000000000");
  const Solution cont = SolveFrom(afterFirst, 2, kJumpLimit);
  EXPECT_EQ(cont.optimum.moves, 0);
  EXPECT_EQ(cont.optimum.jumps, 1);
  const Solution fresh = SolveFrom(afterFirst, -1, kJumpLimit);
  EXPECT_EQ(fresh.optimum.moves, 1);
  EXPECT_EQ(fresh.optimum.jumps, 1);
}

TEST(Solver, SymmetriesAreTheEightOfTheSquare) {
  const Board b = Layout("1200000100002001");
  std::vector<Board> images;
  for (int s = 0; s < 8; ++s) images.push_back(Transform(b, s));
  std::sort(images.begin(), images.end());
  EXPECT_EQ(std::unique(images.begin(), images.end()), images.end());
  EXPECT_EQ(Transform(b, 0), b);
  for (Board image : images) {
    EXPECT_EQ(Canonical(image), Canonical(b));
    // The rules look the same from every side.
    const Solution s = Solve(image);
    EXPECT_TRUE(Ties(s.optimum, Solve(b).optimum));
  }
}

}  // namespace
}  // namespace veltrix
