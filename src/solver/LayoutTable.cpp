// SPDX-License-Identifier: MIT
#include "solver/LayoutTable.h"

#include <cstdint>

namespace veltrix {

namespace {
// Turns layouts into table bytes and back, both through one little-endian word order, so the bytes
// do not depend on the machine. Parsing checks the header, then the length, then each layout.
constexpr std::string_view kHeader = "VELTRIX table 1\n";

void PutWord(std::string& out, std::uint32_t word) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((word >> (8 * k)) & 0xFFu);
}

std::uint32_t WordAt(std::string_view bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (int k = 0; k < 4; ++k)
    word |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]))
            << (8 * k);
  return word;
}

// Two bits a cell, each 0..2: the code 3 is no layout.
bool IsLayout(Board b) { return (b & (b >> 1) & 0x55555555u) == 0; }
}  // namespace

std::string FormatLayoutTable(const std::vector<Board>& layouts) {
  std::string out(kHeader);
  PutWord(out, static_cast<std::uint32_t>(layouts.size()));
  for (Board b : layouts) PutWord(out, b);
  return out;
}

bool ParseLayoutTable(std::string_view bytes, std::vector<Board>& out) {
  if (bytes.size() < kHeader.size() + 4 || bytes.substr(0, kHeader.size()) != kHeader) return false;
  const std::uint32_t count = WordAt(bytes, kHeader.size());
  // The division drops a remainder, so the second test catches stray bytes: 30 bytes give (30 -
  // 20) / 4 = 2 layouts, but 14 % 4 is 2. A false count is refused before the reserve.
  if ((bytes.size() - kHeader.size() - 4) / 4 != count || (bytes.size() - kHeader.size()) % 4 != 0)
    return false;
  std::vector<Board> layouts;
  layouts.reserve(count);
  for (std::uint32_t n = 0; n < count; ++n) {
    const Board b = WordAt(bytes, kHeader.size() + 4 + 4 * std::size_t{n});
    // Strictly rising, so a duplicate is refused too.
    if (!IsLayout(b) || (!layouts.empty() && b <= layouts.back())) return false;
    layouts.push_back(b);
  }
  out = std::move(layouts);
  return true;
}

}  // namespace veltrix
