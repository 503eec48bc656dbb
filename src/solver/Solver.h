// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/cells.h"
#include "shared/record.h"
#include "solver/Board.h"

namespace veltrix {

struct Solution {
  bool solvable = false;
  Record optimum{kNoRecord, kNoRecord};  // fewest MOVEs, then fewest JUMPs
  std::vector<Jump> path;                // one optimal solution
  std::vector<std::string> notation;     // the path as the game writes it
  std::uint64_t boardsSearched = 0;      // boards the solvability search saw
  std::uint64_t statesSearched = 0;      // states the optimal search expanded
};

// An optimal solution of a layout within jumpLimit jumps (the game allows
// 99), or the proof that there is none. A solve counts only after a jump.
Solution Solve(Board start, int jumpLimit = kJumpLimit);

// The same from a position in play whose last jump landed on lastLanding
// (-1 for none): a jump from there continues that MOVE for free. The counts
// and the path are of the jumps still to make; at least one is made.
// threads > 1 lets up to threads - 1 helper threads (kept for it, started
// on first use, no more than UsableCores() allows) look ahead of the search
// on its big steps: the same optimum, path and counts as alone, sooner on a
// big search where a core is free, never held up by a helper that is not.
Solution SolveFrom(Board start, int lastLanding, int jumpLimit, int threads = 1);

// Stars 1..5 by the optimum: one more from each of these optima on. The
// atlas measured them (StarBands): from each, a quarter, three quarters, 97 %
// and 99.9 % of the solvable layouts with a face-down piece are easier.
inline constexpr Record kStarBands[4] = {{3, 6}, {5, 8}, {8, 10}, {15, 20}};
int StarsFor(Record optimum);

}  // namespace veltrix
