// SPDX-License-Identifier: MIT
#include "stages/DataDirectory.h"

#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "stages/FileSystem.h"
#include "stages/Merge.h"
#include "stages/SystemReason.h"
#include "stages/Upgrade.h"

namespace veltrix {

std::string MyPath() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path = n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("./");
  // Without /proc: the name the program was started by, taken before any
  // change of directory.
  const char* started = n > 0 ? nullptr : reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  char resolved[PATH_MAX];
  if (started != nullptr && std::strchr(started, '/') != nullptr && ::realpath(started, resolved) != nullptr)
    path = resolved;
  path.erase(path.rfind('/') + 1);
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

namespace {

constexpr const char* kDataFiles[] = {kStageFile, kBestFile, kPlayerFile};

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// "/a/b/" as "/a/b", so the names built on it have single slashes.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path == "/" ? std::string() : path;
}

// $XDG_DATA_HOME, or ~/.local/share; relative values do not count.
std::string UserDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (IsAbsolute(xdg)) return WithoutTrailingSlashes(xdg);
  const char* home = std::getenv("HOME");
  if (!IsAbsolute(home)) {
    const passwd* entry = ::getpwuid(::getuid());
    home = entry != nullptr ? entry->pw_dir : nullptr;
  }
  if (!IsAbsolute(home))
    throw DataFileError("記録を置くフォルダが決まりません（XDG_DATA_HOME も HOME もありません）。");
  // The folders below the home are made when missing, the home itself never.
  struct stat st;
  if (::stat(home, &st) != 0 || !S_ISDIR(st.st_mode))
    throw DataFileError("ホームフォルダ " + std::string(home) + " がないため、記録を置けません。");
  return WithoutTrailingSlashes(home) + "/.local/share";
}

// Makes dir (ending in "/") and the missing folders above it, private to the
// player as the XDG base directories are.
void MakeDirectories(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    throw DataFileError("記録を置くフォルダ " + dir + " を作れません（" + part + ": " + SystemReason(errno) +
                        "）。");
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw DataFileError("記録を置くフォルダ " + dir + " を作れません（フォルダではありません）。");
}

bool Readable(const std::string& path, std::string& text) {
  if (!Exists(path)) return false;
  text = ReadWholeFile(path);
  return true;
}

// Makes the files the player lacks fit the player's stage file
// (FitMissingFiles), and writes them only when the three then load.
void SeedMissingFiles(const std::string& dir, const std::string (&shippedText)[3], const Library& shipped,
                      std::int32_t shippedCount) {
  std::string text[3];  // MEN, BEST, DATA
  bool have[3];
  for (int f = 0; f < 3; ++f) have[f] = Readable(dir + kDataFiles[f], text[f]);
  if (have[0] && have[1] && have[2]) return;
  if (!FitMissingFiles(text, have, shippedText[0], shipped, shippedCount)) return;
  std::vector<FileToSave> files;
  for (int f : {0, 2, 1})
    if (!have[f]) files.push_back({dir + kDataFiles[f], text[f]});
  SaveFilesTogether(files);
}

// "MENsample-1.0-1a2b3c4d.txt", or with "-2" and on where that is taken.
std::string KeptName(const std::string& dir, const std::string& name, const std::string& tag) {
  const std::string stem = name.substr(0, name.size() - 4);
  for (int n = 1;; ++n) {
    const std::string kept = stem + "-" + tag + (n > 1 ? "-" + std::to_string(n) : "") + ".txt";
    if (!Exists(dir + kept)) return kept;
  }
}

