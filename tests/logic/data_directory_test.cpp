// SPDX-License-Identifier: MIT
// Where the data files live: beside the program, or for an installed copy in
// the player's own data directory, filled from the shipped library.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TestDir.h"
#include "stages/DataDirectory.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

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

}  // namespace
}  // namespace veltrix
