// Saves under a kill, and saves that cannot be made.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "FileSystem.h"
#include "GameFixture.h"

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

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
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
    for (const char* name : {kStageFile, kBestFile, kPlayerFile}) std::filesystem::remove_all(dir.path() + name);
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
  EXPECT_EQ(*report, dir.path() + kBestFile + " に書き込めません（アクセスが許可されていません）。ファイルは元のままです。");
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Entries(dir), (std::set<std::string>{kStageFile, kBestFile, kPlayerFile}));
}

}  // namespace
}  // namespace veltrix
