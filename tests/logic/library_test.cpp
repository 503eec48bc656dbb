// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "LibraryText.h"
#include "TestDir.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

using testing::Crlf;
using testing::FreshPlayerBlock;
using testing::TestDir;

// Two stages; stage 1 solved with a two-move record, stage 2 fresh.
const std::string kStages = Crlf(
    {"2", "3", "0,1,0,0", "0,0,0,0", "0,0,0,0", "2,0,0,2", "5", "1,1,1,1", "2,2,2,2", "0,0,0,0", "1,0,0,1"});
// The count comes first, then one MOVE, JUMP pair for each stage: 2,3 loads as BestMoves[1] = 2
// and BestJumps[1] = 3.
const std::string kBest = Crlf({"2", "2,3", "99,99"});
// The leading 1 is the solved count. In 2,4,1 the first number is also the length of the move
// list, so exactly two quoted lines must follow before the next stage's block starts.
const std::string kPlayer = Crlf({"1", "2,4,1", "\"A-CK\"", "\"F-H\""}) + FreshPlayerBlock();

struct Loaded {
  std::unique_ptr<Library> lib = std::make_unique<Library>();
  // No valid file can give -7, since counts run from 0 to 100, so a parse that never sets the
  // count shows up in the checks.
  std::int32_t stageCount = -7;
};

// Works on texts in memory, without touching the disk. A DataFileError is not caught here, so a
// text that should load but does not fails the calling test.
Loaded Parse(const std::string& stages, const std::string& best, const std::string& player) {
  Loaded out;
  ParseLibrary(stages, best, player, *out.lib, out.stageCount);
  return out;
}

TEST(LibraryFiles, RoundTripKeepsEveryByte) {
  Loaded l = Parse(kStages, kBest, kPlayer);
  ASSERT_EQ(l.stageCount, 2);
  EXPECT_EQ(l.lib->Difficulty[2], 5);
  // The indexes are stage, column, row. This cell tells the order apart: with column and row
  // swapped, [1][1][2] would be the 0 that starts the second row.
  EXPECT_EQ(l.lib->StageCells[1][2][1], 1);  // column 2 of the top row
  EXPECT_EQ(l.lib->StageCells[1][4][4], 2);
  EXPECT_EQ(l.lib->StageCells[2][1][4], 1);
  EXPECT_EQ(l.lib->BestMoves[1], 2);
  EXPECT_EQ(l.lib->BestJumps[1], 3);
  EXPECT_EQ(l.lib->YourNotation[1][1], "A-CK");
  EXPECT_EQ(l.lib->YourNotation[1][2], "F-H");
  EXPECT_EQ(l.lib->YourMoves[2], 99);
  EXPECT_EQ(l.lib->YourNotation[2][99], "");
  EXPECT_EQ(l.lib->SolvedCount, 1);
  // Comparing whole texts also covers what the single checks above leave out, such as CR LF line
  // ends and quotes around move lines but not around numbers.
  EXPECT_EQ(FormatStageFile(*l.lib, l.stageCount), kStages);
  EXPECT_EQ(FormatBestFile(*l.lib, l.stageCount), kBest);
  EXPECT_EQ(FormatPlayerFile(*l.lib, l.stageCount), kPlayer);
}

// Items are items whatever the lines: one line per item, all cells on one
// line, LF alone, blank lines, trailing junk after the last needed item.
TEST(LibraryFiles, LayoutOfItemsOverLinesDoesNotMatter) {
  // Two stages need 35 items: the count, then a difficulty and 16 cells for each. Reading stops
  // there, so the last line is never parsed as a number.
  const std::string oneLine =
      "2\r\n3\r\n0,1,0,0,0,0,0,0,0,0,0,0,2,0,0,2\r\n5\r\n"
      "1,1,1,1,2,2,2,2,0,0,0,0,1,0,0,1\r\nthis line is ignored\r\n";
  // Each comma becomes a line feed and each CR is dropped, so "2,3" turns into two lines holding
  // one item each.
  std::string itemPerLine;
  for (char c : kBest)
    if (c == ',')
      itemPerLine += "\n";
    else if (c != '\r')
      itemPerLine += c;
  std::string lfPlayer;
  for (char c : kPlayer)
    if (c != '\r') lfPlayer += c;
  lfPlayer += "\n\n\"more\",\"junk\"\n";

  Loaded l = Parse(oneLine, itemPerLine, lfPlayer);
  // Formatting puts the items back into the standard layout, so equality with the original texts
  // shows that the same values were read.
  EXPECT_EQ(FormatStageFile(*l.lib, l.stageCount), kStages);
  EXPECT_EQ(FormatBestFile(*l.lib, l.stageCount), kBest);
  EXPECT_EQ(FormatPlayerFile(*l.lib, l.stageCount), kPlayer);
}

