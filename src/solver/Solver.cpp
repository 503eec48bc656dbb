// SPDX-License-Identifier: MIT
// The exact per-layout solver: fewest MOVEs, then fewest JUMPs, within the
// jump limit, or the proof that a layout has no solution.
//
// Why it is fast: a board is 32 bits in planar form (Planar.h), its jumps
// are read from a list made once for its occupied cells (JumpLists.h), a
// solution a jump or two away bounds the last MOVE level
// (KnownBound.h), and the states of one piece count get a dense rank,
// so the search keeps four bytes a board in one flat table (in huge pages)
// instead of a hash map (SearchState.h); a cheap search on boards alone
// proves most unsolvable layouts first. What the speed serves: the stage
// tool checks and generates whole libraries in well under a second, the
// tests compare it with the game and the atlas on thousands of layouts, the
// atlas uses it for the rare optimum that the jump limit changes, and the
// game's hint waits for it.
//
// Where the parts live: the board search and the choice of search here;
// the walk of the optimal search in OptimalSearcher.h, the search alone in
// OptimalSearch.cpp (with the helpers that look ahead of it on big steps in
// SharedSearch.*), under the jump limit in LimitSearch.cpp; how a state is
// taken in TakeState.h; the path back in PathTrace.cpp.
#include "solver/Solver.h"

#include <cstdint>
#include <vector>

#include "solver/JumpLists.h"
#include "solver/Planar.h"
#include "solver/Searches.h"

namespace veltrix {
namespace {

using namespace planar;

constexpr int kNoSolve = -1, kOverBudget = -2;

// Fewest jumps from start to a solved board, on boards alone; kNoSolve when
// no solved board lies within `limit` jumps, kOverBudget when more than
// `budget` boards were seen first. Jumps can always be undone (the piece
// jumps straight back over the same pieces), so a solved layout with any
// jump at all is solved again after two.
int FewestJumps(Planar start, int limit, std::uint64_t budget, std::uint64_t& boards) {
  boards = 1;
  bool anyJump = false;
  ForEachPieceJump(start, [&](int, int, Planar) { anyJump = true; });
  if (!anyJump) return kNoSolve;
  if (Solved(start)) return limit >= 2 ? 2 : kNoSolve;
  const int pieces = Bits32(Occupied(start));
  const Ranker rank(pieces);
  const JumpLists& lists = JumpListsOf(pieces);
  Bits seen(rank.Size());
  seen.Set(rank(start));
  std::vector<Planar> layer{start}, next;
  // A batch of boards' jumps is ranked and prefetched before any is looked
  // up, so that the cache misses overlap.
  constexpr std::size_t kBatch = 32;
  Planar kids[kBatch * 3 * kCells];
  std::uint32_t ranks[kBatch * 3 * kCells];
  for (int depth = 1; depth <= limit && !layer.empty(); ++depth) {
    next.clear();
    bool found = false;
    // The budget is checked batch by batch: on a solvable layout the search
    // that gives up is work thrown away.
    for (std::size_t i = 0; i < layer.size() && !found && boards + next.size() <= budget;) {
      std::size_t n = 0;
      for (std::size_t taken = 0; taken < kBatch && i < layer.size(); ++taken, ++i) {
        const std::uint32_t* begins = lists.Begins(T().combRank[Occupied(layer[i])]);
        for (std::uint32_t k = begins[0]; k < begins[kCells]; ++k) {
          const Planar after = Apply(layer[i], lists.Jumps()[k]);
          ranks[n] = rank(after);
          seen.Prefetch(ranks[n]);
          kids[n++] = after;
        }
      }
      for (std::size_t k = 0; k < n; ++k) {
        if (seen.Test(ranks[k])) continue;
        seen.Set(ranks[k]);
        found = found || Solved(kids[k]);
        next.push_back(kids[k]);
      }
    }
    boards += next.size();
    if (found) return depth;
    if (boards > budget) return kOverBudget;
    layer.swap(next);
  }
  return kNoSolve;
}

}  // namespace

// The search on boards alone proves most layouts without a solution at a
// fraction of the cost of the optimal search; but on a solvable layout it
// would often see most of the boards the optimal search sees anyway. So it
// gives up after kBoardBudget boards and leaves the proof to the optimal
// search, which also searches every reachable state when there is none.
constexpr std::uint64_t kBoardBudget = 50000;

Solution SolveFrom(Board start, int lastLanding, int jumpLimit, int threads) {
  const Planar p = ToPlanar(start);
  std::uint64_t boards = 0;
  const int fewest = FewestJumps(p, jumpLimit, kBoardBudget, boards);
  Solution found;
  found.boardsSearched = boards;
  if (fewest == kNoSolve) return found;
  if (!search::SearchAlone(p, lastLanding, found, threads - 1)) return found;
  found.solvable = found.optimum.jumps <= jumpLimit;
  if (found.solvable) return found;
  // The optimum needs more jumps than allowed: the limit decides, and the
  // search under it also proves that nothing fits.
  const std::uint64_t states = found.statesSearched;
  found = Solution{};
  found.boardsSearched = boards;
  found.solvable = search::SearchUnderLimit(p, lastLanding, jumpLimit, found);
  found.statesSearched += states;
  if (!found.solvable) found.optimum = Record{kNoRecord, kNoRecord};
  return found;
}

Solution Solve(Board start, int jumpLimit) { return SolveFrom(start, -1, jumpLimit); }

int StarsFor(Record optimum) {
  int stars = 1;
  for (Record band : kStarBands) stars += Beats(optimum, band) ? 0 : 1;
  return stars;
}

}  // namespace veltrix
