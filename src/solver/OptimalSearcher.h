// SPDX-License-Identifier: MIT
#pragma once
// The optimal search on one thread, level by level: the walk the search
// alone (OptimalSearch.cpp) and the search under the jump limit
// (LimitSearch.cpp) share; each gives its own Take.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "solver/JumpLists.h"
#include "solver/KnownBound.h"
#include "solver/PathTrace.h"
#include "solver/SearchState.h"
#include "solver/Solver.h"
#include "solver/TakeState.h"
#ifndef __EMSCRIPTEN__
#include "solver/SharedSearch.h"
#endif

namespace veltrix::search {

// Lexicographic Dijkstra on (MOVEs, JUMPs) over (board, last landing cell),
// without the jump limit; the caller checks the JUMPs. The states are taken
// MOVE level by MOVE level and within a level by rising JUMPs. A state taken
// at (m, j) leads on at (m, j + 1) by its own piece: those wait in one list
// per JUMP count. Its jumps by other pieces start MOVE m + 1, and they are
// made only when level m + 1 reaches JUMP j + 1, straight from the list of
// taken states: nothing waits for the next level, and the last level stops
// at the solution before making them.
//
// The phases: Seed (the start and its own piece's jumps), FirstLevel (MOVE
// 0, the start's piece going on), NextLevel (one MOVE more: new moves from
// the level before, then their own pieces going on), Trace (the path back
// from the solution).
//
// With helpers (the search alone only), a big step is shared out as
// SharedSearch.h says: the same states are taken in the same order.
template <bool kUnderLimit>
class OptimalSearcher {
 public:
  // limit: the jumps allowed, kept to only under the limit. helpers: how
  // many threads may look ahead of this one.
  OptimalSearcher(Planar start, int rootLast, int limit = 0, int helpers = 0)
      : start_(start),
        rootLast_(rootLast),
        limit_(static_cast<std::uint32_t>(limit)),
        pieces_(planar::Bits32(planar::Occupied(start))),
        rank_(pieces_),
        lists_(planar::JumpListsOf(pieces_)),
        slots_(rank_.Size()) {
#ifndef __EMSCRIPTEN__
    if (!kUnderLimit && helpers > 0) {
      helpers_ = &SearchHelpers::Get();
      helperCount_ = std::min(helpers, helpers_->Size());
    }
#else
    (void)helpers;
#endif
  }

  bool Run(Solution& out) {
    Seed();
    FirstLevel();
    for (std::uint32_t m = 1; goal_ < 0; ++m) {
      if (!NextLevel(m)) break;
    }
    out.statesSearched = closed_->size();
    if (goal_ < 0) return false;
    TracePath(
        static_cast<std::uint32_t>(goal_), [this](std::uint32_t i) -> const Node& { return (*closed_)[i]; },
        [this](std::uint32_t i) { return LastOf(i); }, out);
    return true;
  }

 private:
  using SlotType = std::conditional_t<kUnderLimit, LimitSlot, Slot>;
  // The taken states of a level, by JUMPs: (jumps, first index).
  struct JumpRun {
    std::uint32_t jumps, begin;
  };
  // Candidates are ranked and their slots prefetched a batch at a time, so
  // that the cache misses of a batch overlap.
  static constexpr std::size_t kBatch = 64;
  static constexpr std::size_t kAhead = 16;
  static constexpr std::size_t kBatchNodes = kBatch * 3 * kCells;

  int LastOf(std::uint32_t index) const {
    return index == 0 && rootLast_ < 0 ? -1 : static_cast<int>((*closed_)[index].link & 15u);
  }

  // The start is taken first. It gets no board label: its board counts as
  // solved only when a jump leads back to it.
  void Seed() {
    closed_->push_back(Node{start_, rootLast_ >= 0 ? static_cast<std::uint32_t>(rootLast_) : 0u});
    // A solved start is solved again by a jump back to it, last landing and
    // all: that state must stay open.
    if constexpr (kUnderLimit) {
      // The start itself does all a later state of its board could, but
      // for a solved start, which a jump back solves again.
      if (!planar::Solved(start_)) {
        LimitSlot& slot = slots_.Write(rank_(start_));
        slot.visited = static_cast<std::uint16_t>(rootLast_ >= 0 ? 1u << rootLast_ : 0u);
        slot.level = 1;
        slot.levelJumps = 1;
      }
    } else if (rootLast_ >= 0 && !planar::Solved(start_)) {
      slots_.Write(rank_(start_)).visited |= static_cast<std::uint16_t>(1u << rootLast_);
    }
    // The own jumps of the states taken at the current JUMPs, and of those
    // taken at one JUMP more. Both keep their memory from JUMP to JUMP.
    follow_.reserve(1u << 12);
    followNext_.reserve(1u << 12);
    if (rootLast_ >= 0) {
      planar::ForEachJump(start_, rootLast_, [&](int, int to, Planar after) {
        follow_.push_back(Node{after, static_cast<std::uint32_t>(to)});
      });
    }
  }

