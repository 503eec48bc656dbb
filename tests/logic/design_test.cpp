// SPDX-License-Identifier: MIT
// What a stage teaches, read from its optimal line, and the rules a shipped
// library keeps.
#include <gtest/gtest.h>

#include <functional>
#include <random>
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
  // does not, but is a board of the line.
  const Board start = Layout("2100001000000000");
  const StageDesign d = DesignOf(start);
  ASSERT_EQ(d.line.size(), 2u);
  auto sorted = [](std::vector<Board> v) {
    for (Board& b : v) b = Canonical(b);
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(d.openBoards, sorted({start, d.line[0].after}));
  EXPECT_EQ(d.lineBoards, sorted({start, d.line[0].after, d.line[1].after}));
  // The mirror image is the same puzzle: the same boards.
  const StageDesign mirror = DesignOf(Transform(start, 1));
  EXPECT_EQ(mirror.openBoards, d.openBoards);
  EXPECT_EQ(mirror.lineBoards, d.lineBoards);
}

// A line of jumps written as the cells they leave and reach: "AC CK".
std::vector<Jump> Line(const std::string& pairs) {
  std::vector<Jump> line;
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 3)
    line.push_back(Jump{pairs[i] - 'A', pairs[i + 1] - 'A', 0});
  return line;
}

std::vector<std::uint64_t> Keys(const std::vector<Jump>& line) {
  std::vector<std::uint64_t> keys;
  for (std::size_t at = 0; at + kSharedRun <= line.size(); ++at) keys.push_back(RunKey(line, at));
  std::sort(keys.begin(), keys.end());
  return keys;
}

bool Meet(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  for (std::uint64_t k : a) {
    if (std::binary_search(b.begin(), b.end(), k)) return true;
  }
  return false;
}

// The mirrors are written out by hand: left to right A-D, B-C, E-H, F-G,
// I-L, J-K, M-P, N-O; top to bottom A-M, B-N, C-O, D-P, E-I, F-J, G-K, H-L;
// on the diagonal B-E, C-I, D-M, G-J, H-N, L-O.
TEST(SharedRun, JumpsAlikeCellToCellUnderTheSymmetries) {
  struct Case {
    const char* a;
    const char* b;
    int run;
    const char* what;
  } cases[] = {
      {"AC CK KI IA AK KM MO", "PN BJ JL LD DJ JP NF", 5, "five mirrored left to right"},
      {"AC CK KI IA AK KM MO", "PN BJ JL LD DJ JP PN", 6, "six mirrored left to right"},
      {"AC CK KI IA AK KM MO", "MO OG GE EM MG GA AB", 6, "six mirrored top to bottom"},
      {"AC CK KI IA AK KM MO", "PF AI IK KC CA AK KD", 6, "six mirrored on the diagonal"},
      {"AC CK KI IA AK KM MO", "KI IA AK KM AC CK CA", 4, "the same jumps, another order"},
      {"AC CK KI IA AK KM MO", "CA KC IK AI KA MK OM", 1, "the same cells, backwards"},
  };
  for (const Case& c : cases) {
    const std::vector<Jump> a = Line(c.a), b = Line(c.b);
    EXPECT_EQ(LongestSharedRun(a, b), c.run) << c.what;
    EXPECT_EQ(LongestSharedRun(b, a), c.run) << c.what;
    EXPECT_EQ(Meet(Keys(a), Keys(b)), c.run >= kSharedRun) << c.what;
  }
}

// Real lines: the hardest stages of an earlier library, which shared long
// runs, and the picker's keys telling the same as the longest run.
TEST(SharedRun, RunKeysMeetWhereTheLinesShareSixJumps) {
  const char* layouts[] = {"1221202122112101", "0001000120011221", "0011100220011121",
                           "2111200100021011", "0211200110022011", "1011200220021102",
                           "1011000110022212", "1011100200021212", "0101102102021121"};
  std::vector<StageDesign> d;
  for (const char* l : layouts) d.push_back(DesignOf(Layout(l), false));
  // The two that shared the most: 22 jumps in a row.
  EXPECT_EQ(LongestSharedRun(d[5].line, d[7].line), 22);
  int sharing = 0, apart = 0;
  for (std::size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].runKeys, [&] {
      std::vector<std::uint64_t> k = Keys(d[i].line);
      k.erase(std::unique(k.begin(), k.end()), k.end());
      return k;
    }()) << layouts[i];
    for (std::size_t j = i + 1; j < d.size(); ++j) {
      const bool shares = LongestSharedRun(d[i].line, d[j].line) >= kSharedRun;
      EXPECT_EQ(Meet(d[i].runKeys, d[j].runKeys), shares) << layouts[i] << " " << layouts[j];
      ++(shares ? sharing : apart);
    }
  }
  EXPECT_GT(sharing, 0);
  EXPECT_GT(apart, 0);
}

