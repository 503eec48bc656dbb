// SPDX-License-Identifier: MIT
// Saves under a kill, and saves that cannot be made.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "TestSeed.h"
#include "stages/FileSystem.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::TestDir;

std::set<std::string> Entries(const TestDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.insert(entry.path().filename().string());
  return names;
}

// A library of 40 stages and two player-record files for it that differ in
// size and content, so a torn or mixed file cannot pass for either.
struct TwoRecords {
  std::string stage, best, fresh, played;
  TwoRecords() {
    Library lib;
    const std::int32_t count = 40;
    for (int s = 1; s <= count; ++s) {
      lib.Difficulty[s] = s % 5 + 1;
      lib.StageCells[s][1][1] = 2;
      lib.StageCells[s][2][1] = 1;
      lib.BestMoves[s] = lib.BestJumps[s] = lib.YourMoves[s] = lib.YourJumps[s] = kNoRecord;
    }
    stage = FormatStageFile(lib, count);
    best = FormatBestFile(lib, count);
    fresh = FormatPlayerFile(lib, count);
    for (int s = 1; s <= count; s += 2) {
      lib.YourMoves[s] = 3;
      lib.YourJumps[s] = 4;
      lib.Solved[s] = 1;
      lib.YourNotation[s][1] = "A-C";
      lib.YourNotation[s][2] = "B-DL";
      lib.YourNotation[s][3] = "F-H";
    }
    lib.SolvedCount = count / 2;
    played = FormatPlayerFile(lib, count);
  }
};

// The child saves the player-record file over and over, alternating the two
// contents, and says once on the pipe that its first save is done; it is
// then killed at a random moment.
TEST(KillSave, AFileKilledMidSaveIsTheOldOrTheNewOneWhole) {
  const TwoRecords files;
  TestDir dir;
  dir.Write(kStageFile, files.stage);
  dir.Write(kBestFile, files.best);
  dir.Write(kPlayerFile, files.fresh);
  const std::string path = dir.path() + kPlayerFile;
  const std::set<std::string> expected = {kStageFile, kBestFile, kPlayerFile};
  const std::string staging = std::string(kPlayerFile) + ".new-";

  // Both contents load, so a file equal to one of them is loadable.
  for (const std::string* content : {&files.fresh, &files.played}) {
    Library lib;
    std::int32_t count = 0;
    ASSERT_NO_THROW(ParseLibrary(files.stage, files.best, *content, lib, count));
    ASSERT_EQ(count, 40);
  }

  // How long one save takes here decides the spread of the kill moments.
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) SaveFileAtomically(path, i % 2 ? files.played : files.fresh);
  const auto saveTime = (std::chrono::steady_clock::now() - t0) / 5;
  const auto spread = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 3).count() + 1;

  std::mt19937 random(testing::TestSeed(std::random_device{}(), testing::Replays::DelaysOnly));
  std::uniform_int_distribution<long> delay(0, spread);

  const int kKills = 300;
  int sawFresh = 0, sawPlayed = 0, leftStaging = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      try {
        for (long n = kill;; ++n) {
          SaveFileAtomically(path, n % 2 ? files.played : files.fresh);
          if (ready[1] >= 0) {
            if (::write(ready[1], "x", 1) != 1) ::_exit(3);
            ::close(ready[1]);
            ready[1] = -1;
          }
        }
      } catch (...) {
        ::_exit(2);
      }
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = ::poll(&wait, 1, 10000) == 1;
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ASSERT_TRUE(started) << "the saving child never finished a save";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child stopped by itself, status " << status << ", at kill " << kill;

    const std::string now = dir.Read(kPlayerFile);
    ASSERT_TRUE(now == files.fresh || now == files.played)
        << "kill " << kill << " left a file of " << now.size() << " bytes";
    sawFresh += now == files.fresh;
    sawPlayed += now == files.played;

    // A kill between naming the new file and renaming it may leave that
    // child's staging file; the next save removes it, so nothing piles up.
    std::set<std::string> names = Entries(dir);
    const auto left = std::erase_if(names, [&](const std::string& n) { return n.rfind(staging, 0) == 0; });
    ASSERT_LE(left, 1u) << "after kill " << kill;
    leftStaging += static_cast<int>(left);
    ASSERT_EQ(names, expected) << "after kill " << kill;
  }
  // Saves really ran between the kills, in both directions.
  EXPECT_GT(sawFresh, 0);
  EXPECT_GT(sawPlayed, 0);
  ::testing::Test::RecordProperty("staging_left", leftStaging);

  SaveFileAtomically(path, files.played);
  EXPECT_EQ(dir.Read(kPlayerFile), files.played);
  EXPECT_EQ(Entries(dir), expected);
}