  // MOVE 0: the piece that made the last jump before the start going on.
  void FirstLevel() {
    for (std::uint32_t j = 1; !follow_.empty() && goal_ < 0; ++j) {
      runs_.push_back(JumpRun{j, closed_->size()});
      TakeStep(0, j, 0, 0);
    }
  }

  // MOVE m, JUMP by JUMP: at each j the new moves of the states the level
  // before took at j - 1, then the own jumps of those this level took at
  // j - 1. False when the level took nothing: no state is left.
  bool NextLevel(std::uint32_t m) {
    prevRuns_.swap(runs_);
    runs_.clear();
    const std::uint32_t prevLimit = closed_->size();
    follow_.clear();
    followNext_.clear();
    std::size_t run = 0;
    for (std::uint32_t j = prevRuns_.front().jumps + 1; goal_ < 0; ++j) {
      const bool seeds = run < prevRuns_.size();
      if (!seeds && follow_.empty()) break;
      runs_.push_back(JumpRun{j, closed_->size()});
      std::uint32_t begin = 0, end = 0;
      if (seeds && prevRuns_[run].jumps + 1 == j) {
        begin = prevRuns_[run].begin;
        end = run + 1 < prevRuns_.size() ? prevRuns_[run + 1].begin : prevLimit;
        ++run;
      }
      TakeStep(m, j, begin, end);
    }
    return closed_->size() != prevLimit;
  }

  // The step (m, j): the new moves of the taken states begin..end, then the
  // followers.
  void TakeStep(std::uint32_t m, std::uint32_t j, std::uint32_t begin, std::uint32_t end) {
#ifndef __EMSCRIPTEN__
    // A step is shared out when it is big enough to pay for waking the
    // helpers, by what it holds (its parents make a dozen or more new
    // states each), unless no helper found a core free for the steps
    // offered just before (SearchHelpers::ShouldOffer).
    if (helperCount_ > 0 && (end - begin) * 12 + follow_.size() >= kShareFrom && helpers_->ShouldOffer()) {
      TakeShared(m, j, begin, end);
      return;
    }
#endif
    if (begin < end) TakeNewMoves(begin, end, m, j);
    if (goal_ < 0) TakeFollowers(m, j);
  }

  // The jumps by other pieces than their last of the taken states begin..end
  // (all at JUMP j - 1 of the level before), taken at (m, j).
  void TakeNewMoves(std::uint32_t begin, std::uint32_t end, std::uint32_t m, std::uint32_t j) {
    for (std::uint32_t p = begin; p < end && goal_ < 0; p += kBatch) {
      TakeNewMovesBatch(p, std::min<std::uint32_t>(p + kBatch, end), m, j);
    }
  }
  void TakeNewMovesBatch(std::uint32_t begin, std::uint32_t end, std::uint32_t m, std::uint32_t j) {
    const NodeList& closed = *closed_;
    std::size_t n = 0;
    for (std::uint32_t p = begin; p < end; ++p) {
      if (closed[p].link & kRepeat) continue;
      n += WriteNewMoves(lists_, bound_, closed[p].board, LastOf(p), p, m, j, batch_ + n);
    }
    TakeBatch(batch_, n, m, j);
  }

#ifndef __EMSCRIPTEN__
  static constexpr std::size_t kShareFrom = 16384;
  static_assert(SharedStep::kParents == kBatch && SharedStep::kFollowers == kBatchNodes);

  // The step shared out: each batch from what a helper kept of it, or made
  // here as the search alone makes it.
  void TakeShared(std::uint32_t m, std::uint32_t j, std::uint32_t begin, std::uint32_t end) {
    if constexpr (!kUnderLimit) {
      auto step = std::make_shared<SharedStep>();
      step->m = m;
      step->j = j;
      step->rootLast = rootLast_;
      step->pieces = pieces_;
      step->lists = &lists_;
      step->bound = bound_;
      step->closed = closed_;
      step->slots = slots_.Array();
      step->parentBegin = begin;
      step->parentEnd = end;
      step->follow.swap(follow_);
      step->parentBatches = (end - begin + kBatch - 1) / kBatch;
      step->batchCount = step->parentBatches + (step->follow.size() + kBatchNodes - 1) / kBatchNodes;
      step->batches = std::make_unique<SharedBatch[]>(step->batchCount);
      step->helpers = helperCount_;
      helpers_->Offer(step);
      for (std::size_t b = 0; b < step->batchCount && goal_ < 0; ++b) {
        step->ownerAt.store(b, std::memory_order_relaxed);
        SharedBatch& batch = step->batches[b];
        std::uint8_t was = SharedBatch::kFree;
        if (!batch.state.compare_exchange_strong(was, SharedBatch::kOwner, std::memory_order_acquire) &&
            was == SharedBatch::kDone) {
          TakeKept(batch.kept.data(), batch.ranks.data(), batch.kept.size(), m, j);
        } else if (b < step->parentBatches) {
          const auto first = static_cast<std::uint32_t>(begin + b * kBatch);
          TakeNewMovesBatch(first, std::min<std::uint32_t>(first + kBatch, end), m, j);
        } else {
          const std::size_t first = (b - step->parentBatches) * kBatchNodes;
          TakeBatch(step->follow.data() + first, std::min(kBatchNodes, step->follow.size() - first), m, j);
        }
      }
      const bool looked = helpers_->Withdraw(step);
      // A step cut short by the solution tells nothing of the cores.
      if (goal_ < 0) helpers_->Helped(looked);
      follow_.swap(followNext_);
      followNext_.clear();
    }
  }

