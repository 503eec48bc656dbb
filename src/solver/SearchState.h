// SPDX-License-Identifier: MIT
#pragma once
// What the optimal searches keep: a state and where it came from, the list
// of taken states, and the slot each board has in the flat tables, kept
// between searches. Inside the solver only.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "solver/Planar.h"

namespace veltrix::search {

using planar::Planar;

// A jump flips at most two pieces and every face-down piece needs one: no
// solution from p takes fewer jumps than this.
inline std::uint32_t JumpsStillNeeded(Planar p) {
  return (static_cast<std::uint32_t>(planar::Bits16(planar::Occupied(p) & ~(p >> 16))) + 1) / 2;
}

// A state of the optimal search and how it was reached: the board, the cell
// the last jump landed on, and the index of the state it came from.
struct Node {
  Planar board;
  std::uint32_t link;  // parent << 5 | kRepeat | landing cell
};
// The state's own jumps are all its new MOVEs could add (see AdmitState).
constexpr std::uint32_t kRepeat = 16;

// The taken states: millions of them, so in blocks that never move, found
// through a table that never moves either: helpers read the states of the
// steps before while the search adds more (SharedSearch.h).
class NodeList {
 public:
  std::uint32_t size() const { return size_; }
  void push_back(Node n) {
    if ((size_ & kMask) == 0) {
      // A parent index has 27 bits: that many states would take 1 GiB.
      if (size_ >> kShift == kBlocks) planar::OutOfMemory();
      blocks_[size_ >> kShift] = std::unique_ptr<Node[]>(new Node[kMask + 1]);
    }
    blocks_[size_ >> kShift][size_ & kMask] = n;
    ++size_;
  }
  const Node& operator[](std::uint32_t i) const { return blocks_[i >> kShift][i & kMask]; }

 private:
  static constexpr int kShift = 16;
  static constexpr std::uint32_t kMask = (1u << kShift) - 1;
  static constexpr std::uint32_t kBlocks = 1u << (27 - kShift);
  std::unique_ptr<std::unique_ptr<Node[]>[]> blocks_ = std::make_unique<std::unique_ptr<Node[]>[]>(kBlocks);
  std::uint32_t size_ = 0;
};

// Everything the optimal search keeps about a board in one place, so that
// looking at a new board costs one cache miss, and four bytes so that the
// table of 12 or more pieces fits the cache better. visited has one bit per
// last landing cell. moves and jumps hold the first (smallest) label taken
// for the board, plus one (0: none yet, or too large to keep).
struct alignas(4) Slot {
  std::uint16_t visited;
  std::uint8_t moves, jumps;
  bool operator==(const Slot&) const = default;
};

// Helpers read the slots while the search writes them (SharedSearch.h).
inline void StoreSlot(Slot& slot, Slot value) {
#ifndef __EMSCRIPTEN__
  std::atomic_ref<Slot>(slot).store(value, std::memory_order_relaxed);
#else
  slot = value;
#endif
}

// A board's slot in the search under the jump limit, where a state may be
// taken again at a later MOVE level with fewer JUMPs. visited holds the
// landing cells of the board's states taken at MOVE level `level`; jumps
// are kept plus one (0: none): the first state's at that level, and the
// fewest of the board's states at the levels before.
struct LimitSlot {
  std::uint16_t visited;
  std::uint8_t level, levelJumps, belowJumps;
  bool operator==(const LimitSlot&) const = default;
};

// The slot tables, kept between searches and shared by all threads: the
// game searches each hint on a fresh thread, and zeroing tens of megabytes
// (or faulting them in afresh) for every search would cost more than most
// searches. Only the slots a search wrote are cleared after it. A few
// tables stay for the next searches; more are let go.
template <class S>
class SlotTableOf {
 public:
  explicit SlotTableOf(std::uint64_t size) : store_(Take()) {
    if (store_->size < size) {
      store_->slots.reset();
      store_->slots = std::make_shared<planar::ZeroArray<S>>(size);
      store_->size = size;
    }
  }
  ~SlotTableOf() {
    planar::ZeroArray<S>& slots = *store_->slots;
    for (std::uint32_t r : store_->dirty) {
      // A helper may still be reading (SharedSearch.h).
      if constexpr (std::is_same_v<S, Slot>) {
        StoreSlot(slots[r], Slot{});
      } else {
        slots[r] = S{};
      }
    }
    store_->dirty.clear();
    Give(std::move(store_));
  }
  SlotTableOf(const SlotTableOf&) = delete;
  SlotTableOf& operator=(const SlotTableOf&) = delete;

  const S& operator[](std::uint32_t r) const { return (*store_->slots)[r]; }
  // For writing: remembers the slot for clearing.
  S& Write(std::uint32_t r) {
    S& slot = (*store_->slots)[r];
    if (slot == S{}) store_->dirty.push_back(r);
    return slot;
  }
  void Prefetch(std::uint32_t r) const { __builtin_prefetch(&(*store_->slots)[r]); }
  // The table itself, for helpers that may read it after the search.
  std::shared_ptr<planar::ZeroArray<S>> Array() const { return store_->slots; }

 private:
  struct Store {
    std::shared_ptr<planar::ZeroArray<S>> slots;
    std::uint64_t size = 0;
    std::vector<std::uint32_t> dirty;
  };
  static constexpr std::size_t kKept = 2;
  struct Pool {
    std::mutex lock;
    std::vector<std::unique_ptr<Store>> stores;  // the largest last
  };
  static Pool& Shared() {
    static Pool* const pool = new Pool;
    return *pool;
  }
  static std::unique_ptr<Store> Take() {
    Pool& pool = Shared();
    const std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.stores.empty()) return std::make_unique<Store>();
    std::unique_ptr<Store> store = std::move(pool.stores.back());
    pool.stores.pop_back();
    return store;
  }
  static void Give(std::unique_ptr<Store> store) {
    Pool& pool = Shared();
    const std::lock_guard<std::mutex> hold(pool.lock);
    auto at =
        std::lower_bound(pool.stores.begin(), pool.stores.end(), store->size,
                         [](const std::unique_ptr<Store>& s, std::uint64_t size) { return s->size < size; });
    pool.stores.insert(at, std::move(store));
    if (pool.stores.size() > kKept) pool.stores.erase(pool.stores.begin());
  }
  std::unique_ptr<Store> store_;
};

using SlotTable = SlotTableOf<Slot>;

}  // namespace veltrix::search
