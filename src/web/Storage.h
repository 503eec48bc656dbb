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

// Tells the player, once, where the browser keeps the records only while the
// window is open (a private window), and how to keep them.
void TellPrivate();

// Makes every save lasting in the browser before play goes on: under a lock
// that every tab of the game takes, the stored files are read afresh, the
// save writes, and the whole set goes to IndexedDB as one record, so it
// lands whole or not at all. Storage that is full or refused is said to
// the player; play goes on and what was stored stays as it was.
void GuardSaves();

// Where the page puts the three files the player chose to load, before
// they are read.
inline constexpr const char* kImportDir = "/import/";

// Whether a set may be loaded at all; when not (storage refused), says so.
// The page asks before it opens the picker.
bool CanImport();

// What the page found of the files the player chose to load (transfer.js).
enum class ImportProblem {
  None,            // the three files are in kImportDir under their names
  Unreadable,      // `name` could not be read; `detail`: the browser's reason
                   // ("NotReadableError", "NotFoundError", "TooLarge", …)
  ArchiveBroken,   // `archive` is not read; `detail`: why (zip.js's ZipError
                   // kinds), `name`: the file inside it where there is one
  ArchiveMissing,  // `archive` holds no `name`
};

// Reads the set the player chose with the game's own reader. A good set
// replaces the stored files, byte for byte, all three together, and
// returns true: the page starts again over it. Any problem, or a broken
// set, is reported, naming the files as the player chose them (a file from
// a backup archive with the archive's name), and nothing stored changes.
bool ImportRecords(ImportProblem problem, const std::string& archive, const std::string& name,
                   const std::string& detail);

// The player told why the backup did not reach a file.
void TellBackupFailed(const std::string& why);

}  // namespace veltrix
