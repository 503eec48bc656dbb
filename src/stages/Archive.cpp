// SPDX-License-Identifier: MIT
#include "stages/Archive.h"

#include <array>
#include <set>

#include "shared/Texts.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace veltrix {

namespace {

// Writes and reads zip archives whose files are stored uncompressed. WriteArchive builds the local
// records and the central directory side by side in one pass, then appends the directory and the
// end record. ReadArchive goes the other way: it finds the end record, walks the directory it
// points to, and follows each entry to its file's bytes. A check that fails while reading throws,
// so the caller gets the whole list or nothing.
constexpr std::uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEnd = 0x06054b50;

// Low byte first, whatever the machine's byte order; bits above the low 16 are dropped.
void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
// Low half first: 0x04034b50 goes out as the bytes 50 4b 03 04.
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Without the casts a byte of 0x80 or more could sign-extend over the higher bits. Nothing checks
// the range here: the caller makes sure that at + 1 lies inside b.
std::uint32_t Get16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t Get32(std::string_view b, std::size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

}  // namespace

// The table is made once, on the first call, and holds the effect of eight single-bit steps, so
// the loop below takes a byte at a time. Empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xffffffffu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xff] ^ (crc >> 8);
  return crc ^ 0xffffffffu;
}

std::string WriteArchive(const std::vector<ArchiveFile>& files, const ArchiveTime& when) {
  // MS-DOS time: two-second steps, years from 1980.
  const std::uint32_t time = static_cast<std::uint32_t>(when.hour << 11 | when.minute << 5 | when.second / 2);
  // Day in bits 0 to 4, month in 5 to 8, year from 9 up: 5 March 2024 is 44 << 9 | 3 << 5 | 5 =
  // 22629. The year must lie in 1980 to 2107 to fit its seven bits.
  const std::uint32_t date = static_cast<std::uint32_t>((when.year - 1980) << 9 | when.month << 5 | when.day);
  std::string out, central;
  for (const ArchiveFile& f : files) {
    // Taken before the header is appended, so it is where this file's local header starts; the
    // central entry stores it.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(f.bytes), size = static_cast<std::uint32_t>(f.bytes.size());
    // What the local header and the central one share, from "version
    // needed" (1.0: stored) to the name's length.
    std::string common;
    Put16(common, 10);
    Put16(common, 0);  // no flags
    Put16(common, 0);  // stored
    Put16(common, time);
    Put16(common, date);
    Put32(common, crc);
    // Packed and unpacked size, equal because nothing is compressed.
    Put32(common, size);
    Put32(common, size);
    Put16(common, static_cast<std::uint32_t>(f.name.size()));
    Put32(out, kLocalHeader);
    out += common;
    Put16(out, 0);  // no extra field
    out += f.name;
    out += f.bytes;
    Put32(central, kCentralHeader);
    Put16(central, 20);  // made by MS-DOS, zip 2.0: no Unix modes, so unzip gives the player's own
    central += common;
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += f.name;
  }
  // Measured before the directory is appended: the end record needs its start.
  const std::uint32_t centralAt = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, kEnd);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(files.size()));
  Put16(out, static_cast<std::uint32_t>(files.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralAt);
  Put16(out, 0);  // no comment
  return out;
}

bool LooksLikeArchive(std::string_view bytes) {
  // An archive without files begins with its end record. The length test must come first, as Get32
  // does not check.
  return bytes.size() >= 4 && (Get32(bytes, 0) == kLocalHeader || Get32(bytes, 0) == kEnd);
}

std::vector<ArchiveFile> ReadArchive(std::string_view b, const std::string& shownName) {
  auto broken = [&](const std::string& why) {
    return DataFileError(Text(Txt::FileCannotRead, {{"path", shownName}, {"why", why}}));
  };
  auto about = [](Txt why, const std::string& name) { return Text(why, {{"name", name}}); };
  // The end record lies in the last 22 bytes, or before a comment of at
  // most 65535.
  if (b.size() < 22) throw broken(Text(Txt::ArchiveNotZip));
  std::size_t end = b.size() - 22;
  const std::size_t lowest = b.size() > 22 + 0xffff ? b.size() - 22 - 0xffff : 0;
  // Walks back from the last possible place. The signature could also turn up inside a comment, so
  // the comment length must reach exactly to the end: in 100 bytes with a 10-byte comment, 68 + 22
  // + 10 = 100.
  while (Get32(b, end) != kEnd || end + 22 + Get16(b, end + 20) != b.size()) {
    // Tested before the step down, so end cannot wrap below zero.
    if (end == lowest) throw broken(Text(Txt::ArchiveNotZip));
    --end;
  }
  const std::uint32_t count = Get16(b, end + 10), centralSize = Get32(b, end + 12),
                      centralAt = Get32(b, end + 16);
  if (Get16(b, end + 4) != 0 || Get16(b, end + 6) != 0 || Get16(b, end + 8) != count ||
      std::size_t{centralAt} + centralSize > end)
    throw broken(Text(Txt::ArchiveBadDirectory));
  std::vector<ArchiveFile> files;
  std::set<std::string> seen;
  std::size_t at = centralAt;
  for (std::uint32_t k = 0; k < count; ++k) {
    // The 46 fixed bytes must fit before their fields are read; the variable part is checked once
    // its lengths are known.
    if (at + 46 > end || Get32(b, at) != kCentralHeader) throw broken(Text(Txt::ArchiveBadDirectory));
    const std::uint32_t flags = Get16(b, at + 8), method = Get16(b, at + 10), crc = Get32(b, at + 16);
    const std::uint32_t packed = Get32(b, at + 20), size = Get32(b, at + 24);
    const std::size_t nameLength = Get16(b, at + 28), extra = Get16(b, at + 30), comment = Get16(b, at + 32);
    const std::size_t local = Get32(b, at + 42);
    if (at + 46 + nameLength + extra + comment > end) throw broken(Text(Txt::ArchiveBadDirectory));
    std::string name(b.substr(at + 46, nameLength));
    // Moves on before the folder check, whose continue would otherwise leave at on the same entry.
    at += 46 + nameLength + extra + comment;
    if (name.empty() || name.back() == '/') continue;  // a folder
    // Folders are dropped, with either slash, so a/x and b/x both become x and the second is
    // refused below as a duplicate.
    name = name.substr(name.find_last_of("/\\") + 1);
    if (flags & 1) throw broken(about(Txt::ArchiveEncrypted, name));
    if (method != 0) throw broken(about(Txt::ArchiveCompressed, name));
    if (packed != size) throw broken(Text(Txt::ArchiveBadDirectory));
    if (size > kMaxDataFileSize)
      throw broken(
          Text(Txt::ArchiveTooLarge, {{"name", name}, {"size", static_cast<long long>(kMaxDataFileSize)}}));
    if (local + 30 > centralAt || Get32(b, local) != kLocalHeader)
      throw broken(about(Txt::ArchiveFileBroken, name));
    // The local header's own lengths count here: its extra field may differ in length from the
    // central entry's.
    const std::size_t data = local + 30 + Get16(b, local + 26) + Get16(b, local + 28);
    if (data + size > centralAt) throw broken(about(Txt::ArchiveFileCut, name));
    std::string bytes(b.substr(data, size));
    if (Crc32(bytes) != crc) throw broken(about(Txt::ArchiveFileBroken, name));
    // Must come before name is moved from.
    if (!seen.insert(name).second) throw broken(about(Txt::ArchiveTwice, name));
    files.push_back({std::move(name), std::move(bytes)});
  }
  return files;
}

}  // namespace veltrix
