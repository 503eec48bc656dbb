// SPDX-License-Identifier: MIT
// What a stage teaches, read from its optimal line, and the rules a shipped
// library keeps.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LayoutOf.h"
#include "solver/Design.h"

namespace veltrix {
namespace {

using testing::Layout;

unsigned Bits(std::initializer_list<int> ideas) {
  unsigned v = 0;
  for (int i : ideas) v |= 1u << i;
  return v;
}

// Small layouts whose optimal line is read off by hand from the move list.
TEST(StageDesign, IdeasAndLongestRunOfTheOptimalLine) {
  struct Case {
    const char* layout;
    Record optimum;
    unsigned ideas;
    int longestRun;
    const char* why;
  } cases[] = {
      {"2100000000000000", {1, 1}, Bits({kOverOne}), 1, "A over B to C"},
      {"2110000000000000", {1, 1}, Bits({kOverTwo}), 1, "A over B and C to D"},
      {"2000010000000000", {1, 1}, Bits({kOverOne, kDiagonal}), 1, "A over F to K"},
      {"2100001000000000", {1, 2}, Bits({kOverOne, kRun}), 2, "A-CK"},
      // D-J turns G face-up, then G-MEO jumps the face-up J (face-down) and
      // back; G has no jump at the start, so the order is forced.
      {"0002001010000000", {2, 4}, Bits({kOverOne, kDiagonal, kRun, kFlipDown}), 3, "D-J, G-MEO"},
      // D-JLB, K-CA, B-L: the piece from D moves again from B.
      {"0001002000100000",
       {3, 6},
       Bits({kOverOne, kDiagonal, kRun, kFlipDown, kOrder, kTwice}),
       3,
       "D-JLB, K-CA, B-L"},
  };
  for (const Case& c : cases) {
    const StageDesign d = DesignOf(Layout(c.layout));
    ASSERT_TRUE(d.solvable) << c.layout;
    EXPECT_TRUE(Ties(d.optimum, c.optimum)) << c.layout << " " << d.optimum.moves << "/" << d.optimum.jumps;
    EXPECT_EQ(IdeaNames(d.ideas), IdeaNames(c.ideas)) << c.layout << " (" << c.why << ")";
    EXPECT_EQ(d.longestRun, c.longestRun) << c.layout;
    EXPECT_FALSE(d.solvedByFirstJump && d.optimum.moves > 1) << c.layout;
  }
}

TEST(StageDesign, OpenBoardsAreTheLinesBoardsUpToSymmetry) {
  // A-CK: the start and the board after A-C hold a face-down piece; the end
  // does not.
  const Board start = Layout("2100001000000000");
  const StageDesign d = DesignOf(start);
  ASSERT_EQ(d.line.size(), 2u);
  const std::vector<Board> expected = [&] {
    std::vector<Board> v{Canonical(start), Canonical(d.line[0].after)};
    std::sort(v.begin(), v.end());
    return v;
  }();
  EXPECT_EQ(d.openBoards, expected);
  // The mirror image is the same puzzle: the same open boards.
  EXPECT_EQ(DesignOf(Transform(start, 1)).openBoards, d.openBoards);
}

// A library that keeps every rule, made without the solver: the shipped
// ramp of optima, one idea a stage to stage 7, a run that grows by one.
std::vector<DesignedStage> GoodLibrary() {
  const Record optima[30] = {{1, 1},   {1, 1},   {1, 1},   {1, 2},   {2, 4},   {2, 5},   {3, 6},   {3, 9},
                             {4, 5},   {4, 6},   {4, 7},   {5, 5},   {5, 13},  {6, 12},  {6, 16},  {7, 14},
                             {7, 15},  {8, 9},   {9, 21},  {10, 13}, {11, 15}, {12, 22}, {13, 24}, {14, 29},
                             {15, 26}, {16, 24}, {16, 25}, {17, 27}, {18, 28}, {19, 19}};
  const int runs[30] = {1, 1, 1, 2, 3, 3, 3, 4, 2, 2, 2, 1, 3, 3, 4,
                        4, 3, 2, 3, 2, 3, 2, 2, 3, 2, 2, 2, 2, 2, 1};
  std::vector<DesignedStage> lib;
  std::set<Board> used;
  std::uint32_t index = 1;
  for (int s = 0; s < 30; ++s) {
    Board b = 0;
    do b = LayoutAt(index++);
    while (FaceDownCount(b) == 0 || used.count(Canonical(b)) != 0);
    used.insert(Canonical(b));
    DesignedStage st;
    st.design.layout = b;
    st.design.solvable = true;
    st.design.optimum = optima[s];
    st.design.ideas = s < kIdeaCount ? (2u << s) - 1 : (1u << kIdeaCount) - 1;
    st.design.longestRun = runs[s];
    st.design.openBoards = {Canonical(b)};
    st.difficulty = StarsFor(optima[s]);
    st.best = optima[s];
    lib.push_back(st);
  }
  return lib;
}

bool Mentions(const std::vector<std::string>& faults, const std::string& text) {
  for (const std::string& f : faults) {
    if (f.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(DesignFaults, EachBrokenRuleIsNamed) {
  ASSERT_TRUE(DesignFaults(GoodLibrary()).empty()) << DesignFaults(GoodLibrary()).front();
  using Lib = std::vector<DesignedStage>;
  auto stage = [](Lib& l, int s) -> DesignedStage& { return l[static_cast<std::size_t>(s - 1)]; };
  struct Case {
    const char* rule;
    std::function<void(Lib&)> change;
    const char* fault;
  } cases[] = {
      {"thirty stages", [](Lib& l) { l.pop_back(); }, "the library holds 29 stages, not 30"},
      {"BEST the optimum",
       [&](Lib& l) {
         stage(l, 10).best = {5, 9};
       },
       "stage 10: BEST 5/9 is not the proven optimum 4/6"},
      {"stars by the band", [&](Lib& l) { stage(l, 3).difficulty = 2; },
       "stage 3: difficulty 2, but its optimum 1/1 earns 1"},
      {"six of each", [&](Lib& l) { stage(l, 3).difficulty = 2; }, "7 stages of difficulty 2, not 6"},
      {"not solved by the first jump", [&](Lib& l) { stage(l, 9).design.solvedByFirstJump = true; },
       "stage 9 is solved by its first jump"},
      {"stage 1 one jump", [&](Lib& l) { std::swap(stage(l, 1), stage(l, 4)); },
       "stage 1 needs 1/2, not a single jump"},
      {"one new idea", [&](Lib& l) { stage(l, 5).design.ideas = stage(l, 4).design.ideas; },
       "stage 5 brings in no new idea, not one"},
      {"one new idea at a time", [&](Lib& l) { stage(l, 5).design.ideas = stage(l, 4).design.ideas; },
       "stage 6 brings in 2 new ideas (face-up turned face-down, which piece first), not one"},
      {"never falls", [&](Lib& l) { std::swap(stage(l, 9), stage(l, 10)); },
       "stage 10: the optimum falls to 4/5 from 4/6"},
      {"every MOVE count",
       [&](Lib& l) {
         stage(l, 22).design.optimum = {11, 16};
         stage(l, 22).best = {11, 16};
       },
       "no stage's optimum needs 12 MOVEs"},
      {"the hardest last",
       [&](Lib& l) {
         stage(l, 30).design.optimum = {18, 29};
         stage(l, 30).best = {18, 29};
       },
       "the last stage needs 18/29, not the hardest optimum 19/19"},
      {"runs grow slowly", [&](Lib& l) { stage(l, 8).design.longestRun = 6; },
       "stage 8 needs a run of 6 jumps, but the longest before it is 3"},
      {"no shared board",
       [&](Lib& l) {
         const Board shared = Canonical(Layout("1211202012011010"));
         for (int s : {12, 20}) {
           auto& boards = stage(l, s).design.openBoards;
           boards.push_back(shared);
           std::sort(boards.begin(), boards.end());
         }
       },
       "stages 12 and 20 share 1 boards that hold a face-down piece"},
      {"no start on another line",
       [&](Lib& l) {
         auto& boards = stage(l, 20).design.openBoards;
         boards.push_back(Canonical(stage(l, 12).design.layout));
         std::sort(boards.begin(), boards.end());
       },
       "stage 20's optimal line reaches the start of stage 12"},
      {"fresh player records", [&](Lib& l) { stage(l, 4).playerRecord = true; },
       "stage 4 holds a player record"},
      {"solvable", [&](Lib& l) { stage(l, 2).design.solvable = false; },
       "stage 2 is unsolvable within 99 jumps"},
      {"cell codes", [&](Lib& l) { stage(l, 2).cellsValid = false; },
       "stage 2: a cell holds a code other than 0, 1 or 2"},
  };
  for (const Case& c : cases) {
    Lib lib = GoodLibrary();
    c.change(lib);
    const std::vector<std::string> faults = DesignFaults(lib);
    EXPECT_TRUE(Mentions(faults, c.fault)) << c.rule << ": wanted \"" << c.fault << "\", got "
                                           << (faults.empty() ? std::string("none") : faults.front());
  }
}

TEST(DesignFaults, ReportsNewIdeasAndSharedBoards) {
  std::vector<DesignedStage> lib = GoodLibrary();
  const Board shared = Canonical(Layout("1211202012011010"));
  for (int s : {3, 25}) {
    auto& boards = lib[static_cast<std::size_t>(s - 1)].design.openBoards;
    boards.push_back(shared);
    std::sort(boards.begin(), boards.end());
  }
  std::vector<StageReport> reports;
  DesignFaults(lib, &reports);
  ASSERT_EQ(reports.size(), 30u);
  EXPECT_EQ(IdeaNames(reports[0].newIdeas), "over one");
  EXPECT_EQ(IdeaNames(reports[6].newIdeas), "one piece twice");
  EXPECT_EQ(reports[7].newIdeas, 0u);
  EXPECT_EQ(reports[2].shared, (std::vector<std::pair<int, int>>{{25, 1}}));
  EXPECT_EQ(reports[24].shared, (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_TRUE(reports[0].shared.empty());
}

}  // namespace
}  // namespace veltrix
