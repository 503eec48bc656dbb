// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace veltrix {

// A position to hint from, copied out of the play so that the search may run
// on another thread while the play goes on.
struct HintQuery {
  bool valid = false;             // false in the editor: no hint there
  bool readable = false;          // false when a cell holds a code no rule knows
  std::int32_t stage = 0;         // CurrentStage
  std::uint32_t board = 0;        // the board without the selection mark, 2 bits a cell
  std::int32_t lastLanding = -1;  // where the last jump landed: a jump from there goes on with its MOVE
  std::int32_t jumpsLeft = 0;     // before the jump limit
  bool operator==(const HintQuery&) const = default;
};

struct HintAnswer {
  bool solvable = false;
  std::int32_t from = -1, to = -1;  // the first jump of an optimal solution
};

// The first jump of a solution with the fewest MOVEs, then the fewest JUMPs,
// from `asked`, within its jumps left. Touches no play state: safe on any
// thread.
HintAnswer FindHint(const HintQuery& asked);

}  // namespace veltrix
