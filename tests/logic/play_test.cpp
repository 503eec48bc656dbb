// SPDX-License-Identifier: MIT
#include <algorithm>

#include "GameFixture.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

// Plays the game through clicks and checks selection, jumps, undo, restart and the limit of 99
// jumps. A click on a piece that can jump marks it and raises JumpCount at once; a click on a
// landing cell completes that step, while a refusal or an undo drops it and lowers the count
// again. So JumpCount includes a jump still in hand, and the tests read it together with
// PieceSelected. Cells are numbered 0 to 15 row by row and clicked as the letters A to P.
class Play : public GameTest {};

int Target(const Game& g, int n) { return g.TargetCell[n]; }

TEST_F(Play, LandingCellsAreFoundInScanOrder) {
  struct Case {
    const char* name;
    const char* layout;
    char piece;
    std::vector<int> targets;  // cell indices, in the order found
  };
  // In the first case A jumps B onto C (2), E onto I (8) and F onto K (10).
  const Case cases[] = {
      {"corner with three landing cells", "1100 1100 0000 0000", 'A', {2, 8, 10}},
      {"over two pieces in a row", "1220 0000 0000 0000", 'A', {3}},
      {"over two on the diagonal", "1000 0200 0010 0000", 'A', {15}},
      {"the fourth cell taken", "1221 0000 0000 0000", 'A', {}},
      {"the only jump leaves the board", "1200 0000 0000 0000", 'B', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{c.layout}});
    const std::string before = Board();
    screen.messages.clear();
    Click(std::string(1, c.piece));
    std::vector<int> found;
    // TargetCell is filled from 1 up to TargetCount; entries past the count are not read.
    for (int n = 1; n <= game->TargetCount; ++n) found.push_back(Target(*game, n));
    // Compared as a list and not as a set, so the order in which the cells are found counts too.
    EXPECT_EQ(found, c.targets);
    if (c.targets.empty()) {
      ASSERT_EQ(screen.messages.size(), 1u);
      EXPECT_EQ(screen.messages[0], "この駒は他の駒を飛び越せません\r\n\r\n飛び越せる駒を選んで下さい");
      EXPECT_EQ(game->PieceSelected, 0);
      EXPECT_EQ(game->JumpCount, 0);
      EXPECT_EQ(screen.Text(Ctl::Label20), "0");
      EXPECT_EQ(Board(), before);
    } else {
      EXPECT_EQ(game->PieceSelected, 1);
      // The selection already counts as step 1, though no jump has been made.
      EXPECT_EQ(game->JumpCount, 1);
      // A mark adds 2 to the cell's code, and the pictures of set 1 lie one above the codes:
      // face-down 1 becomes 3, shown as picture 4.
      EXPECT_EQ(screen.pictures[c.piece - 'A'], 4);  // selected face-down, set 1
    }
  }
}

// The refused piece still shows its mark while the message is open.
TEST_F(Play, RefusedPieceIsMarkedUntilTheMessageCloses) {
  Start({{"1200 0000 0000 0000"}});
  long long shown = 0;
  // The picture has to be read inside the handler, since the mark is gone by the time Click
  // returns.
  screen.onMessage = [&](const std::string&) { shown = screen.pictures[1]; };
  Click("B");
  EXPECT_EQ(shown, 5);               // selected face-up
  EXPECT_EQ(screen.pictures[1], 3);  // face-up again
}