// Stage 1: A (face-up) jumps over B onto C and solves it in one move.
class SaveFailure : public GameTest {
 protected:
  struct Snapshot {
    std::string stage, best, player;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Files() const {
    auto read = [&](const char* name) {
      return std::filesystem::is_directory(dir.path() + name) ? std::string("<directory>") : dir.Read(name);
    };
    return {read(kStageFile), read(kBestFile), read(kPlayerFile)};
  }
  void ReplaceWithDirectory(const char* name) {
    std::filesystem::remove(dir.path() + name);
    std::filesystem::create_directory(dir.path() + name);
  }
  // Solves stage 1 and returns the error report ("" when none came).
  std::string Solve() {
    try {
      Click("AC");
    } catch (const testing::FatalReported& e) {
      return e.what();
    }
    return {};
  }
};

// A data file that has become a directory cannot be replaced. Only the file
// whose record is beaten is written: a best record of 1/1 is tied by the
// solve, 99/99 is beaten (and is written before the player's record).
TEST_F(SaveFailure, ADataFileThatIsADirectoryEndsTheGameAndChangesNothing) {
  struct Case {
    const char* directory;
    int bestMoves;
  } cases[] = {{kBestFile, 99}, {kPlayerFile, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directory);
    for (const char* name : {kStageFile, kBestFile, kPlayerFile})
      std::filesystem::remove_all(dir.path() + name);
    screen = testing::RecordingScreen();
    Start({{"2100 0000 0000 0000", 1, c.bestMoves, c.bestMoves}});
    ReplaceWithDirectory(c.directory);
    const Snapshot before = Files();

    const std::string report = Solve();
    EXPECT_NE(report.find(dir.path() + c.directory), std::string::npos) << report;
    EXPECT_EQ(screen.fatal, report);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
  }
}

// A program directory that may not be written. Root writes anyway, so as
// root the save runs in a child that has given up root.
TEST_F(SaveFailure, AReadOnlyProgramDirectoryEndsTheGameAndChangesNothing) {
  Start({{"2100 0000 0000 0000", 1, 99, 99}});
  const Snapshot before = Files();
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);

  const auto report = testing::AsUnprivileged([&] { return Solve(); });
  ::chmod(dir.path().c_str(), 0700);
  if (!report) GTEST_SKIP() << "root here cannot give up root";
  // The two new records are one save: the player file comes first.
  EXPECT_EQ(*report, dir.path() + kPlayerFile +
                         " に書き込めません（アクセスが許可されていません）。どのファイルも元のままです。");
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
}

