// SPDX-License-Identifier: MIT
#include <array>
#include <random>
#include <set>
#include <tuple>

#include "GameFixture.h"
#include "TestSeed.h"

namespace veltrix {
namespace {

using testing::GameTest;

using Cells = std::array<int, 16>;

// The rules, written from the description of the game and not from Game:
// a piece jumps over one or two adjacent pieces in a straight line onto the
// first empty cell behind them, and turns every jumped piece over.
struct Jump {
  // Cell indices from 0 to 15, counted row by row.
  int from, to;
  Cells after;
};

// Tries the eight directions from each piece. The board must hold plain codes 0 to 2, without a
// selection mark, or the turning over below would give wrong codes.
std::vector<Jump> LegalJumps(const Cells& b) {
  std::vector<Jump> out;
  auto at = [&](int x, int y) { return b[static_cast<std::size_t>(y * 4 + x)]; };
  auto inside = [](int x, int y) { return x >= 0 && x < 4 && y >= 0 && y < 4; };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      if (at(x, y) == 0) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          // n stops at the first cell that is empty or off the board, or at 3. For 1220 from A it
          // stops at 3, so two pieces are jumped and D is the landing cell; for 1221 it stops
          // there too, but D is taken and the jump is dropped.
          int n = 1;
          while (n <= 2 && inside(x + n * dx, y + n * dy) && at(x + n * dx, y + n * dy) != 0) ++n;
          const int jumped = n - 1;
          // inside has to be tested before at, which would otherwise read outside the board.
          if (jumped == 0 || !inside(x + n * dx, y + n * dy) || at(x + n * dx, y + n * dy) != 0) continue;
          Jump j{y * 4 + x, (y + n * dy) * 4 + x + n * dx, b};
          j.after[static_cast<std::size_t>(j.to)] = b[static_cast<std::size_t>(j.from)];
          j.after[static_cast<std::size_t>(j.from)] = 0;
          for (int k = 1; k <= jumped; ++k) {
            int& c = j.after[static_cast<std::size_t>((y + k * dy) * 4 + x + k * dx)];
            // Swaps 1 and 2. The cell cannot be 0 here, because the walk above went over occupied
            // cells only.
            c = 3 - c;
          }
          out.push_back(j);
        }
      }
    }
  }
  return out;
}

class Property : public GameTest {
 protected:
  // Step 0 is the layout and step JumpCount the board on show, mark included. History counts
  // columns and rows from 1, hence ColumnOf and RowOf.
  Cells Shown(int step) const {
    Cells b{};
    for (int i = 0; i < 16; ++i) b[static_cast<std::size_t>(i)] = game->History[step][ColumnOf(i)][RowOf(i)];
    return b;
  }
  static int Pieces(const Cells& b) {
    int n = 0;
    for (int c : b) n += c != 0;
    return n;
  }

  // Jumps and undos move or turn pieces but never remove one, so the number counted at the start
  // of the round must hold throughout.
  void CheckInvariants(int pieces) {
    const Game& g = *game;
    ASSERT_GE(g.JumpCount, 0);
    ASSERT_LE(g.JumpCount, 99);
    const Cells now = Shown(g.JumpCount);
    ASSERT_EQ(Pieces(now), pieces);
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(screen.pictures[i], PictureFor(Module1::PieceSet, now[static_cast<std::size_t>(i)]))
          << "cell " << i;
    if (g.PieceSelected == 1) {
      ASSERT_GE(g.JumpCount, 1);
      // SelX and SelY count from 1, the cell index from 0: column 3, row 2 gives 3 + 8 - 5 = 6,
      // which is G.
      ASSERT_EQ(g.SelCell, g.SelX + 4 * g.SelY - 5);
      const Cells before = Shown(g.JumpCount - 1);
      for (int i = 0; i < 16; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        // Selecting copies the previous step and adds 2 to the chosen cell alone: 1 becomes 3 and
        // 2 becomes 4.
        ASSERT_EQ(now[u], before[u] + (i == g.SelCell ? 2 : 0)) << "cell " << i;
      }
      ASSERT_GE(g.TargetCount, 1);
      // On a side of four cells a piece has room for a jump in just one direction along its row
      // and one along its column, so with the diagonal between them there are at most three
      // landing cells.
      ASSERT_LE(g.TargetCount, 3);
    } else {
      for (int c : now) ASSERT_TRUE(c >= 0 && c <= 2);
    }
  }
};

