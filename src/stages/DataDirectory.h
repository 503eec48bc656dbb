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
// made when missing; the install tree is never written. There, under the
// directory's lock:
// - a first start copies the shipped library;
// - a file the player lacks is made to fit the player's stage file (a fresh
//   record per stage, the shipped best-known record where the stage is the
//   shipped one), and only when the three then load;
// - when the shipped library is not the one the player's came from
//   (kShippedFile, by content), the player's library is brought up to it
//   (UpgradeLibrary), the three files as they were kept beside it under
//   names that say which version they came from, and *notice is set to
//   what changed, for the player.
// Otherwise programDir, where loading reports what is missing. version:
// this program's, recorded with the shipped library. Throws DataFileError
// naming the directory or file it could not make.
std::string DataDirectory(const std::string& programDir, const std::string& version = "",
                          std::string* notice = nullptr);

}  // namespace veltrix
