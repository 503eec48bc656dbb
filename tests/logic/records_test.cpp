// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>

#include "GameFixture.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::StageDef;

// Checks what happens once a stage is solved: the jump log is turned into written moves, the
// result is compared with the best and the player's own record, and whatever improved is saved.
// The notation tests fill the log by hand or play it; the record tests either set the counts and
// call RecordSolve, or click through a short solution. Fewer moves win, and jumps decide between
// equal moves. Besides the screen texts, the tests compare the files, since a result that improves
// nothing must not write them.
class Notation : public GameTest {};

// Notation is a function of the jump log alone.
TEST_F(Notation, RunsOfOnePieceFormOneMove) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> log;  // from, landing
    std::vector<std::string> moves;
  };
  // A jump that starts where the one before it landed extends the same move: 0 to 2 and 2 to 10
  // give A-CK, then 5 to 7 opens F-H. In the fourth case the piece on C jumps again, but F-H lies
  // between, so it gets a new move.
  const Case cases[] = {
      {"one jump", {{0, 2}}, {"A-C"}},
      {"one piece jumps on", {{0, 2}, {2, 10}, {10, 8}}, {"A-CKI"}},
      {"worked example", {{0, 2}, {2, 10}, {5, 7}}, {"A-CK", "F-H"}},
      {"runs are consecutive only", {{0, 2}, {5, 7}, {2, 10}}, {"A-C", "F-H", "C-K"}},
      {"away and back", {{5, 7}, {7, 5}}, {"F-HF"}},
      {"over two pieces", {{0, 3}}, {"A-D"}},
  };
  // An empty board will do, as the log is written directly and no jump is played.
  Start({{"0000 0000 0000 0000"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->JumpCount = static_cast<int>(c.log.size());
    for (std::size_t k = 0; k < c.log.size(); ++k) {
      // The log and the notation both count from 1, while the case's lists count from 0.
      game->JumpLog[k + 1][0] = c.log[k].first;
      game->JumpLog[k + 1][1] = c.log[k].second;
    }
    game->BuildNotation();
    ASSERT_EQ(game->MoveCount, static_cast<int>(c.moves.size()));
    for (std::size_t n = 0; n < c.moves.size(); ++n) EXPECT_EQ(game->Notation[n + 1], c.moves[n]);
  }
}

// After undos a solve writes only the log up to JumpCount.
TEST_F(Notation, SolveAfterUndoRewritesTheList) {
  Start({{"0210 0000 0000 0000"}});
  // C goes to A and back, turning B over twice, then B jumps C to D and turns it face-up, which
  // solves the stage in 2 moves and 3 jumps.
  Click("CAACBD");
  ASSERT_EQ(game->SolvedNow, 1);
  EXPECT_EQ(game->MoveCount, 2);
  EXPECT_EQ(game->Notation[1], "C-AC");
  EXPECT_EQ(game->Notation[2], "B-D");
  // Undoing the three jumps brings back the layout, where B to D alone is a solution. The older
  // entries still lie beyond JumpCount and must not reach the list.
  for (int i = 0; i < 3; ++i) game->Label18_Click();
  Click("BD");
  EXPECT_EQ(game->MoveCount, 1);
  EXPECT_EQ(game->Notation[1], "B-D");
  EXPECT_EQ(screen.Text(Ctl::Label17, 0), "B-D");
  EXPECT_FALSE(screen.Visible(Ctl::Label17, 1));
}

class Records : public GameTest {};

struct RecordCase {
  const char* name;
  // The records before the solve, with 99/99 for none.
  int bestMoves, bestJumps, yourMoves, yourJumps;
  int m, j;  // the solution
  const char* label23;
  const char* label24;
  // Whether each file must change. The best figures are saved only when beaten, although a tie
  // also shows the best line.
  bool bestSaved, playerSaved;
  int bestAfterMoves, bestAfterJumps;
};

TEST_F(Records, EachOutcomeShowsAndSavesWhatItShould) {
  const RecordCase cases[] = {
      {"best beaten by moves", 3, 2, 99, 99, 2, 5, "Best solution!", "あなたの記録更新！", true, true, 2, 5},
      {"best beaten by jumps", 2, 6, 99, 99, 2, 5, "Best solution!", "あなたの記録更新！", true, true, 2, 5},
      {"best tied", 2, 5, 99, 99, 2, 5, "Best solution!", "あなたの記録更新！", false, true, 2, 5},
      {"best worse", 2, 4, 99, 99, 2, 5, "", "あなたの記録更新！", false, true, 2, 4},
      {"yours beaten by jumps", 1, 1, 2, 6, 2, 5, "", "あなたの記録更新！", false, true, 1, 1},
      {"yours tied", 1, 1, 2, 5, 2, 5, "", "", false, false, 1, 1},
      {"yours worse", 1, 1, 2, 4, 2, 5, "", "", false, false, 1, 1},
      {"99/99 equals no record", 99, 99, 99, 99, 99, 99, "Best solution!", "", false, false, 99, 99},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    StageDef stage{"2100 0000 0000 0000", 1, c.bestMoves, c.bestJumps, c.yourMoves, c.yourJumps};
    // The flag goes with the record: 99 moves mean that the stage was not solved before.
    stage.solved = c.yourMoves == 99 ? 0 : 1;
    // The second stage is there to show that saving the first one keeps the other's lines.
    Start({stage, {"0000 0000 0000 0000"}});
    const std::string best = dir.Read(kBestFile), player = dir.Read(kPlayerFile);
    // The counts are set by hand, so pairs such as 99/99 can be tried without playing them.
    game->MoveCount = c.m;
    game->JumpCount = c.j;
    for (int n = 1; n <= c.m; ++n) game->Notation[n] = "M" + std::to_string(n);
    game->RecordSolve();

    EXPECT_EQ(screen.Text(Ctl::Label22), "クリア　おめでとう！");
    EXPECT_TRUE(screen.Visible(Ctl::Image3));
    EXPECT_EQ(screen.Text(Ctl::Label23), c.label23);
    EXPECT_EQ(screen.Text(Ctl::Label24), c.label24);
    // Solving sets the flag even when no record falls and nothing is saved.
    EXPECT_EQ(game->lib.Solved[1], 1);
    EXPECT_EQ(game->lib.BestMoves[1], c.bestAfterMoves);
    EXPECT_EQ(game->lib.BestJumps[1], c.bestAfterJumps);
    EXPECT_EQ(dir.Read(kBestFile) != best, c.bestSaved);
    EXPECT_EQ(dir.Read(kPlayerFile) != player, c.playerSaved);
    if (c.bestSaved) {
      EXPECT_EQ(dir.Read(kBestFile),
                "2\r\n" + std::to_string(c.m) + "," + std::to_string(c.j) + "\r\n99,99\r\n");
    }
    if (c.playerSaved) {
      // The two lines M1 and M2 are right for these cases because each one that saves the player's
      // file has m = 2. The leading 1 is the number of solved stages.
      const std::string expected =
          "1\r\n" + std::to_string(c.m) + "," + std::to_string(c.j) + ",1\r\n\"M1\"\r\n\"M2\"\r\n99,99,0\r\n";
      EXPECT_EQ(dir.Read(kPlayerFile).substr(0, expected.size()), expected);
      EXPECT_EQ(screen.Text(Ctl::Label15), std::to_string(c.m));
      EXPECT_EQ(screen.Text(Ctl::Label17, 1), "M2");
    }
  }
}

// A shorter record replaces the list; the old lines are neither shown nor
// written.
TEST_F(Records, ShorterRecordDropsTheOldLines) {
  Start({{"2100 0000 0000 0000", 1, 1, 1, 3, 3, 1, {"A-B", "C-D", "E-F"}}});
  // Makes sure that the third line was on show before, so that its going means something.
  ASSERT_TRUE(screen.Visible(Ctl::Label17, 2));
  Click("AC");
  EXPECT_EQ(screen.Text(Ctl::Label24), "あなたの記録更新！");
  EXPECT_EQ(screen.Text(Ctl::Label23), "Best solution!");
  EXPECT_EQ(screen.Text(Ctl::Label17, 0), "A-C");
  EXPECT_FALSE(screen.Visible(Ctl::Label17, 1));
  // The record's line announces 1 move, and just one line of notation follows it.
  EXPECT_EQ(dir.Read(kPlayerFile), "1\r\n1,1,1\r\n\"A-C\"\r\n");
}

// Solving again after a restart with a worse solution writes nothing, and
// the flag set then reaches the file with the next save.
TEST_F(Records, WorseSolveWritesNothing) {
  Start({{"2100 0000 0000 0000", 1, 1, 1, 1, 1, 0, {"A-C"}}, {"2100 0000 0000 0000"}});
  const std::string player = dir.Read(kPlayerFile);
  // The first solve ties the record at 1/1 and the second makes 1 move of 3 jumps, so neither one
  // is a reason to save.
  Click("ACCAAC");  // solved after jumps 1 and 3; the second solve is worse
  EXPECT_EQ(dir.Read(kPlayerFile), player);
  // The stage started with its flag at 0, so it is now set in memory while the file still holds 0.
  EXPECT_EQ(game->lib.Solved[1], 1);
  game->Label6_Click();
  Click("AC");  // stage 2: a new record saves both flags
  EXPECT_EQ(dir.Read(kPlayerFile), "2\r\n1,1,1\r\n\"A-C\"\r\n1,1,1\r\n\"A-C\"\r\n");
}

// A tie with both records leaves both files alone: not rewritten with the
// same bytes, but not opened for writing at all.
TEST_F(Records, TieWithBothRecordsWritesNoFile) {
  Start({{"2100 0000 0000 0000", 1, 1, 1, 1, 1, 1, {"A-C"}}});
  struct stat before[2], after[2];
  const std::string paths[2] = {dir.path() + kBestFile, dir.path() + kPlayerFile};
  // Far in the past, so that a write during the test shows in the time stamp even if it happens
  // right after this line.
  const timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
  for (int f = 0; f < 2; ++f) {
    ASSERT_EQ(utimensat(AT_FDCWD, paths[f].c_str(), old, 0), 0);
    ASSERT_EQ(stat(paths[f].c_str(), &before[f]), 0);
  }
  Click("AC");
  ASSERT_EQ(game->SolvedNow, 1);
  EXPECT_EQ(screen.Text(Ctl::Label23), "Best solution!");
  EXPECT_EQ(screen.Text(Ctl::Label24), "");
  for (int f = 0; f < 2; ++f) {
    SCOPED_TRACE(paths[f]);
    ASSERT_EQ(stat(paths[f].c_str(), &after[f]), 0);
    // A new inode would give away a file replaced by another, the time stamps one written in
    // place.
    EXPECT_EQ(after[f].st_ino, before[f].st_ino);
    EXPECT_EQ(after[f].st_mtim.tv_sec, before[f].st_mtim.tv_sec);
    EXPECT_EQ(after[f].st_mtim.tv_nsec, before[f].st_mtim.tv_nsec);
  }
}

// Only a flag of exactly 1 counts as solved in the file's count; the odd
// flags a hand-edited file may hold are written back as they were.
TEST_F(Records, SolvedCountCountsOnlyFlagsOfOne) {
  // The three differ only in the flag: 2, -1 and 1.
  StageDef two{"2100 0000 0000 0000", 1, 99, 99, 5, 5, 2, {"A-B"}};
  StageDef minus{"2100 0000 0000 0000", 1, 99, 99, 5, 5, -1, {"A-B"}};
  StageDef one{"2100 0000 0000 0000", 1, 99, 99, 5, 5, 1, {"A-B"}};
  StageDef fresh{"2100 0000 0000 0000"};
  Start({two, minus, one, fresh});
  Module1::CurrentStage = 4;
  game->StartStage();
  Click("AC");
  // Counts the third stage and the one just solved; the flags 2 and -1 are left out.
  EXPECT_EQ(game->lib.SolvedCount, 2);
  const std::string player = dir.Read(kPlayerFile);
  EXPECT_EQ(player.substr(0, player.find("\r\n")), "2");
  EXPECT_NE(player.find("5,5,2\r\n"), std::string::npos);
  EXPECT_NE(player.find("5,5,-1\r\n"), std::string::npos);
  EXPECT_NE(player.find("1,1,1\r\n\"A-C\"\r\n"), std::string::npos);
}

}  // namespace
}  // namespace veltrix
