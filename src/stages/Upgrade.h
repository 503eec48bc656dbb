// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "stages/Library.h"

// Bringing a player's library up to date with the library a new version of
// the game ships, and fitting a player's missing file to the player's own
// stages: plain rules over the tables, for the desktop and the browser
// edition alike.

namespace veltrix {

// The file in the player's data directory that says which shipped library
// the player's came from.
inline constexpr const char* kShippedFile = "SHIPPEDsample.txt";

// Which shipped library a player's library came from: its fingerprint (by
// content, so a library patched without a new version tells too), the
// version that shipped it and its stage count (-1: not known).
struct ShippedLibrary {
  std::string fingerprint;
  std::string version;
  std::int32_t stageCount = -1;
};

// The fingerprint of a library by the text of its three files: 16 hex digits.
std::string LibraryFingerprint(std::string_view stageText, std::string_view bestText,
                               std::string_view playerText);

// The text of kShippedFile, and back; Parse yields an empty fingerprint for
// a text it cannot read.
std::string FormatShippedFile(const ShippedLibrary& shipped);
ShippedLibrary ParseShippedFile(std::string_view text);

// The player's library (player, playerCount) brought up to a new shipped
// library (shipped, shippedCount). oldShippedCount: how many of the
// player's stages came with the old shipped library, -1 when not known.
// Each shipped stage takes its place in order. One whose layout is among
// the player's old shipped stages (the same number first) keeps the
// player's record, move list and flag, with the better best-known record
// of the two; a changed or new one comes with its shipped best-known record
// and a fresh record of the player's. The stages the player drew follow
// with their records (when oldShippedCount is not known, every stage of the
// player's whose layout the new library lacks is kept so, and the notice
// calls them kept, not drawn), as far as the library has room. Returns what
// changed, for the player, in the current language; "" when the result is
// the player's library as it was.
std::string UpgradeLibrary(const Library& player, std::int32_t playerCount, std::int32_t oldShippedCount,
                           const Library& shipped, std::int32_t shippedCount, Library& out,
                           std::int32_t& outCount);

// Fits the files a player lacks to the player's library: text and have
// hold the MEN, BEST and DATA files (have: present). A missing stage file
// is the shipped one (shippedStageText) only where the records present are
// for as many stages as shipped holds; a missing best-record file takes the
// shipped best-known record of each stage that is the shipped stage of its
// number, none for the others, or the player's own record where that is
// better; a missing player file a fresh record per stage. Fills text for
// the missing ones and returns true when the three then load; false when
// nothing fits (nothing is to be written).
bool FitMissingFiles(std::string (&text)[3], const bool (&have)[3], const std::string& shippedStageText,
                     const Library& shipped, std::int32_t shippedCount);

// Stage s without a record of the player's: 99/99, not solved, 99 empty
// move-list lines.
void FreshPlayerRecord(Library& lib, int s);

}  // namespace veltrix
