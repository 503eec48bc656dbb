// SPDX-License-Identifier: MIT
// Where the data files live: beside the program, or for an installed copy in
// the player's own data directory, filled from the shipped library.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LibraryText.h"
#include "TestDir.h"
#include "shared/Texts.h"
#include "stages/DataDirectory.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"
#include "stages/PlayerFiles.h"
#include "stages/Upgrade.h"

namespace veltrix {
namespace {

namespace fs = std::filesystem;
using testing::TestDir;

const char* const kNames[] = {kStageFile, kBestFile, kPlayerFile};

// Sets an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Every file under root with its content: the whole state of a tree.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    files[path] = entry.is_regular_file() ? ReadWholeFile(path) : std::string("<dir>");
  }
  return files;
}

// An install tree as the package lays it out: root/games/ for the program,
// root/share/veltrix/ for the shipped library, and a home with nothing in it.
struct Installed : ::testing::Test {
  TestDir root;
  std::string program = root.path() + "usr/games/";
  std::string shipped = root.path() + "usr/share/veltrix/";
  std::string home = root.path() + "home/";
  Installed() {
    fs::create_directories(program);
    fs::create_directories(shipped);
    fs::create_directories(home);
    for (const char* name : kNames)
      std::ofstream(shipped + name, std::ios::binary) << "shipped " << name << "\r\n";
  }
  std::string Shipped(const char* name) const { return ReadWholeFile(shipped + name); }
  // The report of a DataDirectory that must fail.
  std::string Report() const {
    try {
      DataDirectory(program);
    } catch (const DataFileError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no error";
    return {};
  }
};

TEST_F(Installed, FirstStartCopiesTheShippedLibraryIntoXdgDataHomeAndLeavesTheInstallTreeAlone) {
  const EnvVar xdg("XDG_DATA_HOME", home + "data/");
  const auto before = Tree(root.path() + "usr");
  const std::string dir = DataDirectory(program);
  EXPECT_EQ(dir, home + "data/veltrix/");
  for (const char* name : kNames) EXPECT_EQ(ReadWholeFile(dir + name), Shipped(name)) << name;
  EXPECT_EQ(Tree(root.path() + "usr"), before);
  struct stat st {};
  ASSERT_EQ(::stat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(Installed, WithoutAnAbsoluteXdgDataHomeTheRecordsGoUnderHome) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/data")}) {
    const EnvVar xdg("XDG_DATA_HOME", value);
    const EnvVar homeVar("HOME", home);
    EXPECT_EQ(DataDirectory(program), home + ".local/share/veltrix/") << value.value_or("(unset)");
    EXPECT_EQ(ReadWholeFile(home + ".local/share/veltrix/" + kPlayerFile), Shipped(kPlayerFile));
  }
  EXPECT_FALSE(fs::exists(program + "relative"));
}

// A later start copies only what is missing: records the player has are
// never replaced by the shipped ones.
TEST_F(Installed, OnlyMissingFilesAreCopied) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  const std::string dir = DataDirectory(program);
  std::ofstream(dir + kPlayerFile, std::ios::binary) << "my records";
  fs::remove(dir + kBestFile);
  EXPECT_EQ(DataDirectory(program), dir);
  EXPECT_EQ(ReadWholeFile(dir + kPlayerFile), "my records");
  EXPECT_EQ(ReadWholeFile(dir + kBestFile), Shipped(kBestFile));
}

// The build tree and a copy unpacked into a folder of its own keep their
// files beside the program, even when a shipped library lies above it.
TEST_F(Installed, AnyDataFileBesideTheProgramKeepsTheFilesThere) {
  const EnvVar xdg("XDG_DATA_HOME", home + "data");
  for (const char* name : kNames) {
    std::ofstream(program + name) << "beside";
    EXPECT_EQ(DataDirectory(program), program) << name;
    fs::remove(program + name);
  }
  EXPECT_FALSE(fs::exists(home + "data"));
}

