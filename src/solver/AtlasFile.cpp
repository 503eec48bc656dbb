// SPDX-License-Identifier: MIT
// The atlas file: the table as it is saved and loaded, with its checksum.
//
// File format, all numbers little-endian:
//   16 bytes  "VELTRIX atlas 1\n"
//    4 bytes  the number of layouts, 43046721
//    4 bytes  the jump limit, 99
//    4 bytes  the piece counts in the table: bit k for k pieces; 0x1FFFF
//    4 bytes  n, the number of codes (1..254)
//   2n bytes  for codes 1..n in turn: its MOVEs, then its JUMPs, one byte each
//   43046721 bytes: the code of each layout by LayoutIndex; 0 no solution,
//             255 a piece count not in the table
//    4 bytes  CRC-32 (zlib's) of everything before it
#include <cstring>
#include <fstream>

#include "solver/Atlas.h"
#include "stages/FileSystem.h"

namespace veltrix {
namespace {

const char kMagic[] = "VELTRIX atlas 1\n";
constexpr std::size_t kMagicSize = 16;

// Four bytes a step (slicing by four): the whole table's checksum is read
// at every start of the tool.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t n) {
  static const auto table = [] {
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i) {
      for (std::size_t s = 1; s < 4; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu];
    }
    return t;
  }();
  const auto* p = static_cast<const unsigned char*>(data);
  crc = ~crc;
  for (; n >= 4; n -= 4, p += 4) {
    crc ^= std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
    crc = table[3][crc & 0xFFu] ^ table[2][(crc >> 8) & 0xFFu] ^ table[1][(crc >> 16) & 0xFFu] ^
          table[0][crc >> 24];
  }
  for (; n > 0; --n, ++p) crc = table[0][(crc ^ *p) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

void PutU32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFFu);
}
std::uint32_t GetU32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= std::uint32_t{static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)])} << (8 * i);
  return v;
}

}  // namespace

std::string Atlas::Header() const {
  std::string h(kMagic, kMagicSize);
  PutU32(h, kLayoutCount);
  PutU32(h, static_cast<std::uint32_t>(jumpLimit_));
  PutU32(h, pieceCounts_);
  PutU32(h, static_cast<std::uint32_t>(codes_.size() - 1));
  for (std::size_t c = 1; c < codes_.size(); ++c) {
    h += static_cast<char>(codes_[c].moves);
    h += static_cast<char>(codes_[c].jumps);
  }
  return h;
}

std::uint32_t Atlas::Checksum() const {
  const std::string h = Header();
  return Crc32(Crc32(0, h.data(), h.size()), table_.data(), table_.size());
}

void Atlas::Save(const std::string& path) const {
  std::string out = Header();
  out.append(reinterpret_cast<const char*>(table_.data()), table_.size());
  PutU32(out, Checksum());
  try {
    SaveFileAtomically(path, out, out.size());  // no data file: no data-file bound
  } catch (const DataFileError& e) {
    throw AtlasError(e.what());
  }
}

Atlas Atlas::Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw AtlasError("cannot open " + path);
  std::string in;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  f.seekg(0);
  if (size > 0 && size < (std::streamoff{1} << 30)) {
    in.resize(static_cast<std::size_t>(size));
    f.read(in.data(), size);
    if (!f) in.clear();
  }
  auto bad = [&](const std::string& why) {
    return AtlasError(path + ": not an atlas of this game (" + why + ")");
  };
  constexpr std::size_t kCodesAt = kMagicSize + 16;
  if (in.size() < kCodesAt || in.compare(0, kMagicSize, kMagic) != 0) throw bad("no header");
  if (GetU32(in, kMagicSize) != kLayoutCount) throw bad("wrong layout count");
  Atlas atlas;
  atlas.jumpLimit_ = static_cast<int>(GetU32(in, kMagicSize + 4));
  atlas.pieceCounts_ = GetU32(in, kMagicSize + 8);
  const std::uint32_t codes = GetU32(in, kMagicSize + 12);
  if (atlas.pieceCounts_ > 0x1FFFFu || atlas.jumpLimit_ < 1 || atlas.jumpLimit_ > 254)
    throw bad("wrong header");
  if (codes == 0 || codes >= kNotBuilt) throw bad("wrong code count");
  const std::size_t tableAt = kCodesAt + 2 * std::size_t{codes};
  if (in.size() != tableAt + kLayoutCount + 4) throw bad("wrong size");
  if (Crc32(0, in.data(), in.size() - 4) != GetU32(in, in.size() - 4)) throw bad("checksum mismatch");
  atlas.codes_.push_back(Record{kNoRecord, kNoRecord});
  for (std::uint32_t c = 0; c < codes; ++c) {
    const std::size_t at = kCodesAt + 2 * std::size_t{c};
    atlas.codes_.push_back(
        Record{static_cast<unsigned char>(in[at]), static_cast<unsigned char>(in[at + 1])});
  }
  atlas.table_.assign(in.begin() + static_cast<std::ptrdiff_t>(tableAt),
                      in.begin() + static_cast<std::ptrdiff_t>(tableAt + kLayoutCount));
  for (std::uint32_t i = 0; i < kLayoutCount; ++i) {
    const std::uint8_t c = atlas.table_[i];
    if (c > codes && (c != kNotBuilt || atlas.Covers(LayoutAt(i)))) throw bad("a code out of range");
  }
  return atlas;
}

}  // namespace veltrix
