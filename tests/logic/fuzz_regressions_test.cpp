// SPDX-License-Identifier: MIT
// Replays the fuzzer's seeds and every input it ever found a fault with
// through the same checks the fuzzer makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../fuzz/library_check.h"
#include "TestDir.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

const std::filesystem::path kCorpus = std::filesystem::path(VELTRIX_DATA_DIR) / ".." / "fuzz" / "corpus";

TEST(FuzzRegressions, EveryCorpusInputPassesTheFuzzerChecks) {
  int regressions = 0, inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(fuzzing::CheckLibrary(text.str()), "") << name;
    ++inputs;
    regressions += name.rfind("regress-", 0) == 0;
  }
  // An empty or misplaced corpus would pass the loop above unseen.
  EXPECT_GE(inputs, 5);
  EXPECT_GE(regressions, 1);
}

// One finding: a move-list item without quotes but with a double quote
// inside loaded, and the next save wrote a file that no longer loaded.
TEST(FuzzRegressions, MoveListItemsSurviveASaveOrAreRefusedAtStartUp) {
  struct Case {
    const char* item;
    bool loads;
    const char* saved;  // the line the save writes, when it loads
  } cases[] = {
      {"A-CK", true, "\"A-CK\""}, {"\"A,CK\"", true, "\"A,CK\""}, {" \"A-CK\" ", true, "\"A-CK\""},
      {"A\"CK", false, nullptr},  {"\x06\"\"", false, nullptr},   {"\"A-C\"K", false, nullptr},
      {"\"A-C", false, nullptr},
  };
  for (const Case& c : cases) {
    const std::string player = std::string("1\r\n1,1,1\r\n") + c.item + "\r\n";
    Library lib;
    std::int32_t count = 0;
    if (!c.loads) {
      try {
        ParseLibrary("1\r\n1\r\n2,1,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n", "1\r\n1,1\r\n", player, lib,
                     count);
        ADD_FAILURE() << "loaded: " << c.item;
      } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("DATAsample.txt の 3 行目 1 項目：", 0), 0u) << e.what();
      }
      continue;
    }
    ParseLibrary("1\r\n1\r\n2,1,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n", "1\r\n1,1\r\n", player, lib,
                 count);
    const std::string saved = FormatPlayerFile(lib, count);
    EXPECT_EQ(saved, std::string("1\r\n1,1,1\r\n") + c.saved + "\r\n") << c.item;
    EXPECT_EQ(fuzzing::CheckLibrary(std::string("1\r\n1\r\n2,1,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n") +
                                    '\0' + "1\r\n1,1\r\n" + '\0' + player),
              "")
        << c.item;
  }
}

}  // namespace
}  // namespace veltrix