  // A batch as a helper kept it, ranked: the same as TakeBatch from here on.
  void TakeKept(const Node* batch, const std::uint32_t* ranks, std::size_t n, std::uint32_t m,
                std::uint32_t j) {
    if (bound_.Known()) {
      std::size_t kept = 0;
      for (std::size_t k = 0; k < n; ++k) {
        bounded_[kept] = batch[k];
        ranks_[kept] = ranks[k];
        kept += bound_.MayReach(lists_, batch[k].board, batch[k].link & 15u, m, j) ? 1u : 0u;
      }
      batch = bounded_;
      ranks = ranks_;
      n = kept;
    }
    for (std::size_t k = 0; k < std::min(n, kAhead); ++k) slots_.Prefetch(ranks[k]);
    for (std::size_t k = 0; k < n && goal_ < 0; ++k) {
      if (k + kAhead < n) slots_.Prefetch(ranks[k + kAhead]);
      Take(batch[k], ranks[k], m, j);
    }
  }
#endif

  // Takes the followers at (m, j); those at j + 1 become the next ones.
  void TakeFollowers(std::uint32_t m, std::uint32_t j) {
    for (std::size_t i = 0; i < follow_.size() && goal_ < 0; i += kBatchNodes) {
      TakeBatch(follow_.data() + i, std::min(follow_.size() - i, kBatchNodes), m, j);
    }
    follow_.swap(followNext_);
    followNext_.clear();
  }

  void TakeBatch(const Node* batch, std::size_t n, std::uint32_t m, std::uint32_t j) {
    if constexpr (kUnderLimit) {
      // A board that needs more jumps than are left leads to no solution.
      std::size_t kept = 0;
      for (std::size_t k = 0; k < n; ++k) {
        bounded_[kept] = batch[k];
        kept += j + JumpsStillNeeded(batch[k].board) <= limit_ ? 1u : 0u;
      }
      batch = bounded_;
      n = kept;
    } else if (bound_.Known()) {
      // Once a bound is known, the states that cannot reach it go before
      // anything is looked up (see KnownBound).
      std::size_t kept = 0;
      for (std::size_t k = 0; k < n; ++k) {
        bounded_[kept] = batch[k];
        kept += bound_.MayReach(lists_, batch[k].board, batch[k].link & 15u, m, j) ? 1u : 0u;
      }
      batch = bounded_;
      n = kept;
    }
    const std::size_t ahead = std::min(n, kAhead);
    for (std::size_t k = 0; k < ahead; ++k) {
      ranks_[k] = rank_(batch[k].board);
      slots_.Prefetch(ranks_[k]);
    }
    for (std::size_t k = 0; k < n && goal_ < 0; ++k) {
      if (k + kAhead < n) {
        ranks_[k + kAhead] = rank_(batch[k + kAhead].board);
        slots_.Prefetch(ranks_[k + kAhead]);
      }
      Take(batch[k], ranks_[k], m, j);
    }
  }

  // One state at (m, j), unless its board's slot keeps it out; a solved
  // board ends the search. Each search has its own (OptimalSearch.cpp,
  // LimitSearch.cpp).
  void Take(const Node& node, std::uint32_t r, std::uint32_t m, std::uint32_t j);

  // Takes the state: the solution, or its own jumps to follow; returns
  // their lists (nullptr for the solution).
  const std::uint32_t* Keep(const Node& node, std::uint32_t r, bool repeat) {
    const std::uint32_t index = closed_->size();
    closed_->push_back(Node{node.board, node.link | (repeat ? kRepeat : 0u)});
    if (planar::Solved(node.board)) {
      goal_ = index;
      return nullptr;
    }
    return FollowState(lists_, pieces_, node, r, index, [this](Node n) { followNext_.push_back(n); });
  }

  const Planar start_;
  const int rootLast_;
  const std::uint32_t limit_;
  const int pieces_;
  const planar::Ranker rank_;
  const planar::JumpLists& lists_;
  SlotTableOf<SlotType> slots_;
  // The taken states, in the order taken; helpers hold them too.
  std::shared_ptr<NodeList> closed_ = std::make_shared<NodeList>();
  std::vector<Node> follow_, followNext_;
  std::int64_t goal_ = -1;
  KnownBound bound_;
  std::vector<JumpRun> prevRuns_, runs_{{0, 0}};
  Node batch_[kBatchNodes], bounded_[kBatchNodes];
  std::uint32_t ranks_[kBatchNodes];
#ifndef __EMSCRIPTEN__
  SearchHelpers* helpers_ = nullptr;
  int helperCount_ = 0;
#endif
};

}  // namespace veltrix::search
