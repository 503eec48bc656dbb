// SPDX-License-Identifier: MIT
// The search under the jump limit, for the rare position whose optimum
// needs more jumps than are left.
#include "solver/OptimalSearcher.h"
#include "solver/Searches.h"

namespace veltrix::search {

// Under the limit a state taken at one MOVE level may be taken again at a
// later one with fewer JUMPs: with more MOVEs it may be the one that still
// fits. A state is left out when its board was taken at a level before
// with no more JUMPs (a MOVE more is all that one pays to go on as this one
// would), or taken at this level with this landing cell.
template <>
[[gnu::always_inline]] inline void OptimalSearcher<true>::Take(const Node& node, std::uint32_t r,
                                                               std::uint32_t m, std::uint32_t j) {
  const std::uint32_t last = node.link & 15u;
  LimitSlot seen = slots_[r];
  if (seen.level != 0 && seen.level < m + 1) {
    // The first look at this level: the level before counts as before.
    if (seen.belowJumps == 0 || seen.levelJumps < seen.belowJumps) seen.belowJumps = seen.levelJumps;
    seen.visited = 0;
    seen.levelJumps = 0;
    seen.level = 0;
  }
  if (seen.belowJumps != 0 && seen.belowJumps <= j + 1) return;
  if (seen.level != 0 && ((seen.visited >> last) & 1u)) return;
  // As in the search alone (IsRepeat): a state of this board taken at this
  // level, with no more JUMPs, made the new MOVEs.
  const bool repeat = seen.level != 0;
  if (!repeat) {
    seen.level = static_cast<std::uint8_t>(m + 1);
    seen.levelJumps = static_cast<std::uint8_t>(j + 1);
  }
  seen.visited = static_cast<std::uint16_t>(seen.visited | (1u << last));
  slots_.Write(r) = seen;
  Keep(node, r, repeat);
}

template class OptimalSearcher<true>;

bool SearchUnderLimit(Planar start, int rootLast, int limit, Solution& out) {
  return OptimalSearcher<true>(start, rootLast, limit).Run(out);
}

}  // namespace veltrix::search
