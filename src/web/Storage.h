// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// The player's three data files in the page: Emscripten's file system in
// memory at kRecordsDir, the set kept in the browser's IndexedDB as one
// record (page/storage.js).

namespace veltrix {

inline constexpr const char* kRecordsDir = "/veltrix/";
// The shipped library, built into the page.
inline constexpr const char* kShippedDir = "/shipped/";

// Mounts the stored files and reads them in, under the tabs' lock, and
// keeps them fitting the shipped library as the desktop keeps its data
// directory (UpdatePlayerFiles): the first visit stores the shipped library,
// a lost file is made to fit, a page that ships another library brings the
// stored set up to it, the files as they were kept in the set beside it.
// Storage the browser refuses (a private window) is said to the player, who
// plays on the shipped library in memory. Returns when the files are in
// place.
void OpenRecords();

// Tells the player, once, what the start's upgrade of the shipped library
// changed; nothing when it changed nothing.
void TellUpgrade();

// Makes every save lasting in the browser before play goes on: under a lock
// that every tab of the game takes, the stored files are read afresh, the
// save writes, and the whole set goes to IndexedDB as one record, so it
// lands whole or not at all. Storage that is full or refused is said to
// the player; play goes on and what was stored stays as it was.
void GuardSaves();

// Where the page puts a set the player loads, before it is read.
inline constexpr const char* kImportDir = "/import/";

// Reads the set the page put in kImportDir with the game's own reader. A
// good set replaces the stored files, byte for byte, all three together,
// and returns true: the page starts again over it. A bad one is reported
// as the desktop reports it, and nothing stored changes.
bool ImportRecords();

}  // namespace veltrix
