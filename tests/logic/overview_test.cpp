// SPDX-License-Identifier: MIT
#include "GameFixture.h"
#include "SearchQueue.h"
#include "stages/Upgrade.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

class Overview : public GameTest {
 protected:
  // With the searches a front end would run, and `shipped` stages shipped.
  void StartWith(const std::vector<StageDef>& stages, int shipped) {
    dir.Write(kShippedFile, FormatShippedFile({"0123456789abcdef", "1.0", shipped}));
    Start(stages);
    game->UseSearches(&searches);
  }
  std::string Files() const { return dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile); }

  testing::SearchQueue searches;
};

// The optimum of 0000 0000 0120 0000 is 1/1 and of 0000 0010 0020 0001 is
// 3/6 (the atlas).
TEST_F(Overview, StandingGoesByTheRecordsAndTheProvenOptimum) {
  StartWith(
      {{"0000 0000 0120 0000"},                                           // never solved
       {"0000 0000 0120 0000", 1, 1, 1, 1, 1, 1, {"J-L"}},                // at the optimum
       {"0000 0010 0020 0001", 2, 3, 6, 4, 7, 1, {"a", "b", "c", "d"}},   // worse than BEST
       {"0000 0010 0020 0001", 2, 4, 8, 4, 8, 1, {"a", "b", "c", "d"}}},  // BEST itself above the optimum
      4);
  const std::string files = Files();
  screen.onDialog = [&](Dialog d) {
    ASSERT_EQ(d, Dialog::Overview);
    // Until the search answers, a record that may be optimal is only solved.
    EXPECT_EQ(game->OverviewOf(2).standing, Standing::Solved);
    EXPECT_TRUE(game->OverviewOf(2).pending);
    // Stage 3's record is worse than its BEST: no search is needed for it.
    EXPECT_FALSE(game->OverviewOf(3).pending);
    EXPECT_EQ(searches.jobs.size(), 2u);  // stages 2 and 4; stage 1's layout is stage 2's
    EXPECT_EQ(searches.Run(*game), 2);
  };
  game->メニュー一覧_Click();
  const Standing want[] = {Standing::NotSolved, Standing::AtOptimum, Standing::Solved, Standing::Solved};
  for (int s = 1; s <= 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(game->OverviewOf(s).standing, want[s - 1]);
    EXPECT_FALSE(game->OverviewOf(s).pending);
  }
  EXPECT_EQ(screen.standingsChanged, 2);
  EXPECT_EQ(game->SolvedStageCount(), 3);
  EXPECT_EQ(game->OptimalStageCount(), 1);
  EXPECT_EQ(SolvedCountText(3, 4), "3 / 4 面クリア");
  EXPECT_EQ(OptimumCountText(1), "最短クリア 1 面");
  EXPECT_EQ(OverviewEntryName(game->OverviewOf(2)), "第2問 ★ 最短でクリア");
  EXPECT_EQ(OverviewEntryName(game->OverviewOf(1)), "第1問 ★ 未クリア");
  EXPECT_EQ(OverviewEntryName(game->OverviewOf(4)), "第4問 ★★ クリア");
  // Opening it changed nothing: no file written, the same stage on the board.
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(dir.FileCount(), 4);
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_TRUE(screen.messages.empty());
  // A second opening asks no search again.
  screen.onDialog = nullptr;
  game->メニュー一覧_Click();
  EXPECT_TRUE(searches.jobs.empty());
}

TEST_F(Overview, AStageChosenStartsAndNoneChosenKeepsThePlay) {
  std::vector<StageDef> stages(100, StageDef{"0000 0000 0120 0000"});
  stages[99] = {"2100 0000 0000 0000", 3};
  StartWith(stages, 30);
  Click("J");  // a piece selected: the play in progress
  game->メニュー一覧_Click();
  EXPECT_EQ(game->PieceSelected, 1);
  EXPECT_EQ(game->JumpCount, 1);
  screen.onDialog = [&](Dialog) { game->OverviewChoose(100); };
  game->メニュー一覧_Click();
  EXPECT_EQ(Module1::CurrentStage, 100);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 100");
  EXPECT_EQ(game->JumpCount, 0);
  EXPECT_EQ(game->OverviewOf(100).code, "2100000000000000");
  EXPECT_EQ(game->OverviewOf(100).stars, 3);
  EXPECT_TRUE(game->OverviewOf(100).own);
  EXPECT_FALSE(game->OverviewOf(30).own);
  // From the editor too, which ends unsaved.
  StartWith({{"0000 0000 0120 0000"}, {"2100 0000 0000 0000"}}, 1);
  const std::string files = Files();
  game->メニューエディタ_Click();
  Click("A");
  screen.onDialog = [&](Dialog) { game->OverviewChoose(2); };
  game->メニュー一覧_Click();
  EXPECT_EQ(game->EditorMode, 0);
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(Board(), "2100000000000000");
  EXPECT_EQ(Files(), files);
}