// The stage file announces two stages and the best file one. The player text holds a block for one
// stage only, so reading a second block would run off its end.
TEST(LibraryFiles, BestFileDecidesTheStageCount) {
  Loaded l = Parse(kStages, Crlf({"1", "2,3", "99,99"}),
                   Crlf({"0", "5,6,1", "\"A-B\"", "\"C-D\"", "\"E-F\"", "\"G-H\"", "\"I-J\""}));
  EXPECT_EQ(l.stageCount, 1);
  EXPECT_EQ(l.lib->Difficulty[2], 5);  // read, but outside the library now
  // The best file has no pair for stage 2, so its entry keeps the initial 0.
  EXPECT_EQ(l.lib->BestMoves[2], 0);
  EXPECT_EQ(l.lib->YourNotation[1][5], "I-J");
  EXPECT_EQ(FormatStageFile(*l.lib, l.stageCount).substr(0, 3), "1\r\n");
}

// Each text ends right after its count, so any attempt to read a stage, a record or a move line
// would be reported as an error.
TEST(LibraryFiles, EmptyLibraryReadsNothingMore) {
  Loaded l = Parse("0\r\n", "0\r\n", "0\r\n");
  EXPECT_EQ(l.stageCount, 0);
  EXPECT_EQ(l.lib->StageCells[1][1][1], 0);
  EXPECT_EQ(FormatPlayerFile(*l.lib, 0), "0\r\n");
}

// Meaningless values inside the bounds load as they are.
TEST(LibraryFiles, OddValuesLoadAsTheyAre) {
  // 2147483647 is the largest value a 32-bit integer holds; one more is rejected in the broken
  // cases below.
  Loaded l = Parse(Crlf({"1", "-1", "7,0,0,0", "0,0,0,0", "0,0,0,0", "0,0,0,9"}),
                   Crlf({"1", "-4,2147483647"}), Crlf({"3", "-2,5,2"}));
  EXPECT_EQ(l.lib->Difficulty[1], -1);
  EXPECT_EQ(l.lib->StageCells[1][1][1], 7);
  EXPECT_EQ(l.lib->BestJumps[1], 2147483647);
  EXPECT_EQ(l.lib->YourMoves[1], -2);  // a count of 0 or less reads no move list
  EXPECT_EQ(l.lib->Solved[1], 2);
}

// A quoted integer is that integer: the reader takes the quotes off every
// item, and the save writes it bare.
TEST(LibraryFiles, QuotedIntegersReadAsIntegers) {
  // Inside the quotes a leading blank and a plus sign are accepted too: " 2" and "+2" both read as
  // 2.
  Loaded l = Parse(Crlf({"\"1\"", "\" 2\"", "0,\"1\",0,0", "0,0,0,0", "0,0,0,0", "2,0,0,\"+2\""}),
                   Crlf({"\"1\"", "\"2\",3"}), Crlf({"\"0\"", "\"0\",\"-1\",\"0\""}));
  EXPECT_EQ(l.stageCount, 1);
  EXPECT_EQ(l.lib->Difficulty[1], 2);
  EXPECT_EQ(l.lib->StageCells[1][2][1], 1);
  EXPECT_EQ(l.lib->StageCells[1][4][4], 2);
  EXPECT_EQ(l.lib->BestMoves[1], 2);
  EXPECT_EQ(l.lib->YourJumps[1], -1);
  EXPECT_EQ(FormatBestFile(*l.lib, 1), "1\r\n2,3\r\n");
}

struct BrokenCase {
  const char* name;
  // Same order as the arguments of ParseLibrary.
  std::string stages, best, player;
  const char* report;  // the whole report
};

