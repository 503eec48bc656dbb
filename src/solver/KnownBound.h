// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

#include "solver/JumpLists.h"
#include "solver/SearchState.h"

namespace veltrix::search {

// The bound: a solution known to exist, (moves, jumps), from a taken state
// at (m, j) that one piece solves in one or two jumps. From then on, at the
// bound's level and the one before, a state that cannot reach a solution as
// good as the bound (MayReach) is not taken. That is exact: the optimum is
// no worse than the bound, so no optimal line passes such a state. Leaving
// one out may let in a later state of the same board that it would have
// kept out (by its landing cell, or by the board label it would have set),
// but that one is no better than the state left out, so it lies on no
// optimal line either: it is not the solution and reaches no state of an
// optimal line first. The states of the optimal lines are taken as without
// the bound, in the same order and from the same parents: the same solution
// comes first, with the same path.
struct KnownBound {
  std::uint32_t moves = ~0u, jumps = ~0u;  // ~0u: none yet

  // Whether a bound is known. It is found at most a MOVE beyond the level
  // that finds it, and the levels are taken in order, so from then on every
  // level taken is the bound's or the one before: MayReach applies to each.
  bool Known() const { return moves != ~0u; }
  void Lower(std::uint32_t m, std::uint32_t j) {
    if (m < moves || (m == moves && j < jumps)) moves = m, jumps = j;
  }

  // The finishes of p in one or two jumps by one face-up piece, from a
  // state taken at (m, j) whose last jump landed on `last`; begins are p's
  // jump lists.
  void LowerByShortFinish(const planar::JumpLists& lists, Planar p, const std::uint32_t* begins,
                          std::uint32_t last, std::uint32_t m, std::uint32_t j);

  // Whether a state at (m, j) whose last jump landed on `piece` may still
  // lie on a line that reaches the bound, once it is Known. At the bound's
  // level every MOVE is made: only this piece jumps on, keeping its face,
  // so it must be face-up and solve the board alone within the jumps left.
  // One level before, another MOVE may follow, but the jumps still needed
  // must fit unless this piece, face-up, solves the board alone, a MOVE
  // fewer than the bound.
  bool MayReach(const planar::JumpLists& lists, Planar p, std::uint32_t piece, std::uint32_t m,
                std::uint32_t j) const {
    const std::uint32_t need = JumpsStillNeeded(p);
    const bool pieceUp = ((p >> (16 + piece)) & 1u) != 0;
    if (m != moves) return pieceUp || j + need <= jumps;
    if (j + need > jumps) return false;
    if (need == 0) return true;
    if (!pieceUp) return false;
    const std::uint32_t left = jumps - j;
    return left > kFinishDepth || FinishesAlone(lists, p, piece, left);
  }
  // How deep FinishesAlone looks: beyond, a state is kept unlooked at.
  static constexpr std::uint32_t kFinishDepth = 4;

  // Whether the piece on `cell` solves p by itself within `left` (1 or
  // more) jumps.
  static bool FinishesAlone(const planar::JumpLists& lists, Planar p, std::uint32_t cell, std::uint32_t left);
};

}  // namespace veltrix::search