// The editor's OK saves three files. Whatever step fails or is killed, the
// next start loads the old library or the new one, with every record of the
// player; a step that fails before the first rename changes nothing at all.
class EditorSave : public SaveFailure {
 protected:
  // Three stages: stage 1 solved with a two-move record, stage 2 with a
  // best record, stage 3 fresh.
  void StartLibrary(const std::string& where) {
    WriteLibrary(where);
    screen = testing::RecordingScreen();
    game = std::make_unique<Game>(screen, where);
    game->Form_Load();
  }
  static void WriteLibrary(const std::string& where) {
    const std::vector<testing::StageDef> stages = {
        {"2100 0010 0000 0000", 2, 1, 2, 2, 3, 1, {"A-C", "G-K"}},
        {"1200 0000 0000 0000", 4, 3, 5},
        {"0000 0120 0000 0000", 1},
    };
    for (const auto& [name, text] : {std::pair{kStageFile, testing::StageFileFor(stages)},
                                     std::pair{kBestFile, testing::BestFileFor(stages)},
                                     std::pair{kPlayerFile, testing::PlayerFileFor(stages)}})
      std::ofstream(where + name, std::ios::binary) << text;
  }
  // Draws a stage of two pieces and presses OK; returns the report, if any.
  std::string AddStage() {
    game->メニューエディタ_Click();
    Click("AF");
    try {
      game->Command1_Click();
    } catch (const testing::FatalReported& e) {
      return e.what();
    }
    return {};
  }
  // What the next start loads from where: "" when it is the old library
  // (3 stages) or the new one (4, the drawn stage last), with the player's
  // records whole; otherwise what is wrong.
  static std::string CheckLoads(const std::string& where, std::int32_t& count) {
    auto lib = std::make_unique<Library>();
    try {
      LoadLibrary(where, *lib, count);
    } catch (const DataFileError& e) {
      return std::string("does not load: ") + e.what();
    }
    if (count != 3 && count != 4) return "loads with " + std::to_string(count) + " stages";
    std::string want =
        "1\r\n2,3,1\r\n\"A-C\"\r\n\"G-K\"\r\n" + testing::FreshPlayerBlock() + testing::FreshPlayerBlock();
    if (count == 4) {
      want += testing::FreshPlayerBlock();
      if (lib->StageCells[4][1][1] != 1 || lib->StageCells[4][2][2] != 1 || lib->BestMoves[4] != 99)
        return "the new stage is not the drawn one";
    }
    if (FormatPlayerFile(*lib, count) != want) return "the player's records changed";
    if (lib->BestMoves[2] != 3 || lib->BestJumps[2] != 5) return "the best records changed";
    return {};
  }
};

struct StepLog {
  std::vector<std::pair<SaveStep, std::string>> steps;
  int failAt = 0;  // 1-based step to fail or be killed at; 0 for none
  int error = 0;   // the error to fail with; 0 to be killed instead
};
StepLog stepLog;

int LogStep(SaveStep step, const std::string& path) {
  stepLog.steps.emplace_back(step, path);
  if (static_cast<int>(stepLog.steps.size()) != stepLog.failAt) return 0;
  if (stepLog.error == 0) ::kill(::getpid(), SIGKILL);
  return stepLog.error;
}

struct FaultHook {
  explicit FaultHook(int failAt, int error) {
    stepLog = StepLog{{}, failAt, error};
    saveFault = LogStep;
  }
  ~FaultHook() { saveFault = nullptr; }
};

// Every new file is written, flushed and named, and the journal of the
// renames written, before the first rename; the renames go stage file,
// player file, best-record file, each made durable before the next.
TEST_F(EditorSave, WritesAllThreeBeforeReplacingAnyAndTheBestRecordFileLast) {
  StartLibrary(dir.path());
  {
    FaultHook hook(0, 0);
    ASSERT_EQ(AddStage(), "");
  }
  std::vector<std::pair<SaveStep, std::string>> want;
  const std::vector<std::string> order = {dir.path() + kStageFile, dir.path() + kPlayerFile,
                                          dir.path() + kBestFile};
  for (const std::string& path : order)
    for (SaveStep step : {SaveStep::Create, SaveStep::Write, SaveStep::Flush, SaveStep::Name})
      want.emplace_back(step, path);
  want.emplace_back(SaveStep::Commit, order[0]);
  for (const std::string& path : order) {
    want.emplace_back(SaveStep::Replace, path);
    want.emplace_back(SaveStep::SyncDirectory, path);
  }
  EXPECT_EQ(stepLog.steps, want);
  std::int32_t count = 0;
  EXPECT_EQ(CheckLoads(dir.path(), count), "");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
}

