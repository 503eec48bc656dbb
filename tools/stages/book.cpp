// SPDX-License-Identifier: MIT
// hint-book: the search's answers on the optimal lines of a library, the
// book the game's hint reads before it searches.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "options.h"
#include "places.h"
#include "solver/Cores.h"
#include "solver/HintBook.h"
#include "stages/Library.h"

namespace veltrix::tool {

namespace {

// Turns the start boards of a stage library into a binary hint book file. HintBookCommand parses
// its arguments, loads the library, converts each stage's cells to a Board, hands all the boards
// to MakeHintBook in one call and writes what FormatHintBook returns. The output file is opened
// only once the book is complete, so wrong usage or a failed load leaves an existing file as it
// was.
const char kHintBookHelp[] =
    "usage: veltrix-stages hint-book [DIR] --out FILE\n"
    "\n"
    "Writes the hint book of the library in DIR (by default the one check\n"
    "reads): for every position on each stage's optimal lines, the line the\n"
    "solver finds and the one a player walks who follows the hints from the\n"
    "start, the optimal search's answer there (its first jump, MOVEs and\n"
    "JUMPs). The game answers a hint from it at once where its position is\n"
    "one of them and the jumps left allow the optimum, and searches\n"
    "everywhere else. Prints how many positions it holds. The game carries\n"
    "the shipped library's book as assets/hint-book.bin.\n"
    "\n"
    "The book: the 16 bytes \"VELTRIX hints 1\\n\", the number of positions\n"
    "as a little-endian 32-bit number, then each in 8 bytes, in rising\n"
    "order of board and last landing: the board (two bits a cell, cell A\n"
    "lowest; little-endian), the cell the last jump landed on plus one (0\n"
    "for none), the first jump's cells as from * 16 + to, the optimum's\n"
    "MOVEs and JUMPs.\n"
    "\n"
    "Exit status: 0 written, 1 the library could not be read or the file\n"
    "not written, 2 wrong usage.\n";

}  // namespace

int HintBookCommand(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kHintBookHelp;
    return 0;
  }
  std::string dir, out;
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    // A closing --out without a value fails this test and, as it starts with a dash, the next one
    // too, so it ends as wrong usage. A second directory does the same, because dir is then
    // already set.
    if (a == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (dir.empty() && !a.starts_with("-"))
      dir = a;
    else
      ok = false;
  }
  if (!ok || out.empty()) {
    std::cerr << kHintBookHelp;
    return kUsage;
  }
  if (dir.empty()) dir = DefaultLibraryDir();
  if (dir.back() != '/') dir += '/';
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  try {
    LoadLibrary(dir, *lib, count);
  } catch (const DataFileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::vector<Board> starts;
  // Stages are numbered from 1. One whose cells do not convert is left out, so starts can be
  // shorter than count, and the closing message counts only the boards used.
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    if (BoardFromCells(lib->StageCells[s], b)) starts.push_back(b);
  }
  const HintBook book = MakeHintBook(starts, UsableCores());
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << FormatHintBook(book);
  // Closing flushes the last buffered bytes, so a write that fails only then still shows in the
  // test below, as does a failed open.
  file.close();
  if (!file) {
    std::cerr << "hint-book: cannot write " << out << "\n";
    return 1;
  }
  std::cout << book.size() << " positions on the optimal lines of " << starts.size() << " stages, written to "
            << out << "\n";
  return 0;
}

}  // namespace veltrix::tool