// Brings the player's library up to the shipped one when it came from
// another; returns what changed, for the player, or "".
std::string UpgradeToShipped(const std::string& dir, const ShippedLibrary& now, const Library& shipped) {
  std::string recordText;
  const ShippedLibrary was =
      Readable(dir + kShippedFile, recordText) ? ParseShippedFile(recordText) : ShippedLibrary();
  if (was.fingerprint == now.fingerprint) return {};
  std::string text[3];  // MEN, BEST, DATA
  auto player = std::make_unique<Library>();
  std::int32_t playerCount = 0;
  try {
    for (int f = 0; f < 3; ++f) text[f] = ReadWholeFile(dir + kDataFiles[f]);
    ParseLibrary(text[0], text[1], text[2], *player, playerCount);
  } catch (const DataFileError&) {
    return {};  // a library that does not load is the player's to mend; the start reports it
  }
  auto out = std::make_unique<Library>();
  std::int32_t outCount = 0;
  std::string notice = UpgradeLibrary(*player, playerCount, was.fingerprint.empty() ? -1 : was.stageCount,
                                      shipped, now.stageCount, *out, outCount);
  if (notice.empty()) {
    SaveFileAtomically(dir + kShippedFile, FormatShippedFile(now));
    return {};
  }
  const std::string tag = was.fingerprint.empty()
                              ? std::string("old")
                              : (was.version.empty() ? "" : was.version + "-") + was.fingerprint.substr(0, 8);
  std::vector<FileToSave> files;
  std::string kept;
  for (int f = 0; f < 3; ++f) {
    const std::string name = KeptName(dir, kDataFiles[f], tag);
    files.push_back({dir + name, text[f]});
    kept += (f > 0 ? "、" : "") + name;
  }
  files.push_back({dir + kStageFile, FormatStageFile(*out, outCount)});
  files.push_back({dir + kPlayerFile, FormatPlayerFile(*out, outCount)});
  files.push_back({dir + kBestFile, FormatBestFile(*out, outCount)});
  files.push_back({dir + kShippedFile, FormatShippedFile(now)});
  SaveFilesTogether(files);
  return notice + "\r\n\r\nそれまでの記録は " + kept + " として " + dir + " に残してあります。";
}

}  // namespace

std::string DataDirectory(const std::string& programDir, const std::string& version, std::string* notice) {
  if (notice != nullptr) notice->clear();
  for (const char* name : kDataFiles)
    if (Exists(programDir + name)) return programDir;

  char resolved[PATH_MAX];
  const std::string shipped = programDir + "../share/veltrix/";
  if (!Exists(shipped + kStageFile) || ::realpath(shipped.c_str(), resolved) == nullptr) return programDir;
  const std::string shippedDir = std::string(resolved) + "/";

  const std::string dir = UserDataHome() + "/veltrix/";
  MakeDirectories(dir);
  DirectoryLock lock(dir);
  FinishInterruptedSaves(dir);
  std::string shippedText[3];
  for (int f = 0; f < 3; ++f) shippedText[f] = ReadWholeFile(shippedDir + kDataFiles[f]);
  auto shippedLib = std::make_unique<Library>();
  ShippedLibrary now;
  now.version = version;
  now.fingerprint = LibraryFingerprint(shippedText[0], shippedText[1], shippedText[2]);
  try {
    ParseLibrary(shippedText[0], shippedText[1], shippedText[2], *shippedLib, now.stageCount);
  } catch (const DataFileError&) {
    // A shipped library that does not load is copied where missing, as it
    // is, and the start reports it.
    for (int f = 0; f < 3; ++f)
      if (!Exists(dir + kDataFiles[f])) SaveFileAtomically(dir + kDataFiles[f], shippedText[f]);
    return dir;
  }

  bool none = true;
  for (const char* name : kDataFiles) none = none && !Exists(dir + name);
  if (none) {
    SaveFilesTogether({{dir + kStageFile, shippedText[0]},
                       {dir + kPlayerFile, shippedText[2]},
                       {dir + kBestFile, shippedText[1]},
                       {dir + kShippedFile, FormatShippedFile(now)}});
    return dir;
  }
  SeedMissingFiles(dir, shippedText, *shippedLib, now.stageCount);
  const std::string changed = UpgradeToShipped(dir, now, *shippedLib);
  if (notice != nullptr) *notice = changed;
  return dir;
}

}  // namespace veltrix