// A failing rename or flush of the directory puts back the renames made
// before it, so every failure leaves the files as they were.
TEST_F(EditorSave, AFailureAtAnyStepLeavesTheFilesAsTheyWere) {
  const int kSteps = 19;
  for (int k = 1; k <= kSteps; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    for (const char* name : {kStageFile, kBestFile, kPlayerFile}) std::filesystem::remove(dir.path() + name);
    StartLibrary(dir.path());
    const Snapshot before = Files();
    std::string report;
    {
      FaultHook hook(k, k % 2 ? ENOSPC : EIO);
      report = AddStage();
    }
    ASSERT_EQ(static_cast<int>(stepLog.steps.size()), k);
    const auto [step, path] = stepLog.steps.back();
    const bool replacing = step == SaveStep::Replace || step == SaveStep::SyncDirectory;
    const std::string why = k % 2 ? "ディスクに空きがありません" : "入出力エラーが起きました";
    const std::string subject = step == SaveStep::Commit ? dir.path() : path;
    EXPECT_EQ(report, subject + (replacing ? " を置き換えられません（" : " に書き込めません（") + why +
                          "）。どのファイルも元のままです。"
                          "新しい面は追加されていません。次の起動では元のライブラリが読み込まれます。");
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
    std::int32_t count = 0;
    EXPECT_EQ(CheckLoads(dir.path(), count), "");
    EXPECT_EQ(count, 3);
  }
}

// The child presses OK and is killed at step k; with k past the last step it
// finishes. Killed before the journal is written (step 13), the next start
// loads the old library; after it, the new one. The next save clears what
// the killed one left.
TEST_F(EditorSave, AKillAtAnyStepLeavesALibraryThatLoads) {
  for (int k = 1;; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry);
    WriteLibrary(dir.path());
    const Snapshot before = Files();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StartLibrary(dir.path());
      FaultHook hook(k, 0);
      ::_exit(AddStage().empty() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

    std::int32_t count = 0;
    EXPECT_EQ(CheckLoads(dir.path(), count), "");
    EXPECT_EQ(count, killed && k <= 13 ? 3 : 4);
    if (killed && k <= 13) {
      EXPECT_EQ(Files(), before);  // killed before the first rename
    }
    // The next OK leaves nothing of the killed one behind.
    StartLibrary(dir.path());
    ASSERT_EQ(AddStage(), "");
    EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
    if (!killed) {
      EXPECT_EQ(k, 20);
      break;
    }
  }
}

// A save killed while it wrote its journal leaves the draft of it, never in
// force: the next start removes it and changes nothing else. A draft whose
// writer still runs (its lock held) stays.
TEST_F(EditorSave, AStartRemovesADraftJournalWhoseWriterIsGone) {
  WriteLibrary(dir.path());
  const Snapshot before = Files();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string draft = dir.path() + ".veltrix-save-" + std::to_string(::getpid()) + ".draft";
    const int fd = ::open(draft.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::string half = "123 " + dir.path() + ".MENsample.txt.new " + dir.path() + "MEN";
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, half.data(), half.size()) < 0) ::_exit(2);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  const std::string killed = ".veltrix-save-" + std::to_string(child) + ".draft";
  ASSERT_TRUE(std::filesystem::exists(dir.path() + killed));
  const std::string running = ".veltrix-save-1.draft";
  dir.Write(running, "");
  const int held = ::open((dir.path() + running).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  screen = testing::RecordingScreen();
  game = std::make_unique<Game>(screen, dir.path());
  game->Form_Load();
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile, running}));
  ::close(held);
}

// A solve that beats both records saves the player file and the best-record
// file as one set. Killed at any step of that save, the next start finds
// both old records or both new ones, never one without the other.
TEST_F(EditorSave, ASolveKilledAtAnyStepKeepsBothNewRecordsOrNeither) {
  const std::vector<testing::StageDef> stages = {{"2100 0000 0000 0000", 1, 99, 99}, {"1200 0000 0000 0000"}};
  int oldSets = 0, newSets = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry);
    dir.Write(kStageFile, testing::StageFileFor(stages));
    dir.Write(kBestFile, testing::BestFileFor(stages));
    dir.Write(kPlayerFile, testing::PlayerFileFor(stages));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      screen = testing::RecordingScreen();
      game = std::make_unique<Game>(screen, dir.path());
      game->Form_Load();
      FaultHook hook(k, 0);
      ::_exit(Solve().empty() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

    auto lib = std::make_unique<Library>();
    std::int32_t count = 0;
    ASSERT_NO_THROW(LoadLibrary(dir.path(), *lib, count));
    ASSERT_EQ(count, 2);
    const bool bestNew = lib->BestMoves[1] == 1, yoursNew = lib->YourMoves[1] == 1;
    EXPECT_EQ(bestNew, yoursNew) << "best " << lib->BestMoves[1] << ", yours " << lib->YourMoves[1];
    if (yoursNew) {
      EXPECT_EQ(lib->YourNotation[1][1], "A-C");
      EXPECT_EQ(lib->Solved[1], 1);
    }
    // Steps 1 to 8 write the two new files, 9 the journal.
    EXPECT_EQ(yoursNew, !killed || k > 9);
    oldSets += !yoursNew;
    newSets += yoursNew;
    if (!killed) {
      EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
      EXPECT_EQ(k, 14);
      break;
    }
  }
  EXPECT_EQ(oldSets, 9);
  EXPECT_EQ(newSets, 5);
}