TEST_F(Play, JumpsMoveThePieceAndTurnOverWhatTheyCross) {
  struct Case {
    const char* name;
    const char* layout;
    const char* clicks;
    const char* after;
    std::vector<int> flipOrder;  // cells turned over, in order
  };
  // In the second case the piece from A crosses B and C: B turns from 2 to 1, C from 1 to 2, and
  // the 1 from A lands on D, giving 0121. The flip order starts with the piece next to the jumping
  // one, so P to A turns K (10) before F (5).
  const Case cases[] = {
      {"along a row over one", "1200 0000 0000 0001", "AC", "0110 0000 0000 0001", {1}},
      {"along a row over two", "1210 0000 0000 0001", "AD", "0121 0000 0000 0001", {1, 2}},
      {"diagonal over two, up and left", "0000 0200 0010 0002", "PA", "2000 0100 0020 0000", {10, 5}},
      {"down and left", "0002 0010 0000 0001", "DJ", "0000 0020 0200 0001", {6}},
      {"up a column", "0000 0000 1000 2000", "ME", "0000 2000 2000 0000", {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{c.layout}});
    // Cleared after Start so that the log holds just what the two clicks draw.
    screen.pictureLog.clear();
    Click(c.clicks);
    EXPECT_EQ(Board(), [&] {
      std::string d;
      // Board() gives the digits without blanks, so the blanks between the rows are dropped before
      // comparing.
      for (const char* p = c.after; *p; ++p)
        if (*p != ' ') d += *p;
      return d;
    }());
    EXPECT_EQ(game->JumpCount, 1);
    EXPECT_EQ(game->PieceSelected, 0);
    EXPECT_EQ(game->JumpLog[1][0], c.clicks[0] - 'A');
    EXPECT_EQ(game->JumpLog[1][1], c.clicks[1] - 'A');
    // Drawn: the mark, the landing cell, the emptied cell, then the flips.
    const std::vector<int> flips(screen.pictureLog.begin() + 3, screen.pictureLog.end());
    EXPECT_EQ(flips, c.flipOrder);
    EXPECT_TRUE(screen.messages.empty());
  }
}

TEST_F(Play, RefusedLandingCellDropsTheSelection) {
  Start({{"1200 0000 0000 0001"}});
  Click("AC");
  ASSERT_EQ(game->JumpCount, 1);
  Click("C");  // back over B onto A would be its landing cell
  ASSERT_EQ(game->PieceSelected, 1);
  // D is empty and next to C, but nothing lies between them to jump over.
  Click("D");
  EXPECT_EQ(screen.messages.back(), "この駒はそこには行けません\r\n\r\n他の駒を飛び越して下さい");
  EXPECT_EQ(game->PieceSelected, 0);
  // Selecting C had raised the count to 2; the refusal takes that step back and keeps the jump
  // already made.
  EXPECT_EQ(game->JumpCount, 1);
  EXPECT_EQ(screen.Text(Ctl::Label20), "1");
  EXPECT_EQ(Board(), "0110000000000001");
}

