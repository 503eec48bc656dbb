// SPDX-License-Identifier: MIT
// Two copies of the game on one data directory, as two real processes: two
// windows opened by mistake, or one left running on another screen.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LibraryText.h"
#include "RecordingScreen.h"
#include "TestDir.h"
#include "TestSeed.h"
#include "play/Game.h"
#include "shared/Module1.h"
#include "stages/Library.h"
#include "stages/Merge.h"

namespace veltrix {
namespace {

using testing::StageDef;
using testing::TestDir;

// Every stage of the test library is solved by A over B onto C: A-C, 1/1.
constexpr const char* kSolvable = "2100 0000 0000 0000";

void WriteLibrary(const TestDir& dir, int stages) {
  std::vector<StageDef> defs(static_cast<std::size_t>(stages), StageDef{kSolvable, 2, 2, 3});
  dir.Write(kStageFile, testing::StageFileFor(defs));
  dir.Write(kBestFile, testing::BestFileFor(defs));
  dir.Write(kPlayerFile, testing::PlayerFileFor(defs));
}

// The cells an added stage is drawn with: the bits of its code, never a
// face-up piece, so it is told from every stage of the test library.
std::string LayoutOf(int code) {
  std::string cells;
  for (int i = 0; i < 16; ++i) cells += (code >> i & 1) ? '1' : '0';
  return cells;
}
std::string LayoutOf(const Library& lib, int s) {
  std::string cells;
  for (int i = 0; i < 16; ++i) cells += static_cast<char>('0' + lib.StageCells[s][ColumnOf(i)][RowOf(i)]);
  return cells;
}

// Runs one operation on a game; "" when it saved, else the report.
std::string Play(Game& game, const std::string& op, int arg) {
  try {
    if (op == "solve") {
      Module1::CurrentStage = arg;
      game.StartStage();
      game.Image1_Click(0);
      game.Image1_Click(2);
      if (game.lib.YourMoves[arg] != 1) return "the solve was not recorded";
    } else {
      game.メニューエディタ_Click();
      for (int i = 0; i < 16; ++i)
        if (arg >> i & 1) game.Image1_Click(i);
      game.Command1_Click();
    }
  } catch (const testing::FatalReported& e) {
    return e.what();
  }
  return {};
}

// A copy of the game in a process of its own, started up on dir, that runs
// the operations it is sent ("solve 3", "add 17") one line at a time and
// answers each with "ok" or the report.
class Copy {
 public:
  explicit Copy(const std::string& dir) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(toChild[1]);
      ::close(fromChild[0]);
      testing::RecordingScreen screen;
      auto game = std::make_unique<Game>(screen, dir);
      game->Form_Load();
      std::string line;
      while (ReadLine(toChild[0], line)) {
        std::istringstream in(line);
        std::string op;
        int arg = 0;
        in >> op >> arg;
        const std::string report = Play(*game, op, arg);
        const std::string answer = (report.empty() ? "ok" : report) + "\n";
        if (::write(fromChild[1], answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
          ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    to_ = toChild[1];
    from_ = fromChild[0];
  }
  ~Copy() {
    ::close(to_);
    ::close(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  std::string Do(const std::string& op) {
    const std::string line = op + "\n";
    if (::write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "<no copy>";
    std::string answer;
    return ReadLine(from_, answer) ? answer : "<the copy ended>";
  }

 private:
  static bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (::read(fd, &c, 1) == 1) {
      if (c == '\n') return true;
      line += c;
    }
    return false;
  }
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// What the next start loads: "" and lib filled, or why not.
std::string Loads(const TestDir& dir, Library& lib, std::int32_t& count) {
  try {
    LoadLibrary(dir.path(), lib, count);
  } catch (const DataFileError& e) {
    return e.what();
  }
  return {};
}

// Each copy solves a stage and adds one, in either order of its own, and
// the four saves run in every interleaving. Every save finds the library
// loadable, and at the end both solves and both stages are there, with the
// records the library came with.
TEST(TwoCopies, EveryOrderOfSolvesAndEditorOksKeepsBothCopiesWork) {
  const std::vector<std::vector<std::string>> ownOrders[2] = {
      {{"solve 2", "add 5"}, {"add 5", "solve 2"}},
      {{"solve 3", "add 9"}, {"add 9", "solve 3"}},
  };
  int runs = 0;
  for (const auto& opsA : ownOrders[0]) {
    for (const auto& opsB : ownOrders[1]) {
      // Which copy saves at each of the four steps: every mix of two and two.
      std::string who = "AABB";
      do {
        SCOPED_TRACE(opsA[0] + ", " + opsB[0] + ", order " + who);
        TestDir dir;
        WriteLibrary(dir, 4);
        Copy a(dir.path()), b(dir.path());  // both have read the library
        std::size_t nextA = 0, nextB = 0;
        for (char c : who) {
          const std::string& op = c == 'A' ? opsA[nextA++] : opsB[nextB++];
          ASSERT_EQ((c == 'A' ? a : b).Do(op), "ok") << op;
          auto lib = std::make_unique<Library>();
          std::int32_t count = 0;
          ASSERT_EQ(Loads(dir, *lib, count), "") << "after " << c << ": " << op;
        }
        auto lib = std::make_unique<Library>();
        std::int32_t count = 0;
        ASSERT_EQ(Loads(dir, *lib, count), "");
        ASSERT_EQ(count, 6);
        for (int s : {2, 3}) {
          EXPECT_EQ(lib->YourMoves[s], 1) << s;
          EXPECT_EQ(lib->Solved[s], 1) << s;
          EXPECT_EQ(lib->YourNotation[s][1], "A-C") << s;
          EXPECT_EQ(lib->BestMoves[s], 1) << s;
        }
        for (int s : {1, 4}) {
          EXPECT_EQ(lib->YourMoves[s], 99) << s;
          EXPECT_EQ(lib->BestMoves[s], 2) << s;
          EXPECT_EQ(lib->BestJumps[s], 3) << s;
        }
        EXPECT_EQ(lib->SolvedCount, 2);
        EXPECT_EQ((std::set<std::string>{LayoutOf(*lib, 5), LayoutOf(*lib, 6)}),
                  (std::set<std::string>{LayoutOf(5), LayoutOf(9)}));
        ++runs;
      } while (std::next_permutation(who.begin(), who.end()));
    }
  }
  EXPECT_EQ(runs, 24);
}

// The copy on screen shows the other's better record of its stage after its
// own save brings it in.
TEST(TwoCopies, ASaveShowsTheOthersRecordOfTheStageOnTheBoard) {
  TestDir dir;
  WriteLibrary(dir, 3);
  Copy other(dir.path());
  testing::RecordingScreen screen;
  Game game(screen, dir.path());
  game.Form_Load();
  ASSERT_EQ(other.Do("solve 1"), "ok");
  ASSERT_EQ(Play(game, "add", 3), "");  // back on stage 4, its own
  Module1::CurrentStage = 1;
  game.StartStage();
  EXPECT_EQ(screen.Text(Ctl::Label15), "1");
  EXPECT_EQ(screen.Text(Ctl::Label17, 0), "A-C");
  EXPECT_EQ(screen.Text(Ctl::Label12), "1");
}

// With 99 stages each copy may draw one more; the one whose OK comes second
// finds the library full, is told so, and the other's stage stays.
TEST(TwoCopies, AStageThatFindsTheLibraryFullIsRefusedAndTheOthersStays) {
  TestDir dir;
  WriteLibrary(dir, kMaxStages - 1);
  Copy other(dir.path());
  testing::RecordingScreen screen;
  Game game(screen, dir.path());
  game.Form_Load();
  ASSERT_EQ(other.Do("add 5"), "ok");
  ASSERT_EQ(Play(game, "add", 9), "");
  EXPECT_EQ(screen.messages, std::vector<std::string>{"これ以上面を作れません"});
  EXPECT_EQ(Module1::CurrentStage, 1);
  EXPECT_EQ(Module1::StageCount, kMaxStages);
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  ASSERT_EQ(Loads(dir, *lib, count), "");
  ASSERT_EQ(count, kMaxStages);
  EXPECT_EQ(LayoutOf(*lib, kMaxStages), LayoutOf(5));
}

// The merge rule itself, where both copies hold a record of one stage.
TEST(MergeLibrary, TheBetterRecordOfEachStageWinsWithItsMoveList) {
  struct Case {
    const char* name;
    int diskMoves, diskJumps, mineMoves, mineJumps;
    bool mineWins;
  } cases[] = {
      {"fewer moves", 3, 3, 2, 9, true},
      {"as many moves, fewer jumps", 2, 5, 2, 4, true},
      {"a tie keeps the files'", 2, 4, 2, 4, false},
      {"worse", 1, 1, 2, 2, false},
      {"no record of mine", 2, 2, 99, 99, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto disk = std::make_unique<Library>(), mine = std::make_unique<Library>(),
         out = std::make_unique<Library>();
    for (Library* lib : {disk.get(), mine.get()}) {
      lib->StageCells[1][1][1] = 2;
      lib->StageCells[1][2][1] = 1;
    }
    disk->YourMoves[1] = c.diskMoves;
    disk->YourJumps[1] = c.diskJumps;
    disk->YourNotation[1][1] = "disk";
    disk->Solved[1] = 1;
    disk->BestMoves[1] = c.diskMoves;
    disk->BestJumps[1] = c.diskJumps;
    mine->YourMoves[1] = c.mineMoves;
    mine->YourJumps[1] = c.mineJumps;
    mine->YourNotation[1][1] = "mine";
    mine->BestMoves[1] = c.mineMoves;
    mine->BestJumps[1] = c.mineJumps;
    std::int32_t count = 0;
    EXPECT_EQ(MergeLibrary(*disk, 1, *mine, 1, 1, *out, count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(out->YourMoves[1], c.mineWins ? c.mineMoves : c.diskMoves);
    EXPECT_EQ(out->YourJumps[1], c.mineWins ? c.mineJumps : c.diskJumps);
    EXPECT_EQ(out->YourNotation[1][1], c.mineWins ? "mine" : "disk");
    EXPECT_EQ(out->BestMoves[1], c.mineWins ? c.mineMoves : c.diskMoves);
    EXPECT_EQ(out->Solved[1], 1);  // solved in the files
    EXPECT_EQ(out->SolvedCount, 1);
  }
}

// A stage whose layout changed under this copy (an upgrade by the other)
// takes the files' stage; this copy's added stages follow as far as the
// library has room.
TEST(MergeLibrary, AChangedStageIsTheFilesAndAddedStagesFollowUpToTheBound) {
  auto disk = std::make_unique<Library>(), mine = std::make_unique<Library>(),
       out = std::make_unique<Library>();
  disk->StageCells[1][1][1] = 2;
  disk->YourMoves[1] = 99;
  mine->StageCells[1][1][1] = 1;  // another layout
  mine->YourMoves[1] = 1;
  mine->StageCells[2][4][4] = 1;  // this copy's new stage
  std::int32_t count = 0;
  EXPECT_EQ(MergeLibrary(*disk, 1, *mine, 2, 1, *out, count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(out->StageCells[1][1][1], 2);
  EXPECT_EQ(out->YourMoves[1], 99);
  EXPECT_EQ(out->StageCells[2][4][4], 1);
  EXPECT_EQ(MergeLibrary(*disk, kMaxStages, *mine, 2, 1, *out, count), 1);
  EXPECT_EQ(count, kMaxStages);
}

// Both copies solve and add stages on their own for a while and are killed
// at random moments, again and again. After each kill the library loads,
// and every save a copy reported finished is in it.
TEST(TwoCopies, KilledAtRandomMomentsTheyLoseNothingASaveReported) {
  TestDir dir;
  const int kBase = 24;
  WriteLibrary(dir, kBase);
  std::mt19937 random(testing::TestSeed(std::random_device{}(), testing::Replays::DelaysOnly));
  std::set<int> solvedReported;
  std::set<std::string> addedReported;
  int rounds = 0, unloadable = 0, lost = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int round = 0; round < 25 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(8);
       ++round) {
    int reports[2];
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      int fds[2];
      ASSERT_EQ(::pipe(fds), 0);
      children[c] = ::fork();
      ASSERT_GE(children[c], 0);
      if (children[c] == 0) {
        ::close(fds[0]);
        testing::RecordingScreen screen;
        auto game = std::make_unique<Game>(screen, dir.path());
        game->Form_Load();
        for (int n = 0;; ++n) {
          // Copy c solves the stages of its parity; every other save adds a stage.
          int stage = 0;
          for (int s = 1 + c; s <= kBase && stage == 0; s += 2)
            if (game->lib.YourMoves[s] == 99) stage = s;
          const bool add = (n % 2 == 1 || stage == 0) && Module1::StageCount < kMaxStages;
          if (!add && stage == 0) ::_exit(0);
          const int code = 1 + round * 64 + c * 32 + n % 32;
          const std::string report = add ? Play(*game, "add", code) : Play(*game, "solve", stage);
          if (!report.empty()) ::_exit(2);
          const std::string line = (add ? "A " + LayoutOf(code) : "R " + std::to_string(stage)) + "\n";
          if (::write(fds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) ::_exit(3);
        }
      }
      ::close(fds[1]);
      reports[c] = fds[0];
    }
    // From the first finished save on, the kills fall among saves of both.
    pollfd ready[2] = {{reports[0], POLLIN, 0}, {reports[1], POLLIN, 0}};
    ::poll(ready, 2, 5000);
    std::uniform_int_distribution<int> delay(0, 30000);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(children[0], SIGKILL);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random) / 4));
    ::kill(children[1], SIGKILL);
    for (int c = 0; c < 2; ++c) {
      int status = 0;
      ASSERT_EQ(::waitpid(children[c], &status, 0), children[c]);
      ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
          << "a copy failed, status " << status;
      std::string text;
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(reports[c], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
      ::close(reports[c]);
      std::istringstream in(text);
      std::string kind, what;
      while (in >> kind >> what) {
        if (kind == "R") solvedReported.insert(std::stoi(what));
        if (kind == "A") addedReported.insert(what);
      }
    }
    auto lib = std::make_unique<Library>();
    std::int32_t count = 0;
    if (!Loads(dir, *lib, count).empty()) {
      ++unloadable;
      break;
    }
    std::set<std::string> layouts;
    for (int s = kBase + 1; s <= count; ++s) layouts.insert(LayoutOf(*lib, s));
    for (int s : solvedReported)
      if (lib->YourMoves[s] != 1 || lib->Solved[s] != 1) {
        ++lost;
        ADD_FAILURE() << "round " << round << ": the record of stage " << s << " is gone";
      }
    for (const std::string& layout : addedReported)
      if (layouts.count(layout) == 0) {
        ++lost;
        ADD_FAILURE() << "round " << round << ": the added stage " << layout << " is gone";
      }
    ++rounds;
    if (count >= kMaxStages - 4) break;
  }
  EXPECT_EQ(unloadable, 0);
  EXPECT_EQ(lost, 0);
  EXPECT_GT(rounds, 3);
  EXPECT_FALSE(solvedReported.empty() && addedReported.empty()) << "no save finished before a kill";
  ::testing::Test::RecordProperty("saves_reported",
                                  static_cast<int>(solvedReported.size() + addedReported.size()));
}

}  // namespace
}  // namespace veltrix