// A's start, one face-down piece turned, is B's start: a board of B's line.
// Only a middle board counts: two face-down pieces or more, six or more.
TEST(TurnedBoards, AMiddleBoardOneFaceFromAnotherLine) {
  struct Case {
    const char* a;
    const char* b;
    bool aPasses, bPasses;
    const char* what;
  } cases[] = {
      {"2002012002100000", "2002022002100000", true, false, "six pieces; B's start has one face-down"},
      {"1002012002100000", "1002022002100000", true, true, "six pieces; both starts have two"},
      {"0002012002100000", "0002022002100000", false, false, "five pieces"},
  };
  for (const Case& c : cases) {
    const StageDesign a = DesignOf(Layout(c.a), false), b = DesignOf(Layout(c.b), false);
    ASSERT_TRUE(a.solvable && b.solvable) << c.what;
    EXPECT_EQ(PassesTurned(a, b), c.aPasses) << c.what;
    EXPECT_EQ(PassesTurned(b, a), c.bPasses) << c.what;
    EXPECT_EQ(Apart(a, b), !c.aPasses && !c.bPasses) << c.what;
    // Turned half round, B is the same puzzle.
    EXPECT_EQ(PassesTurned(a, DesignOf(Transform(Layout(c.b), 3), false)), c.aPasses) << c.what;
  }
}

TEST(StartsApart, CellsThatDifferUnderTheSymmetries) {
  struct Case {
    const char* a;
    const char* b;
    int cells;
  } cases[] = {
      {"1211202012011010", "1211202012011010", 0},  // the same
      {"1211202012011010", "0101102102021121", 0},  // turned half round
      {"1211202012011010", "1211202012011020", 1},  // a face turned
      {"1211202012011010", "1211202012011001", 2},  // a piece moved one cell
      {"1211202012011010", "0000000000000000", 11},
      {"2000000000000000", "0000000000000002", 0},  // corner to corner
      {"2000000000000000", "0200000000000000", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellsApart(Layout(c.a), Layout(c.b)), c.cells) << c.a << " " << c.b;
    EXPECT_EQ(CellsApart(Layout(c.b), Layout(c.a)), c.cells) << c.a << " " << c.b;
  }
}

