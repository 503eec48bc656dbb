// SPDX-License-Identifier: MIT
#include "solver/KnownBound.h"

namespace veltrix::search {

using namespace planar;

// Lowers the bound for p, reached with m MOVEs and j jumps, wherever one jump, or two by the same
// piece, turn up all that is still face-down. `begins` must be the row of p's own occupied set.
void KnownBound::LowerByShortFinish(const JumpLists& lists, Planar p, const std::uint32_t* begins,
                                    std::uint32_t last, std::uint32_t m, std::uint32_t j) {
  const std::uint32_t down = Occupied(p) & ~(p >> 16);
  const ListedJump* list = lists.Jumps();
  for (std::uint32_t i = begins[0]; i < begins[kCells]; ++i) {
    // The jumping piece keeps its face: it must be face-up already.
    if (((p >> (16 + list[i].from)) & 1u) == 0) continue;
    // Going on with the piece that landed last costs no new MOVE.
    const std::uint32_t made = list[i].from == last ? m : m + 1;
    if (list[i].flips == down) {
      Lower(made, j + 1);
      continue;
    }
    // Or two jumps by the same piece.
    const Planar after = Apply(p, list[i]);
    const std::uint32_t down1 = Occupied(after) & ~(after >> 16);
    const std::uint32_t rest = down1 & (down1 - 1);
    // Clearing the lowest bit twice leaves something only when three or more are face-down: 1011,
    // 1010, 1000 is skipped.
    if ((rest & (rest - 1)) != 0) continue;
    const std::uint32_t* next = lists.Begins(T().combRank[Occupied(after)]);
    for (std::uint32_t k = next[list[i].to]; k < next[list[i].to + 1]; ++k) {
      if (list[k].flips == down1) Lower(made, j + 2);
    }
  }
}

// Depth first, with the piece on `cell` making every jump. `left` must be at least 1, as the first
// jump is tried without checking it.
bool KnownBound::FinishesAlone(const JumpLists& lists, Planar p, std::uint32_t cell, std::uint32_t left) {
  const std::uint32_t* begins = lists.Begins(T().combRank[Occupied(p)]);
  const ListedJump* list = lists.Jumps();
  for (std::uint32_t i = begins[cell]; i < begins[cell + 1]; ++i) {
    const Planar after = Apply(p, list[i]);
    const std::uint32_t need = JumpsStillNeeded(after);
    if (need == 0) return true;
    // After this jump left - 1 remain, so need may be at most that; with left = 1 the recursion
    // ends here.
    if (need < left && FinishesAlone(lists, after, list[i].to, left - 1)) return true;
  }
  return false;
}

}  // namespace veltrix::search
