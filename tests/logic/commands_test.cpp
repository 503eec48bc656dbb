// SPDX-License-Identifier: MIT
#include "GameFixture.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

// Menu and button commands run against a started game. The current stage, stage count and piece
// set live in Module1, outside the game object, so tests can set them directly.
class Commands : public GameTest {
 protected:
  // Odd-numbered stages get 0210, where B can jump over C to D. Even ones get 2100, where A jumps
  // over B and B itself has no jump.
  void StartStages(int count) {
    std::vector<StageDef> stages;
    for (int s = 0; s < count; ++s) stages.push_back({s % 2 ? "2100 0000 0000 0000" : "0210 0000 0000 0000"});
    Start(stages);
  }
};

TEST_F(Commands, BackAndNextWrapAround) {
  struct Case {
    int stages;
    bool back;
    int from, to;
  };
  // With no stages the wrap still applies: back from 1 goes to the stage count, 0, and next from 0
  // goes to 1.
  const Case cases[] = {{3, true, 1, 3},  {3, false, 3, 1}, {3, false, 1, 2}, {1, true, 1, 1},
                        {1, false, 1, 1}, {0, true, 1, 0},  {0, false, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stages) + (c.back ? " back from " : " next from ") +
                 std::to_string(c.from));
    StartStages(c.stages);
    Module1::CurrentStage = c.from;
    game->StartStage();
    if (c.stages > 0) Click("B");  // a play in progress is dropped
    c.back ? game->Label5_Click() : game->Label6_Click();
    EXPECT_EQ(Module1::CurrentStage, c.to);
    EXPECT_EQ(game->JumpCount, 0);
    EXPECT_EQ(game->PieceSelected, 0);
    EXPECT_EQ(screen.Text(Ctl::Label20), "");
    EXPECT_EQ(screen.Text(Ctl::Label1), " " + std::to_string(c.to));
  }
}

