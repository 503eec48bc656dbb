// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stages/Library.h"

// Reading and replacing the data files: with DataDirectory.h and
// SystemReason.h, the part of the game tied to the operating system (Linux).

namespace veltrix {

// No data file is larger. The largest the game can write, 100 stages each
// with 100 move-list lines of 99 jump letters, is about 1.05 MB; a real one
// (at most 99 jumps a stage) stays under 80 KB.
inline constexpr std::size_t kMaxDataFileSize = 4u << 20;

// The whole content of the file at path, which must be a regular file of at
// most kMaxDataFileSize bytes; anything else is refused without reading it.
// Throws DataFileError naming it.
std::string ReadWholeFile(const std::string& path);

struct FileToSave {
  std::string path;
  std::string content;
};

// Replaces each file with its new content, all or nothing: every new file is
// written and flushed beside its old one, and what could refuse a rename
// (an append-only file, a sticky directory) looked at, before the first is
// put in place. Then they are renamed into place in the order given, each
// rename flushed; a rename or flush that fails puts back those made. A kill
// at any moment leaves the old set or (once FinishInterruptedSaves has run)
// the new one. A data file that is a symbolic link is written through the
// link; the new file takes the old one's permission bits, extended
// attributes and ACL (and owner, where allowed); a file this user may not
// write is not replaced. Throws DataFileError naming the file (or the
// directory that refused) and saying which files are as they were.
// maxSize: the largest content that may be saved; a data file the game could
// not read back would cost the player the library.
void SaveFilesTogether(const std::vector<FileToSave>& files, std::size_t maxSize = kMaxDataFileSize);

// Holds the data directory for one read-merge-write of a save, so that two
// copies of the game never save over each other: an advisory lock (flock)
// on the directory itself, waited for at most waitMs, then DataFileError.
// The lock goes with the object or the process, so a killed copy never
// blocks the other. Where the directory cannot be locked, nothing is held.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& dir, int waitMs = 10000);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

// The same for one file.
void SaveFileAtomically(const std::string& path, std::string_view content,
                        std::size_t maxSize = kMaxDataFileSize);

// Finishes the renames of a save of several files in dir that was killed
// among them (its journal is left), so the set is the new one whole; a save
// killed before its first rename leaves the old set. SaveFilesTogether and
// LoadLibrary call it first.
void FinishInterruptedSaves(const std::string& dir);

// The steps of a save that can fail: for each file Create, Write, Flush and
// Name; then Commit once (the journal, for more than one file); then for
// each file Replace and SyncDirectory.
enum class SaveStep { Create, Write, Flush, Name, Commit, Replace, SyncDirectory };

// A front end whose files need more than the file system to be kept (a
// page: its files live in memory over the browser's storage) brackets
// every save. begin runs before the first file is written: it may take a
// lock shared with other copies of the game and read the stored files
// afresh. end runs after the last, told whether the files were written; it
// makes them lasting and lets the lock go. Both unset on the desktop.
// Brackets nest: only the outermost runs begin and end, so a save that
// reads the files again and merges (SaveMergedLibrary) holds one bracket
// around its reading and its writing.
struct SaveBracket {
  void (*begin)() = nullptr;
  void (*end)(bool written) = nullptr;
};
extern SaveBracket saveBracket;

// Runs save inside the bracket (SaveFilesTogether does so itself).
void WithSaveBracket(const std::function<void()>& save);

// For tests: when set, called before each step with the data file's path; a
// nonzero result makes that step fail with it as the error number.
extern int (*saveFault)(SaveStep step, const std::string& path);

// Flushes a file or directory to the disk: ::fsync, unless a test records
// or fails the calls.
extern int (*flushToDisk)(int fd);

}  // namespace veltrix
