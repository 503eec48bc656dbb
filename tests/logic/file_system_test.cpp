// SPDX-License-Identifier: MIT
// The file layer: what it refuses to read, and how a save replaces a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "SaveReport.h"
#include "TestDir.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace veltrix {
namespace {

using testing::Entries;
using testing::ReportOf;
using testing::TestDir;
namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Something that is no data file, or one past the bound, is refused at once
// and never read whole: a pipe without a writer would wait for ever, and
// /dev/zero never ends.
TEST(BoundedRead, WhatIsNoDataFileIsRefusedAtOnce) {
  const std::string tooLarge = "大きすぎます。データファイルは 4194304 バイトまでです";
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string why;
  } cases[] = {
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
       "普通のファイルではありません"},
      {"a pipe without a writer", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "普通のファイルではありません"},
      {"a directory", [](const std::string& p) { fs::create_directory(p); }, "フォルダになっています"},
      {"a file one byte past the bound",
       [](const std::string& p) {
         std::ofstream(p) << "0\r\n";
         fs::resize_file(p, kMaxDataFileSize + 1);
       },
       tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    dir.Write(kStageFile, "0\r\n");
    dir.Write(kBestFile, "0\r\n");
    const std::string path = dir.path() + kPlayerFile;
    c.make(path);
    const std::set<std::string> before = Entries(dir.path());
    Library lib;
    std::int32_t count = 0;
    ::alarm(20);  // a read that waits ends the test rather than hanging it
    const auto t0 = std::chrono::steady_clock::now();
    const std::string report = ReportOf([&] { LoadLibrary(dir.path(), lib, count); });
    const auto took = std::chrono::steady_clock::now() - t0;
    ::alarm(0);
    EXPECT_EQ(report, path + " を読めません（" + c.why + "）。");
    EXPECT_LT(took, std::chrono::milliseconds(200));
    EXPECT_EQ(Entries(dir.path()), before);
  }
}

TEST(BoundedRead, AFileAtTheBoundIsRead) {
  TestDir dir;
  std::string text = "0\r\n";
  text.resize(kMaxDataFileSize, 'x');
  dir.Write(kStageFile, text);
  EXPECT_EQ(ReadWholeFile(dir.path() + kStageFile), text);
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

TEST(AtomicSave, TheNewFileTakesTheOldOnesPermissionBits) {
  TestDir dir;
  for (mode_t mode : {0600, 0640, 0604, 0755, 0666}) {
    SCOPED_TRACE(mode);
    dir.Write("f.txt", "old");
    ASSERT_EQ(::chmod((dir.path() + "f.txt").c_str(), mode), 0);
    SaveFileAtomically(dir.path() + "f.txt", "new");
    EXPECT_EQ(dir.Read("f.txt"), "new");
    EXPECT_EQ(ModeOf(dir.path() + "f.txt"), mode);
  }
  // A file the save creates gets the usual bits.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  SaveFileAtomically(dir.path() + "g.txt", "new");
  EXPECT_EQ(ModeOf(dir.path() + "g.txt"), 0644 & ~mask);
}

// The link stays a link, and what it points at gets the new content; the
// new file is made beside the target, so nothing is left beside the link.
TEST(AtomicSave, ASymbolicLinkIsWrittenThrough) {
  struct Case {
    const char* name;
    std::string link;  // what prog/f.txt points at
    std::string hop;   // an intermediate link in real/, if any
  } cases[] = {
      {"relative", "../real/f.txt", ""},
      {"absolute", "", ""},
      {"through a second link", "../real/hop.txt", "f.txt"},
      {"to a file not there yet", "../real/f.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDir dir;
    fs::create_directory(dir.path() + "prog");
    fs::create_directory(dir.path() + "real");
    const std::string target = dir.path() + "real/f.txt";
    if (std::string(c.name) != "to a file not there yet") {
      dir.Write("real/f.txt", "old");
      ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    }
    const std::string linkText = c.link.empty() ? target : c.link;
    fs::create_symlink(linkText, dir.path() + "prog/f.txt");
    if (!c.hop.empty()) fs::create_symlink(c.hop, dir.path() + "real/hop.txt");

    SaveFileAtomically(dir.path() + "prog/f.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir.path() + "prog/f.txt"));
    EXPECT_EQ(fs::read_symlink(dir.path() + "prog/f.txt").string(), linkText);
    EXPECT_EQ(dir.Read("real/f.txt"), "new");
    EXPECT_FALSE(fs::is_symlink(target));
    if (std::string(c.name) != "to a file not there yet") {
      EXPECT_EQ(ModeOf(target), 0600u);
    }
    EXPECT_EQ(Entries(dir.path() + "prog"), std::set<std::string>{"f.txt"});
    EXPECT_EQ(Entries(dir.path() + "real").size(), c.hop.empty() ? 1u : 2u);
  }
}

// A file the player made read-only stays as it is, though the directory
// would allow a rename over it.
TEST(AtomicSave, AFileThisUserMayNotWriteIsNotReplaced) {
  TestDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string path = dir.path() + "f.txt";
  dir.Write("f.txt", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);  // the player's own file
  }
  const auto report =
      testing::AsUnprivileged([&] { return ReportOf([&] { SaveFileAtomically(path, "new"); }); });
  if (!report) GTEST_SKIP() << "root here cannot give up root";
  EXPECT_EQ(*report, path + " に書き込めません（アクセスが許可されていません）。ファイルは元のままです。");
  EXPECT_EQ(dir.Read("f.txt"), "old");
  EXPECT_EQ(ModeOf(path), 0444u);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"f.txt"});
}