// Each report names the file, the line and the item, what belongs there and
// what stands there instead.
TEST(LibraryFiles, BrokenFilesAreReportedWithFileLineAndItem) {
  const std::string fresh1 = "0\r\n" + FreshPlayerBlock();
  // A valid one-stage file, so that the cases aimed at the best or player file get past the stage
  // file and fail where they are meant to.
  const std::string stage1 = Crlf({"1", "2", "0,1,0,0", "0,0,0,0", "0,0,0,0", "2,0,0,2"});
  const BrokenCase cases[] = {
      {"stage file ends early", Crlf({"1", "2", "0,1,0,0", "0,0"}), "1\r\n99,99\r\n", fresh1,
       "MENsample.txt は 4 行目で終わっています。1 面の 3 列 2 行のマスがまだ続くはずです。"},
      {"not an integer", Crlf({"1", "2", "0,1,x,0", "0,0,0,0", "0,0,0,0", "2,0,0,2"}), "1\r\n99,99\r\n",
       fresh1,
       "MENsample.txt の 3 行目 3 項目：1 面の 3 列 1 行のマス（整数）があるはずのところに「x」があります。"},
      {"empty item", stage1, Crlf({"1", "99,"}), fresh1,
       "BESTsample.txt の 2 行目 2 項目：1 面の BEST の JUMP 数（整数）があるはずのところが空です。"},
      {"integer beyond 32 bits", stage1, "1\r\n99,2147483648\r\n", fresh1,
       "BESTsample.txt の 2 行目 2 項目：1 面の BEST の JUMP 数（-2147483648 から 2147483647 までの整数）"
       "があるはずのところに「2147483648」があります。"},
      {"stage count beyond the table", Crlf({"101"}), "0\r\n", "0\r\n",
       "MENsample.txt の 1 行目 1 項目：面の数が 101 になっています。面の数は 0 から 100 までです。"},
      {"negative stage count", stage1, "-1\r\n", "0\r\n",
       "BESTsample.txt の 1 行目 1 項目：面の数が -1 になっています。面の数は 0 から 100 までです。"},
      {"best count beyond the table", stage1, "101\r\n", "0\r\n",
       "BESTsample.txt の 1 行目 1 項目：面の数が 101 になっています。面の数は 0 から 100 までです。"},
      {"move list beyond the table", stage1, "1\r\n99,99\r\n", Crlf({"0", "101,99,0"}),
       "DATAsample.txt の 2 行目 1 項目：1 面のあなたの記録の MOVE 数が 101 になっています。"
       "手順は 100 行までしか入りません。"},
      {"player file too short", stage1, "1\r\n99,99\r\n", Crlf({"0", "99,99,0", "\"\""}),
       "DATAsample.txt は 3 行目で終わっています。1 面のあなたの手順の 2 行目がまだ続くはずです。"},
      {"empty file", "", "0\r\n", "0\r\n", "MENsample.txt は空です。面の数があるはずです。"},
      {"unclosed string", stage1, "1\r\n99,99\r\n", Crlf({"0", "1,1,1", "\"A-C"}),
       "DATAsample.txt の 3 行目 1 項目：1 面のあなたの手順の 1 行目（二重引用符で閉じた文字列）"
       "があるはずのところに「\"A-C」があります。"},
      {"text after a string", stage1, "1\r\n99,99\r\n", Crlf({"0", "1,1,1", "\"A-C\"K"}),
       "DATAsample.txt の 3 行目 1 "
       "項目：文字列の後のコンマか行の終わりがあるはずのところに「K」があります。"},
      {"bare string with a quote", stage1, "1\r\n99,99\r\n", Crlf({"0", "1,1,1", "A\"C"}),
       "DATAsample.txt の 3 行目 1 項目：1 面のあなたの手順の 1 行目（二重引用符で囲んだ文字列）"
       "があるはずのところに「A\"C」があります。"},
      {"quoted text for a number", stage1, "1\r\n\"x\",99\r\n", fresh1,
       "BESTsample.txt の 2 行目 1 項目：1 面の BEST の MOVE "
       "数（整数）があるはずのところに「x」があります。"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new library for each case, so nothing left by a load that stopped halfway reaches the next
    // one.
    Library lib;
    std::int32_t count = 0;
    try {
      ParseLibrary(c.stages, c.best, c.player, lib, count);
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const DataFileError& e) {
      // Making a std::string compares the texts; two char pointers would be compared by address.
      EXPECT_EQ(std::string(e.what()), c.report);
    }
  }
}

TEST(LibraryFiles, MissingFileIsReportedByPath) {
  TestDir dir;
  // Two of the three files exist and are valid, so the player file is the only one that can be
  // reported.
  dir.Write(kStageFile, "0\r\n");
  dir.Write(kBestFile, "0\r\n");
  Library lib;
  std::int32_t count = 0;
  try {
    LoadLibrary(dir.path(), lib, count);
    FAIL() << "no error";
  } catch (const DataFileError& e) {
    EXPECT_EQ(std::string(e.what()), dir.path() + kPlayerFile + " を読めません（見つかりません）。");
  }
  // The failed load must not have created the missing file.
  EXPECT_EQ(dir.FileCount(), 2);
}

}  // namespace
}  // namespace veltrix
