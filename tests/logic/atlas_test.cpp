// SPDX-License-Identifier: MIT
// The atlas against the solver, a plain search and the game's own rules. The
// whole atlas is built by the stage tool test; here only the piece counts
// that are quick even under the sanitizers.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>

#include "GameFixture.h"
#include "TestSeed.h"
#include "solver/Atlas.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

constexpr std::uint32_t kBuilt = 0xFF | 1u << 15 | 1u << 16;  // 0..7, 15 and 16 pieces

class AtlasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AtlasOptions options;
    options.threads = 2;
    options.pieceCounts = kBuilt;
    atlas_ = new Atlas(Atlas::Build(options));
  }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  static Atlas* atlas_;
};
Atlas* AtlasTest::atlas_ = nullptr;

// Every layout of `pieces` pieces, in no particular order.
std::vector<Board> AllLayouts(int pieces) {
  std::vector<Board> out;
  for (std::uint32_t occ = 0; occ < (1u << kCells); ++occ) {
    if (std::popcount(occ) != pieces) continue;
    for (std::uint32_t faces = 0; faces < (1u << pieces); ++faces) {
      Board b = 0;
      int k = 0;
      for (int i = 0; i < kCells; ++i) {
        if (occ >> i & 1u) b = WithCode(b, i, (faces >> k++ & 1u) ? kFaceUp : kFaceDown);
      }
      out.push_back(b);
    }
  }
  return out;
}

// The plain way: Dijkstra on (MOVEs, JUMPs) over (board, last landing cell),
// one layout at a time, with the rules' own jump list.
Record PlainOptimum(Board start, int limit) {
  using Item = std::tuple<int, int, Board, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  std::map<std::pair<Board, int>, std::pair<int, int>> best;
  open.emplace(0, 0, start, -1);
  while (!open.empty()) {
    const auto [m, j, b, last] = open.top();
    open.pop();
    if (j > 0 && IsSolved(b)) return {m, j};
    if (j == limit) continue;
    for (const Jump& jump : ListJumps(b)) {
      const std::pair<int, int> cost{m + (jump.from == last ? 0 : 1), j + 1};
      auto [it, fresh] = best.try_emplace({jump.after, jump.to}, cost);
      if (!fresh && it->second <= cost) continue;
      it->second = cost;
      open.emplace(cost.first, cost.second, jump.after, jump.to);
    }
  }
  return {kNoRecord, kNoRecord};
}

std::string Show(Record r) { return std::to_string(r.moves) + "/" + std::to_string(r.jumps); }

TEST(AtlasIndex, IsTheLayoutTextReadInBaseThree) {
  const std::pair<const char*, std::uint32_t> cases[] = {{"0000000000000000", 0},
                                                         {"0000000000000001", 1},
                                                         {"0000000000000010", 3},
                                                         {"1000000000000000", 14348907},
                                                         {"2222222222222222", kLayoutCount - 1}};
  for (const auto& [text, index] : cases) {
    Board b = 0;
    ASSERT_TRUE(ParseLayout(text, b));
    EXPECT_EQ(LayoutIndex(b), index) << text;
    EXPECT_EQ(FormatLayout(LayoutAt(index)), text);
  }
  std::mt19937 rng(testing::TestSeed(3));
  for (int n = 0; n < 10000; ++n) {
    const auto index = static_cast<std::uint32_t>(rng() % kLayoutCount);
    ASSERT_EQ(LayoutIndex(LayoutAt(index)), index);
  }
}

// Random layouts of every piece count built, with unsolvable ones, ones
// solved at the start (whose optimum leaves the board and comes back) and
// every shipped stage that falls in them.
TEST_F(AtlasTest, AgreesWithTheSolver) {
  std::mt19937 rng(testing::TestSeed(11));
  std::vector<Board> layouts;
  for (int pieces = 0; pieces <= kCells; ++pieces) {
    if (!(kBuilt >> pieces & 1u)) continue;
    // A layout of 15 pieces takes the solver long: fewer of them.
    const int n = pieces == 15 ? 30 : 400;
    for (int i = 0; i < n; ++i) layouts.push_back(RandomLayout(rng, pieces, 50));
    for (int i = 0; i < n / 10; ++i) layouts.push_back(RandomLayout(rng, pieces, 0));
  }
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  LoadLibrary(VELTRIX_DATA_DIR, *lib, count);
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    ASSERT_TRUE(BoardFromCells(lib->StageCells[s], b));
    if (atlas_->Covers(b)) layouts.push_back(b);
  }
  int unsolvable = 0, solvedAtStart = 0;
  for (Board b : layouts) {
    ASSERT_TRUE(atlas_->Covers(b));
    const Solution s = Solve(b);
    ASSERT_EQ(atlas_->Solvable(b), s.solvable) << FormatLayout(b);
    EXPECT_TRUE(Ties(atlas_->Optimum(b), s.optimum))
        << FormatLayout(b) << " atlas " << Show(atlas_->Optimum(b)) << " solver " << Show(s.optimum);
    unsolvable += !s.solvable;
    solvedAtStart += s.solvable && IsSolved(b);
  }
  EXPECT_GT(unsolvable, 300);
  EXPECT_GT(solvedAtStart, 100);
}

