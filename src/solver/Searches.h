// SPDX-License-Identifier: MIT
#pragma once
// The optimal searches SolveFrom chooses among. Each fills out's optimum,
// path and statesSearched; true when it found a solution.
#include "solver/Planar.h"
#include "solver/Solver.h"

namespace veltrix::search {

// The search alone, without the jump limit: the same path every time,
// with or without helpers looking ahead (SharedSearch.h).
bool SearchAlone(planar::Planar start, int rootLast, Solution& out, int helpers = 0);

// The search within `limit` jumps, a state taken again at a later MOVE
// level when it has fewer JUMPs.
bool SearchUnderLimit(planar::Planar start, int rootLast, int limit, Solution& out);

}  // namespace veltrix::search