// A library that keeps every rule, made without the solver: the shipped
// ramp of optima, one idea a stage to stage 7, a run that grows by one,
// pieces that grow by three at most (stage 8 exactly three), seven of the
// stages from 16 on with the centre empty, two lines sharing five jumps,
// the starts past stage 7 five cells apart or more.
std::vector<DesignedStage> GoodLibrary() {
  const Record optima[30] = {{1, 1},   {1, 1},   {1, 1},   {1, 2},   {2, 4},   {2, 5},   {3, 6},   {3, 9},
                             {4, 5},   {4, 6},   {4, 7},   {5, 5},   {5, 13},  {6, 12},  {6, 16},  {7, 14},
                             {7, 15},  {8, 9},   {9, 21},  {10, 13}, {11, 15}, {12, 22}, {13, 24}, {14, 29},
                             {15, 26}, {16, 24}, {16, 25}, {17, 27}, {18, 28}, {19, 19}};
  const int runs[30] = {1, 1, 1, 2, 3, 3, 3, 4, 2, 2, 2, 1, 3, 3, 4,
                        4, 3, 2, 3, 2, 3, 2, 2, 3, 2, 2, 2, 2, 2, 1};
  const int pieces[30] = {2,  3,  2,  3,  3,  3,  3,  6,  7,  9,  10, 10, 11, 12, 12,
                          10, 10, 11, 11, 11, 12, 10, 10, 11, 11, 11, 12, 10, 10, 11};
  std::vector<DesignedStage> lib;
  std::set<Board> used;
  std::mt19937 rng(30);
  for (int s = 0; s < 30; ++s) {
    const bool centreEmpty = s + 1 >= 16 && s + 1 <= 28 && s % 2 == 1;  // stages 16, 18, ... 28
    // Stage 17 holds one centre piece, on F, and starts two cells further
    // from the others than it must, so that a case may move that piece.
    const bool onlyF = s + 1 == 17;
    auto close = [&](Board layout) {
      for (std::size_t e = kIdeaCount; s >= kIdeaCount && e < lib.size(); ++e) {
        const bool margin = onlyF || e + 1 == 17;
        if (CellsApart(lib[e].design.layout, layout) < kStartsApart + (margin ? 2 : 0)) return true;
      }
      return false;
    };
    Board b = 0;
    do b = RandomLayout(rng, pieces[s], 50);
    while (FaceDownCount(b) == 0 || CentreEmpty(b) != centreEmpty || used.count(Canonical(b)) != 0 ||
           close(b) || (onlyF && (CodeAt(b, 5) == 0 || !CentreEmpty(WithCode(b, 5, 0)))));
    used.insert(Canonical(b));
    DesignedStage st;
    st.design.layout = b;
    st.design.solvable = true;
    st.design.optimum = optima[s];
    st.design.ideas = s < kIdeaCount ? (2u << s) - 1 : (1u << kIdeaCount) - 1;
    st.design.longestRun = runs[s];
    st.design.openBoards = {Canonical(b)};
    st.design.lineBoards = {Canonical(b)};
    st.difficulty = StarsFor(optima[s]);
    st.best = optima[s];
    lib.push_back(st);
  }
  lib[11].design.line = Line("AC CK KI IA AK KM MO");
  lib[19].design.line = Line("PN BJ JL LD DJ JP NF");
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
  // alone: the library breaks this rule and no other.
  struct Case {
    const char* rule;
    std::function<void(Lib&)> change;
    const char* fault;
    bool alone = false;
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
      {"no run of six alike", [&](Lib& l) { stage(l, 20).design.line = Line("PN BJ JL LD DJ JP PN"); },
       "stages 12 and 20 share a run of 6 jumps", true},
      {"no board a face away",
       [&](Lib& l) {
         const Board turned = Canonical(Layout("1211202012011010"));
         stage(l, 10).design.turnedBoards = {turned};
         auto& boards = stage(l, 22).design.lineBoards;
         boards.push_back(turned);
         std::sort(boards.begin(), boards.end());
       },
       "a board in the middle of stage 10's line is one of stage 22's with one piece's face turned", true},
      {"pieces grow slowly", [&](Lib& l) { stage(l, 8).design.layout = Layout("1212121000000000"); },
       "stage 8 holds 7 pieces, more than 3 beyond the 3 of the stages before it", true},
      {"the centre not left empty",
       [&](Lib& l) {
         // Stage 17's piece on F moves to an empty cell of the edge.
         Board& b = stage(l, 17).design.layout;
         int to = 0;
         for (int cell : {0, 1, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4}) {
           if (CodeAt(b, cell) == 0) to = cell;
         }
         b = WithCode(WithCode(b, to, CodeAt(b, 5)), 5, 0);
       },
       "8 of stages 16 to 30 leave F, G, J and K empty (16, 17, 18, 20, 22, 24, 26, 28), more than 7", true},
      {"starts apart",
       [&](Lib& l) {
         const Board b = Transform(stage(l, 12).design.layout, 1);
         const int cell = CodeAt(b, 5) != 0 ? 5 : 6;
         stage(l, 20).design.layout = WithCode(b, cell, 3 - CodeAt(b, cell));
       },
       "the starts of stages 12 and 20 differ in only 1 of 16 cells", true},
      {"starts apart, one short of the bound",
       [&](Lib& l) {
         Board b = Transform(stage(l, 12).design.layout, 1);
         for (int cell = 0, turned = 0; cell < kCells && turned < kStartsApart - 1; ++cell) {
           if (CodeAt(b, cell) == 0) continue;
           b = WithCode(b, cell, 3 - CodeAt(b, cell));
           ++turned;
         }
         stage(l, 20).design.layout = b;
       },
       "the starts of stages 12 and 20 differ in only 4 of 16 cells"},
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
    if (c.alone) {
      EXPECT_EQ(faults, std::vector<std::string>{c.fault}) << c.rule;
    }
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
  // The two lines that make five jumps alike, and a stage without a line.
  EXPECT_EQ(std::pair(reports[11].runWith, reports[11].run), std::pair(20, 5));
  EXPECT_EQ(std::pair(reports[19].runWith, reports[19].run), std::pair(12, 5));
  EXPECT_EQ(std::pair(reports[0].runWith, reports[0].run), std::pair(0, 0));
}

}  // namespace
}  // namespace veltrix
