// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The three data files as one download: a zip archive any unzip opens, each
// file stored as it is (no compression), so its bytes are the files' bytes.

namespace veltrix {

struct ArchiveFile {
  std::string name;   // a plain file name, no folder
  std::string bytes;  // the content, byte for byte
};

// A file's time in the archive: local time, as zip keeps it.
struct ArchiveTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The archive of files, in their order, each stored with its CRC-32.
std::string WriteArchive(const std::vector<ArchiveFile>& files, const ArchiveTime& when);

// Whether bytes begin as a zip archive does (a local file header, or the
// end record of an empty one).
bool LooksLikeArchive(std::string_view bytes);

// The files of an archive WriteArchive wrote, or one a zip tool made with
// stored entries: each entry's name without its folders, its bytes checked
// against its CRC-32. Throws DataFileError, naming the archive by
// `shownName`, where the archive is cut or broken, an entry is compressed,
// encrypted or larger than a data file may be (kMaxDataFileSize), or a name
// comes twice.
std::vector<ArchiveFile> ReadArchive(std::string_view bytes, const std::string& shownName);

std::uint32_t Crc32(std::string_view bytes);

}  // namespace veltrix