TEST_F(Play, MeaninglessClicksOnlyBeep) {
  Start({{"1200 0000 0000 0001"}});
  EXPECT_EQ(screen.Text(Ctl::Label20), "");  // blank until the first click
  Click("F");                                // empty, nothing selected
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(screen.Text(Ctl::Label20), "0");
  Click("A");
  Click("A");  // the selected piece itself
  Click("B");  // another piece
  EXPECT_EQ(screen.beeps, 3);
  EXPECT_EQ(game->PieceSelected, 1);
  EXPECT_EQ(screen.Text(Ctl::Label20), "1");  // the raised count shows from the next click
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(Play, UndoWalksBackToTheLayoutAndStops) {
  Start({{"2200 0000 0000 0001"}});
  // P stays face-down and out of reach, so none of these jumps solves the stage and ends the play
  // early.
  Click("ACCAAC");
  ASSERT_EQ(game->JumpCount, 3);
  game->Label18_Click();
  game->Label18_Click();
  EXPECT_EQ(Board(), "0120000000000001");
  EXPECT_EQ(screen.Text(Ctl::Label20), "1");
  // Just one jump is left to undo; the three further clicks must stop at the layout and not take
  // the count below 0.
  for (int i = 0; i < 4; ++i) game->Label18_Click();
  EXPECT_EQ(game->JumpCount, 0);
  EXPECT_EQ(Board(), "2200000000000001");
  EXPECT_EQ(screen.Text(Ctl::Label20), "0");
  EXPECT_EQ(screen.pictures[0], 3);
}

TEST_F(Play, AJumpAfterAnUndoOverwritesItsStep) {
  Start({{"2220 0000 0000 0001"}});
  Click("AD");
  game->Label18_Click();
  Click("BD");
  // The log's first entry now holds B to D (1, 3) in place of the undone A to D.
  EXPECT_EQ(game->JumpLog[1][0], 1);
  EXPECT_EQ(game->JumpLog[1][1], 3);
  EXPECT_EQ(Board(), "2012000000000001");
}

TEST_F(Play, UndoWithAPieceSelectedDropsTheSelection) {
  Start({{"2200 0000 0000 0001"}});
  Click("AC");
  Click("C");
  ASSERT_EQ(game->PieceSelected, 1);
  ASSERT_EQ(game->JumpCount, 2);
  game->Label18_Click();
  EXPECT_EQ(game->PieceSelected, 0);
  // The count goes from 2 to 1 because the selection was the second step; the jump from A to C
  // itself is not undone.
  EXPECT_EQ(game->JumpCount, 1);
  EXPECT_EQ(Board(), "0120000000000001");
  EXPECT_EQ(screen.pictures[2], 3);  // no mark on screen
  // Play goes on normally from there.
  Click("CA");
  EXPECT_EQ(Board(), "2200000000000001");
  EXPECT_EQ(game->JumpCount, 2);
}

TEST_F(Play, RestartBringsBackTheLayout) {
  Start({{"2100 0000 0000 0000", 1, 1, 1, 1, 1, 1, {"A-C"}}});
  Click("AC");
  ASSERT_EQ(screen.Text(Ctl::Label22), "クリア　おめでとう！");
  game->Label19_Click();
  EXPECT_EQ(game->JumpCount, 0);
  EXPECT_EQ(Board(), "2100000000000000");
  // The lines are emptied but not hidden.
  for (Ctl c : {Ctl::Label20, Ctl::Label22, Ctl::Label23, Ctl::Label24}) {
    EXPECT_EQ(screen.Text(c), "");
    EXPECT_TRUE(screen.Visible(c));
  }
  // The record belongs to the library and not to the play, so a restart leaves its list on screen.
  EXPECT_EQ(screen.Text(Ctl::Label17, 0), "A-C");
  EXPECT_TRUE(screen.Visible(Ctl::Label17, 0));
}

// A piece bounces A-C-A... over B while N stays face-down, so nothing is
// solved until M jumps N on the 99th jump.
TEST_F(Play, JumpLimit) {
  Start({{"2200 0000 0000 2100"}});
  // Each round trip turns B over twice, so after 98 jumps the board is back at the layout.
  for (int i = 0; i < 49; ++i) Click("ACCA");
  ASSERT_EQ(game->JumpCount, 98);
  EXPECT_TRUE(screen.messages.empty());

  // Selecting M raises the count to 99 for a moment; the limit must not strike until a jump has
  // landed.
  Click("MP");  // refused landing cell with 98 jumps made
  EXPECT_EQ(game->JumpCount, 98);
  EXPECT_EQ(screen.messages,
            std::vector<std::string>{"この駒はそこには行けません\r\n\r\n他の駒を飛び越して下さい"});

  std::string playerFileDuringMessage;
  std::string counterDuringMessage;
  // Reads the file and the counter while the message is open, which shows that the record is saved
  // before the restart wipes the play.
  screen.onMessage = [&](const std::string&) {
    playerFileDuringMessage = dir.Read(kPlayerFile);
    counterDuringMessage = screen.Text(Ctl::Label20);
  };
  Click("MO");  // the 99th jump solves
  ASSERT_EQ(screen.messages.back(), "いい加減にして\r\n\r\nやり直して下さい！");
  EXPECT_EQ(counterDuringMessage, "99");
  // One stage solved, then 2 moves, 99 jumps and the solved flag: the 98 bounces are a single
  // move, as one piece made them in a row.
  EXPECT_EQ(playerFileDuringMessage.substr(0, 14), "1\r\n2,99,1\r\n\"A-");
  // Restarted: the layout, no count, empty result lines, the record kept.
  EXPECT_EQ(game->JumpCount, 0);
  EXPECT_EQ(Board(), "2200000000002100");
  EXPECT_EQ(screen.Text(Ctl::Label22), "");
  EXPECT_EQ(screen.Text(Ctl::Label15), "2");
  EXPECT_EQ(screen.Text(Ctl::Label16), "99");
  EXPECT_EQ(screen.Text(Ctl::Label17, 1), "M-O");
  EXPECT_EQ(screen.Text(Ctl::Label17, 0).size(), 100u);  // "A-" and 98 landings
}

}  // namespace
}  // namespace veltrix
