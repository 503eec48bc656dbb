// SPDX-License-Identifier: MIT
#include "places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "solver/Atlas.h"
#include "stages/DataDirectory.h"
#include "stages/Library.h"

namespace veltrix::tool {

namespace {

// Settles default places and readies a folder for writing. Existence is tested with stat, one data
// file is enough to accept a library directory, and the atlas path is put together from the
// environment without touching the disk. PrepareToWrite is the one step that changes anything, so
// it has to run before a file is opened at a path from DefaultAtlasPath.
bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool HoldsALibraryFile(const std::string& dir) {
  for (const char* name : {kStageFile, kBestFile, kPlayerFile}) {
    if (Exists(dir + name)) return true;
  }
  return false;
}

}  // namespace

std::string DefaultLibraryDir() {
  const std::string mine = MyPath();
  if (HoldsALibraryFile(mine)) return mine;
  const std::string shipped = mine + "../share/veltrix/";
  if (HoldsALibraryFile(shipped)) return shipped;
  return mine;
}

std::string DefaultAtlasPath(std::string& why) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string dir;
  // A relative XDG_CACHE_HOME is passed over as if unset.
  if (cache && cache[0] == '/') {
    dir = cache;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
      why = "no cache directory for the atlas: neither XDG_CACHE_HOME nor HOME is an absolute path";
      return {};
    }
    dir = std::string(home) + "/.cache";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir + "/veltrix/" + kAtlasFile;
}

bool PrepareToWrite(const std::string& path, std::string& why) {
  const std::size_t slash = path.rfind('/');
  // a/b.bin gives a, /b.bin gives / and a bare name gives the current directory.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  // Starting at 1 skips a leading slash; /a/b makes /a, then /a/b.
  for (std::size_t at = 1; at <= dir.size(); ++at) {
    if (at != dir.size() && dir[at] != '/') continue;
    const std::string part = dir.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  if (::access(dir.c_str(), W_OK) != 0) {
    why = "cannot write into " + dir + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace veltrix::tool
