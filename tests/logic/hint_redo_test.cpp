// SPDX-License-Identifier: MIT
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "GameFixture.h"
#include "LayoutOf.h"
#include "TestSeed.h"
#include "play/AccessibleText.h"
#include "shared/Module1.h"
#include "solver/Board.h"
#include "solver/Solver.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::Layout;
using testing::StageDef;

// Records the marks too.
class MarkingScreen : public testing::RecordingScreen {
 public:
  void SetCellMarks(int cell, int m) override { marks[cell] = m; }
  void ShowClearText(bool on) override { clearText.push_back(on); }
  int marks[16] = {};
  std::vector<bool> clearText;  // each time the window was told
};

class HintRedo : public GameTest {
 protected:
  std::string ReadFile(const char* name) const { return dir.Read(name); }
  std::string Files() const { return ReadFile(kStageFile) + ReadFile(kBestFile) + ReadFile(kPlayerFile); }
  // Everything the window shows and every field a step changes.
  std::string Snapshot(const MarkingScreen& s) const {
    std::ostringstream out;
    for (const auto& [key, text] : s.texts) out << static_cast<int>(key.first) << key.second << text << '|';
    for (const auto& [key, v] : s.visible) out << static_cast<int>(key.first) << key.second << v << '|';
    for (long long p : s.pictures) out << p << ',';
    for (int m : s.marks) out << m << ',';
    const Game& g = *game;
    out << g.JumpCount << ',' << g.PieceSelected << ',' << g.MoveCount << ',' << g.HintUsed << ',';
    // What the last selection left behind counts only while it stands.
    if (g.PieceSelected == 1) {
      out << g.SelCell << ':';
      for (int n = 1; n <= g.TargetCount; ++n) out << g.TargetCell[n] << ',';
    }
    for (int k = 0; k <= g.JumpCount; ++k) {
      for (int i = 0; i < 16; ++i) out << g.History[k][ColumnOf(i)][RowOf(i)];
      out << g.JumpLog[k][0] << g.JumpLog[k][1] << ';';
    }
    out << g.lib.Solved[1] << g.lib.BestMoves[1] << g.lib.YourMoves[1] << Files();
    return out.str();
  }
  // Clicks the hint, then its landing cell.
  void FollowHint() {
    game->メニューヒント_Click();
    ASSERT_GE(game->HintCell, 0);
    game->Image1_Click(game->HintCell);
  }
};

// One case per shipped stage: each stays short under the sanitizers too.
class HintedShippedStage : public HintRedo, public ::testing::WithParamInterface<int> {};

