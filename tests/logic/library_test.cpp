#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "FileSystem.h"
#include "Library.h"
#include "TestDir.h"

namespace veltrix {
namespace {

using testing::Crlf;
using testing::FreshPlayerBlock;
using testing::TestDir;

// Two stages; stage 1 solved with a two-move record, stage 2 fresh.
const std::string kStages = Crlf({"2", "3", "0,1,0,0", "0,0,0,0", "0,0,0,0", "2,0,0,2",
                                   "5", "1,1,1,1", "2,2,2,2", "0,0,0,0", "1,0,0,1"});
const std::string kBest = Crlf({"2", "2,3", "99,99"});
const std::string kPlayer = Crlf({"1", "2,4,1", "\"A-CK\"", "\"F-H\""}) + FreshPlayerBlock();

struct Loaded {
  std::unique_ptr<Library> lib = std::make_unique<Library>();
  std::int32_t stageCount = -7;
};

Loaded Parse(const std::string& stages, const std::string& best, const std::string& player) {
  Loaded out;
  ParseLibrary(stages, best, player, *out.lib, out.stageCount);
  return out;
}

TEST(LibraryFiles, RoundTripKeepsEveryByte) {
  Loaded l = Parse(kStages, kBest, kPlayer);
  ASSERT_EQ(l.stageCount, 2);
  EXPECT_EQ(l.lib->Difficulty[2], 5);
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
  EXPECT_EQ(FormatStageFile(*l.lib, l.stageCount), kStages);
  EXPECT_EQ(FormatBestFile(*l.lib, l.stageCount), kBest);
  EXPECT_EQ(FormatPlayerFile(*l.lib, l.stageCount), kPlayer);
}

// Items are items whatever the lines: one line per item, all cells on one
// line, LF alone, blank lines, trailing junk after the last needed item.
TEST(LibraryFiles, LayoutOfItemsOverLinesDoesNotMatter) {
  const std::string oneLine = "2\r\n3\r\n0,1,0,0,0,0,0,0,0,0,0,0,2,0,0,2\r\n5\r\n"
                              "1,1,1,1,2,2,2,2,0,0,0,0,1,0,0,1\r\nthis line is ignored\r\n";
  std::string itemPerLine;
  for (char c : kBest)
    if (c == ',') itemPerLine += "\n"; else if (c != '\r') itemPerLine += c;
  std::string lfPlayer;
  for (char c : kPlayer)
    if (c != '\r') lfPlayer += c;
  lfPlayer += "\n\n\"more\",\"junk\"\n";

  Loaded l = Parse(oneLine, itemPerLine, lfPlayer);
  EXPECT_EQ(FormatStageFile(*l.lib, l.stageCount), kStages);
  EXPECT_EQ(FormatBestFile(*l.lib, l.stageCount), kBest);
  EXPECT_EQ(FormatPlayerFile(*l.lib, l.stageCount), kPlayer);
}

TEST(LibraryFiles, BestFileDecidesTheStageCount) {
  Loaded l = Parse(kStages, Crlf({"1", "2,3", "99,99"}), Crlf({"0", "5,6,1", "\"A-B\"", "\"C-D\"",
                                                               "\"E-F\"", "\"G-H\"", "\"I-J\""}));
  EXPECT_EQ(l.stageCount, 1);
  EXPECT_EQ(l.lib->Difficulty[2], 5);  // read, but outside the library now
  EXPECT_EQ(l.lib->BestMoves[2], 0);
  EXPECT_EQ(l.lib->YourNotation[1][5], "I-J");
  EXPECT_EQ(FormatStageFile(*l.lib, l.stageCount).substr(0, 3), "1\r\n");
}

TEST(LibraryFiles, EmptyLibraryReadsNothingMore) {
  Loaded l = Parse("0\r\n", "0\r\n", "0\r\n");
  EXPECT_EQ(l.stageCount, 0);
  EXPECT_EQ(l.lib->StageCells[1][1][1], 0);
  EXPECT_EQ(FormatPlayerFile(*l.lib, 0), "0\r\n");
}

// Meaningless values inside the bounds load as they are.
TEST(LibraryFiles, OddValuesLoadAsTheyAre) {
  Loaded l = Parse(Crlf({"1", "-1", "7,0,0,0", "0,0,0,0", "0,0,0,0", "0,0,0,9"}),
                   Crlf({"1", "-4,2147483647"}), Crlf({"3", "-2,5,2"}));
  EXPECT_EQ(l.lib->Difficulty[1], -1);
  EXPECT_EQ(l.lib->StageCells[1][1][1], 7);
  EXPECT_EQ(l.lib->BestJumps[1], 2147483647);
  EXPECT_EQ(l.lib->YourMoves[1], -2);  // a count of 0 or less reads no move list
  EXPECT_EQ(l.lib->Solved[1], 2);
}

struct BrokenCase {
  const char* name;
  std::string stages, best, player;
  const char* file;
  const char* where;     // the place the report must name
  const char* expected;  // a word of what was expected
};

TEST(LibraryFiles, BrokenFilesAreReportedWithFileLineAndItem) {
  const std::string fresh1 = "0\r\n" + FreshPlayerBlock();
  const std::string stage1 = Crlf({"1", "2", "0,1,0,0", "0,0,0,0", "0,0,0,0", "2,0,0,2"});
  const BrokenCase cases[] = {
      {"stage file ends early", Crlf({"1", "2", "0,1,0,0", "0,0"}), "1\r\n99,99\r\n", fresh1,
       "MENsample.txt", "ends after line 4", "row 2"},
      {"not an integer", Crlf({"1", "2", "0,1,x,0", "0,0,0,0", "0,0,0,0", "2,0,0,2"}),
       "1\r\n99,99\r\n", fresh1, "MENsample.txt", "line 3, item 3", "whole number"},
      {"integer beyond 32 bits", stage1, "1\r\n99,2147483648\r\n", fresh1, "BESTsample.txt",
       "line 2, item 2", "32 bits"},
      {"stage count beyond the table", Crlf({"101"}), "0\r\n", "0\r\n", "MENsample.txt",
       "line 1, item 1", "0 to 100"},
      {"negative stage count", stage1, "-1\r\n", "0\r\n", "BESTsample.txt", "line 1, item 1",
       "0 to 100"},
      {"best count beyond the table", stage1, "101\r\n", "0\r\n", "BESTsample.txt",
       "line 1, item 1", "0 to 100"},
      {"move list beyond the table", stage1, "1\r\n99,99\r\n", Crlf({"0", "101,99,0"}),
       "DATAsample.txt", "line 2, item 1", "100 lines"},
      {"player file too short", stage1, "1\r\n99,99\r\n", Crlf({"0", "99,99,0", "\"\""}),
       "DATAsample.txt", "ends after line 3", "line 2 of the move list"},
      {"empty file", "", "0\r\n", "0\r\n", "MENsample.txt", "is empty", "stage count"},
      {"unclosed string", stage1, "1\r\n99,99\r\n", Crlf({"0", "1,1,1", "\"A-C"}),
       "DATAsample.txt", "line 3, item 1", "double quote"},
      {"quoted number", stage1, "1\r\n\"99\",99\r\n", fresh1, "BESTsample.txt", "line 2, item 1",
       "whole number"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    Library lib;
    std::int32_t count = 0;
    try {
      ParseLibrary(c.stages, c.best, c.player, lib, count);
      ADD_FAILURE() << "no error";
    } catch (const DataFileError& e) {
      const std::string report = e.what();
      EXPECT_NE(report.find(c.file), std::string::npos) << report;
      EXPECT_NE(report.find(c.where), std::string::npos) << report;
      EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
  }
}

TEST(LibraryFiles, MissingFileIsReportedByPath) {
  TestDir dir;
  dir.Write(kStageFile, "0\r\n");
  dir.Write(kBestFile, "0\r\n");
  Library lib;
  std::int32_t count = 0;
  try {
    LoadLibrary(dir.path(), lib, count);
    FAIL() << "no error";
  } catch (const DataFileError& e) {
    EXPECT_NE(std::string(e.what()).find(dir.path() + kPlayerFile), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.FileCount(), 2);
}

TEST(AtomicSave, ReplacesTheFileAndLeavesNoStagingFile) {
  TestDir dir;
  dir.Write("f.txt", "old");
  SaveFileAtomically(dir.path() + "f.txt", "new content");
  EXPECT_EQ(dir.Read("f.txt"), "new content");
  SaveFileAtomically(dir.path() + "g.txt", "created");
  EXPECT_EQ(dir.Read("g.txt"), "created");
  EXPECT_EQ(dir.FileCount(), 2);
}

TEST(AtomicSave, FailureKeepsTheOldFileAndNamesIt) {
  TestDir dir;
  dir.Write("f.txt", "old");
  ::mkdir((dir.path() + "sub").c_str(), 0755);
  dir.Write("sub/f.txt", "old");
  // A data file that is a directory cannot be replaced.
  ::mkdir((dir.path() + "d.txt").c_str(), 0755);
  EXPECT_THROW(SaveFileAtomically(dir.path() + "d.txt", "x"), DataFileError);
  EXPECT_EQ(dir.Read("f.txt"), "old");

  if (::geteuid() != 0) {  // root writes into read-only directories
    ::chmod((dir.path() + "sub").c_str(), 0555);
    try {
      SaveFileAtomically(dir.path() + "sub/f.txt", "new");
      ADD_FAILURE() << "no error";
    } catch (const DataFileError& e) {
      EXPECT_NE(std::string(e.what()).find("sub/f.txt"), std::string::npos);
    }
    ::chmod((dir.path() + "sub").c_str(), 0755);
    EXPECT_EQ(dir.Read("sub/f.txt"), "old");
  }
  EXPECT_EQ(dir.FileCount(), 3);
}

}  // namespace
}  // namespace veltrix
