// SPDX-License-Identifier: MIT
// The shipped library, checked with the game's reader and the solver.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "LibraryText.h"
#include "solver/Solver.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ShippedLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib_ = new Library();
    LoadLibrary(VELTRIX_DATA_DIR, *lib_, count_);
  }
  static void TearDownTestSuite() {
    delete lib_;
    lib_ = nullptr;
  }
  static Board Layout(int s) {
    Board b = 0;
    EXPECT_TRUE(BoardFromCells(lib_->StageCells[s], b)) << "stage " << s;
    return b;
  }
  static Library* lib_;
  static std::int32_t count_;
};
Library* ShippedLibrary::lib_ = nullptr;
std::int32_t ShippedLibrary::count_ = 0;

TEST_F(ShippedLibrary, FilesAreInTheGamesOwnLineStructure) {
  // What the game would write from what it read: CR LF lines, nothing else.
  EXPECT_EQ(ReadRaw(std::string(VELTRIX_DATA_DIR) + kStageFile), FormatStageFile(*lib_, count_));
  EXPECT_EQ(ReadRaw(std::string(VELTRIX_DATA_DIR) + kBestFile), FormatBestFile(*lib_, count_));
  EXPECT_EQ(ReadRaw(std::string(VELTRIX_DATA_DIR) + kPlayerFile), FormatPlayerFile(*lib_, count_));
}

TEST_F(ShippedLibrary, ThirtyStagesSixForEachDifficulty) {
  ASSERT_EQ(count_, 30);
  std::map<int, int> perDifficulty;
  for (int s = 1; s <= count_; ++s) ++perDifficulty[lib_->Difficulty[s]];
  EXPECT_EQ(perDifficulty, (std::map<int, int>{{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}}));
}

TEST_F(ShippedLibrary, PlayerRecordsAreFresh) {
  std::string expected = "0\r\n";
  for (int s = 0; s < 30; ++s) expected += testing::FreshPlayerBlock();
  EXPECT_EQ(ReadRaw(std::string(VELTRIX_DATA_DIR) + kPlayerFile), expected);
}

TEST_F(ShippedLibrary, NoTwoStagesAlikeUnderTheSymmetriesOfTheSquare) {
  std::map<Board, int> seen;
  for (int s = 1; s <= count_; ++s) {
    const auto [it, fresh] = seen.emplace(Canonical(Layout(s)), s);
    EXPECT_TRUE(fresh) << "stage " << s << " is stage " << it->second << " turned or mirrored";
  }
}

// Every stage solvable, its best record the proven optimum, no first jump
// solving it above one star, its stars those its optimum earns, and no stage
// easier than the one before.
TEST_F(ShippedLibrary, SolvableWithProvenBestRecordsAndRisingDifficulty) {
  Record last{0, 0};
  for (int s = 1; s <= count_; ++s) {
    const Board b = Layout(s);
    const Solution best = Solve(b);
    ASSERT_TRUE(best.solvable) << "stage " << s;
    EXPECT_LE(best.optimum.jumps, kJumpLimit);
    EXPECT_EQ(lib_->BestMoves[s], best.optimum.moves) << "stage " << s;
    EXPECT_EQ(lib_->BestJumps[s], best.optimum.jumps) << "stage " << s;
    if (lib_->Difficulty[s] > 1) {
      for (const Jump& j : ListJumps(b))
        EXPECT_FALSE(IsSolved(j.after)) << "stage " << s << " first jump " << j.from;
    }
    EXPECT_EQ(StarsFor(best.optimum), lib_->Difficulty[s])
        << "stage " << s << " optimum " << best.optimum.moves << "/" << best.optimum.jumps;
    EXPECT_FALSE(Beats(best.optimum, last)) << "stage " << s << " is easier than the one before";
    last = best.optimum;
  }
}

TEST(StarBands, RiseWithTheOptimum) {
  // Each band starts at its own optimum, and the bands rise.
  EXPECT_EQ(StarsFor(Record{1, 1}), 1);
  for (int s = 0; s < 4; ++s) {
    const Record band = kStarBands[s];
    EXPECT_EQ(StarsFor(band), s + 2);
    EXPECT_EQ(StarsFor(Record{band.moves, band.jumps - 1}), s + 1);
    if (s > 0) {
      EXPECT_TRUE(Beats(kStarBands[s - 1], band));
    }
  }
}

}  // namespace
}  // namespace veltrix