TEST_P(HintedShippedStage, FollowingTheHintsSolvesItAtItsOptimum) {
  for (const char* name : {kStageFile, kBestFile, kPlayerFile}) {
    std::ifstream in(std::string(VELTRIX_DATA_DIR) + name, std::ios::binary);
    dir.Write(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  game = std::make_unique<Game>(screen, dir.path());
  game->Form_Load();
  const std::string files = Files();
  ASSERT_EQ(Module1::StageCount, 30);
  {
    const int s = GetParam();
    Module1::CurrentStage = s;
    game->StartStage();
    while (game->SolvedNow == 0 || game->JumpCount == 0) {
      ASSERT_LT(game->JumpCount, 40);
      FollowHint();
      if (HasFailure()) return;
    }
    EXPECT_EQ(game->MoveCount, game->lib.BestMoves[s]);
    EXPECT_EQ(game->JumpCount, game->lib.BestJumps[s]);
    EXPECT_EQ(screen.Text(Ctl::Label22), "クリア　おめでとう！");
    EXPECT_EQ(screen.Text(Ctl::Label23), "ヒントを使いました");
    EXPECT_EQ(screen.Text(Ctl::Label24), "");
    EXPECT_EQ(game->lib.Solved[s], 0);
  }
  EXPECT_EQ(Files(), files);
  EXPECT_TRUE(screen.messages.empty());
}
INSTANTIATE_TEST_SUITE_P(Shipped, HintedShippedStage, ::testing::Range(1, 31));

// Each hinted jump costs what the search says the rest no longer needs.
TEST_F(HintRedo, HintedJumpKeepsTheOptimumFromRandomPositions) {
  std::mt19937 rng(testing::TestSeed(16));
  int solvable = 0, unsolvable = 0;
  for (int round = 0; round < 150; ++round) {
    // Up to 10 pieces: the heavier searches are the bench's.
    const veltrix::Board layout = RandomLayout(rng, 4 + static_cast<int>(rng() % 7), 50);
    const std::string digits = FormatLayout(layout);
    Start({{digits}});
    // A few random clicks: selections, jumps, refusals.
    screen.onMessage = nullptr;
    const int clicks = static_cast<int>(rng() % 12);
    for (int c = 0; c < clicks && game->JumpCount < 90; ++c) game->Image1_Click(static_cast<int>(rng() % 16));
    HintQuery q = game->HintPosition();
    ASSERT_TRUE(q.valid && q.readable);
    // Every third position as if near the jump limit: the hint keeps to it.
    if (round % 3 == 0) q.jumpsLeft = 1 + static_cast<int>(rng() % 4);
    const HintAnswer a = FindHint(q);
    const Solution here = SolveFrom(q.board, q.lastLanding, q.jumpsLeft);
    ASSERT_EQ(a.solvable, here.solvable);
    if (!a.solvable) {
      ++unsolvable;
      screen.messages.clear();
      if (!(game->HintPosition() == q)) continue;  // the limit was made up
      game->ShowHint(q, a);
      ASSERT_EQ(screen.messages.size(), 1u);
      // The limit is to blame only where the stage can be solved at all.
      EXPECT_EQ(screen.messages[0],
                Solve(layout).solvable
                    ? "ここからは残りのジャンプ数では解けません\r\n\r\n１手戻しかやり直しをして下さい"
                    : "この面はスタートから解けません");
      EXPECT_EQ(game->HintUsed, 0);
      continue;
    }
    ++solvable;
    Jump jumps[3];
    const int n = ListJumpsFrom(q.board, a.from, jumps);
    const Jump* made = nullptr;
    for (int k = 0; k < n; ++k)
      if (jumps[k].to == a.to) made = &jumps[k];
    ASSERT_NE(made, nullptr) << digits << " hint " << a.from << "-" << a.to;
    const Record cost{a.from == q.lastLanding ? 0 : 1, 1};
    Record rest{0, 0};
    if (!IsSolved(made->after)) {
      const Solution after = SolveFrom(made->after, a.to, q.jumpsLeft - 1);
      ASSERT_TRUE(after.solvable);
      rest = after.optimum;
    }
    EXPECT_EQ(here.optimum.moves, cost.moves + rest.moves) << digits;
    EXPECT_EQ(here.optimum.jumps, cost.jumps + rest.jumps) << digits;
    if (!(game->HintPosition() == q)) continue;
    // The game shows it: the piece selected as a click would, the cell marked.
    game->ShowHint(q, a);
    EXPECT_EQ(game->PieceSelected, 1);
    EXPECT_EQ(game->SelCell, a.from);
    EXPECT_EQ(game->HintCell, a.to);
    EXPECT_EQ(game->HintUsed, 1);
  }
  EXPECT_GT(solvable, 50);
  EXPECT_GT(unsolvable, 0);
}

TEST_F(HintRedo, HintedPlayKeepsNoRecordUntilAFreshPlay) {
  Start({{"2100 0000 0000 0000"}});  // A-C solves
  const std::string files = Files();
  game->メニューヒント_Click();
  EXPECT_EQ(game->SelCell, 0);
  EXPECT_EQ(game->HintCell, 2);
  Click("C");
  EXPECT_EQ(game->SolvedNow, 1);
  EXPECT_EQ(screen.Text(Ctl::Label22), "クリア　おめでとう！");
  EXPECT_EQ(screen.Text(Ctl::Label23), "ヒントを使いました");
  EXPECT_FALSE(screen.Visible(Ctl::Image3));
  EXPECT_EQ(game->lib.Solved[1], 0);
  EXPECT_EQ(game->lib.BestMoves[1], kNoRecord);
  EXPECT_EQ(Files(), files);
  // Undo and solving again is still the hinted play.
  game->Label18_Click();
  Click("AC");
  EXPECT_EQ(Files(), files);
  // やり直し: a fresh play keeps its records.
  game->Label19_Click();
  EXPECT_EQ(game->HintUsed, 0);
  Click("AC");
  EXPECT_EQ(screen.Text(Ctl::Label23), "Best solution!");
  EXPECT_EQ(game->lib.Solved[1], 1);
  EXPECT_NE(Files(), files);
}

TEST_F(HintRedo, HintFromASelectionAndItsMark) {
  MarkingScreen marking;
  game.reset();
  dir.Write(kStageFile, testing::StageFileFor({{"2100 0000 0000 0000"}}));
  dir.Write(kBestFile, testing::BestFileFor({{"2100 0000 0000 0000"}}));
  dir.Write(kPlayerFile, testing::PlayerFileFor({{"2100 0000 0000 0000"}}));
  game = std::make_unique<Game>(marking, dir.path());
  game->Form_Load();
  Click("A");  // the piece of the one solution: the hint keeps it
  const std::int32_t steps = game->JumpCount;
  game->メニューヒント_Click();
  EXPECT_EQ(game->SelCell, 0);
  EXPECT_EQ(game->JumpCount, steps);
  EXPECT_EQ(marking.marks[2], kMarkHint | kMarkLanding);
  // The next click takes the mark away.
  Click("C");
  for (int m : marking.marks) EXPECT_EQ(m & kMarkHint, 0);
  // In the editor there is no hint.
  game->メニューエディタ_Click();
  marking.beeps = 0;
  game->メニューヒント_Click();
  EXPECT_EQ(marking.beeps, 1);
}

TEST_F(HintRedo, HintDropsAnotherSelectedPiece) {
  // E's only jump (over I to M) leaves A-B stuck: the hint is B-? or A-C.
  Start({{"1100 1000 2000 0000"}});
  Click("E");
  ASSERT_EQ(game->PieceSelected, 1);
  const HintQuery q = game->HintPosition();
  const HintAnswer a = FindHint(q);
  ASSERT_TRUE(a.solvable);
  ASSERT_NE(a.from, 4);
  game->ShowHint(q, a);
  EXPECT_EQ(game->SelCell, a.from);
  EXPECT_EQ(game->JumpCount, 1);
  EXPECT_TRUE(screen.messages.empty());
  // A position changed since the question ignores the late answer.
  game->Label18_Click();
  Click("E");
  game->Image1_Click(12);  // E over I to M
  const std::int32_t jumps = game->JumpCount;
  game->ShowHint(q, a);
  EXPECT_EQ(game->JumpCount, jumps);
  EXPECT_EQ(game->HintCell, -1);
}

// Undo k steps, redo k: screen, fields and files as before, solves included.
TEST_F(HintRedo, UndoThenRedoRestoresEverything) {
  std::mt19937 rng(testing::TestSeed(1616));
  MarkingScreen marking;
  int solves = 0;
  for (int round = 0; round < 60; ++round) {
    const std::string layout = FormatLayout(RandomLayout(rng, 2 + static_cast<int>(rng() % 5), 40));
    const std::vector<StageDef> stages{{layout}};
    dir.Write(kStageFile, testing::StageFileFor(stages));
    dir.Write(kBestFile, testing::BestFileFor(stages));
    dir.Write(kPlayerFile, testing::PlayerFileFor(stages));
    marking.Clear();
    game = std::make_unique<Game>(marking, dir.path());
    game->Form_Load();
    game->メニュー枠表示_Click();  // marks drawn too
    // Half the plays solve the stage first (records saved), then go on.
    const Solution best = Solve(Layout(layout));
    if (best.solvable && rng() % 2 == 0)
      for (const Jump& j : best.path) game->Image1_Click(j.from), game->Image1_Click(j.to);
    for (int c = 0, n = static_cast<int>(rng() % 25); c < n && game->JumpCount < 90; ++c)
      game->Image1_Click(static_cast<int>(rng() % 16));
    solves += game->lib.Solved[1];
    const std::string before = Snapshot(marking);
    const int k = std::min(1 + static_cast<int>(rng() % 6), static_cast<int>(game->JumpCount));
    for (int i = 0; i < k; ++i) game->Label18_Click();
    for (int i = 0; i < k; ++i) game->メニュー進め_Click();
    const std::string after = Snapshot(marking);
    if (after != before) {
      std::size_t at = 0;
      while (at < after.size() && at < before.size() && after[at] == before[at]) ++at;
      ADD_FAILURE() << layout << " undo/redo " << k << " differs at " << at << ": "
                    << before.substr(at > 20 ? at - 20 : 0, 60) << " / "
                    << after.substr(at > 20 ? at - 20 : 0, 60);
    }
  }
  EXPECT_GT(solves, 5);
}

TEST_F(HintRedo, RedoEndsWithANewJumpOrARestart) {
  Start({{"2100 0000 0000 0000"}, {"2100 0000 0000 0000"}});
  Click("AC");
  const std::string files = Files();
  EXPECT_EQ(game->lib.Solved[1], 1);
  game->Label18_Click();
  EXPECT_EQ(game->RedoSteps.size(), 1u);
  game->メニュー進め_Click();  // the solve again: records tie, nothing saved
  EXPECT_EQ(game->SolvedNow, 1);
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(screen.Text(Ctl::Label23), "Best solution!");
  game->Label18_Click();
  Click("AC");  // the same jump, by clicks: a new one
  EXPECT_TRUE(game->RedoSteps.empty());
  game->Label18_Click();
  game->Label19_Click();
  EXPECT_TRUE(game->RedoSteps.empty());
  screen.beeps = 0;
  game->メニュー進め_Click();
  EXPECT_EQ(screen.beeps, 1);
  EXPECT_EQ(game->JumpCount, 0);
}

TEST_F(HintRedo, CursorAndOption) {
  MarkingScreen marking;
  struct Store : SettingsStore {
    std::map<std::string, bool> flags;
    bool ReadFlag(const std::string& key, bool fallback) override {
      auto it = flags.find(key);
      return it == flags.end() ? fallback : it->second;
    }
    void WriteFlag(const std::string& key, bool value) override { flags[key] = value; }
    std::string ReadText(const std::string&, const std::string& fallback) override { return fallback; }
    void WriteText(const std::string&, const std::string&) override {}
  } store;
  const std::vector<StageDef> stages{{"2100 0000 0000 0000"}};
  dir.Write(kStageFile, testing::StageFileFor(stages));
  dir.Write(kBestFile, testing::BestFileFor(stages));
  dir.Write(kPlayerFile, testing::PlayerFileFor(stages));
  game = std::make_unique<Game>(marking, dir.path());
  game->UseSettings(&store);
  game->Form_Load();
  EXPECT_EQ(game->SelectionFrame, 0);
  for (int m : marking.marks) EXPECT_EQ(m, 0);
  game->MoveCursor(1, 0);  // shows it where it is
  EXPECT_EQ(marking.marks[0], kMarkCursor);
  game->MoveCursor(-1, -1);  // stops at the edge
  EXPECT_EQ(game->CursorCell, 0);
  game->CursorClick();  // A selected, landing cell C
  EXPECT_EQ(marking.marks[0], kMarkCursor | kMarkSelected);
  EXPECT_EQ(marking.marks[2], kMarkLanding);
  game->メニュー枠表示_Click();
  EXPECT_TRUE(store.flags[kSelectionFrameKey]);
  EXPECT_EQ(marking.marks[0], kMarkCursor | kMarkSelected | kMarkFramed);
  EXPECT_EQ(marking.marks[2], kMarkLanding | kMarkFramed);
  game->MoveCursor(1, 0);
  game->MoveCursor(1, 0);
  game->CursorClick();
  EXPECT_EQ(game->SolvedNow, 1);
  // In the editor the keys of hidden controls only beep; cells toggle.
  game->メニューエディタ_Click();
  marking.beeps = 0;
  game->メニュー戻し_Click();
  game->メニューやり直し_Click();
  game->Key(KeyAction::PageBack);
  game->Key(KeyAction::PageNext);
  EXPECT_EQ(marking.beeps, 4);
  game->CursorClick();
  EXPECT_EQ(game->lib.StageCells[2][3][1], kFaceDown);
  // 文字をはっきり表示, off until chosen, in the editor too.
  EXPECT_EQ(Module1::ClearText, 0);
  game->メニュー文字表示_Click();
  EXPECT_EQ(Module1::ClearText, 1);
  EXPECT_TRUE(store.flags[kClearTextKey]);
  EXPECT_EQ(marking.clearText, std::vector<bool>{true});
  // Remembered: a new game starts with the frame and the clear text on.
  Game again(marking, dir.path());
  EXPECT_EQ(Module1::ClearText, 0);
  again.UseSettings(&store);
  EXPECT_EQ(again.SelectionFrame, 1);
  EXPECT_EQ(Module1::ClearText, 1);
  again.メニュー文字表示_Click();
  EXPECT_FALSE(store.flags[kClearTextKey]);
  EXPECT_EQ(marking.clearText, (std::vector<bool>{true, false}));
}

// Pressed on past an edge, the cursor stays on it: each of the four, as the
// arrows take it round the board from A.
TEST_F(HintRedo, TheCursorStopsAtEachEdge) {
  Start({{"2100 0000 0000 0000"}});
  game->Key(KeyAction::CursorDown);  // the first press shows it on A
  ASSERT_EQ(game->CursorCell, 0);
  struct Leg {
    KeyAction key;
    const char* stopsOn;
  };
  for (const Leg& leg : {Leg{KeyAction::CursorRight, "D"}, Leg{KeyAction::CursorDown, "P"},
                         Leg{KeyAction::CursorLeft, "M"}, Leg{KeyAction::CursorUp, "A"}}) {
    for (int k = 0; k < 5; ++k) game->Key(leg.key);
    EXPECT_EQ(game->CursorCell, leg.stopsOn[0] - 'A') << KeyActionOf(leg.key).name;
  }
}

// At the jump limit's edge, 98 jumps made, the piece of the last jump
// selected: the selection is no jump, and the hint finds that jump.
TEST_F(HintRedo, WithOnePieceSelectedAndOneJumpLeftTheHintFindsIt) {
  // A and C take turns over B; E, face-down, waits for A's jump over it to I.
  Start({{"2200 1000 0000 0000"}});
  for (int k = 0; k < 49; ++k) Click("ACCA");
  ASSERT_EQ(game->JumpCount, 98);
  ASSERT_EQ(Board(), "2200100000000000");
  Click("A");
  game->メニューヒント_Click();
  EXPECT_TRUE(screen.messages.empty());
  EXPECT_EQ(game->SelCell, 0);
  EXPECT_EQ(game->HintCell, 8);
  Click("I");  // the 99th jump solves it
  EXPECT_EQ(game->SolvedNow, 1);
}

// Each answer without a hint is told in its own words, and the play, a
// piece selected, stays as it was: whatever the search says.
TEST_F(HintRedo, EachReasonForNoHintIsToldAndThePlayStays) {
  const struct {
    HintAnswer::Why why;
    const char* told;
  } cases[] = {
      {HintAnswer::kLimit, "ここからは残りのジャンプ数では解けません\r\n\r\n１手戻しかやり直しをして下さい"},
      {HintAnswer::kUnsolvable, "この面はスタートから解けません"},
      {HintAnswer::kNotSearched, "ヒントを探せませんでした\r\n\r\nもう一度お試し下さい"},
  };
  for (const auto& c : cases) {
    Start({{"2100 0000 0000 0000"}});
    Click("A");
    HintAnswer none;
    none.why = c.why;
    game->ShowHint(game->HintPosition(), none);
    ASSERT_EQ(screen.messages.size(), 1u) << c.told;
    EXPECT_EQ(screen.messages[0], c.told);
    EXPECT_EQ(Board(), "4100000000000000") << c.told;  // A still selected
    EXPECT_EQ(game->SelCell, 0);
    EXPECT_EQ(game->JumpCount, 1);
    EXPECT_EQ(game->HintUsed, 0);
    EXPECT_EQ(game->HintCell, -1);
  }
}

TEST(AccessibleText, NamesSayWhatTheControlsShow) {
  EXPECT_EQ(CellAccessibleName(0, PictureFor(1, kFaceDown), 0), "A：裏");
  EXPECT_EQ(CellAccessibleName(1, PictureFor(3, kFaceUp), 0), "B：表");
  EXPECT_EQ(CellAccessibleName(15, PictureFor(4, kEmpty), 0), "P：空き");
  EXPECT_EQ(CellAccessibleName(5, PictureFor(2, kSelectedFaceUp), kMarkSelected), "F：表（選択中）");
  EXPECT_EQ(CellAccessibleName(2, PictureFor(1, kEmpty), kMarkLanding | kMarkHint),
            "C：空き（着地点）（ヒント）");
  EXPECT_EQ(CellAccessibleName(3, 0, 0), "D：不明");
  EXPECT_EQ(ControlAccessibleName(Ctl::Label1, 0, " 7"), "第7問");
  EXPECT_EQ(ControlAccessibleName(Ctl::Label8, 0, "★★★"), "難易度：星3");
  EXPECT_EQ(ControlAccessibleName(Ctl::Label20, 0, "12"), "ジャンプ数：12");
  EXPECT_EQ(ControlAccessibleName(Ctl::Label17, 1, "B-D"), "あなたの手順 2：B-D");
  EXPECT_EQ(ControlAccessibleName(Ctl::Label22, 0, "クリア　おめでとう！"), "クリア　おめでとう！");
}

}  // namespace
}  // namespace veltrix
