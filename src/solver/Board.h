// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "shared/cells.h"

// The board as the solver, the atlas and the stage tool speak of it, and the
// rules of a jump on it. The game has its own rules (play/); the
// differential test holds the two together.

namespace veltrix {

// A board in 32 bits: cell i (0..15, x + 4y - 5) in bits 2i and 2i + 1,
// holding the cell code 0 (empty), 1 (face-down) or 2 (face-up).
using Board = std::uint32_t;

constexpr std::int32_t CodeAt(Board b, int cell) { return static_cast<std::int32_t>((b >> (2 * cell)) & 3u); }
constexpr Board WithCode(Board b, int cell, std::int32_t code) {
  return (b & ~(3u << (2 * cell))) | (static_cast<Board>(code) << (2 * cell));
}
// No face-down piece: codes 1 are the only ones with the low bit set.
constexpr bool IsSolved(Board b) { return (b & 0x55555555u) == 0; }
int PieceCount(Board b);
int FaceDownCount(Board b);

// From a stage layout such as Library::StageCells[s] (x and y 1..4). False
// when a cell holds anything but 0, 1 or 2.
bool BoardFromCells(const std::int32_t (&cells)[5][5], Board& out);
void BoardToCells(Board b, std::int32_t (&cells)[5][5]);
// Sixteen digits 0..2, row by row from the top-left cell: "0100000000002002".
bool ParseLayout(std::string_view text, Board& out);
std::string FormatLayout(Board b);

struct Jump {
  int from;     // cell the piece left
  int to;       // cell it landed on
  Board after;  // the board after the jump
};

// The jumps of the piece on `cell`, in the game's direction order (up-left,
// up, up-right, left, right, down-left, down, down-right). At most three.
int ListJumpsFrom(Board b, int cell, Jump (&out)[3]);
// Every jump on b: pieces in cell order, each in direction order.
std::vector<Jump> ListJumps(Board b);

// The eight symmetries of the square (0 is the identity).
Board Transform(Board b, int symmetry);
// The smallest of the eight images: equal for boards that are the same up
// to symmetry.
Board Canonical(Board b);

// A layout of `pieces` pieces on cells drawn at random, each face-down with
// the chance faceDownPercent in 100: the random layouts of the tool and the
// tests.
Board RandomLayout(std::mt19937& rng, int pieces, int faceDownPercent);

// The move list of a run of jumps: one entry per MOVE, such as "A-CK".
std::vector<std::string> MoveList(const std::vector<Jump>& path);

}  // namespace veltrix
