// SPDX-License-Identifier: MIT
#include "solver/PathTrace.h"

#include <algorithm>
#include <vector>

namespace veltrix::search {

// Follows the parent links from the goal to state 0, so the jumps are gathered last first and
// reversed before the move list is made; a goal of 0 gives an empty path.
void TracePath(std::uint32_t goal, const std::function<const Node&(std::uint32_t)>& at,
               const std::function<int(std::uint32_t)>& lastOf, Solution& out) {
  std::uint32_t moves = 0;
  std::vector<Jump> path;
  for (std::uint32_t k = goal; k != 0;) {
    const Node& n = at(k);
    const std::uint32_t parent = n.link >> 5;
    const int from = planar::FromCell(at(parent).board, n.board);
    // With -1 for the start's last landing, the first jump always counts as a MOVE.
    if (from != lastOf(parent)) ++moves;
    path.push_back(Jump{from, static_cast<int>(n.link & 15u), planar::FromPlanar(n.board)});
    k = parent;
  }
  std::reverse(path.begin(), path.end());
  out.optimum.moves = static_cast<std::int32_t>(moves);
  out.optimum.jumps = static_cast<std::int32_t>(path.size());
  out.path = std::move(path);
  out.notation = MoveList(out.path);
}

}  // namespace veltrix::search
