// SPDX-License-Identifier: MIT
// The search alone: each board's first label keeps later states out.
#include "solver/OptimalSearcher.h"
#include "solver/Searches.h"

namespace veltrix::search {

// Inlined in the batch loops: the call cost a sixth of the search.
template <>
[[gnu::always_inline]] inline void OptimalSearcher<false>::Take(const Node& node, std::uint32_t r,
                                                                std::uint32_t m, std::uint32_t j) {
  const Slot old = slots_[r];
  Slot now;
  if (!AdmitState(old, node.link & 15u, m, j, now)) return;
  StoreSlot(slots_.Write(r), now);
  const std::uint32_t* begins = Keep(node, r, IsRepeat(old, m));
  if (begins != nullptr) LowerBoundFrom(bound_, lists_, node, begins, m, j);
}

template class OptimalSearcher<false>;

bool SearchAlone(Planar start, int rootLast, Solution& out, int helpers) {
  return OptimalSearcher<false>(start, rootLast, 0, helpers).Run(out);
}

}  // namespace veltrix::search
