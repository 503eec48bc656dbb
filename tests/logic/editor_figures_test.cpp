// SPDX-License-Identifier: MIT
// The editor that knows its stage, and the boxes that say what is true:
// the hint's, the jump limit's, and the result lines of a hinted solve.
#include <random>

#include "GameFixture.h"
#include "SearchQueue.h"
#include "TestSeed.h"
#include "shared/Texts.h"
#include "solver/Board.h"
#include "solver/Solver.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

class EditorFigures : public GameTest {
 protected:
  void StartWith(const std::vector<StageDef>& stages) {
    Start(stages);
    game->UseSearches(&searches);
  }
  std::string Files() const { return dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile); }
  void Paste(const char* code) {
    screen.toPaste = code;
    game->Command4_Click();
  }
  std::string Figures() const {
    return screen.Text(Ctl::Label25) + "|" + screen.Text(Ctl::Label26) + "|" + screen.Text(Ctl::Label27);
  }

  testing::SearchQueue searches;
};

// The figures as the stage tool gives them for these layouts.
TEST_F(EditorFigures, TheDrawingsFiguresComeAsItChanges) {
  StartWith({{"0000 0000 0120 0000"}});
  game->メニューエディタ_Click();
  for (Ctl c : kEditorFigureControls) EXPECT_TRUE(screen.Visible(c));
  struct Case {
    const char* code;
    const char* figures;
  };
  const Case cases[] = {
      {"0000011000000000", "解けません||"},
      {"0000000001200000", "解けます|最短 1 MOVE・1 JUMP|難易度の目安 ★"},
      {"1112010221122122", "解けます|最短 5 MOVE・8 JUMP|難易度の目安 ★★★"},
      {"0101102102021121", "解けます|最短 19 MOVE・19 JUMP|難易度の目安 ★★★★★"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Paste(c.code);
    EXPECT_EQ(screen.Text(Ctl::Label28), std::string("面コード ") + c.code);
    EXPECT_EQ(Figures(), "解いています…||");  // the click did not wait for the search
    searches.Run(*game);
    EXPECT_EQ(Figures(), c.figures);
    game->Command3_Click();
    EXPECT_EQ(screen.copied, c.code);
  }
  // A cell clicked: the new drawing's figures, the old ones known at once
  // when it comes back.
  Click("A");
  EXPECT_EQ(screen.Text(Ctl::Label28), "面コード 1101102102021121");
  EXPECT_EQ(Figures(), "解いています…||");
  Click("A");
  EXPECT_EQ(Figures(), "解けます|最短 19 MOVE・19 JUMP|難易度の目安 ★★★★★");
  // A bad code changes nothing.
  Paste("12345");
  EXPECT_EQ(screen.messages, std::vector<std::string>{"面コードは 0 から 2 の数字 16 文字です"});
  EXPECT_EQ(screen.Text(Ctl::Label28), "面コード 0101102102021121");
  game->Command2_Click();
  for (Ctl c : kEditorFigureControls) EXPECT_FALSE(screen.Visible(c));
  EXPECT_TRUE(screen.questions.empty());
}

TEST_F(EditorFigures, OkOnAnUnsolvableDrawingAsksFirst) {
  StartWith({{"0000 0000 0120 0000"}});
  const std::string files = Files();
  game->メニューエディタ_Click();
  Click("FG");  // two face-down pieces side by side: no jump solves them
  game->Label7_Click();
  game->Command1_Click();  // the figures are still being searched: OK waits for them
  EXPECT_TRUE(screen.questions.empty());
  searches.Run(*game);
  EXPECT_EQ(screen.questions,
            std::vector<std::string>{"この面は解けません。それでも追加しますか？|追加する|戻る"});
  // Back to drawing: nothing saved, the drawing as it was.
  EXPECT_EQ(game->EditorMode, 1);
  EXPECT_EQ(Files(), files);
  EXPECT_TRUE(screen.Visible(Ctl::Command1));

  screen.onAsk = [](const std::string&) { return true; };
  game->Command1_Click();
  EXPECT_EQ(game->EditorMode, 0);
  EXPECT_EQ(dir.Read(kStageFile),
            testing::StageFileFor({{"0000 0000 0120 0000"}, {"0000 0110 0000 0000", 2}}));
  EXPECT_EQ(dir.Read(kBestFile), "2\r\n99,99\r\n99,99\r\n");
}

TEST_F(EditorFigures, OkOnASolvableDrawingAddsItAsAlways) {
  StartWith({{"0000 0000 0120 0000"}});
  game->メニューエディタ_Click();
  Click("ABC");
  game->Command1_Click();  // waits for the figures of A, B and C
  Click("C");              // the drawing changed: the waiting OK is dropped
  searches.Run(*game);
  EXPECT_EQ(game->EditorMode, 1);
  game->Command1_Click();  // A-C, B-D: known by now
  EXPECT_TRUE(screen.questions.empty());
  EXPECT_EQ(game->EditorMode, 0);
  // As the editor always added: the author's stars, no best-known record.
  EXPECT_EQ(dir.Read(kStageFile),
            testing::StageFileFor({{"0000 0000 0120 0000"}, {"1100 0000 0000 0000", 1}}));
  EXPECT_EQ(dir.Read(kBestFile), "2\r\n99,99\r\n99,99\r\n");
}

// A search that could not run (out of memory, a worker that died) is said
// to the player who waits for it; nothing is added, and asking again
// searches again.
TEST_F(EditorFigures, ASearchThatCouldNotRunIsSaidAndAskedAgain) {
  const char* const failed = "解を探せませんでした\r\n\r\nもう一度お試し下さい";
  struct Case {
    const char* name;
    void (*before)(Game&);
    void (*ask)(Game&);
  };
  const Case cases[] = {
      {"the editor's OK",
       [](Game& g) {
         g.メニューエディタ_Click();
         for (int cell : {0, 1, 2}) g.Image1_Click(cell);  // A, B, C: A-C, B-D
       },
       [](Game& g) { g.Command1_Click(); }},
      {"a code", [](Game&) {}, [](Game& g) { g.OpenStageCode("0000001000200001"); }},
      {"a new stage", [](Game&) {}, [](Game& g) { g.メニュー新しい面_Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith({{"0000 0000 0120 0000"}});
    screen.onDialog = [](Dialog) { Module1::NewStageStars = 2; };
    screen.onAsk = [](const std::string&) { return true; };
    const std::string files = Files();
    c.before(*game);
    c.ask(*game);
    ASSERT_FALSE(searches.jobs.empty());
    searches.Fail(*game);
    EXPECT_EQ(screen.messages, std::vector<std::string>{failed});
    EXPECT_EQ(Module1::StageCount, 1);
    EXPECT_EQ(Files(), files);
    if (game->EditorMode == 1) {
      EXPECT_EQ(Figures(), "||");  // blank, not searching for ever
    }
    screen.messages.clear();
    c.ask(*game);  // again, and this time the search runs
    ASSERT_FALSE(searches.jobs.empty());
    searches.Run(*game);
    EXPECT_TRUE(screen.messages.empty());
    EXPECT_EQ(Module1::StageCount, 2);
  }
  StartWith({{"0000 0000 0120 0000"}});
  SetLanguage(Language::English);
  game->OpenStageCode("0000001000200001");
  searches.Fail(*game);
  SetLanguage(Language::Japanese);
  EXPECT_EQ(screen.messages, std::vector<std::string>{"The search could not run.\r\n\r\nPlease try again."});
}

// A shuttle: L jumps over K to J and back, which never solves the stage;
// its optimum is 3 MOVEs, 4 JUMPs.
constexpr const char* kShuttle = "0002 0000 0012 0100";

void Shuttle(Game& game, int jumps) {
  for (int n = 0; n < jumps; ++n) {
    const bool there = n % 2 == 0;
    game.Image1_Click(there ? 11 : 9);
    game.Image1_Click(there ? 9 : 11);
  }
}

TEST_F(EditorFigures, TheHintSaysWhyThereIsNone) {
  const char* const kLimit = "ここからは残りのジャンプ数では解けません\r\n\r\n１手戻しかやり直しをして下さい";
  const char* const kUnsolvable = "この面はスタートから解けません";
  StartWith({{kShuttle}, {"0000 0110 0000 0000"}});
  Shuttle(*game, 94);  // 5 jumps left: the optimum's 4 fit
  game->メニューヒント_Click();
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_GE(game->HintCell, 0);
  game->Label18_Click();  // the hint's selection taken back
  Shuttle(*game, 2);      // 3 jumps left
  game->メニューヒント_Click();
  EXPECT_EQ(screen.messages, std::vector<std::string>{kLimit});
  EXPECT_EQ(game->JumpCount, 96);

  // F and G face-down side by side: the stage has no solution, before and
  // after a jump.
  game->Label6_Click();
  screen.messages.clear();
  game->メニューヒント_Click();
  Click("FH");  // F over G to H, G turned face-up
  game->メニューヒント_Click();
  EXPECT_EQ(screen.messages, (std::vector<std::string>{kUnsolvable, kUnsolvable}));
}

// Why no third box is needed: every jump can be jumped back, so no jump
// loses a stage that can be solved; only the limit stands in the way.
TEST(HintWhy, NoJumpLosesAStageThatCanBeSolved) {
  std::mt19937 rng(testing::TestSeed(28));
  for (int round = 0; round < 300; ++round) {
    const Board start = RandomLayout(rng, 3 + static_cast<int>(rng() % 8), 50);
    if (!Solve(start).solvable) continue;
    Board b = start;
    int last = -1;
    for (int k = static_cast<int>(rng() % 12); k >= 0; --k) {
      const std::vector<Jump> jumps = ListJumps(b);
      if (jumps.empty()) break;
      const Jump& j = jumps[rng() % jumps.size()];
      b = j.after;
      last = j.to;
    }
    HintQuery q;
    q.valid = q.readable = true;
    q.board = b;
    q.start = start;
    q.lastLanding = last;
    q.jumpsLeft = kJumpLimit - 12;
    ASSERT_TRUE(FindHint(q).solvable) << FormatLayout(start) << " -> " << FormatLayout(b);
  }
}

// Records the marks as they stand whenever a box opens.
class MarksAtBoxes : public testing::RecordingScreen {
 public:
  void SetCellMarks(int cell, int m) override { marks[cell] = m; }
  void Message(const std::string& text) override {
    RecordingScreen::Message(text);
    for (int i = 0; i < 16; ++i) marksAtBox[i] = marks[i];
  }
  int marks[16] = {};
  int marksAtBox[16] = {};
};

TEST(JumpLimitBox, ShowsTheMarksOfTheBoardAsItStands) {
  testing::TestDir dir;
  const std::vector<StageDef> stages = {{kShuttle}};
  dir.Write(kStageFile, testing::StageFileFor(stages));
  dir.Write(kBestFile, testing::BestFileFor(stages));
  dir.Write(kPlayerFile, testing::PlayerFileFor(stages));
  MarksAtBoxes screen;
  Game game(screen, dir.path());
  game.Form_Load();
  game.メニュー枠表示_Click();
  Shuttle(game, kJumpLimit);
  ASSERT_EQ(screen.messages, std::vector<std::string>{"いい加減にして\r\n\r\nやり直して下さい！"});
  // The piece has left L: no frame round it, no ring on J where it landed.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(screen.marksAtBox[i], 0) << i;
  EXPECT_EQ(game.JumpCount, 0);  // and then the restart
}

// Solved, then solved again with hints in the same play: the record line of
// the first solve goes.
TEST_F(EditorFigures, AHintedSolveAfterASolveShowsOnlyItsOwnLines) {
  StartWith({{"0000 0000 0112 0000"}});
  Click("LI");
  ASSERT_EQ(game->SolvedNow, 1);
  EXPECT_EQ(screen.Text(Ctl::Label24), "あなたの記録更新！");
  do {
    game->メニューヒント_Click();
    ASSERT_GE(game->HintCell, 0);
    game->Image1_Click(game->HintCell);
  } while (game->SolvedNow == 0);
  EXPECT_EQ(screen.Text(Ctl::Label22), "クリア　おめでとう！");
  EXPECT_EQ(screen.Text(Ctl::Label23), "ヒントを使いました");
  EXPECT_EQ(screen.Text(Ctl::Label24), "");
}

}  // namespace
}  // namespace veltrix
