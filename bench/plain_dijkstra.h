// SPDX-License-Identifier: MIT
#pragma once
// The yardstick: a plain Dijkstra over a hash map keyed by (board, last
// landing cell), ordered by (MOVEs, JUMPs). It answers the same question as
// Solve and exists only to measure how much faster Solve is.
#include <cstdint>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "solver/Solver.h"

namespace veltrix::bench {

inline Record PlainDijkstra(Board start, std::uint64_t& expanded) {
  using Item = std::tuple<int, int, Board, int>;  // moves, jumps, board, last
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  std::unordered_map<std::uint64_t, std::uint32_t> best;  // key -> moves << 16 | jumps
  auto key = [](Board b, int last) {
    return (static_cast<std::uint64_t>(b) << 5) | static_cast<std::uint64_t>(last + 1);
  };
  open.emplace(0, 0, start, -1);
  best[key(start, -1)] = 0;
  expanded = 0;
  while (!open.empty()) {
    auto [m, j, b, last] = open.top();
    open.pop();
    if (best[key(b, last)] != (static_cast<std::uint32_t>(m) << 16 | static_cast<std::uint32_t>(j))) continue;
    if (j > 0 && IsSolved(b)) return {m, j};
    if (j == kJumpLimit) continue;
    ++expanded;
    for (const Jump& jump : ListJumps(b)) {
      const int nm = m + (jump.from == last ? 0 : 1);
      const std::uint32_t cost = static_cast<std::uint32_t>(nm) << 16 | static_cast<std::uint32_t>(j + 1);
      auto [it, fresh] = best.try_emplace(key(jump.after, jump.to), cost);
      if (!fresh && it->second <= cost) continue;
      it->second = cost;
      open.emplace(nm, j + 1, jump.after, jump.to);
    }
  }
  return {kNoRecord, kNoRecord};
}

}  // namespace veltrix::bench