// Writes "from to" into a map file of /proc/self.
bool WriteMap(const char* name, const std::string& text) {
  std::ofstream out(std::string("/proc/self/") + name);
  out << text;
  out.close();
  return !out.fail();
}

// A real full disk: a small tmpfs of the child's own, filled up but for
// `free` pages, once for each free from 0 up to enough for all three new
// files. Where no file system may be mounted here, the test is skipped (the
// injected faults above still run).
TEST_F(EditorSave, AFullFileSystemLeavesTheLibraryAsItWas) {
  const std::string mountPoint = dir.path() + "full/";
  ASSERT_TRUE(std::filesystem::create_directory(mountPoint));
  const testing::ChildResult child = testing::RunInChild([&] {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    // Root mounts in a mount namespace of its own; anyone else in a user
    // namespace, as the same user.
    const bool own = uid == 0
                         ? ::unshare(CLONE_NEWNS) == 0
                         : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteMap("setgroups", "deny") &&
                               WriteMap("uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                               WriteMap("gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
    if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
      ::_exit(77);
    std::string log;
    for (int free = 0; free <= 4; ++free) {
      for (const auto& entry : std::filesystem::directory_iterator(mountPoint))
        std::filesystem::remove(entry);
      StartLibrary(mountPoint);
      const int filler = ::open((mountPoint + "filler").c_str(), O_WRONLY | O_CREAT, 0644);
      const std::string page(4096, 'f');
      off_t size = 0;
      while (::write(filler, page.data(), page.size()) == static_cast<ssize_t>(page.size())) size += 4096;
      if (::ftruncate(filler, size - 4096 * free) != 0) ::_exit(3);
      ::close(filler);
      auto snapshot = [&] {
        std::string all;
        for (const char* name : {kStageFile, kBestFile, kPlayerFile})
          all += ReadWholeFile(mountPoint + name) + '|';
        return all;
      };
      const std::string before = snapshot();
      const std::string report = AddStage();
      std::int32_t count = 0;
      const std::string loads = CheckLoads(mountPoint, count);
      std::size_t entries = 0;
      for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mountPoint)) ++entries;
      log += std::to_string(free) + ": " + (report.empty() ? "saved" : report.substr(mountPoint.size())) +
             " " + std::to_string(count) + " stages" + (loads.empty() ? "" : ", " + loads) +
             (!report.empty() && snapshot() != before ? ", files changed" : "") +
             (entries != 4 ? ", " + std::to_string(entries) + " entries" : "") + "\n";
    }
    return log;
  });
  if (WIFEXITED(child.status) && WEXITSTATUS(child.status) == 77)
    GTEST_SKIP() << "no file system may be mounted here";
  ASSERT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << "status " << child.status;
  const std::string& log = child.text;
  // Each of the three new files in turn finds the disk full, then the
  // journal of the renames; with room for all four the stage is added.
  const std::string full =
      "（ディスクに空きがありません）。どのファイルも元のままです。"
      "新しい面は追加されていません。次の起動では元のライブラリが読み込まれます。 3 stages\n";
  EXPECT_EQ(log, "0: MENsample.txt に書き込めません" + full + "1: DATAsample.txt に書き込めません" + full +
                     "2: BESTsample.txt に書き込めません" + full + "3:  に書き込めません" + full +
                     "4: saved 4 stages\n");
}

}  // namespace
}  // namespace veltrix