// Every layout of four pieces, and the figures of that piece count, against
// the plain search.
TEST_F(AtlasTest, MatchesAPlainSearchOnEveryLayoutOfFourPieces) {
  std::uint64_t unsolvable = 0, atStart = 0;
  std::map<int, std::uint64_t> byMoves;
  Record hardest{0, 0};
  std::set<Board> hardestClasses;
  for (Board b : AllLayouts(4)) {
    const Record plain = PlainOptimum(b, kJumpLimit);
    ASSERT_TRUE(Ties(atlas_->Optimum(b), plain))
        << FormatLayout(b) << " atlas " << Show(atlas_->Optimum(b)) << " plain " << Show(plain);
    atStart += FaceDownCount(b) == 0;
    if (plain.moves == kNoRecord) {
      ++unsolvable;
      continue;
    }
    ++byMoves[plain.moves];
    if (Beats(hardest, plain)) {
      hardest = plain;
      hardestClasses.clear();
    }
    if (Ties(plain, hardest)) hardestClasses.insert(Canonical(b));
  }
  const AtlasFigures::Part& p = Figures(*atlas_).parts[4];
  EXPECT_EQ(p.layouts, 29120u);
  EXPECT_EQ(p.unsolvable, unsolvable);
  EXPECT_EQ(p.solvedAtStart, atStart);
  for (const auto& [moves, n] : byMoves) EXPECT_EQ(p.byMoves.at(static_cast<std::size_t>(moves)), n) << moves;
  EXPECT_EQ(p.byMoves.size(), static_cast<std::size_t>(byMoves.rbegin()->first + 1));
  EXPECT_TRUE(Ties(p.hardest, hardest));
  EXPECT_EQ(std::set<Board>(p.hardestLayouts.begin(), p.hardestLayouts.end()), hardestClasses);
}

TEST_F(AtlasTest, FiguresAddUp) {
  const AtlasFigures f = Figures(*atlas_);
  std::uint64_t layouts = 0;
  for (int k = 0; k <= kCells; ++k) {
    const AtlasFigures::Part& p = f.parts[k];
    if (!(kBuilt >> k & 1u)) {
      EXPECT_EQ(p.layouts, 0u);
      continue;
    }
    std::uint64_t solvable = 0;
    for (std::uint64_t n : p.byMoves) solvable += n;
    EXPECT_EQ(p.layouts, AllLayouts(k).size()) << k;
    EXPECT_EQ(solvable + p.unsolvable, p.layouts) << k;
    layouts += p.layouts;
  }
  // No piece can jump alone, nor on a full board.
  for (int k : {0, 1, 16}) EXPECT_EQ(f.parts[k].unsolvable, f.parts[k].layouts) << k;
  EXPECT_EQ(f.all.layouts, layouts);
  Record hardest{0, 0};
  for (const AtlasFigures::Part& p : f.parts) hardest = Beats(hardest, p.hardest) ? p.hardest : hardest;
  EXPECT_TRUE(Ties(f.all.hardest, hardest));
  for (Board h : f.all.hardestLayouts) {
    EXPECT_EQ(Canonical(h), h);
    EXPECT_TRUE(Ties(atlas_->Optimum(h), f.all.hardest));
  }
}

// The move lists read from the table, clicked into the game, solve the
// layout with the table's counts and the same list.
class AtlasPathsInTheGame : public testing::GameTest {};