// Neither beside the program nor installed: the program's directory, where
// loading then reports the missing file by its real path.
TEST(DataDirectory, WithNoLibraryAnywhereTheProgramDirectoryIsKept) {
  TestDir dir;
  EXPECT_EQ(DataDirectory(dir.path()), dir.path());
  EXPECT_EQ(dir.FileCount(), 0);
}

// A directory that cannot be made ends start-up with a report that names it.
// A file in the way stops even root.
TEST_F(Installed, ADataDirectoryThatCannotBeMadeIsReportedByItsPath) {
  std::ofstream(home + "file") << "in the way";
  const EnvVar xdg("XDG_DATA_HOME", home + "file/data");
  const std::string report = Report();
  EXPECT_NE(report.find(home + "file/data/veltrix/"), std::string::npos) << report;
  EXPECT_EQ(ReadWholeFile(home + "file"), "in the way");
}

TEST_F(Installed, AMissingHomeIsReportedAndNotMade) {
  const EnvVar xdg("XDG_DATA_HOME", std::nullopt);
  const EnvVar homeVar("HOME", home + "gone");
  const std::string report = Report();
  EXPECT_NE(report.find(home + "gone"), std::string::npos) << report;
  EXPECT_FALSE(fs::exists(home + "gone"));
}

using testing::StageDef;

// Installed, with a real shipped library: stages A, B and C, and later
// another.
struct Upgrades : Installed {
  const StageDef a{"2100 0000 0000 0000", 1, 1, 1};
  const StageDef b{"1200 0000 0000 0000", 2, 2, 3};
  const StageDef c{"0000 0120 0000 0000", 3, 3, 4};
  void Ship(const std::vector<StageDef>& stages) {
    std::ofstream(shipped + kStageFile, std::ios::binary) << testing::StageFileFor(stages);
    std::ofstream(shipped + kBestFile, std::ios::binary) << testing::BestFileFor(stages);
    std::ofstream(shipped + kPlayerFile, std::ios::binary) << testing::PlayerFileFor(stages);
  }
  // The player's library as the files of dir hold it; fails the test when
  // it does not load.
  std::int32_t Load(const std::string& dir, Library& lib) {
    std::int32_t count = -1;
    try {
      LoadLibrary(dir, lib, count);
    } catch (const DataFileError& e) {
      ADD_FAILURE() << e.what();
    }
    return count;
  }
  void WritePlayer(const std::string& dir, const std::vector<StageDef>& stages) {
    std::ofstream(dir + kStageFile, std::ios::binary) << testing::StageFileFor(stages);
    std::ofstream(dir + kBestFile, std::ios::binary) << testing::BestFileFor(stages);
    std::ofstream(dir + kPlayerFile, std::ios::binary) << testing::PlayerFileFor(stages);
  }
};

// A file the player lost is made for the player's own library: after a
// stage of the player's, the shipped three-stage file would not load.
TEST_F(Upgrades, AMissingFileIsMadeToFitThePlayersLibrary) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  Ship({a, b, c});
  const std::string dir = DataDirectory(program, "1.0");
  StageDef solved = a;
  solved.yourMoves = 1;
  solved.yourJumps = 1;
  solved.solved = 1;
  solved.notation = {"A-C"};
  const StageDef own{"1111 0000 0000 0000"};
  WritePlayer(dir, {solved, b, c, own});
  const std::string withOwn = ReadWholeFile(dir + kStageFile);

  fs::remove(dir + kPlayerFile);
  EXPECT_EQ(DataDirectory(program, "1.0"), dir);
  auto lib = std::make_unique<Library>();
  ASSERT_EQ(Load(dir, *lib), 4);
  EXPECT_EQ(ReadWholeFile(dir + kPlayerFile), testing::PlayerFileFor({b, b, b, b}));  // four fresh records
  EXPECT_EQ(ReadWholeFile(dir + kStageFile), withOwn);

  fs::remove(dir + kBestFile);
  DataDirectory(program, "1.0");
  ASSERT_EQ(Load(dir, *lib), 4);
  // The shipped stages take their shipped best-known records; the player's own has none.
  EXPECT_EQ(ReadWholeFile(dir + kBestFile), testing::BestFileFor({a, b, c, StageDef{""}}));

  // Records of four stages cannot go with the shipped three: nothing is
  // written, and the start reports the missing file.
  fs::remove(dir + kStageFile);
  const auto before = Tree(dir);
  DataDirectory(program, "1.0");
  EXPECT_EQ(Tree(dir), before);
}

