// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// Where the data files live.

namespace veltrix {

// The directory of the running executable, ending in "/".
std::string MyPath();

// The directory that holds the three data files, ending in "/".
// Beside the program (programDir) when any of them lies there: a build tree,
// or a copy unpacked into a folder of its own. Otherwise, when the shipped
// library lies in programDir/../share/veltrix (an installed copy), the
// player's own $XDG_DATA_HOME/veltrix (by default ~/.local/share/veltrix),
// made when missing and given each shipped file it lacks; the install tree is
// never written. Otherwise programDir, where loading reports what is missing.
// Throws DataFileError naming the directory or file it could not make.
std::string DataDirectory(const std::string& programDir);

}  // namespace veltrix