TEST_F(Overview, CopyGivesTheStageCode) {
  StartWith({{"0000 0000 0120 0000"}, {"2100 0000 0000 0012"}}, 1);
  game->CopyStageCode(2);
  EXPECT_EQ(screen.copied, "2100000000000012");
}

TEST_F(Overview, AStageOfThePlayersGoesWithItsRecordsAfterAsking) {
  const StageDef shipped{"0000 0000 0120 0000", 1, 1, 1, 1, 1, 1, {"K-I"}};
  const StageDef drawn{"0000 0110 0000 0000", 2, 99, 99};
  const StageDef given{"0000 0010 0020 0001", 2, 3, 6, 3, 6, 1, {"a", "b", "c"}};
  StartWith({shipped, drawn, given}, 1);
  Module1::CurrentStage = 3;
  game->StartStage();
  Click("G");

  // The shipped stage is never offered: a beep, no question.
  game->OverviewDelete(1);
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_TRUE(screen.questions.empty());
  // Declined, nothing changes.
  const std::string files = Files();
  game->OverviewDelete(2);
  EXPECT_EQ(screen.questions, std::vector<std::string>{"第2問を記録ごと削除しますか？|削除する|やめる"});
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(Module1::StageCount, 3);

  screen.onAsk = [](const std::string&) { return true; };
  game->OverviewDelete(2);
  EXPECT_EQ(Module1::StageCount, 2);
  EXPECT_EQ(dir.Read(kStageFile), testing::StageFileFor({shipped, given}));
  EXPECT_EQ(dir.Read(kBestFile), testing::BestFileFor({shipped, given}));
  EXPECT_EQ(dir.Read(kPlayerFile), testing::PlayerFileFor({shipped, given}));
  // The play on the stage after it goes on under its new number.
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 2");
  EXPECT_EQ(game->PieceSelected, 1);
  EXPECT_EQ(screen.standingsChanged, 1);

  // The stage on the board gives way to the one now at its number.
  game->OverviewDelete(2);
  EXPECT_EQ(Module1::StageCount, 1);
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_EQ(game->PieceSelected, 0);
  EXPECT_EQ(Board(), "0000000001200000");
  EXPECT_EQ(dir.Read(kPlayerFile), testing::PlayerFileFor({shipped}));
}

// Another copy of the game added a stage meanwhile: the deletion takes out
// the stage the player chose, and keeps the other's.
TEST_F(Overview, ADeletionKeepsWhatAnotherCopySaved) {
  const StageDef shipped{"0000 0000 0120 0000"};
  const StageDef drawn{"0000 0110 0000 0000"};
  const StageDef other{"0000 0000 0000 0110", 4};
  StartWith({shipped, drawn}, 1);
  dir.Write(kStageFile, testing::StageFileFor({shipped, drawn, other}));
  dir.Write(kBestFile, testing::BestFileFor({shipped, drawn, other}));
  dir.Write(kPlayerFile, testing::PlayerFileFor({shipped, drawn, other}));
  screen.onAsk = [](const std::string&) { return true; };
  game->OverviewDelete(2);
  EXPECT_EQ(dir.Read(kStageFile), testing::StageFileFor({shipped, other}));
  EXPECT_EQ(Module1::StageCount, 2);
  EXPECT_EQ(game->OverviewOf(2).code, "0000000000000110");
}

// While the editor is open, its drawing follows the library down a number.
TEST_F(Overview, ADeletionWhileDrawingKeepsTheDrawing) {
  StartWith({{"0000 0000 0120 0000"}, {"0000 0110 0000 0000"}}, 1);
  game->メニューエディタ_Click();
  Click("AP");
  game->Label7_Click();
  screen.onAsk = [](const std::string&) { return true; };
  game->OverviewDelete(2);
  EXPECT_EQ(game->EditorMode, 1);
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 2");
  game->Command1_Click();
  searches.Run(*game);
  EXPECT_EQ(dir.Read(kStageFile),
            testing::StageFileFor({{"0000 0000 0120 0000"}, {"1000 0000 0000 0001", 2}}));
}

}  // namespace
}  // namespace veltrix
