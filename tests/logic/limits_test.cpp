// SPDX-License-Identifier: MIT
// The game's bounds seen from the side their first tests do not look at:
// the jump limit after an undo, the largest library and the longest move
// list that must still load and save, and the star cap on any difficulty a
// player may write into the stage file.
#include <limits>
#include <memory>

#include "GameFixture.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

class Limits : public GameTest {};

// The limit counts the step on the board, not every jump made: a jump taken
// back does not count towards it.
TEST_F(Limits, JumpLimitCountsTheStepOnTheBoardNotEveryJumpMade) {
  Start({{"2200 0000 0000 0001"}});  // P never turns: no solve on the way
  for (int i = 0; i < 49; ++i) Click("ACCA");
  ASSERT_EQ(game->JumpCount, 98);
  game->Label18_Click();  // back to step 97, the piece on C
  Click("CA");            // the 99th jump made, step 98
  EXPECT_EQ(game->JumpCount, 98);
  EXPECT_TRUE(screen.messages.empty()) << "the limit counted a jump taken back";
  Click("AC");  // step 99
  EXPECT_EQ(screen.messages, std::vector<std::string>{"いい加減にして\r\n\r\nやり直して下さい！"});
  EXPECT_EQ(game->JumpCount, 0);
  EXPECT_EQ(Board(), "2200000000000001");
}

// A full library of 100 stages loads, its last stage is one BACK away from
// the first, and the files save back as they were read.
TEST_F(Limits, HundredStagesLoadPlayAndSaveBack) {
  std::vector<StageDef> stages(kMaxStages, StageDef{"0210 0000 0000 0000"});
  stages.back() = StageDef{"2100 0000 0000 0000", 4, 1, 2};
  Start(stages);
  ASSERT_EQ(Module1::StageCount, 100);
  game->Label5_Click();  // BACK from 1
  EXPECT_EQ(Module1::CurrentStage, 100);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 100");
  EXPECT_EQ(Board(), "2100000000000000");
  EXPECT_EQ(screen.Text(Ctl::Label13), "2");
  game->Label6_Click();  // NEXT from 100
  EXPECT_EQ(Module1::CurrentStage, 1);

  std::int32_t count = 0;
  auto lib = std::make_unique<Library>();
  LoadLibrary(dir.path(), *lib, count);
  EXPECT_EQ(FormatStageFile(*lib, count), dir.Read(kStageFile));
  EXPECT_EQ(FormatBestFile(*lib, count), dir.Read(kBestFile));
  EXPECT_EQ(FormatPlayerFile(*lib, count), dir.Read(kPlayerFile));
}

// A player record of 100 moves, the most the move-list table holds, loads
// line for line, shows its first 30 and saves back whole.
TEST_F(Limits, HundredMoveLinesLoadShowAndSaveBack) {
  StageDef stage{"2100 0000 0000 0000", 1, 99, 99, 100, 100, 1};
  for (int k = 1; k <= 100; ++k)
    stage.notation.push_back("A-" + std::string(1, static_cast<char>('A' + k % 16)));
  Start({stage});
  EXPECT_EQ(screen.Text(Ctl::Label15), "100");
  EXPECT_EQ(screen.Text(Ctl::Label17, 0), stage.notation[0]);
  EXPECT_EQ(screen.Text(Ctl::Label17, kMoveListLabels - 1), stage.notation[kMoveListLabels - 1]);
  EXPECT_EQ(game->lib.YourNotation[1][100], stage.notation[99]);
  EXPECT_EQ(FormatPlayerFile(game->lib, 1), dir.Read(kPlayerFile));
}

// At most five stars, whatever the stage file says, and without building a
// text as long as the number first.
TEST_F(Limits, StarsStopAtFiveForAnyDifficulty) {
  const struct {
    std::int32_t difficulty;
    const char* stars;
  } cases[] = {
      {0, ""},      {1, "★"},     {4, "★★★★"},
      {5, "★★★★★"}, {6, "★★★★★"}, {std::numeric_limits<std::int32_t>::max(), "★★★★★"},
  };
  for (const auto& c : cases) {
    Start({{"2100 0000 0000 0000", c.difficulty}});
    EXPECT_EQ(screen.Text(Ctl::Label8), c.stars) << "difficulty " << c.difficulty;
  }
}

}  // namespace
}  // namespace veltrix