TEST_F(AtlasPathsInTheGame, ReplayThroughTheRules) {
  AtlasOptions options;
  options.threads = 2;
  options.pieceCounts = 1u << 5 | 1u << 6 | 1u << 15;
  const Atlas atlas = Atlas::Build(options);
  const AtlasFigures f = Figures(atlas);
  std::vector<veltrix::Board> layouts;
  for (int k : {5, 6, 15})
    layouts.insert(layouts.end(), f.parts[k].hardestLayouts.begin(), f.parts[k].hardestLayouts.end());
  std::mt19937 rng(testing::TestSeed(5));
  for (int n = 0; n < 150; ++n)
    layouts.push_back(RandomLayout(rng, n % 3 == 0 ? 15 : 5 + n % 2, n % 10 == 0 ? 0 : 60));
  // Records of 0/0 are never beaten: solving writes no file.
  Start({testing::StageDef{"2100 0000 0000 0000", 1, 0, 0, 0, 0}});
  int played = 0;
  for (veltrix::Board b : layouts) {
    if (!atlas.Solvable(b)) continue;
    const std::vector<Jump> path = atlas.OptimalPath(b);
    const Record optimum = atlas.Optimum(b);
    BoardToCells(b, game->lib.StageCells[1]);
    game->StartStage();
    for (const Jump& j : path) {
      game->Image1_Click(j.from);
      game->Image1_Click(j.to);
    }
    ASSERT_EQ(game->JumpCount, optimum.jumps) << FormatLayout(b);
    EXPECT_EQ(Board().find('1'), std::string::npos) << FormatLayout(b);
    ASSERT_EQ(game->MoveCount, optimum.moves) << FormatLayout(b);
    const std::vector<std::string> moves = MoveList(path);
    for (int m = 0; m < optimum.moves; ++m)
      EXPECT_EQ(game->Notation[m + 1], moves[static_cast<std::size_t>(m)]);
    ++played;
  }
  EXPECT_GT(played, 100);
}

// With a jump limit the unlimited optimum can pass, the limit decides: every
// layout of four pieces against the solver and the plain search under a
// limit of five jumps.
TEST(AtlasJumpLimit, DecidesWhereTheOptimumNeedsMoreJumps) {
  AtlasOptions options;
  options.threads = 2;
  options.pieceCounts = 1u << 4;
  options.jumpLimit = 5;
  const Atlas atlas = Atlas::Build(options);
  int changed = 0;
  for (Board b : AllLayouts(4)) {
    const Solution s = Solve(b, 5);
    ASSERT_EQ(atlas.Solvable(b), s.solvable) << FormatLayout(b);
    ASSERT_TRUE(Ties(atlas.Optimum(b), s.optimum)) << FormatLayout(b);
    if (!s.solvable) continue;
    const std::vector<Jump> path = atlas.OptimalPath(b);
    EXPECT_EQ(static_cast<int>(path.size()), s.optimum.jumps) << FormatLayout(b);
    EXPECT_EQ(static_cast<int>(MoveList(path).size()), s.optimum.moves) << FormatLayout(b);
    changed += !Ties(s.optimum, Solve(b).optimum);
  }
  EXPECT_GT(changed, 100);
  EXPECT_GE(atlas.OverTheLimit(), static_cast<std::uint64_t>(changed));
}

// The threads share the layers and the marks: however many there are, the
// table comes out the same.
TEST(AtlasThreads, MakeNoDifference) {
  AtlasOptions options;
  options.pieceCounts = 1u << 6 | 1u << 7;
  options.threads = 1;
  const Atlas one = Atlas::Build(options);
  options.threads = 4;
  const Atlas four = Atlas::Build(options);
  EXPECT_TRUE(one.Table() == four.Table());
  EXPECT_EQ(one.Checksum(), four.Checksum());
}

TEST_F(AtlasTest, SavedAndLoadedWithItsChecksum) {
  testing::TestDir dir;
  const std::string file = dir.path() + "atlas.bin";
  atlas_->Save(file);
  const Atlas loaded = Atlas::Load(file);
  EXPECT_EQ(loaded.PieceCounts(), kBuilt);
  EXPECT_EQ(loaded.Checksum(), atlas_->Checksum());
  ASSERT_EQ(loaded.Codes().size(), atlas_->Codes().size());
  for (std::size_t c = 1; c < loaded.Codes().size(); ++c)
    EXPECT_TRUE(Ties(loaded.Codes()[c], atlas_->Codes()[c]));
  EXPECT_TRUE(loaded.Table() == atlas_->Table());

  const std::string bytes = dir.Read("atlas.bin");
  const std::pair<std::string, std::string> broken[] = {
      {"a byte of the table changed",
       [&] {
         std::string b = bytes;
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 1);
         return b;
       }()},
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"another file", "VELTRIX atlas 2\n" + bytes.substr(16)},
      {"empty", ""}};
  for (const auto& [what, content] : broken) {
    dir.Write("bad.bin", content);
    EXPECT_THROW(Atlas::Load(dir.path() + "bad.bin"), AtlasError) << what;
  }
  EXPECT_THROW(Atlas::Load(dir.path() + "missing.bin"), AtlasError);
}

}  // namespace
}  // namespace veltrix