// A lost best-record file made again: each stage's best-known record is the
// better of the shipped one (none for a stage of the player's) and the
// player's own, so it is never worse than the player's record.
TEST_F(Upgrades, ABestRecordFileMadeAgainIsNeverWorseThanThePlayersRecord) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  Ship({a, b, c});
  const std::string dir = DataDirectory(program, "1.0");
  auto played = [](StageDef stage, int moves, int jumps) {
    stage.yourMoves = moves;
    stage.yourJumps = jumps;
    stage.solved = 1;
    stage.notation.assign(static_cast<std::size_t>(moves), "A-C");
    return stage;
  };
  const StageDef own{"1111 0000 0000 0000"}, unplayed{"0000 1111 0000 0000"};
  // a ties its shipped 1/1, b beats its 2/3, c is worse than its 3/4, the
  // player's own stage has no best-known record at all.
  WritePlayer(dir, {played(a, 1, 1), played(b, 2, 2), played(c, 4, 6), played(own, 2, 2), unplayed});
  fs::remove(dir + kBestFile);
  DataDirectory(program, "1.0");
  const StageDef best[] = {{"", 1, 1, 1}, {"", 1, 2, 2}, {"", 1, 3, 4}, {"", 1, 2, 2}, {""}};
  EXPECT_EQ(ReadWholeFile(dir + kBestFile), testing::BestFileFor({std::begin(best), std::end(best)}));
}

// A new version ships stage B changed and a new stage D. The player has
// records of A and C and a stage of their own: A and C keep their records
// (C's best-known record, beaten by the player, stays the player's), B and D
// come fresh, the player's stage follows them, and the files as they were
// are kept under the old version's names. Told once; the next start
// changes nothing.
TEST_F(Upgrades, AnUpgradeKeepsTheRecordsOfUnchangedStagesAndThePlayersOwnStage) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  Ship({a, b, c});
  const std::string oldFingerprint =
      LibraryFingerprint(Shipped(kStageFile), Shipped(kBestFile), Shipped(kPlayerFile));
  std::string notice = "unset";
  const std::string dir = DataDirectory(program, "1.0", &notice);
  EXPECT_EQ(notice, "");
  StageDef playedA = a, playedC = c;
  playedA.yourMoves = playedA.yourJumps = 1;
  playedA.solved = 1;
  playedA.notation = {"A-C"};
  playedC.bestMoves = playedC.yourMoves = 2;
  playedC.bestJumps = playedC.yourJumps = 2;
  playedC.solved = 1;
  playedC.notation = {"F-H", "G-E"};
  StageDef own{"1111 0000 0000 0000", 5};
  own.yourMoves = own.yourJumps = 3;
  own.solved = 1;
  own.notation = {"A-B", "C-D", "E-F"};
  WritePlayer(dir, {playedA, b, playedC, own});
  std::map<std::string, std::string> before;
  for (const char* name : kNames) before[name] = ReadWholeFile(dir + name);

  const StageDef changedB{"1200 0010 0000 0000", 2, 3, 3};
  const StageDef d{"0000 0000 0021 0000", 4, 2, 2};
  Ship({a, changedB, c, d});
  EXPECT_EQ(DataDirectory(program, "2.0", &notice), dir);
  auto lib = std::make_unique<Library>();
  ASSERT_EQ(Load(dir, *lib), 5);
  StageDef keptC = playedC;
  EXPECT_EQ(ReadWholeFile(dir + kStageFile), testing::StageFileFor({a, changedB, c, d, own}));
  EXPECT_EQ(ReadWholeFile(dir + kBestFile), testing::BestFileFor({a, changedB, keptC, d, own}));
  EXPECT_EQ(ReadWholeFile(dir + kPlayerFile), testing::PlayerFileFor({playedA, b, playedC, b, own}));
  const std::string tag = "1.0-" + oldFingerprint.substr(0, 8);
  for (const char* name : kNames) {
    const std::string stem = std::string(name).substr(0, std::string(name).size() - 4);
    EXPECT_EQ(ReadWholeFile(dir + stem + "-" + tag + ".txt"), before[name]) << name;
  }
  EXPECT_EQ(notice,
            "面のライブラリを新しい版に入れ替えました。\r\n形の変わった面：第 2 問（記録はありません）\r\n"
            "新しい面：第 4 問\r\nあなたが作った面：第 5 問\r\n\r\nそれまでの記録は MENsample-" +
                tag + ".txt、BESTsample-" + tag + ".txt、DATAsample-" + tag + ".txt として " + dir +
                " に残してあります。");

  const auto after = Tree(dir);
  EXPECT_EQ(DataDirectory(program, "2.0", &notice), dir);
  EXPECT_EQ(notice, "");
  EXPECT_EQ(Tree(dir), after);
}