// Random clicks on random boards: the invariants of play hold after every
// click, and every jump the game makes, and every one it refuses, agrees
// with the rules above.
TEST_F(Property, RandomClicksKeepThePlayConsistent) {
  std::mt19937 rng(testing::TestSeed(20261220));
  std::discrete_distribution<int> code({5, 2, 2});  // half the cells empty
  // 0 to 15 click a cell, 16 to 18 undo and 19 restarts, so undo comes up three times as often as
  // restart.
  std::uniform_int_distribution<int> click(0, 19), set(1, 4);
  int jumps = 0, refusals = 0, solves = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string layout;
    for (int i = 0; i < 16; ++i) layout += static_cast<char>('0' + code(rng));
    Start({{layout}});
    Module1::PieceSet = set(rng);
    // The piece set was changed after Start, so the stage is started again to draw its pictures
    // from that set.
    game->StartStage();
    const int pieces = Pieces(Shown(0));
    for (int step = 0; step < 60; ++step) {
      const int c = click(rng);
      const bool selected = game->PieceSelected == 1;
      const int jumpCount = game->JumpCount;
      // With a piece selected the current step carries its mark, so the rules are given the step
      // before it.
      const Cells before = Shown(selected ? jumpCount - 1 : jumpCount);
      const int sel = game->SelCell;
      const std::size_t messages = screen.messages.size();
      if (c < 16) {
        game->Image1_Click(c);
      } else if (c < 19) {
        game->Label18_Click();
      } else {
        game->Label19_Click();
      }
      // A failed ASSERT leaves only the helper it stands in; this wrapper makes it end the test as
      // well.
      ASSERT_NO_FATAL_FAILURE(CheckInvariants(pieces));
      if (c >= 16) continue;

      const auto legal = LegalJumps(before);
      if (selected && before[static_cast<std::size_t>(c)] == 0) {
        // A landing-cell click: a jump if the rules allow it, else refused.
        const Jump* rule = nullptr;
        for (const Jump& j : legal)
          if (j.from == sel && j.to == c) rule = &j;
        if (rule) {
          ++jumps;
          // Only the count can be checked here, as the restart has already put the layout back.
          if (game->JumpCount == 0 && jumpCount == 99) continue;  // the limit restarted it
          // The count does not rise on landing, because the selection had raised it.
          ASSERT_EQ(game->JumpCount, jumpCount);
          ASSERT_EQ(Shown(game->JumpCount), rule->after);
          ASSERT_EQ(game->JumpLog[jumpCount][0], sel);
          ASSERT_EQ(game->JumpLog[jumpCount][1], c);
          bool solved = true;
          for (int v : rule->after) solved = solved && v != 1;
          ASSERT_EQ(game->SolvedNow, solved ? 1 : 0);
          solves += solved;
        } else {
          ++refusals;
          ASSERT_EQ(screen.messages.size(), messages + 1);
          ASSERT_EQ(screen.messages.back(), "この駒はそこには行けません\r\n\r\n他の駒を飛び越して下さい");
          ASSERT_EQ(game->JumpCount, jumpCount - 1);
          ASSERT_EQ(Shown(game->JumpCount), before);
        }
      } else if (!selected && before[static_cast<std::size_t>(c)] != 0) {
        // A piece: selected exactly when the rules give it a jump.
        bool canJump = false;
        for (const Jump& j : legal) canJump = canJump || j.from == c;
        ASSERT_EQ(game->PieceSelected, canJump ? 1 : 0);
        ASSERT_EQ(game->JumpCount, canJump ? jumpCount + 1 : jumpCount);
        if (canJump) {
          std::set<int> found, expected;
          for (int n = 1; n <= game->TargetCount; ++n) found.insert(game->TargetCell[n]);
          for (const Jump& j : legal)
            if (j.from == c) expected.insert(j.to);
          // Sets, because the rules above do not fix the order in which landing cells are found.
          ASSERT_EQ(found, expected);
        } else {
          ASSERT_EQ(screen.messages.back(),
                    "この駒は他の駒を飛び越せません\r\n\r\n飛び越せる駒を選んで下さい");
        }
      } else {
        // What is left is a click on a piece while one is selected, or on an empty cell while none
        // is.
        ASSERT_EQ(screen.messages.size(), messages);  // a beep, nothing else
        ASSERT_EQ(game->JumpCount, jumpCount);
      }
    }
  }
  // The sequences really exercised play.
  EXPECT_GT(jumps, 1000);
  EXPECT_GT(refusals, 1000);
  // Solves are rare under random clicks, so their threshold is far lower than the other two.
  EXPECT_GT(solves, 10);
}

}  // namespace
}  // namespace veltrix
