// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A player's three files kept fitting the library the game ships: the
// first start, a lost file, a new shipped library. For the desktop's data
// directory and the page's stored set alike.

namespace veltrix {

// What UpdatePlayerFiles did.
struct PlayerFilesUpdate {
  bool wrote = false;             // some file of dir was written
  std::string notice;             // what an upgrade changed, for the player; "" when none
  std::vector<std::string> kept;  // the names the files as they were are kept under
};

// Brings the player's files in dir (ending in "/") up to the shipped
// library, whose MEN, BEST and DATA files hold shippedText, under the
// directory's lock:
// - with none of the three files there, copies the shipped library;
// - a file the player lacks is made to fit the player's stage file (a fresh
//   record per stage, the shipped best-known record where the stage is the
//   shipped one), and only when the three then load;
// - when the shipped library is not the one the player's came from
//   (kShippedFile, by content), the player's library is brought up to it
//   (UpgradeLibrary), the three files as they were kept beside it under
//   names that say which version they came from ("MENsample-1.0-1a2b3c4d.txt").
// A shipped library that does not load is copied where a file is missing,
// as it is; loading then reports it. version: this program's, recorded with
// the shipped library. Throws DataFileError from a save.
PlayerFilesUpdate UpdatePlayerFiles(const std::string& dir, const std::string (&shippedText)[3],
                                    const std::string& version);

// Whether a file of that name belongs to a player's set: the three files,
// kShippedFile, and the files an upgrade kept ("MENsample-1.0-1a2b3c4d.txt",
// "…-2.txt"): what the page stores as the set. A save's own working files
// do not belong ("MENsample.txt.new-…").
bool InPlayerSet(std::string_view name);

}  // namespace veltrix
