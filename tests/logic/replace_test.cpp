// SPDX-License-Identifier: MIT
// How a save puts its files in place on the file systems players have: what
// it flushes, what it keeps of the old file, and what refuses a rename.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

// The output of a shell command, and whether it succeeded.
bool Shell(const std::string& command, std::string* out = nullptr) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return false;
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  const int status = ::pclose(pipe);
  if (out != nullptr) *out = text;
  return status == 0;
}

// What the file layer flushes, in order with the renames.
std::vector<std::string> flushLog;
int RecordFlush(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  flushLog.push_back((S_ISDIR(st.st_mode) ? "dir " : "file ") + std::to_string(st.st_ino));
  return ::fsync(fd);
}
int RecordReplace(SaveStep step, const std::string& path) {
  if (step == SaveStep::Replace) flushLog.push_back("rename " + path);
  return 0;
}
int FailDirectoryFlush(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  if (S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
struct FileLayerHooks {
  FileLayerHooks(int (*flush)(int), int (*fault)(SaveStep, const std::string&)) {
    flushLog.clear();
    flushToDisk = flush;
    saveFault = fault;
  }
  ~FileLayerHooks() {
    flushToDisk = ::fsync;
    saveFault = nullptr;
  }
};

// Each new file reaches the disk before it is renamed over the old one, and
// each rename is flushed in its directory before the next: a power cut
// leaves old files or new ones, never empty ones.
TEST(Replace, EachNewFileIsFlushedBeforeItsRenameAndTheDirectoryAfterIt) {
  TestDir dir;
  dir.Write("a.txt", "old a");
  dir.Write("b.txt", "old b");
  {
    FileLayerHooks hooks(RecordFlush, RecordReplace);
    SaveFilesTogether({{dir.path() + "a.txt", "new a"}, {dir.path() + "b.txt", "new b"}});
  }
  struct stat st {};
  ::stat(dir.path().c_str(), &st);
  const std::string dirFlush = "dir " + std::to_string(st.st_ino);
  auto fileFlush = [&](const char* name) {
    ::stat((dir.path() + name).c_str(), &st);
    return "file " + std::to_string(st.st_ino);
  };
  auto at = [&](const std::string& event) {
    for (std::size_t i = 0; i < flushLog.size(); ++i)
      if (flushLog[i] == event) return static_cast<int>(i);
    return -1;
  };
  const int renameA = at("rename " + dir.path() + "a.txt"), renameB = at("rename " + dir.path() + "b.txt");
  ASSERT_GE(renameA, 0);
  ASSERT_GT(renameB, renameA);
  EXPECT_GE(at(fileFlush("a.txt")), 0);
  EXPECT_LT(at(fileFlush("a.txt")), renameA);
  EXPECT_GE(at(fileFlush("b.txt")), 0);
  EXPECT_LT(at(fileFlush("b.txt")), renameA);
  ASSERT_GT(renameB + 1, 1);
  EXPECT_TRUE(renameA + 1 < renameB && flushLog[static_cast<std::size_t>(renameA) + 1] == dirFlush)
      << "no flush of the directory between the two renames";
  ASSERT_LT(static_cast<std::size_t>(renameB) + 1, flushLog.size());
  EXPECT_EQ(flushLog[static_cast<std::size_t>(renameB) + 1], dirFlush);
  EXPECT_EQ(dir.Read("a.txt"), "new a");
  EXPECT_EQ(dir.Read("b.txt"), "new b");
}

// A rename the directory could not make durable is a failed save: the
// renames made are put back, and the report names the file.
TEST(Replace, AFailedFlushOfTheDirectoryIsAFailedSave) {
  TestDir dir;
  dir.Write("a.txt", "old a");
  dir.Write("b.txt", "old b");
  std::string report;
  {
    FileLayerHooks hooks(FailDirectoryFlush, nullptr);
    report = ReportOf([&] {
      SaveFilesTogether({{dir.path() + "a.txt", "new a"}, {dir.path() + "b.txt", "new b"}});
    });
  }
  EXPECT_EQ(
      report,
      dir.path() + "a.txt を置き換えられません（入出力エラーが起きました）。どのファイルも元のままです。");
  EXPECT_EQ(dir.Read("a.txt"), "old a");
  EXPECT_EQ(dir.Read("b.txt"), "old b");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

// When a failed save cannot put an old file back (something took the copy
// kept for it), the report says which files are new and which as they were.
std::string keptGone;  // the old text whose kept copy goes at the next directory flush
int LoseKeptCopy(SaveStep step, const std::string& path) {
  if (step != SaveStep::SyncDirectory || !path.ends_with("c.txt")) return 0;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name == "a.txt" || name == "b.txt" || name == "c.txt" || !entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text == keptGone) fs::remove(entry.path());
  }
  return EIO;
}

TEST(Replace, AFailureThatCannotPutAFileBackSaysWhatIsNew) {
  struct Case {
    const char* gone;  // the old file whose kept copy is lost
    const char* outcome;
    const char *a, *b, *c;  // the files after
  };
  const Case cases[] = {
      {"old c", "ファイルはすべて新しくなりました。", "new a", "new b", "new c"},
      {"old b", "a.txt、b.txt は新しくなりましたが、c.txt は元のままです。", "new a", "new b", "old c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gone);
    TestDir dir;
    for (const char* name : {"a", "b", "c"})
      dir.Write(std::string(name) + ".txt", std::string("old ") + name);
    keptGone = c.gone;
    std::string report;
    {
      FileLayerHooks hooks(::fsync, LoseKeptCopy);
      report = ReportOf([&] {
        SaveFilesTogether({{dir.path() + "a.txt", "new a"},
                           {dir.path() + "b.txt", "new b"},
                           {dir.path() + "c.txt", "new c"}});
      });
    }
    EXPECT_EQ(report, dir.path() + "c.txt を置き換えられません（入出力エラーが起きました）。" + c.outcome);
    EXPECT_EQ(dir.Read("a.txt"), c.a);
    EXPECT_EQ(dir.Read("b.txt"), c.b);
    EXPECT_EQ(dir.Read("c.txt"), c.c);
  }
}

// The new file keeps the old one's ACL and extended attributes, and is never
// readable by more than the old one was: a named-user entry with a narrow
// mask stays narrow, and a default ACL of the directory does not widen a
// file that had no ACL.
TEST(Replace, TheNewFileKeepsTheOldOnesAclAndExtendedAttributes) {
  if (!Shell("command -v setfacl && command -v getfacl && command -v setfattr && command -v getfattr"))
    GTEST_SKIP() << "setfacl, getfacl, setfattr or getfattr is missing (the acl and attr packages)";
  TestDir dir;
  const std::string withAcl = dir.path() + "acl.txt", plain = dir.path() + "plain.txt";
  dir.Write("acl.txt", "old");
  dir.Write("plain.txt", "old");
  ::chmod(withAcl.c_str(), 0640);
  ::chmod(plain.c_str(), 0600);
  if (!Shell("setfacl -m u:65534:rw-,g::r--,m::r-- '" + withAcl + "'") ||
      !Shell("setfattr -n user.veltrix -v kept '" + withAcl + "'") ||
      !Shell("setfacl -d -m u:65534:rwx,g::rwx,o::rwx '" + dir.path() + "'"))
    GTEST_SKIP() << "this file system keeps no ACL or user attributes";
  std::string aclBefore, attrBefore, plainBefore;
  ASSERT_TRUE(Shell("getfacl -cpn '" + withAcl + "'", &aclBefore));
  ASSERT_TRUE(Shell("getfattr -d '" + withAcl + "'", &attrBefore));
  ASSERT_TRUE(Shell("getfacl -cpn '" + plain + "'", &plainBefore));
  ASSERT_NE(aclBefore.find("user:65534:rw-"), std::string::npos) << aclBefore;

  SaveFilesTogether({{withAcl, "new"}, {plain, "new"}});
  std::string aclAfter, attrAfter, plainAfter;
  ASSERT_TRUE(Shell("getfacl -cpn '" + withAcl + "'", &aclAfter));
  ASSERT_TRUE(Shell("getfattr -d '" + withAcl + "'", &attrAfter));
  ASSERT_TRUE(Shell("getfacl -cpn '" + plain + "'", &plainAfter));
  EXPECT_EQ(dir.Read("acl.txt"), "new");
  EXPECT_EQ(aclAfter, aclBefore);
  EXPECT_NE(attrAfter.find("user.veltrix=\"kept\""), std::string::npos) << attrAfter;
  EXPECT_EQ(attrAfter, attrBefore);
  EXPECT_EQ(plainAfter, plainBefore);
  struct stat st {};
  ::stat(plain.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ::stat(withAcl.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// What refuses a rename though the file may be written is found before the
// first rename, so the other file of the save stays as it was too.
TEST(Replace, AnAppendOnlyFileStopsTheSaveBeforeAnyRename) {
  TestDir dir;
  dir.Write("a.txt", "old a");
  dir.Write("b.txt", "old b");
  const std::string b = dir.path() + "b.txt";
  if (::geteuid() != 0 || !Shell("chattr +a '" + b + "'"))
    GTEST_SKIP() << "chattr +a needs root and a file system with append-only files (ext4, xfs, btrfs)";
  const std::string report = ReportOf([&] {
    SaveFilesTogether({{dir.path() + "a.txt", "new a"}, {b, "new b"}});
  });
  Shell("chattr -a '" + b + "'");
  EXPECT_EQ(report,
            b + " を置き換えられません（アクセスが許可されていません）。どのファイルも元のままです。");
  EXPECT_EQ(dir.Read("a.txt"), "old a");
  EXPECT_EQ(dir.Read("b.txt"), "old b");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

// In a sticky directory (as /tmp is) only the file's owner may rename over
// it, however writable the file. The player (uid 65534 here) owns a.txt;
// b.txt is root's.
TEST(Replace, AStickyDirectoryStopsTheSaveBeforeAnyRename) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to own files as two users";
  TestDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
  const std::string sticky = dir.path() + "shared/";
  ASSERT_EQ(::mkdir(sticky.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  dir.Write("shared/a.txt", "old a");
  dir.Write("shared/b.txt", "old b");
  ASSERT_EQ(::chown((sticky + "a.txt").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod((sticky + "b.txt").c_str(), 0666), 0);
  const auto report = testing::AsUnprivileged([&] {
    return ReportOf([&] { SaveFilesTogether({{sticky + "a.txt", "new a"}, {sticky + "b.txt", "new b"}}); });
  });
  if (!report) GTEST_SKIP() << "root here cannot give up root";
  EXPECT_EQ(
      *report,
      sticky + "b.txt を置き換えられません（アクセスが許可されていません）。どのファイルも元のままです。");
  EXPECT_EQ(dir.Read("shared/a.txt"), "old a");
  EXPECT_EQ(dir.Read("shared/b.txt"), "old b");
  EXPECT_EQ(Entries(sticky), (std::set<std::string>{"a.txt", "b.txt"}));
}

// Behind a symbolic link, the report names the directory that refused the
// new file, not only the link.
TEST(Replace, AReportAboutAFileBehindALinkNamesTheDirectoryThatRefused) {
  TestDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  fs::create_directory(dir.path() + "prog");
  fs::create_directory(dir.path() + "real");
  dir.Write("real/f.txt", "old");
  ASSERT_EQ(::chmod((dir.path() + "real/f.txt").c_str(), 0666), 0);
  fs::create_symlink("../real/f.txt", dir.path() + "prog/f.txt");
  ASSERT_EQ(::chmod((dir.path() + "real").c_str(), 0555), 0);
  const auto report = testing::AsUnprivileged(
      [&] { return ReportOf([&] { SaveFileAtomically(dir.path() + "prog/f.txt", "new"); }); });
  ::chmod((dir.path() + "real").c_str(), 0755);
  if (!report) GTEST_SKIP() << "root here cannot give up root";
  EXPECT_EQ(*report, dir.path() + "prog/f.txt に書き込めません（" + dir.path() +
                         "real/: アクセスが許可されていません）。ファイルは元のままです。");
  EXPECT_EQ(dir.Read("real/f.txt"), "old");
}

// Without /proc an unnamed file cannot be named: the save uses a named one.
TEST(Replace, WithoutProcASaveStillReplacesTheFiles) {
  TestDir dir;
  dir.Write("a.txt", "old a");
  dir.Write("b.txt", "old b");
  const testing::ChildResult child = testing::RunInChild([&] {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    auto map = [](const char* name, const std::string& text) {
      FILE* f = std::fopen((std::string("/proc/self/") + name).c_str(), "w");
      return f != nullptr && std::fputs(text.c_str(), f) >= 0 && std::fclose(f) == 0;
    };
    // Root in a mount namespace of its own; anyone else in a user namespace.
    const bool own = uid == 0 ? ::unshare(CLONE_NEWNS) == 0
                              : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && map("setgroups", "deny") &&
                                    map("uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                                    map("gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
    if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") != 0)
      ::_exit(77);
    if (::access("/proc/self/fd", F_OK) == 0) return std::string("/proc is still there");
    return ReportOf([&] {
      SaveFilesTogether({{dir.path() + "a.txt", "new a"}, {dir.path() + "b.txt", "new b"}});
    });
  });
  if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 77)
    GTEST_SKIP() << "no file system may be mounted over /proc here";
  ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << "status " << child.status;
  EXPECT_EQ(child.text, "");
  EXPECT_EQ(dir.Read("a.txt"), "new a");
  EXPECT_EQ(dir.Read("b.txt"), "new b");
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"a.txt", "b.txt"}));
}

// A copy holding the directory past the bound ends the wait with a report;
// a copy that was killed holds nothing.
TEST(DirectoryLock, WaitsABoundedTimeAndAKilledHolderHoldsNothing) {
  TestDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    DirectoryLock lock(dir.path());
    if (::write(ready[1], "x", 1) != 1) ::_exit(3);
    ::pause();
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(ReportOf([&] { DirectoryLock lock(dir.path(), 200); }),
            dir.path() + " は別の VELTRIX が使い続けています。もう一度起動して下さい。");
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(200));
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(ReportOf([&] { DirectoryLock lock(dir.path(), 200); }), "");
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace veltrix
