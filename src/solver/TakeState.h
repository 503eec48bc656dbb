// SPDX-License-Identifier: MIT
#pragma once
// How a state is taken, the same for the search alone and the shared one:
// whether its board's slot lets it in, the new MOVEs it makes, the own
// jumps it leaves to follow, and the short finishes that lower the bound.
#include <bit>
#include <cstdint>

#include "solver/JumpLists.h"
#include "solver/KnownBound.h"
#include "solver/SearchState.h"

namespace veltrix::search {

// A state one MOVE worse than its board's first label and with no fewer
// JUMPs, or two MOVEs worse, can do nothing that first state could not do
// as well: it only pays one MOVE more to start the same jumps.
inline bool Dominated(const Slot& slot, std::uint32_t m, std::uint32_t j) {
  return slot.moves != 0 && (m >= slot.moves + 1u || (m == slot.moves && j + 1 >= slot.jumps));
}

// Whether a state at (m, j) whose last jump landed on `last` is taken, its
// board's slot being `old`; `now` is the slot once it is. A state is left
// out when its board was taken with this landing cell, or it is dominated.
inline bool AdmitState(Slot old, std::uint32_t last, std::uint32_t m, std::uint32_t j, Slot& now) {
  if ((old.visited >> last) & 1u) return false;
  if (Dominated(old, m, j)) return false;
  now = old;
  now.visited = static_cast<std::uint16_t>(now.visited | (1u << last));
  if (now.moves == 0 && m < 255 && j < 255) {
    now.moves = static_cast<std::uint8_t>(m + 1);
    now.jumps = static_cast<std::uint8_t>(j + 1);
  }
  return true;
}

// An earlier state A of this board at the same MOVEs, taken with no more
// JUMPs, makes every new MOVE this state B could: a jump by a piece other
// than A's last at (m + 1, jA + 1) <= (m + 1, j + 1), one by A's last piece
// even at (m, jA + 1). Only B's own jumps are left to it. (A itself may
// have been such a state: its witness came earlier still, so the chain
// ends at a state that did make them.)
inline bool IsRepeat(Slot old, std::uint32_t m) { return old.moves == m + 1; }

// The own jumps of a taken state (not the solution) at `index`, whose board
// has rank r, handed to push as the states that follow it; returns the
// board's jump lists.
template <class Push>
inline const std::uint32_t* FollowState(const planar::JumpLists& lists, int pieces, const Node& node,
                                        std::uint32_t r, std::uint32_t index, Push&& push) {
  const std::uint32_t last = node.link & 15u;
  const std::uint32_t* begins = lists.Begins(r >> pieces);
  const planar::ListedJump* jumps = lists.Jumps();
  for (std::uint32_t i = begins[last]; i < begins[last + 1]; ++i) {
    push(Node{planar::Apply(node.board, jumps[i]), (index << 5) | jumps[i].to});
  }
  return begins;
}

// After a state at (m, j) is taken: its finishes of one or two jumps lower
// the bound. Two jumps flip at most four pieces: worth a look with four
// face-down.
inline void LowerBoundFrom(KnownBound& bound, const planar::JumpLists& lists, const Node& node,
                           const std::uint32_t* begins, std::uint32_t m, std::uint32_t j) {
  if (planar::Bits16(planar::Occupied(node.board) & ~(node.board >> 16)) <= 4)
    bound.LowerByShortFinish(lists, node.board, begins, node.link & 15u, m, j);
}

// The new MOVEs of state `parent` (board b, its last jump landed on `last`,
// -1 for none) taken at (m - 1, j - 1): every piece's jumps but the last
// one's, written to out; their count. At the bound's level the MOVE made
// must finish the board: none when the jumps still needed do not fit, and
// only a face-up piece's (see KnownBound::MayReach).
inline std::size_t WriteNewMoves(const planar::JumpLists& lists, const KnownBound& bound, Planar b, int last,
                                 std::uint32_t parent, std::uint32_t m, std::uint32_t j, Node* out) {
  const std::uint32_t* begins = lists.Begins(planar::T().combRank[planar::Occupied(b)]);
  const planar::ListedJump* list = lists.Jumps();
  std::size_t n = 0;
  auto write = [&](std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t k = from; k < to; ++k)
      out[n++] = Node{planar::Apply(b, list[k]), (parent << 5) | list[k].to};
  };
  if (m == bound.moves) {
    if (j - 1 + JumpsStillNeeded(b) > bound.jumps) return 0;
    std::uint32_t movers = (b >> 16) & planar::Occupied(b) & ~(last < 0 ? 0u : 1u << last);
    for (; movers != 0; movers &= movers - 1) {
      const int cell = std::countr_zero(movers);
      write(begins[cell], begins[cell + 1]);
    }
    return n;
  }
  // The lists run in cell order: all but the last piece's are two runs.
  write(begins[0], last < 0 ? begins[kCells] : begins[last]);
  if (last >= 0) write(begins[last + 1], begins[kCells]);
  return n;
}

}  // namespace veltrix::search
