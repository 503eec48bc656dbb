#pragma once
#include <cstddef>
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
// written and flushed beside its old one before the first is put in place,
// so if one cannot be written, none is replaced. Then they are renamed into
// place in the order given. A crash at any moment leaves each file either
// old or new, whole. A data file that is a symbolic link is written through
// the link; the new file takes the old one's permission bits (and owner,
// where allowed); a file this user may not write is not replaced. Throws
// DataFileError naming the file and saying which files are as they were.
// maxSize: the largest content that may be saved; a data file the game could
// not read back would cost the player the library.
void SaveFilesTogether(const std::vector<FileToSave>& files, std::size_t maxSize = kMaxDataFileSize);

// The same for one file.
void SaveFileAtomically(const std::string& path, std::string_view content,
                        std::size_t maxSize = kMaxDataFileSize);

// A front end whose files need more than the file system to be kept (a
// page: its files live in memory over the browser's storage) brackets
// every save. begin runs before the first file is written: it may take a
// lock shared with other copies of the game and read the stored files
// afresh. end runs after the last, told whether the files were written; it
// makes them lasting and lets the lock go. Both unset on the desktop.
struct SaveBracket {
  void (*begin)() = nullptr;
  void (*end)(bool written) = nullptr;
};
extern SaveBracket saveBracket;

// The steps of a save that can fail, in the order they happen for each file.
enum class SaveStep { Create, Write, Flush, Name, Replace };

// For tests: when set, called before each step with the data file's path; a
// nonzero result makes that step fail with it as the error number.
extern int (*saveFault)(SaveStep step, const std::string& path);

}  // namespace veltrix
