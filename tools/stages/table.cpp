// SPDX-License-Identifier: MIT
// five-stars: the five-star layouts up to symmetry, the table a new stage
// of five stars is picked from.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "options.h"
#include "solver/Atlas.h"
#include "solver/LayoutTable.h"
#include "solver/Solver.h"

namespace veltrix::tool {

namespace {

// Picks the five-star layouts out of the atlas and writes one per symmetry class to a file.
// FiveStars finds the lowest code that earns five stars, walks the whole table for layouts at or
// above it, sorts the representatives and hands them to FormatLayoutTable. The atlas must load
// first, as both the codes and the layouts come from it.
const char kFiveStarsHelp[] =
    "usage: veltrix-stages five-stars --out FILE [--atlas FILE]\n"
    "\n"
    "Writes the table of the five-star layouts (solvable, with a face-down\n"
    "piece, an optimum of 15/20 or more) that the game picks a new stage of\n"
    "five stars from: one layout of each class under the eight symmetries of\n"
    "the square, the smallest of its images, read from the atlas table (see\n"
    "atlas: FILE with --atlas, else ~/.cache/veltrix/veltrix-atlas.bin).\n"
    "Prints how many layouts and classes it holds. The game carries the\n"
    "table as assets/five-stars.bin.\n"
    "\n"
    "The table: the 16 bytes \"VELTRIX table 1\\n\", the number of layouts as\n"
    "a little-endian 32-bit number, then each layout as one (two bits a\n"
    "cell, cell A lowest), in rising order.\n"
    "\n"
    "Exit status: 0 written, 1 the file could not be written, 2 wrong usage\n"
    "or no table.\n";

}  // namespace

int FiveStars(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kFiveStarsHelp;
    return 0;
  }
  std::string out, atlasFile;
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (a == "--atlas" && i + 1 < argc)
      atlasFile = argv[++i];
    else
      ok = false;
  }
  if (!ok || out.empty()) {
    std::cerr << kFiveStarsHelp;
    return kUsage;
  }
  std::unique_ptr<Atlas> atlas;
  std::string where;
  if (!OpenAtlas(atlasFile, atlas, where)) return kUsage;
  if (!atlas) {
    std::cerr << "five-stars: no atlas at " << where << "\n";
    return kUsage;
  }
  // Codes rise with the optimum: the five-star ones are those from the first.
  const std::vector<Record>& codes = atlas->Codes();
  // Slot 0 stands for no solution, not an optimum, so the scan starts at 1. If no code earns five
  // stars, first ends at codes.size() and nothing is picked.
  std::size_t first = 1;
  while (first < codes.size() && StarsFor(codes[first]) < 5) ++first;
  std::vector<Board> classes;
  std::uint64_t layouts = 0;
  const std::vector<std::uint8_t>& table = atlas->Table();
  for (std::uint32_t index = 0; index < kLayoutCount; ++index) {
    const std::uint8_t c = table[index];
    if (c == Atlas::kUnsolvable || c == Atlas::kNotBuilt || c < first) continue;
    const Board b = LayoutAt(index);
    if (FaceDownCount(b) == 0) continue;
    ++layouts;
    // Of up to eight images exactly one equals the canonical form, so each class enters once while
    // layouts counts them all.
    if (Canonical(b) == b) classes.push_back(b);
  }
  // The file promises rising order, which index order does not give: cell A is the highest base 3
  // digit of an index but the lowest bits of a stored layout.
  std::sort(classes.begin(), classes.end());
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << FormatLayoutTable(classes);
  file.close();
  // Buffered bytes may fail only when flushed, so the stream is tested after close.
  if (!file) {
    std::cerr << "five-stars: cannot write " << out << "\n";
    return 1;
  }
  std::cout << layouts << " five-star layouts, " << classes.size() << " up to symmetry, written to " << out
            << "\n";
  return 0;
}

}  // namespace veltrix::tool
