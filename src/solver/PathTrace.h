// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <functional>

#include "solver/SearchState.h"
#include "solver/Solver.h"

namespace veltrix::search {

// The path from the solution (state `goal`) back to the start (state 0),
// its JUMPs and MOVEs, and its move list, into out: at(i) is state i,
// lastOf(i) where its last jump landed (-1 for none).
void TracePath(std::uint32_t goal, const std::function<const Node&(std::uint32_t)>& at,
               const std::function<int(std::uint32_t)>& lastOf, Solution& out);

}  // namespace veltrix::search