TEST_F(Commands, ContinueGoesToTheFirstUnsolvedStage) {
  StartStages(4);
  game->lib.Solved[1] = 1;
  game->lib.Solved[2] = 1;
  // The search starts from the first stage: 1 and 2 are marked solved, so it stops at 3.
  game->メニュー続き_Click();
  EXPECT_EQ(Module1::CurrentStage, 3);

  Click("B");  // the first unsolved stage on the board is restarted
  game->メニュー続き_Click();
  EXPECT_EQ(Module1::CurrentStage, 3);
  EXPECT_EQ(game->JumpCount, 0);

  game->lib.Solved[3] = 2;  // any other value counts as solved
  game->lib.Solved[4] = 1;
  Click("B");
  game->メニュー続き_Click();  // nothing to continue: nothing changes at all
  // Selecting a piece already counts its jump, so JumpCount is 1 before any landing. A restart
  // would have set both values to 0.
  EXPECT_EQ(game->JumpCount, 1);
  EXPECT_EQ(game->PieceSelected, 1);
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(Commands, FirstStageAndDialogsRestartAsTheyShould) {
  StartStages(3);
  // Leaves stage 1 first, so that the return to it is a real change.
  game->Label6_Click();
  Click("B");
  game->メニュー最初_Click();
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_EQ(game->JumpCount, 0);

  // The stage-select dialog may set CurrentStage; a stage start follows
  // either way.
  screen.onDialog = [](Dialog d) {
    if (d == Dialog::StageSelect) Module1::CurrentStage = 3;
    if (d == Dialog::PieceSet) Module1::PieceSet = 2;
  };
  game->メニュー面選択_Click();
  EXPECT_EQ(Module1::CurrentStage, 3);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 3");
  game->メニュー駒変更_Click();
  // The values shown fit five pictures to a set: 5 × (set - 1) + 1 + the cell's code. In set 2 an
  // empty cell is 5 + 1 + 0 = 6, and B, which holds 2 on stage 3, is 5 + 1 + 2 = 8.
  EXPECT_EQ(screen.pictures[0], 6);  // set 2's empty cell
  EXPECT_EQ(screen.pictures[1], 8);

  screen.onDialog = nullptr;
  Click("B");
  game->メニュー面選択_Click();  // refused or closed: the stage restarts
  EXPECT_EQ(Module1::CurrentStage, 3);
  EXPECT_EQ(game->JumpCount, 0);

  // Rules and version leave the play as it is.
  Click("B");
  game->メニュールール_Click();
  game->メニューバージョン_Click();
  EXPECT_EQ(game->PieceSelected, 1);
  EXPECT_EQ(game->JumpCount, 1);
  EXPECT_EQ(screen.dialogs, (std::vector<Dialog>{Dialog::StageSelect, Dialog::PieceSet, Dialog::StageSelect,
                                                 Dialog::Rules, Dialog::Version}));
  game->メニュー終了_Click();
  // The screen only counts the request to quit, so the test goes on running.
  EXPECT_EQ(screen.quits, 1);
}

class Editor : public GameTest {};

TEST_F(Editor, DrawsAStageAndAppendsItWithAllThreeFiles) {
  // The stage already holds records of 1/1, which the solve by B-D equals but does not beat, so
  // its records must come out of the save unchanged.
  StageDef stage{"0210 0000 0000 0000", 2, 1, 1, 1, 1, 1, {"B-D"}};
  Start({stage});
  Click("BD");  // solve, so the result lines have something to keep
  Module1::PieceSet = 3;
  game->メニューエディタ_Click();
  EXPECT_EQ(game->EditorMode, 1);
  // The drawing uses the slot after the last stage. StageCount stays at 1 until Command1 saves.
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(screen.Text(Ctl::Label1), " 2");
  EXPECT_EQ(screen.Text(Ctl::Label8), "★");
  EXPECT_EQ(screen.Text(Ctl::Label22), "クリア　おめでとう！");  // kept while drawing
  for (Ctl c : {Ctl::Label5, Ctl::Label6, Ctl::Label9, Ctl::Label12, Ctl::Label15, Ctl::Label18, Ctl::Label19,
                Ctl::Label21, Ctl::Image3})
    EXPECT_FALSE(screen.Visible(c));
  EXPECT_FALSE(screen.Visible(Ctl::Label17, 0));
  EXPECT_TRUE(screen.Visible(Ctl::Command1) && screen.Visible(Ctl::Command2));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(screen.pictures[i], 1);  // set 1 whatever the set

  Click("AAF");  // A twice: empty again
  EXPECT_EQ(screen.pictures[0], 1);
  EXPECT_EQ(screen.pictures[5], 2);
  EXPECT_EQ(screen.beeps, 0);
  // Difficulty runs in a ring of five: five clicks from one star come back to one star, and two
  // more give three, the value saved below.
  for (int n = 0; n < 5; ++n) game->Label7_Click();
  EXPECT_EQ(screen.Text(Ctl::Label8), "★");
  game->Label7_Click();
  game->Label7_Click();
  EXPECT_EQ(screen.Text(Ctl::Label8), "★★★");

  game->Command1_Click();
  EXPECT_EQ(game->EditorMode, 0);
  EXPECT_EQ(Module1::StageCount, 2);
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(dir.Read(kStageFile), testing::StageFileFor({stage, {"0000 0100 0000 0000", 3}}));
  // The new stage is added with 99,99, the value for no record yet, while the first stage keeps
  // its 1,1.
  EXPECT_EQ(dir.Read(kBestFile), "2\r\n1,1\r\n99,99\r\n");
  EXPECT_EQ(dir.Read(kPlayerFile), "1\r\n1,1,1\r\n\"B-D\"\r\n" + testing::FreshPlayerBlock());
  // F was drawn as 1, so in set 3 its picture is 10 + 1 + 1 = 12, where the editor showed 2 from
  // set 1.
  EXPECT_EQ(screen.pictures[5], 12);  // shown in the set in use
  EXPECT_FALSE(screen.Visible(Ctl::Label12) || screen.Visible(Ctl::Label15) || screen.Visible(Ctl::Image3));
  EXPECT_TRUE(screen.Visible(Ctl::Label5) && screen.Visible(Ctl::Label21));
  EXPECT_FALSE(screen.Visible(Ctl::Command1));
  EXPECT_EQ(screen.Text(Ctl::Label22), "");
}

TEST_F(Editor, DelThrowsTheDrawingAway) {
  Start({{"0210 0000 0000 0000"}, {"2100 0000 0000 0000"}});
  // A snapshot of all three files joined together, so one comparison shows that none was written.
  const std::string files = dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile);
  game->Label6_Click();
  game->メニューエディタ_Click();
  Click("ABC");
  game->Command2_Click();
  EXPECT_EQ(dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile), files);
  EXPECT_EQ(Module1::StageCount, 2);
  // Throwing the drawing away goes to the first stage, not back to stage 2, where the editor was
  // opened.
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_EQ(Board(), "0210000000000000");
  EXPECT_EQ(game->EditorMode, 0);
}

