// SPDX-License-Identifier: MIT
// Where the stage tool looks by default: the library it checks and the
// atlas it reads and writes.
#pragma once
#include <string>

namespace veltrix::tool {

// The library check reads without a DIR, ending in "/": beside the tool
// when a data file lies there (a build tree, a folder of its own), else the
// shipped library in ../share/veltrix beside the tool's directory (an
// installed copy), else beside the tool, where the read says what is missing.
std::string DefaultLibraryDir();

// The atlas without --out or --atlas: $XDG_CACHE_HOME/veltrix/ (by default
// ~/.cache/veltrix/), the user's own and writable even when the tool lies
// in /usr/games. Empty, with why, when neither variable gives a home.
std::string DefaultAtlasPath(std::string& why);

// Makes the folders above path that are missing (private to the user) and
// checks that a file can be written there, before an hour's work, not after.
// False with why otherwise.
bool PrepareToWrite(const std::string& path, std::string& why);

}  // namespace veltrix::tool
