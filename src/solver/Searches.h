// SPDX-License-Identifier: MIT
#pragma once
// The optimal searches SolveFrom chooses among. Each fills out's optimum,
// path and statesSearched; true when it found a solution.
#include "solver/Planar.h"
#include "solver/Solver.h"

namespace veltrix::search {

// The search alone, without the jump limit: the same path every time.
bool SearchAlone(planar::Planar start, int rootLast, Solution& out);

// The search within `limit` jumps, a state taken again at a later MOVE
// level when it has fewer JUMPs.
bool SearchUnderLimit(planar::Planar start, int rootLast, int limit, Solution& out);

// The search alone shared out among up to `threads` threads. False in
// `ran`, searching nothing, when the threads are busy with another search.
bool SearchShared(planar::Planar start, int rootLast, int threads, Solution& out, bool& ran);

}  // namespace veltrix::search
