// SPDX-License-Identifier: MIT
#include "solver/Board.h"

#include <algorithm>

#include "solver/Planar.h"

namespace veltrix {

using namespace planar;

namespace {
// Converts boards between their packed 32-bit form and cell grids, digit texts and move letters,
// and lists, mirrors and draws them. The jump listers unpack the board with ToPlanar, let the
// planar walkers call back once per jump, and pack each resulting board again with FromPlanar.
// Readers of outside input build a local board and hand it over only once each cell has passed.
const char kLetters[] = "ABCDEFGHIJKLMNOP";
}  // namespace

// Codes 1 and 2 both leave the even bit of their pair set after the fold, so a piece counts once.
// Stray odd bits must not be counted.
int PieceCount(Board b) { return Bits32(PackEven(b | (b >> 1))); }
int FaceDownCount(Board b) { return Bits32(b & kLowBits); }

bool BoardFromCells(const std::int32_t (&cells)[5][5], Board& out) {
  Board b = 0;
  for (int i = 0; i < kCells; ++i) {
    const std::int32_t code = cells[ColumnOf(i)][RowOf(i)];
    if (code < 0 || code > 2) return false;
    b = WithCode(b, i, code);
  }
  out = b;
  return true;
}

void BoardToCells(Board b, std::int32_t (&cells)[5][5]) {
  for (int i = 0; i < kCells; ++i) cells[ColumnOf(i)][RowOf(i)] = CodeAt(b, i);
}

bool ParseLayout(std::string_view text, Board& out) {
  if (text.size() != kCells) return false;
  Board b = 0;
  for (int i = 0; i < kCells; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c < '0' || c > '2') return false;
    b = WithCode(b, i, c - '0');
  }
  out = b;
  return true;
}

std::string FormatLayout(Board b) {
  std::string s(kCells, '0');
  for (int i = 0; i < kCells; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + CodeAt(b, i));
  return s;
}

int ListJumpsFrom(Board b, int cell, Jump (&out)[3]) {
  int n = 0;
  if (CodeAt(b, cell) == 0) return 0;
  // The callback fills out without a bound check, so the caller's three slots rely on a piece
  // having at most three jumps.
  ForEachJump(ToPlanar(b), cell, [&](int from, int to, Planar after) {
    out[n++] = Jump{from, to, FromPlanar(after)};
  });
  return n;
}

std::vector<Jump> ListJumps(Board b) {
  std::vector<Jump> jumps;
  ForEachPieceJump(ToPlanar(b), [&](int from, int to, Planar after) {
    jumps.push_back(Jump{from, to, FromPlanar(after)});
  });
  return jumps;
}

Board Transform(Board b, int symmetry) {
  Board out = 0;
  for (int i = 0; i < kCells; ++i) {
    // Columns and rows count from 1, the flips from 0. Flips come before the swap: under symmetry
    // 5, cell 1 at (1, 0) goes to (2, 0), then (0, 2), which is cell 8.
    int x = ColumnOf(i) - 1, y = RowOf(i) - 1;
    if (symmetry & 1) x = 3 - x;
    if (symmetry & 2) y = 3 - y;
    if (symmetry & 4) std::swap(x, y);
    out = WithCode(out, x + 4 * y, CodeAt(b, i));
  }
  return out;
}

Board Canonical(Board b) {
  Board best = b;
  for (int s = 1; s < 8; ++s) best = std::min(best, Transform(b, s));
  return best;
}

std::vector<std::string> MoveList(const std::vector<Jump>& path) {
  std::vector<std::string> moves;
  for (std::size_t k = 0; k < path.size(); ++k) {
    // A jump from the cell just landed on extends the last entry: 0 to 2, then 2 to 10, gives
    // "A-CK".
    if (k > 0 && path[k].from == path[k - 1].to) {
      moves.back() += kLetters[path[k].to];
    } else {
      moves.push_back({kLetters[path[k].from], '-', kLetters[path[k].to]});
    }
  }
  return moves;
}

Board RandomLayout(std::mt19937& rng, int pieces, int faceDownPercent) {
  int cells[kCells];
  for (int i = 0; i < kCells; ++i) cells[i] = i;
  // Taking a prefix of the shuffled cells keeps them distinct; pieces must not exceed kCells.
  std::shuffle(cells, cells + kCells, rng);
  Board b = 0;
  for (int k = 0; k < pieces; ++k) {
    const bool down = static_cast<int>(rng() % 100) < faceDownPercent;
    b = WithCode(b, cells[k], down ? kFaceDown : kFaceUp);
  }
  return b;
}

}  // namespace veltrix
