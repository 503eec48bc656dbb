// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace veltrix {

// Cell codes. Selecting adds 2, deselecting subtracts 2, turning over is 3 - c.
enum : std::int32_t {
  kEmpty = 0,
  kFaceDown = 1,
  kFaceUp = 2,
  kSelectedFaceDown = 3,
  kSelectedFaceUp = 4,
};

constexpr int kCells = 16;
constexpr int kMaxStages = 100;  // every per-stage table has slots 0..100
constexpr int kMaxSteps = 100;   // History, JumpLog, Notation: 0..100
constexpr int kJumpLimit = 99;
constexpr std::int32_t kNoRecord = 99;

// Column x and row y run 1..4; cell index 0..15 is x + 4y - 5.
constexpr int ColumnOf(int index) { return index % 4 + 1; }
constexpr int RowOf(int index) { return index / 4 + 1; }
constexpr int CellIndexOf(int x, int y) { return x + 4 * y - 5; }
constexpr bool OnBoard(int x, int y) { return x >= 1 && x <= 4 && y >= 1 && y <= 4; }

// Number of the picture of the list that shows code c in the given set.
// Computed in 64 bits: a hand-edited file may hold any 32-bit code, and the
// window shows numbers outside 1..20 as a blank cell.
constexpr std::int64_t PictureFor(std::int32_t pieceSet, std::int32_t code) {
  return 5 * static_cast<std::int64_t>(pieceSet) + code - 4;
}
constexpr int kPictureCount = 20;  // five per set, four sets
// The stage editor draws in the first set whatever PieceSet holds.
constexpr std::int32_t kEditorPieceSet = 1;
// Label17: the move list shows at most this many moves.
constexpr int kMoveListLabels = 30;
// Selecting adds this to a piece's code, deselecting takes it off.
constexpr std::int32_t kSelectionMark = 2;
static_assert(kFaceDown + kSelectionMark == kSelectedFaceDown && kFaceUp + kSelectionMark == kSelectedFaceUp);
static_assert(3 - kFaceDown == kFaceUp, "turning over is 3 - c");

}  // namespace veltrix
