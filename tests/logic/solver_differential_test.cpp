// SPDX-License-Identifier: MIT
// The solver's jumps against the game's own, clicked on random boards.
#include <gtest/gtest.h>

#include <random>

#include "GameFixture.h"
#include "TestSeed.h"
#include "solver/Solver.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

// Plays the same boards through the solver and through the game's click handler and expects no
// difference. One test compares every single jump from each piece on random boards; the other
// clicks whole solutions from Solve into the game and compares counts, move list and solved mark.
// Each board becomes stage 1 of the game, and clicks on cells drive it from there.
class SolverAgainstGame : public GameTest {};

TEST_F(SolverAgainstGame, SameLandingCellsAndBoardsForEveryPiece) {
  // Records of 0/0 can never be beaten, so a solving jump writes no file.
  Start({StageDef{"2100 0000 0000 0000", 1, 0, 0, 0, 0}});
  std::mt19937 rng(testing::TestSeed(2024));
  int jumpsCompared = 0, refusals = 0;
  for (int n = 0; n < 400; ++n) {
    veltrix::Board b = 0;
    for (int i = 0; i < kCells; ++i) {
      const unsigned r = rng() % 100;
      b = WithCode(b, i, r < 35 ? kEmpty : r < 70 ? kFaceDown : kFaceUp);
    }
    // Overwriting stage 1's cells lets one Start serve all 400 boards; StartStage then brings the
    // new layout into play.
    BoardToCells(b, game->lib.StageCells[1]);
    for (int cell = 0; cell < kCells; ++cell) {
      if (CodeAt(b, cell) == kEmpty) continue;
      // Three is the most: a jump needs two cells of room, so on four columns only one horizontal
      // direction has it, likewise one vertical and one diagonal.
      Jump mine[3];
      const int count = ListJumpsFrom(b, cell, mine);
      game->StartStage();
      const std::size_t messages = screen.messages.size();
      game->Image1_Click(cell);
      if (count == 0) {
        EXPECT_EQ(screen.messages.size(), messages + 1) << FormatLayout(b) << " cell " << cell;
        EXPECT_EQ(game->PieceSelected, 0);
        ++refusals;
        continue;
      }
      ASSERT_EQ(game->PieceSelected, 1) << FormatLayout(b) << " cell " << cell;
      ASSERT_EQ(game->TargetCount, count) << FormatLayout(b) << " cell " << cell;
      // The game counts targets from 1, the solver from 0; the order must agree too.
      for (int k = 0; k < count; ++k) EXPECT_EQ(game->TargetCell[k + 1], mine[k].to) << FormatLayout(b);
      for (int k = 0; k < count; ++k) {
        // The jump before changed the board, so each landing starts afresh.
        game->StartStage();
        game->Image1_Click(cell);
        game->Image1_Click(mine[k].to);
        EXPECT_EQ(game->JumpCount, 1);
        EXPECT_EQ(game->JumpLog[1][0], cell);
        EXPECT_EQ(game->JumpLog[1][1], mine[k].to);
        EXPECT_EQ(Board(), FormatLayout(mine[k].after))
            << FormatLayout(b) << " " << cell << "->" << mine[k].to;
        ++jumpsCompared;
      }
    }
  }
  // Guards against a run that passes because few boards had jumps or refusals.
  EXPECT_GT(jumpsCompared, 1000);
  EXPECT_GT(refusals, 100);
}

// A solution from the solver, clicked into the game, solves the stage with
// the same counts and move list.
TEST_F(SolverAgainstGame, OptimalSolutionsPlayThroughTheGame) {
  const char* layouts[] = {"2100001000000000", "1100002000120011", "0021020200001122", "2200010002020000"};
  for (const char* digits : layouts) {
    veltrix::Board b = 0;
    ASSERT_TRUE(ParseLayout(digits, b));
    const Solution s = Solve(b);
    ASSERT_TRUE(s.solvable) << digits;
    Start({StageDef{digits}});
    for (const Jump& j : s.path) {
      // The piece is clicked again even when it goes on: A-CK is clicks 0, 2, 2, 10, counted as
      // one MOVE of two JUMPs.
      game->Image1_Click(j.from);
      game->Image1_Click(j.to);
    }
    EXPECT_EQ(game->JumpCount, s.optimum.jumps) << digits;
    EXPECT_EQ(game->MoveCount, s.optimum.moves) << digits;
    for (int m = 0; m < s.optimum.moves; ++m) {
      EXPECT_EQ(game->Notation[m + 1], s.notation[static_cast<std::size_t>(m)]) << digits;
    }
    EXPECT_EQ(game->lib.Solved[1], 1) << digits;
  }
}

}  // namespace
}  // namespace veltrix