// The library shipped before the one in data/, as it was, and a player who
// solved seven of its stages. The new library keeps stages 1 to 7, 26 and
// 30 and moves the old 14 to 15: their records come along, the other
// stages come fresh, and the player is told which.
TEST_F(Upgrades, ThePlayersOfTheLibraryBeforeKeepTheRecordsOfTheStagesThatStayed) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  std::vector<StageDef> before = {{"0000 0000 0120 0000", 1, 1, 1},   {"0000 0000 0112 0000", 1, 1, 1},
                                  {"0000 2000 0100 0000", 1, 1, 1},   {"0200 0100 0010 0000", 1, 1, 2},
                                  {"0000 0200 0021 0000", 1, 1, 3},   {"0020 0100 0010 0000", 1, 2, 2},
                                  {"0000 0010 0020 0001", 2, 3, 6},   {"0101 2101 0121 0221", 2, 3, 9},
                                  {"1101 0002 0211 1000", 2, 4, 8},   {"0122 1121 2101 0101", 2, 4, 9},
                                  {"1011 2120 2200 1200", 2, 4, 10},  {"2021 1102 2112 0212", 2, 5, 6},
                                  {"1112 0102 2112 2122", 3, 5, 8},   {"2102 1121 1212 2201", 3, 6, 10},
                                  {"1211 2200 2101 1012", 3, 6, 11},  {"2022 2001 0000 2211", 3, 7, 16},
                                  {"1011 2002 0000 2201", 3, 7, 21},  {"2212 0122 1222 2221", 3, 8, 8},
                                  {"1221 2021 2211 2101", 4, 9, 13},  {"1202 2001 1002 2201", 4, 10, 13},
                                  {"0001 0001 2001 1221", 4, 11, 20}, {"0011 1002 2001 1121", 4, 12, 21},
                                  {"2111 2001 0002 1011", 4, 13, 20}, {"0010 0000 1002 2120", 4, 14, 28},
                                  {"0211 2001 1002 2011", 5, 15, 23}, {"1211 0221 2111 1111", 5, 16, 16},
                                  {"1011 2002 2002 1102", 5, 16, 24}, {"1011 0001 1002 2212", 5, 17, 28},
                                  {"1011 1002 0002 1212", 5, 18, 28}, {"0101 1021 0202 1121", 5, 19, 19}};
  Ship(before);
  const std::string dir = DataDirectory(program, "1.0");
  const auto solve = [&](int s, std::vector<std::string> moves) {
    StageDef& st = before[static_cast<std::size_t>(s - 1)];
    st.yourMoves = st.bestMoves;
    st.yourJumps = st.bestJumps;
    st.solved = 1;
    st.notation = std::move(moves);
  };
  solve(1, {"K-I"});
  solve(7, {"P-FHN", "G-OM", "N-H"});
  solve(14, {"A-CO", "P-AC", "D-APD", "H-P", "M-A", "E-H"});
  solve(18, {"H-E", "P-H", "D-P", "A-D", "C-A", "K-C", "I-K", "L-I"});
  solve(26, {"M-E", "P-M", "N-P", "B-N", "D-B", "M-D", "A-M", "C-A", "O-C", "M-O", "P-M", "D-P", "B-D", "N-B",
             "P-N", "M-P"});
  solve(29, {"A-I", "D-B", "M-AD", "O-MA", "E-MO", "P-ME", "H-PM", "N-PH", "D-PN", "M-P", "A-M", "I-AD",
             "C-AI", "M-AC", "D-A", "E-M", "P-D", "N-P"});
  solve(30, {"H-F", "P-H", "D-P", "M-D", "O-M", "E-O", "H-E", "P-H", "D-P", "M-D", "G-M", "E-G", "H-E", "P-H",
             "D-P", "J-D", "B-J", "N-B", "P-N"});
  WritePlayer(dir, before);
  const std::string tag =
      "1.0-" + LibraryFingerprint(Shipped(kStageFile), Shipped(kBestFile), Shipped(kPlayerFile)).substr(0, 8);

  for (const char* name : kNames)
    fs::copy_file(std::string(VELTRIX_DATA_DIR) + name, shipped + name, fs::copy_options::overwrite_existing);
  std::string notice;
  EXPECT_EQ(DataDirectory(program, "1.1", &notice), dir);
  auto lib = std::make_unique<Library>();
  ASSERT_EQ(Load(dir, *lib), 30);
  for (int s = 1; s <= 30; ++s) {
    const int from = s == 15 ? 14 : s;
    const bool kept = s == 1 || s == 7 || s == 15 || s == 26 || s == 30;
    const StageDef& old = before[static_cast<std::size_t>(from - 1)];
    EXPECT_EQ(lib->Solved[s], kept ? 1 : 0) << "stage " << s;
    EXPECT_EQ(lib->YourMoves[s], kept ? old.yourMoves : kNoRecord) << "stage " << s;
    EXPECT_EQ(lib->YourJumps[s], kept ? old.yourJumps : kNoRecord) << "stage " << s;
    for (std::size_t j = 0; kept && j < old.notation.size(); ++j)
      EXPECT_EQ(lib->YourNotation[s][j + 1], old.notation[j]) << "stage " << s;
  }
  EXPECT_EQ(lib->SolvedCount, 5);
  EXPECT_EQ(ReadWholeFile(dir + "DATAsample-" + tag + ".txt"), testing::PlayerFileFor(before));
  EXPECT_EQ(
      notice,
      "面のライブラリを新しい版に入れ替えました。\r\n形の変わった面：第 "
      "8、9、10、11、12、13、14、16、17、18、19、20、"
      "21、22、23、24、25、27、28、29 問（記録はありません）\r\n記録ごと番号の変わった面：第 15 問\r\n\r\n"
      "それまでの記録は MENsample-" +
          tag + ".txt、BESTsample-" + tag + ".txt、DATAsample-" + tag + ".txt として " + dir +
          " に残してあります。");
}

