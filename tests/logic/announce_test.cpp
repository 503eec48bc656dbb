// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "play/Hint.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;
using Said = std::vector<std::string>;

// Both tests compare the whole list of announcements, so an extra, missing or reordered line
// fails.
class Announce : public GameTest {};

// What a screen reader is told of each step, word for word.
TEST_F(Announce, EachSelectionJumpAndSolveIsSaid) {
  struct Case {
    const char* what;
    StageDef stage;
    const char* clicks;
    Said said;
  };
  // In a layout 0 is an empty cell, 1 a piece face down and 2 one face up, with cells lettered A
  // to P row by row. In 2120 A jumps over B and C to D and turns both: B from 1 to 2, C from 2 to
  // 1.
  const Case cases[] = {
      {"over two, one turned each way",
       {"2120 0000 0000 0000"},
       "AD",
       {"Aを選択。着地点：D", "AからDまで。B：表、C：裏"}},
      {"a landing refused says nothing more (its box does); selected again, said again",
       {"2100 0000 0000 0000"},
       "ADA",
       {"Aを選択。着地点：C", "Aを選択。着地点：C"}},
      {"a solve with both records",
       {"2100 0000 0000 0000", 1, 3, 3},
       "AC",
       {"Aを選択。着地点：C",
        "AからCまで。B：表\nクリア　おめでとう！\nBest solution!\nあなたの記録更新！\nMOVE：1　JUMP：1"}},
      {"a solve that beats nothing",
       {"2100 0000 0000 0000", 1, 1, 1, 1, 1, 1, {"A-C"}},
       "AC",
       {"Aを選択。着地点：C", "AからCまで。B：表\nクリア　おめでとう！\nBest solution!\nMOVE：1　JUMP：1"}},
      {"a piece that cannot jump, and a beep", {"1000 0000 0000 0001"}, "AB", {}},
      {"one piece, two landings", {"2100 1100 0000 0000"}, "A", {"Aを選択。着地点：C、I、K"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen.onMessage = nullptr;
    Start({c.stage});
    Click(c.clicks);
    EXPECT_EQ(screen.announcements, c.said);
  }
}

// O is 1 and P is 2, so P jumps over O to N. The hint leaves P selected, which is why a click on N
// alone completes the jump.
TEST_F(Announce, AHintAndItsSolveAreSaid) {
  Start({{"0000 0000 0000 0012"}});
  game->メニューヒント_Click();
  Click("N");
  EXPECT_EQ(screen.announcements,
            (Said{"ヒント：PからNまで",
                  "PからNまで。O：表\nクリア　おめでとう！\nヒントを使いました\nMOVE：1　JUMP：1"}));
}

}  // namespace
}  // namespace veltrix
