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

#include "shared/Texts.h"
#include "stages/FileSystem.h"
#include "stages/PlayerFiles.h"
#include "stages/SystemReason.h"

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
  if (!IsAbsolute(home)) throw DataFileError(Text(Txt::DatadirUnknown));
  // The folders below the home are made when missing, the home itself never.
  struct stat st;
  if (::stat(home, &st) != 0 || !S_ISDIR(st.st_mode))
    throw DataFileError(Text(Txt::DatadirNoHome, {{"home", home}}));
  return WithoutTrailingSlashes(home) + "/.local/share";
}

// Makes dir (ending in "/") and the missing folders above it, private to the
// player as the XDG base directories are.
void MakeDirectories(const std::string& dir) {
  for (std::size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
    const std::string part = dir.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    throw DataFileError(
        Text(Txt::DatadirCannotMake, {{"dir", dir}, {"part", part}, {"why", SystemReason(errno)}}));
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw DataFileError(Text(Txt::DatadirNotFolder, {{"dir", dir}}));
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
  std::string shippedText[3];
  for (int f = 0; f < 3; ++f) shippedText[f] = ReadWholeFile(shippedDir + kDataFiles[f]);
  const PlayerFilesUpdate update = UpdatePlayerFiles(dir, shippedText, version);
  if (notice != nullptr && !update.notice.empty()) {
    *notice =
        Text(Txt::DatadirKept, {{"notice", update.notice}, {"files", TextList(update.kept)}, {"dir", dir}});
  }
  return dir;
}

}  // namespace veltrix