// A stage kept through an upgrade keeps the better best-known record of the
// two: the new library's where it found a better solution, the player's
// where the player did; fewer MOVEs first, then fewer JUMPs. Only a better
// record shipped changes the library, and the player is told that the
// layouts stayed.
TEST(UpgradeLibrary, AKeptStageTakesTheBetterBestKnownRecordOfTheTwo) {
  const std::string told =
      "面のライブラリを新しい版に入れ替えました。\r\n面の形は同じで、難易度や BEST "
      "の記録が新しくなりました。";
  struct Case {
    int playerMoves, playerJumps, shippedMoves, shippedJumps, moves, jumps;
    std::string notice;
  };
  const Case cases[] = {
      {3, 4, 2, 3, 2, 3, told},  // the new library's is better
      {2, 2, 3, 4, 2, 2, ""},    // the player's is
      {2, 4, 2, 3, 2, 3, told},  // as many MOVEs, fewer JUMPs shipped
      {2, 3, 2, 4, 2, 3, ""},    // as many MOVEs, fewer JUMPs the player's
  };
  for (const Case& c : cases) {
    const StageDef mine{"2100 0000 0000 0000", 1, c.playerMoves, c.playerJumps};
    const StageDef ship{"2100 0000 0000 0000", 1, c.shippedMoves, c.shippedJumps};
    auto player = std::make_unique<Library>(), shipped = std::make_unique<Library>();
    auto out = std::make_unique<Library>();
    std::int32_t count = 0, outCount = 0;
    ParseLibrary(testing::StageFileFor({mine}), testing::BestFileFor({mine}), testing::PlayerFileFor({mine}),
                 *player, count);
    ParseLibrary(testing::StageFileFor({ship}), testing::BestFileFor({ship}), testing::PlayerFileFor({ship}),
                 *shipped, count);
    EXPECT_EQ(UpgradeLibrary(*player, 1, 1, *shipped, 1, *out, outCount), c.notice);
    ASSERT_EQ(outCount, 1);
    EXPECT_EQ(out->BestMoves[1], c.moves) << c.playerMoves << "/" << c.playerJumps << " against shipped "
                                          << c.shippedMoves << "/" << c.shippedJumps;
    EXPECT_EQ(out->BestJumps[1], c.jumps) << c.playerMoves << "/" << c.playerJumps << " against shipped "
                                          << c.shippedMoves << "/" << c.shippedJumps;
    if (c.notice.empty()) continue;
    SetLanguage(Language::English);
    EXPECT_EQ(UpgradeLibrary(*player, 1, 1, *shipped, 1, *out, outCount),
              "The stage library has been brought up to the new version.\r\n"
              "The layouts are the same; difficulties or BEST records are new.");
    SetLanguage(Language::Japanese);
  }
}