// Root saving a player's file leaves it the player's.
TEST(AtomicSave, RootKeepsTheOwnerOfTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  TestDir dir;
  const std::string path = dir.path() + "f.txt";
  dir.Write("f.txt", "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  SaveFileAtomically(path, "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
}

TEST(AtomicSave, FailureKeepsTheOldFileAndNamesIt) {
  TestDir dir;
  dir.Write("f.txt", "old");
  ::mkdir((dir.path() + "sub").c_str(), 0755);
  dir.Write("sub/f.txt", "old");
  // A data file that is a directory cannot be replaced.
  ::mkdir((dir.path() + "d.txt").c_str(), 0755);
  EXPECT_EQ(ReportOf([&] { SaveFileAtomically(dir.path() + "d.txt", "x"); }),
            dir.path() + "d.txt に書き込めません（フォルダになっています）。ファイルは元のままです。");
  EXPECT_EQ(dir.Read("f.txt"), "old");
  // Nor can one past the bound, which no start could read back.
  EXPECT_EQ(
      ReportOf([&] { SaveFileAtomically(dir.path() + "f.txt", std::string(kMaxDataFileSize + 1, '0')); }),
      dir.path() +
          "f.txt に書き込めません（大きすぎます。データファイルは 4194304 バイトまでです）。"
          "ファイルは元のままです。");
  EXPECT_EQ(dir.Read("f.txt"), "old");

  // The file itself could be written; the directory it lies in cannot.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod((dir.path() + "sub/f.txt").c_str(), 0666), 0);
  ::chmod((dir.path() + "sub").c_str(), 0555);
  const auto report = testing::AsUnprivileged(
      [&] { return ReportOf([&] { SaveFileAtomically(dir.path() + "sub/f.txt", "new"); }); });
  ::chmod((dir.path() + "sub").c_str(), 0755);
  if (report) {
    EXPECT_EQ(
        *report,
        dir.path() + "sub/f.txt に書き込めません（アクセスが許可されていません）。ファイルは元のままです。");
    EXPECT_EQ(dir.Read("sub/f.txt"), "old");
  }
  EXPECT_EQ(dir.FileCount(), 3);
}

// Two copies of the game saving the same file at once: each writes its own
// staging file, so every save succeeds and the file is always one of them.
TEST(AtomicSave, TwoCopiesSavingAtOnceNeverShareAStagingFile) {
  TestDir dir;
  const std::string path = dir.path() + "f.txt";
  const std::string a(3000, 'a'), b(5000, 'b');
  SaveFileAtomically(path, a);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = ::fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      try {
        for (int n = 0; n < 400; ++n) SaveFileAtomically(path, i == 0 ? a : b);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
  }
  int torn = 0;
  for (int n = 0; n < 200; ++n) {
    const std::string now = dir.Read("f.txt");
    torn += now != a && now != b;
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed, status " << status;
  }
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"f.txt"});
}

// A staging file left by a copy of the game that died goes with the next
// save; one that a running copy may still be writing stays.
TEST(AtomicSave, StagingFilesOfGoneProcessesAreRemoved) {
  TestDir dir;
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string left = "f.txt.new-" + std::to_string(gone) + "-abcdefgh";
  const std::string running = "f.txt.new-1-abcdefgh";
  const std::string other = "g.txt.new-" + std::to_string(gone) + "-abcdefgh";
  for (const std::string& name : {left, running, other}) dir.Write(name, "x");
  SaveFileAtomically(dir.path() + "f.txt", "new");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"f.txt", running, other}));
}

// A journal left by a save that died among its renames is finished by the
// next start; one cut short, or edited by hand without its end line, was
// never in force and renames nothing.
TEST(InterruptedSave, OnlyAJournalThatEndsWithItsEndLineIsFinished) {
  struct Case {
    const char* what;
    const char* end;
    bool finished;
  };
  const Case cases[] = {{"whole", "end\n", true},
                        {"without its end line", "", false},
                        {"its end line cut", "en", false},
                        {"its end line unended", "end", false}};
  for (const Case& c : cases) {
    TestDir dir;
    dir.Write("f.txt", "old");
    const std::string staging = dir.path() + "f.txt.new-1-abcdefgh";
    dir.Write("f.txt.new-1-abcdefgh", "new");
    struct stat st {};
    ASSERT_EQ(::stat(staging.c_str(), &st), 0);
    dir.Write(".veltrix-save-1",
              std::to_string(st.st_ino) + " " + staging + " " + dir.path() + "f.txt\n" + c.end);
    FinishInterruptedSaves(dir.path());
    EXPECT_EQ(dir.Read("f.txt"), c.finished ? "new" : "old") << c.what;
    EXPECT_FALSE(fs::exists(dir.path() + ".veltrix-save-1")) << c.what;
  }
}

}  // namespace
}  // namespace veltrix
