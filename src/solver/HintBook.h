// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/cells.h"
#include "shared/record.h"
#include "solver/Board.h"

// The hint book: the search's own answers for the positions a player meets
// on the optimal lines of the shipped stages, kept so that the hint most
// asked for comes at once. The stage tool writes it from the library; the
// game carries it (assets/hint-book.bin) and asks the search only off it.

namespace veltrix {

// A position and what SolveFrom answers there, with any jump limit that
// leaves at least optimum.jumps jumps: the first jump of its optimal path.
struct BookEntry {
  Board board = 0;
  std::int32_t lastLanding = -1;  // -1, or the cell the last jump landed on
  std::int32_t from = -1, to = -1;
  Record optimum{kNoRecord, kNoRecord};
};

// Entries in rising order of (board, lastLanding), one a position.
using HintBook = std::vector<BookEntry>;

// The entry of a position, or null. Keyed by the position alone: a stage
// the player draws meets the book only where its position is one of them,
// and then the book's answer is the search's.
const BookEntry* LookUpHint(const HintBook& book, Board board, int lastLanding);

// The positions on the optimal lines from each start: the line Solve finds
// and the one a player who follows the hints from the start walks (the
// same but where the search picks another path of the same optimum from a
// later position), each with SolveFrom's answer, on up to `threads`
// threads. A start without a solution gives none.
HintBook MakeHintBook(const std::vector<Board>& starts, int threads);

// The bytes of a book: the 16 bytes "VELTRIX hints 1\n", the number of
// entries as a little-endian 32-bit number, then each entry in 8 bytes:
// its board (little-endian, 32 bits), lastLanding + 1, from * 16 + to, the
// optimum's MOVEs, its JUMPs.
std::string FormatHintBook(const HintBook& book);

// The entries of a book's bytes; false (out untouched) when they are not
// such a book: another header, a count the bytes do not hold, entries out
// of rising order, a board that is no layout, a last landing past cell 15,
// a jump the board does not have, an optimum of no JUMP or of fewer JUMPs
// than MOVEs (no MOVE is right where the rest goes on with the last one).
bool ParseHintBook(std::string_view bytes, HintBook& out);

}  // namespace veltrix