// The version recorded with the shipped library names the files an upgrade
// keeps: one that could name a path is no record at all.
TEST(ShippedFile, AVersionThatIsNoPlainNameIsRefused) {
  const ShippedLibrary read = ParseShippedFile("0123456789abcdef\r\n1.0+b_2-rc\r\n30\r\n");
  EXPECT_EQ(read.fingerprint, "0123456789abcdef");
  EXPECT_EQ(read.version, "1.0+b_2-rc");
  EXPECT_EQ(read.stageCount, 30);
  for (const char* version : {"../x", "1.0/x", "1.0\\x", "1 0"}) {
    const std::string text = std::string("0123456789abcdef\r\n") + version + "\r\n30\r\n";
    EXPECT_EQ(ParseShippedFile(text).fingerprint, "") << version;
  }
}

// Which files form a player's set: the three, the record of the shipped
// library, the files an upgrade kept; not a save's working files, nor
// anything else in the folder.
TEST(PlayerSet, HoldsTheThreeFilesTheShippedRecordAndTheKeptFiles) {
  for (const char* name : {"MENsample.txt", "BESTsample.txt", "DATAsample.txt", "SHIPPEDsample.txt",
                           "MENsample-1.0-1a2b3c4d.txt", "DATAsample-2.0+b_1-0123abcd-2.txt"})
    EXPECT_TRUE(InPlayerSet(name)) << name;
  for (const char* name :
       {"MENsample.txt.new-12-abcdefgh", ".veltrix-save-12", "MENsample-.txt", "notes.txt",
        "MENsample-1.0 x.txt", "MENsample-1.0-1a2b3c4d.txt.new-1-x", "SHIPPEDsample-1.0.txt"})
    EXPECT_FALSE(InPlayerSet(name)) << name;
}