TEST_F(Editor, TheHundredthStageIsTheLast) {
  std::vector<StageDef> stages(99, StageDef{"0210 0000 0000 0000"});
  Start(stages);
  game->メニューエディタ_Click();
  EXPECT_EQ(Module1::CurrentStage, 100);
  // Nothing was drawn, and an empty stage is still saved. It takes the last of the 100 slots.
  game->Command1_Click();
  EXPECT_EQ(Module1::StageCount, 100);
  Click("B");
  game->メニューエディタ_Click();
  // The refusal comes before any change of mode or stage: the editor stays closed and stage 100
  // stays on the board.
  EXPECT_EQ(screen.messages, std::vector<std::string>{"これ以上面を作れません"});
  EXPECT_EQ(game->EditorMode, 0);
  EXPECT_EQ(game->PieceSelected, 0);  // stage 100 is empty: B only beeped
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(Module1::CurrentStage, 100);
}

TEST_F(Editor, DifficultyClickOutsideTheEditorDoesNothing) {
  Start({{"0210 0000 0000 0000", 2}});
  game->Label7_Click();
  // Both the library's value and the label are checked, since either could change without the
  // other.
  EXPECT_EQ(game->lib.Difficulty[1], 2);
  EXPECT_EQ(screen.Text(Ctl::Label8), "★★");
}

// A stage command while drawing ends the editor first, unsaved, so no
// library stage is drawn on and the new slot stays clean.
TEST_F(Editor, StageCommandsEndTheEditorFirst) {
  struct Case {
    const char* name;
    void (Game::*command)();
    int stageAfter;
  };
  // Continue goes to 2 because stage 1 is already solved. No dialog handler is set, so the last
  // two commands choose nothing and stay on stage 1, where ending the editor leads.
  const Case cases[] = {
      {"first stage", &Game::メニュー最初_Click, 1},
      {"continue", &Game::メニュー続き_Click, 2},
      {"choose a stage", &Game::メニュー面選択_Click, 1},
      {"piece set", &Game::メニュー駒変更_Click, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start({{"0210 0000 0000 0000", 1, 1, 1, 1, 1, 1, {"B-D"}}, {"0120 0000 0000 0000"}});
    const std::string files = dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile);
    game->メニューエディタ_Click();
    // A and F are empty on both library stages, so a mark that strayed from the new slot would
    // show.
    Click("AF");
    (game.get()->*c.command)();
    EXPECT_EQ(game->EditorMode, 0);
    EXPECT_EQ(Module1::CurrentStage, c.stageAfter);
    EXPECT_TRUE(screen.Visible(Ctl::Label5) && screen.Visible(Ctl::Label18));
    EXPECT_FALSE(screen.Visible(Ctl::Command1) || screen.Visible(Ctl::Command2));
    Click("B");  // plays again: B has a landing cell on both stages
    EXPECT_EQ(game->PieceSelected, 1);
    // The drawing must not have reached stage 1's cells in memory, which comparing the files alone
    // would not show.
    EXPECT_EQ(game->lib.StageCells[1][1][1], 0);
    EXPECT_EQ(dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile), files);
  }
}

}  // namespace
}  // namespace veltrix
