// SPDX-License-Identifier: MIT
#include "solver/SharedSearch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include <sched.h>
#include <cstdlib>

#include "solver/Cores.h"
#include "solver/TakeState.h"

namespace veltrix::search {

using namespace planar;

struct SearchHelpers::Crew {
  std::mutex lock;
  std::shared_ptr<SharedStep> offered;
  std::atomic<std::uint32_t> round{0};
  std::vector<std::thread> threads;
  // Relaxed: searches at once only blur the count.
  std::atomic<int> skip{0}, backoff{0};
};

namespace {

constexpr int kMostHelpers = 3;
// A helper spins this many times for the next step before it sleeps: a
// wake from sleep takes longer than most steps.
constexpr int kSpins = 4000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

void Help(SearchHelpers::Crew& crew, int id) {
#ifdef SCHED_IDLE
  // A helper runs only on a core nothing else wants: on a busy machine the
  // time it takes would be taken from the search it helps, or from the
  // player's other programs.
  const sched_param idle{};
  sched_setscheduler(0, SCHED_IDLE, &idle);
#endif
  std::uint32_t seen = 0;
  for (;;) {
    std::uint32_t now = crew.round.load(std::memory_order_acquire);
    for (int spin = 0; now == seen && spin < kSpins; ++spin) {
      Pause();
      now = crew.round.load(std::memory_order_acquire);
    }
    if (now == seen) {
      crew.round.wait(seen, std::memory_order_acquire);
      continue;
    }
    seen = now;
    std::shared_ptr<SharedStep> step;
    {
      const std::lock_guard<std::mutex> hold(crew.lock);
      step = crew.offered;
    }
    if (!step || id >= step->helpers) continue;
    for (;;) {
      const std::size_t b = step->nextClaim.fetch_add(1, std::memory_order_relaxed);
      if (b >= step->batchCount) break;
      // The owner is there or about to be: it does that batch itself.
      if (b <= step->ownerAt.load(std::memory_order_relaxed) + 1) continue;
      std::uint8_t free = SharedBatch::kFree;
      if (!step->batches[b].state.compare_exchange_strong(free, SharedBatch::kClaimed,
                                                          std::memory_order_relaxed))
        continue;
      LookAhead(*step, b);
      step->batches[b].state.store(SharedBatch::kDone, std::memory_order_release);
    }
  }
}

}  // namespace

SearchHelpers& SearchHelpers::Get() {
  static SearchHelpers* const helpers = new SearchHelpers;
  return *helpers;
}

SearchHelpers::SearchHelpers() : crew_(new Crew) {
  const int n = std::clamp(UsableCores() - 1, 0, kMostHelpers);
  for (int id = 0; id < n; ++id) crew_->threads.emplace_back([crew = crew_, id] { Help(*crew, id); });
}

int SearchHelpers::Size() const { return static_cast<int>(crew_->threads.size()); }

// The search never waits for the lock: a helper runs at the idle priority,
// and one descheduled while it holds the lock (on a busy machine, for as
// long as anything else wants the core) would hold the search up. A step
// the lock keeps from the helpers is done by the search alone; a step left
// offered has no batch left to claim and only waits to be let go.
void SearchHelpers::Offer(const std::shared_ptr<SharedStep>& step) {
  {
    const std::unique_lock<std::mutex> hold(crew_->lock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    crew_->offered = step;
  }
  crew_->round.fetch_add(1, std::memory_order_release);
  crew_->round.notify_all();
}

bool SearchHelpers::Withdraw(const std::shared_ptr<SharedStep>& step) {
  const bool looked = step->nextClaim.exchange(step->batchCount, std::memory_order_relaxed) != 0;
  const std::unique_lock<std::mutex> hold(crew_->lock, std::try_to_lock);
  if (hold.owns_lock() && crew_->offered == step) crew_->offered.reset();
  return looked;
}

bool SearchHelpers::ShouldOffer() {
  if (crew_->skip.load(std::memory_order_relaxed) <= 0) return true;
  crew_->skip.fetch_sub(1, std::memory_order_relaxed);
  return false;
}

void SearchHelpers::Helped(bool looked) {
  if (looked) {
    Forget();
    return;
  }
  const int backoff = std::clamp(2 * crew_->backoff.load(std::memory_order_relaxed), 1, kMostSkipped);
  crew_->backoff.store(backoff, std::memory_order_relaxed);
  crew_->skip.store(backoff, std::memory_order_relaxed);
}

void SearchHelpers::Forget() {
  crew_->backoff.store(0, std::memory_order_relaxed);
  crew_->skip.store(0, std::memory_order_relaxed);
}

void LookAhead(const SharedStep& step, std::size_t b) {
  thread_local std::unique_ptr<Node[]> made = std::make_unique_for_overwrite<Node[]>(SharedStep::kFollowers);
  thread_local std::unique_ptr<std::uint32_t[]> ranks =
      std::make_unique_for_overwrite<std::uint32_t[]>(SharedStep::kFollowers);
  const Node* nodes = made.get();
  std::size_t n = 0;
  if (b < step.parentBatches) {
    const NodeList& closed = *step.closed;
    const std::uint32_t begin = step.parentBegin + static_cast<std::uint32_t>(b * SharedStep::kParents);
    const std::uint32_t end = std::min<std::uint32_t>(begin + SharedStep::kParents, step.parentEnd);
    for (std::uint32_t p = begin; p < end; ++p) {
      const Node& parent = closed[p];
      if (parent.link & kRepeat) continue;
      const int last = p == 0 && step.rootLast < 0 ? -1 : static_cast<int>(parent.link & 15u);
      n += WriteNewMoves(*step.lists, step.bound, parent.board, last, p, step.m, step.j, made.get() + n);
    }
  } else {
    const std::size_t begin = (b - step.parentBatches) * SharedStep::kFollowers;
    nodes = step.follow.data() + begin;
    n = std::min(SharedStep::kFollowers, step.follow.size() - begin);
  }
  const Ranker rank(step.pieces);
  Slot* const slots = &(*step.slots)[0];
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0; k < n; ++k) {
    ranks[k] = rank(nodes[k].board);
    if (k < kAhead) __builtin_prefetch(&slots[ranks[k]]);
  }
  SharedBatch& out = step.batches[b];
  out.kept.reserve(n / 4);
  out.ranks.reserve(n / 4);
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kAhead < n) __builtin_prefetch(&slots[ranks[k + kAhead]]);
    const Slot seen = std::atomic_ref<Slot>(slots[ranks[k]]).load(std::memory_order_relaxed);
    Slot now;
    if (!AdmitState(seen, nodes[k].link & 15u, step.m, step.j, now)) continue;
    out.kept.push_back(nodes[k]);
    out.ranks.push_back(ranks[k]);
  }
}

}  // namespace veltrix::search