// A player's library from before the shipped library was recorded: no
// stage of the player's is dropped, since which came shipped is not known,
// and the box says only what is known: the old stage is kept, not the
// player's own.
TEST_F(Upgrades, AnUpgradeOfALibraryOfUnknownOriginDropsNoStage) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  const std::string dir = home + "veltrix/";
  const StageDef oldB{"1200 1000 0000 0000", 2, 4, 4, 4, 4, 1, {"A-B", "C-D", "E-F", "G-H"}};
  Ship({a, b, c});
  for (const Language language : {Language::Japanese, Language::English}) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    WritePlayer(dir, {a, oldB});
    SetLanguage(language);
    std::string notice;
    DataDirectory(program, "2.0", &notice);
    SetLanguage(Language::Japanese);
    auto lib = std::make_unique<Library>();
    ASSERT_EQ(Load(dir, *lib), 4);
    EXPECT_EQ(ReadWholeFile(dir + kStageFile), testing::StageFileFor({a, b, c, oldB}));
    EXPECT_EQ(ReadWholeFile(dir + kPlayerFile), testing::PlayerFileFor({a, b, c, oldB}));
    EXPECT_EQ(notice,
              language == Language::Japanese
                  ? "面のライブラリを新しい版に入れ替えました。\r\n新しい面：第 2、3 問\r\n"
                    "元のライブラリから残した面：第 4 問\r\n\r\nそれまでの記録は MENsample-old.txt、"
                    "BESTsample-old.txt、DATAsample-old.txt として " +
                        dir + " に残してあります。"
                  : "The stage library has been brought up to the new version.\r\nNew stages: 2, 3\r\n"
                    "Stages kept from the earlier library: 4\r\n\r\nYour records as they were are kept in " +
                        dir + " as MENsample-old.txt, BESTsample-old.txt, DATAsample-old.txt.");
  }
}

// A full library of unknown origin: what no longer fits after the new
// shipped stages is named as left out, not as the player's.
TEST_F(Upgrades, AFullLibraryOfUnknownOriginNamesTheStagesLeftOut) {
  const EnvVar xdg("XDG_DATA_HOME", home);
  const std::string dir = home + "veltrix/";
  fs::create_directories(dir);
  // 100 layouts a, b and c are not: a face-down piece on cell 15 and the
  // stage's number in base 3 on the cells before it.
  std::vector<StageDef> old;
  for (int n = 1; n <= kMaxStages; ++n) {
    std::string layout(16, '0');
    layout[15] = '1';
    for (int k = n, cell = 0; k > 0; k /= 3)
      layout[static_cast<std::size_t>(cell++)] = static_cast<char>('0' + k % 3);
    old.push_back({layout});
  }
  WritePlayer(dir, old);
  Ship({a, b, c});
  std::string notice;
  DataDirectory(program, "2.0", &notice);
  auto lib = std::make_unique<Library>();
  ASSERT_EQ(Load(dir, *lib), kMaxStages);
  EXPECT_EQ(
      notice.substr(0, notice.find("\r\n\r\n")),
      "面のライブラリを新しい版に入れ替えました。\r\n新しい面：第 1、2、3 問\r\n"
      "元のライブラリから残した面：第 " +
          [] {
            std::string list;
            for (int s = 4; s <= kMaxStages; ++s) list += (s > 4 ? "、" : "") + std::to_string(s);
            return list;
          }() +
          " 問\r\n100 面を超えるため入らなかった面：元の第 98、99、100 問");
}

}  // namespace
}  // namespace veltrix
