// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "TestDir.h"
#include "stages/FileSystem.h"

// The bracket a front end puts round every save (the page: a lock, the
// stored files read afresh, then kept in the browser's storage).

namespace veltrix {
namespace {

// Checks that SaveFilesTogether runs saveBracket.begin once before a file changes and
// saveBracket.end once when the save is over. Each hook logs what the files hold on disk at that
// moment, so a single comparison of the log proves both the order of the calls and the state they
// saw.
struct Seen {
  std::vector<std::string> calls;
  const testing::TestDir* dir = nullptr;
};
// The hooks capture nothing and find the running test's log through this pointer, so it must be
// set while they are installed.
Seen* seen = nullptr;

class SaveBracketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seen = &seen_;
    seen_.dir = &dir_;
    saveBracket.begin = [] { seen->calls.push_back("begin, A " + seen->dir->Read("A")); };
    saveBracket.end = [](bool written) {
      seen->calls.push_back(std::string(written ? "end written" : "end failed") + ", A " +
                            seen->dir->Read("A") + ", B " + seen->dir->Read("B"));
    };
    dir_.Write("A", "old A");
    dir_.Write("B", "old B");
  }
  void TearDown() override {
    // The hooks are global: left installed, a later save would call them with `seen` null.
    saveBracket = {};
    saveFault = nullptr;
    seen = nullptr;
  }
  testing::TestDir dir_;
  Seen seen_;
};

TEST_F(SaveBracketTest, OpensBeforeTheFirstFileIsWrittenAndClosesAfterTheLast) {
  SaveFilesTogether({{dir_.path() + "A", "new A"}, {dir_.path() + "B", "new B"}});
  EXPECT_EQ(seen_.calls, (std::vector<std::string>{"begin, A old A", "end written, A new A, B new B"}));
}

TEST_F(SaveBracketTest, ClosesAFailedSaveAsFailedAndTheErrorGoesOn) {
  // Only B's write fails, yet A must already read as old when `end` runs.
  saveFault = [](SaveStep step, const std::string& path) {
    return step == SaveStep::Write && path.ends_with("B") ? ENOSPC : 0;
  };
  EXPECT_THROW(SaveFilesTogether({{dir_.path() + "A", "new A"}, {dir_.path() + "B", "new B"}}),
               DataFileError);
  EXPECT_EQ(seen_.calls, (std::vector<std::string>{"begin, A old A", "end failed, A old A, B old B"}));
}

}  // namespace
}  // namespace veltrix
