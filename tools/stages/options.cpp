// SPDX-License-Identifier: MIT
#include "options.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

#include "places.h"

namespace veltrix::tool {

namespace {

// Gives the commands their common helpers for arguments, files and answers. OpenAtlas settles
// which table to read and loads it, CanWriteInto proves a folder writable by making a file there,
// and Replays plays a solution again jump by jump against ListJumpsFrom.
bool FileExists(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

}  // namespace

bool WantsHelp(int argc, char** argv, int from) {
  for (int i = from; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

bool CanWriteInto(const std::string& dir, std::string& why) {
  std::string probe = dir + (dir.ends_with('/') ? "" : "/") + ".veltrix-stages-probe-XXXXXX";
  // mkstemp writes the unique name over the X's in probe itself, and the unlink afterwards needs
  // that changed name.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

std::string Join(const std::vector<std::string>& moves) {
  std::string s;
  for (const std::string& m : moves) s += (s.empty() ? "" : ", ") + m;
  return s;
}

std::string Counts(Record r) {
  return std::to_string(r.moves) + " MOVEs " + std::to_string(r.jumps) + " JUMPs";
}

bool OpenAtlas(const std::string& given, std::unique_ptr<Atlas>& atlas, std::string& where) {
  std::string why;
  where = given.empty() ? DefaultAtlasPath(why) : given;
  if (where.empty()) where = "(" + why + ")";
  // A missing default table is no error: atlas stays null and the caller decides. A path given by
  // the user goes on to Load instead.
  if (given.empty() && !FileExists(where)) return true;
  try {
    atlas = std::make_unique<Atlas>(Atlas::Load(where));
  } catch (const AtlasError& e) {
    std::cerr << e.what() << "\n";
    return false;
  }
  return true;
}

bool Replays(Board start, const std::vector<Jump>& path, Record claimed) {
  Board b = start;
  for (const Jump& j : path) {
    Jump open[3];
    const int n = ListJumpsFrom(b, j.from, open);
    bool legal = false;
    // Comparing the board as well catches a jump to a legal cell that claims the wrong position
    // after it.
    for (int k = 0; k < n; ++k) legal = legal || (open[k].to == j.to && open[k].after == j.after);
    if (!legal) return false;
    b = j.after;
  }
  return !path.empty() && IsSolved(b) && static_cast<std::int32_t>(path.size()) == claimed.jumps &&
         static_cast<std::int32_t>(MoveList(path).size()) == claimed.moves;
}

bool ParseInt(std::string_view text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const std::string s(text);
  const long v = std::strtol(s.c_str(), &end, 10);
  // For "12x" strtol stops at the x, so end does not point at the terminator and the text is
  // refused.
  if (*end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace veltrix::tool
