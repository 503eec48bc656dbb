// SPDX-License-Identifier: MIT
#include "GameFixture.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

class StartUp : public GameTest {};

TEST_F(StartUp, ShowsStageOneInTheFirstSet) {
  Start({{"0100 0000 0000 2002", 2, 4, 7}, {"1111 0000 0000 0000"}});
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_EQ(Module1::PieceSet, 1);
  EXPECT_EQ(Module1::StageCount, 2);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 1");
  EXPECT_TRUE(screen.Visible(Ctl::Label1));
  const long long expected[16] = {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 1, 1, 3};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(screen.pictures[i], expected[i]) << "cell " << i;
    EXPECT_TRUE(screen.Visible(Ctl::Image1, i));
    EXPECT_EQ(screen.Text(Ctl::Label2, i), std::string(1, static_cast<char>('A' + i)));
  }
  EXPECT_EQ(screen.Text(Ctl::Label8), "★★");
  EXPECT_EQ(screen.Text(Ctl::Label12), "4");
  EXPECT_EQ(screen.Text(Ctl::Label13), "7");
  EXPECT_TRUE(screen.Visible(Ctl::Label12) && screen.Visible(Ctl::Label13));
  EXPECT_FALSE(screen.Visible(Ctl::Label15) || screen.Visible(Ctl::Label16) || screen.Visible(Ctl::Image3));
  EXPECT_EQ(screen.Text(Ctl::Label20), "");
  EXPECT_TRUE(screen.Visible(Ctl::Label20));
  EXPECT_TRUE(screen.messages.empty() && screen.beeps == 0);
}

// What a stage start shows for the records and flags it finds.
TEST_F(StartUp, DisplayRoutinesFollowTheTables) {
  std::vector<std::string> list35;
  for (int n = 1; n <= 35; ++n) list35.push_back("M" + std::to_string(n));
  StageDef solved35{"0000 0000 0000 0000", 3, 35, 40, 35, 40, 1, list35};
  StageDef unsolved{"0000 0000 0000 0000", 0, 7, 99, 4, 9, 0, {"A-C", "B-D", "E-G", "F-H"}};
  StageDef oddFlag{"0000 0000 0000 0000", 6, 99, 99, 2, 3, 2, {"A-C", "B-D"}};
  Start({solved35, unsolved, oddFlag});

  // A 35-move record shows its first 30 entries.
  EXPECT_TRUE(screen.Visible(Ctl::Image3));
  EXPECT_TRUE(screen.Visible(Ctl::Label15) && screen.Visible(Ctl::Label16));
  EXPECT_EQ(screen.Text(Ctl::Label17, 29), "M30");
  EXPECT_TRUE(screen.Visible(Ctl::Label17, 29));
  EXPECT_EQ(screen.Text(Ctl::Label8), "★★★");

  // Unsolved: counts, mark and list hidden; BEST 7 with 99 jumps.
  game->Label6_Click();
  EXPECT_FALSE(screen.Visible(Ctl::Label15) || screen.Visible(Ctl::Label16) || screen.Visible(Ctl::Image3));
  for (int k = 0; k < 30; ++k) EXPECT_FALSE(screen.Visible(Ctl::Label17, k));
  EXPECT_EQ(screen.Text(Ctl::Label12), "7");
  EXPECT_TRUE(screen.Visible(Ctl::Label12));
  EXPECT_FALSE(screen.Visible(Ctl::Label13));
  EXPECT_EQ(screen.Text(Ctl::Label8), "");
  EXPECT_TRUE(screen.Visible(Ctl::Label8));

  // Solved 2: no mark, the counts keep their visibility, the list is filled.
  game->Label6_Click();
  EXPECT_FALSE(screen.Visible(Ctl::Image3));
  EXPECT_FALSE(screen.Visible(Ctl::Label15));
  EXPECT_EQ(screen.Text(Ctl::Label17, 1), "B-D");
  EXPECT_TRUE(screen.Visible(Ctl::Label17, 1));
  EXPECT_EQ(screen.Text(Ctl::Label8), "★★★★★");
  EXPECT_FALSE(screen.Visible(Ctl::Label12) || screen.Visible(Ctl::Label13));
}

TEST_F(StartUp, EmptyLibraryStillStarts) {
  Start({});
  EXPECT_EQ(Module1::StageCount, 0);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 1");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(screen.pictures[i], 1);
  EXPECT_EQ(screen.Text(Ctl::Label8), "");
  EXPECT_EQ(screen.Text(Ctl::Label12), "0");
  EXPECT_EQ(screen.Text(Ctl::Label13), "0");
  EXPECT_TRUE(screen.Visible(Ctl::Label12) && screen.Visible(Ctl::Label13));
  EXPECT_FALSE(screen.Visible(Ctl::Label15) || screen.Visible(Ctl::Image3));
}

// Hand-edited values: a negative difficulty shows no stars, a code outside
// 0..4 asks for a picture the window shows blank, and play goes on.
TEST_F(StartUp, OddValuesShowWithoutHarm) {
  dir.Write(kStageFile, "1\r\n-1\r\n7,2,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n2147483647,0,0,-2147483648\r\n");
  dir.Write(kBestFile, "1\r\n99,99\r\n");
  dir.Write(kPlayerFile, "0\r\n0,0,0\r\n");
  game = std::make_unique<Game>(screen, dir.path());
  game->Form_Load();
  EXPECT_EQ(screen.Text(Ctl::Label8), "");
  EXPECT_EQ(screen.pictures[0], 8);
  EXPECT_EQ(screen.pictures[12], 2147483648LL);  // no such picture: blank
  EXPECT_EQ(screen.pictures[15], -2147483647LL);
  Click("AC");  // a 7 is a piece like any other; it keeps its code
  EXPECT_EQ(Board(), "017000000000214748364700-2147483648");
  Click("M");  // too large to take the mark: only a beep
  EXPECT_EQ(screen.beeps, 1);
  Click("P");  // no neighbour: refused, code restored
  EXPECT_EQ(screen.messages.back(), "この駒は他の駒を飛び越せません\r\n\r\n飛び越せる駒を選んで下さい");
  EXPECT_EQ(game->History[1][4][4], -2147483647 - 1);
  EXPECT_EQ(game->JumpCount, 1);
}

TEST_F(StartUp, PiecesShowInTheSetInUse) {
  Start({{"0120 0000 0000 0000"}});
  Module1::PieceSet = 3;
  game->StartStage();
  EXPECT_EQ(screen.pictures[0], 11);
  EXPECT_EQ(screen.pictures[1], 12);
  EXPECT_EQ(screen.pictures[2], 13);
  Click("B");  // selected face-down: 5 * set - 1
  EXPECT_EQ(screen.pictures[1], 14);
}

TEST_F(StartUp, BrokenFileEndsStartUpAndWritesNothing) {
  dir.Write(kStageFile, "1\r\n2\r\n0,1\r\n");
  dir.Write(kBestFile, "1\r\n99,99\r\n");
  dir.Write(kPlayerFile, "0\r\n");
  game = std::make_unique<Game>(screen, dir.path());
  EXPECT_THROW(game->Form_Load(), testing::FatalReported);
  EXPECT_NE(screen.fatal.find(dir.path() + kStageFile), std::string::npos) << screen.fatal;
  EXPECT_NE(screen.fatal.find(" は 3 行目で終わっています。"), std::string::npos) << screen.fatal;
  EXPECT_EQ(dir.Read(kStageFile), "1\r\n2\r\n0,1\r\n");
  EXPECT_EQ(dir.FileCount(), 3);
}

}  // namespace
}  // namespace veltrix
