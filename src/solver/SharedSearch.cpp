// SPDX-License-Identifier: MIT
// The search alone shared out among threads, for the hint.
#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "solver/PathTrace.h"
#include "solver/Searches.h"
#include "solver/TakeState.h"

namespace veltrix::search {
namespace {

using namespace planar;

// Threads kept for the searches that share out their work, started on
// first use: the game starts a fresh thread for each hint, and starting
// three more for each would cost more than a small search.
class SearchCrew {
 public:
  static SearchCrew& Get() {
    static SearchCrew* const crew = new SearchCrew;
    return *crew;
  }
  int Size() const { return static_cast<int>(workers_.size()) + 1; }
  // Runs job(t) for t = 0..n-1 (n at most Size()), the calling thread as 0,
  // and waits for all; false, running nothing, while another search has the
  // crew.
  bool TryRun(int n, const std::function<void(int)>& job) {
    std::unique_lock<std::mutex> mine(busy_, std::try_to_lock);
    if (!mine.owns_lock()) return false;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      job_ = &job;
      wanted_ = n;
      running_ = n - 1;
      ++round_;
    }
    wake_.notify_all();
    job(0);
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [&] { return running_ == 0; });
    return true;
  }

 private:
  static constexpr int kMost = 4;
  SearchCrew() {
    const int n = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMost);
    for (int t = 1; t < n; ++t) workers_.emplace_back([this, t] { Work(t); });
  }
  [[noreturn]] void Work(int t) {
    std::uint64_t seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [&] { return round_ != seen; });
      seen = round_;
      if (t >= wanted_) continue;
      const std::function<void(int)>* job = job_;
      hold.unlock();
      (*job)(t);
      hold.lock();
      if (--running_ == 0) done_.notify_one();
    }
  }
  std::mutex busy_, lock_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int wanted_ = 0, running_ = 0;
  std::uint64_t round_ = 0;
  std::vector<std::thread> workers_;
};

// The optimal search shared out among threads. All the states of one step,
// one (MOVEs, JUMPs), have the same label, so the threads may take them in
// any order: each state is taken at the label OptimalSearcher gives it
// (the slot decides, changed by compare-and-swap), so the optimum is the
// same; the path is one of the optimal ones, whichever thread reached a
// state first. The steps go in OptimalSearcher's order, with a barrier
// between them.
class SharedSearcher {
 public:
  static constexpr int kMost = 8;  // a parent index keeps 3 bits for its thread

  SharedSearcher(Planar start, int rootLast, int threads)
      : start_(start),
        rootLast_(rootLast),
        pieces_(Bits32(Occupied(start))),
        rank_(pieces_),
        lists_(JumpListsOf(pieces_)),
        table_(rank_.Size()),
        slots_(table_.Unlisted()),
        threads_(threads),
        mates_(static_cast<std::size_t>(threads)) {}

  // False when the crew was busy: nothing was searched.
  bool TryRun(SearchCrew& crew, Solution& out, bool& found) {
    Seed();
    std::barrier<Advancer> sync(threads_, Advancer{this});
    const std::function<void(int)> job = [&](int t) { Work(t, sync); };
    if (!crew.TryRun(threads_, job)) {
      ClearSlots(0);
      return false;
    }
    std::uint64_t states = 0;
    bool failed = false;
    for (const Mate& m : mates_) {
      states += m.closed.size();
      failed = failed || m.failed;
    }
    if (failed) throw std::bad_alloc();
    out.statesSearched = states;
    found = goal_ >= 0;
    if (found) Trace(out);
    return true;
  }

 private:
  static constexpr int kLocalBits = 24;
  static constexpr std::uint32_t kLocalMask = (1u << kLocalBits) - 1;
  static constexpr std::size_t kAhead = 16;
  static constexpr std::size_t kBatchNodes = 64 * 3 * kCells;
  static constexpr std::size_t kSeedChunk = 64, kFollowChunk = 1024;

  // The states one thread took, in blocks that never move: the others read
  // those of the steps before while it adds more.
  class Taken {
   public:
    std::uint32_t size() const { return size_; }
    void push_back(Node n) {
      if ((size_ & kMask) == 0) {
        if ((size_ >> kShift) == kBlocks) throw std::bad_alloc();
        blocks_[size_ >> kShift] = std::make_unique<Node[]>(kMask + 1);
      }
      blocks_[size_ >> kShift][size_ & kMask] = n;
      ++size_;
    }
    const Node& operator[](std::uint32_t i) const { return blocks_[i >> kShift][i & kMask]; }

   private:
    static constexpr int kShift = 16;
    static constexpr std::uint32_t kMask = (1u << kShift) - 1;
    static constexpr std::uint32_t kBlocks = 1u << (kLocalBits - kShift);
    std::unique_ptr<std::unique_ptr<Node[]>[]> blocks_ = std::make_unique<std::unique_ptr<Node[]>[]>(kBlocks);
    std::uint32_t size_ = 0;
  };

  // What one thread keeps.
  struct Mate {
    Taken closed;
    std::vector<Node> follow, followNext;  // own jumps for this step and the next
    std::vector<std::uint32_t> dirty;      // slots it wrote first
    std::unique_ptr<Node[]> batch = std::make_unique<Node[]>(kBatchNodes);
    std::unique_ptr<Node[]> kept = std::make_unique<Node[]>(kBatchNodes);
    std::unique_ptr<std::uint32_t[]> ranks = std::make_unique<std::uint32_t[]>(kBatchNodes);
    bool failed = false;
  };
  // One step: its label, and where each thread's states of it begin.
  struct Step {
    std::uint32_t m, j;
    std::array<std::uint32_t, kMost> begin;
  };
  struct Segment {
    std::uint32_t mate, begin, end;
  };
  struct Advancer {
    SharedSearcher* search;
    void operator()() noexcept { search->Advance(); }
  };

  static std::uint32_t Global(std::uint32_t mate, std::uint32_t local) {
    return (mate << kLocalBits) | local;
  }
  const Node& At(std::uint32_t global) const {
    return mates_[global >> kLocalBits].closed[global & kLocalMask];
  }
  int LastOf(std::uint32_t global) const {
    return global == 0 && rootLast_ < 0 ? -1 : static_cast<int>(At(global).link & 15u);
  }

  void Seed() {
    Mate& first = mates_[0];
    first.closed.push_back(Node{start_, rootLast_ >= 0 ? static_cast<std::uint32_t>(rootLast_) : 0u});
    if (rootLast_ >= 0 && !Solved(start_)) {
      const std::uint32_t r = rank_(start_);
      slots_[r].visited = static_cast<std::uint16_t>(1u << rootLast_);
      first.dirty.push_back(r);
    }
    if (rootLast_ >= 0) {
      ForEachJump(start_, rootLast_, [&](int, int to, Planar after) {
        first.followNext.push_back(Node{after, static_cast<std::uint32_t>(to)});
      });
    }
    Step root{0, 0, {}};
    steps_.push_back(root);
    levelFirst_.push_back(0);
    Advance();
  }

  void Work(int t, std::barrier<Advancer>& sync) {
    while (!done_) {
      try {
        RunStep(static_cast<std::uint32_t>(t));
      } catch (const std::bad_alloc&) {
        mates_[static_cast<std::size_t>(t)].failed = true;
      }
      sync.arrive_and_wait();
    }
    ClearSlots(t);
  }

  void ClearSlots(int t) {
    for (std::uint32_t r : mates_[static_cast<std::size_t>(t)].dirty) slots_[r] = Slot{};
  }

  // The index of level's step at JUMPs j, or -1.
  std::int64_t StepAt(std::uint32_t level, std::uint32_t j) const {
    const std::size_t first = levelFirst_[level];
    const std::size_t end = level + 1 < levelFirst_.size() ? levelFirst_[level + 1] : steps_.size();
    if (j < steps_[first].j || first + (j - steps_[first].j) >= end) return -1;
    return static_cast<std::int64_t>(first + (j - steps_[first].j));
  }

  // Between steps, on one thread while the others wait: the next step, or
  // the end.
  void Advance() {
    bool followers = false, failed = false;
    for (Mate& mate : mates_) {
      mate.follow.swap(mate.followNext);
      mate.followNext.clear();
      followers = followers || !mate.follow.empty();
      failed = failed || mate.failed;
    }
    if (failed || goal_ >= 0) {
      done_ = true;
      return;
    }
    const Step& now = steps_.back();
    const std::uint32_t m = now.m, j = now.j;
    if ((m >= 1 && StepAt(m - 1, j) >= 0) || followers) {
      Start(m, j + 1);
      return;
    }
    // The level is over; with nothing taken in it, so is the search.
    const Step& first = steps_[levelFirst_[m]];
    std::uint64_t taken = 0;
    for (std::size_t t = 0; t < mates_.size(); ++t) taken += mates_[t].closed.size() - first.begin[t];
    if (taken == 0) {
      done_ = true;
      return;
    }
    const std::uint32_t firstJ = first.j;
    levelFirst_.push_back(steps_.size());
    Start(m + 1, firstJ + 1);
  }

  void Start(std::uint32_t m, std::uint32_t j) {
    Step step{m, j, {}};
    for (std::size_t t = 0; t < mates_.size(); ++t) step.begin[t] = mates_[t].closed.size();
    seeds_.clear();
    follows_.clear();
    seedTotal_ = followTotal_ = 0;
    if (m >= 1 && j >= 1) {
      const std::int64_t k = StepAt(m - 1, j - 1);
      if (k >= 0) {
        const Step& from = steps_[static_cast<std::size_t>(k)];
        for (std::size_t t = 0; t < mates_.size(); ++t) {
          const std::uint32_t end = static_cast<std::size_t>(k) + 1 < steps_.size()
                                        ? steps_[static_cast<std::size_t>(k) + 1].begin[t]
                                        : step.begin[t];
          if (end > from.begin[t]) {
            seeds_.push_back(Segment{static_cast<std::uint32_t>(t), from.begin[t], end});
            seedTotal_ += end - from.begin[t];
          }
        }
      }
    }
    for (std::size_t t = 0; t < mates_.size(); ++t) {
      const auto n = static_cast<std::uint32_t>(mates_[t].follow.size());
      if (n != 0) follows_.push_back(Segment{static_cast<std::uint32_t>(t), 0, n});
      followTotal_ += n;
    }
    steps_.push_back(step);
    seedNext_.store(0, std::memory_order_relaxed);
    followNext_.store(0, std::memory_order_relaxed);
    const std::uint64_t b = bound_.load(std::memory_order_relaxed);
    stepBound_ = KnownBound{static_cast<std::uint32_t>(b >> 32), static_cast<std::uint32_t>(b)};
  }

  // Item i of the segments: (mate, index).
  static std::pair<std::uint32_t, std::uint32_t> Locate(const std::vector<Segment>& segments,
                                                        std::uint64_t i) {
    for (const Segment& s : segments) {
      if (i < s.end - s.begin) return {s.mate, s.begin + static_cast<std::uint32_t>(i)};
      i -= s.end - s.begin;
    }
    return {0, 0};
  }

  void RunStep(std::uint32_t t) {
    Mate& me = mates_[t];
    const std::uint32_t m = steps_.back().m, j = steps_.back().j;
    KnownBound bound = stepBound_;
    const std::uint64_t before = (std::uint64_t{bound.moves} << 32) | bound.jumps;
    Node* batch = me.batch.get();
    for (;;) {
      if (goal_.load(std::memory_order_relaxed) >= 0) break;
      const std::uint64_t at = seedNext_.fetch_add(kSeedChunk, std::memory_order_relaxed);
      if (at >= seedTotal_) break;
      const std::uint64_t end = std::min<std::uint64_t>(at + kSeedChunk, seedTotal_);
      std::size_t n = 0;
      for (std::uint64_t i = at; i < end; ++i) {
        const auto [mate, local] = Locate(seeds_, i);
        const Node& parent = mates_[mate].closed[local];
        if (parent.link & kRepeat) continue;
        if (n + 3 * kCells > kBatchNodes) {
          TakeBatch(me, t, batch, n, m, j, bound);
          n = 0;
        }
        const std::uint32_t global = Global(mate, local);
        n += WriteNewMoves(lists_, bound, parent.board, LastOf(global), global, m, j, batch + n);
      }
      TakeBatch(me, t, batch, n, m, j, bound);
    }
    for (;;) {
      if (goal_.load(std::memory_order_relaxed) >= 0) break;
      const std::uint64_t at = followNext_.fetch_add(kFollowChunk, std::memory_order_relaxed);
      if (at >= followTotal_) break;
      const std::uint64_t end = std::min<std::uint64_t>(at + kFollowChunk, followTotal_);
      // A chunk may span two threads' lists.
      for (std::uint64_t i = at; i < end;) {
        const auto [mate, local] = Locate(follows_, i);
        const std::uint64_t n = std::min<std::uint64_t>(end - i, mates_[mate].follow.size() - local);
        TakeBatch(me, t, mates_[mate].follow.data() + local, static_cast<std::size_t>(n), m, j, bound);
        i += n;
      }
    }
    const std::uint64_t after = (std::uint64_t{bound.moves} << 32) | bound.jumps;
    if (after < before) {
      std::uint64_t seen = bound_.load(std::memory_order_relaxed);
      while (after < seen && !bound_.compare_exchange_weak(seen, after, std::memory_order_relaxed)) {
      }
    }
  }

  void TakeBatch(Mate& me, std::uint32_t t, const Node* batch, std::size_t n, std::uint32_t m,
                 std::uint32_t j, KnownBound& bound) {
    if (bound.Near(m)) {
      std::size_t kept = 0;
      for (std::size_t k = 0; k < n; ++k) {
        me.kept[kept] = batch[k];
        kept += bound.MayReach(lists_, batch[k].board, batch[k].link & 15u, m, j) ? 1u : 0u;
      }
      batch = me.kept.get();
      n = kept;
    }
    std::uint32_t* ranks = me.ranks.get();
    for (std::size_t k = 0; k < n; ++k) {
      ranks[k] = rank_(batch[k].board);
      if (k < kAhead) __builtin_prefetch(&slots_[ranks[k]]);
    }
    for (std::size_t k = 0; k < n; ++k) {
      if (k + kAhead < n) __builtin_prefetch(&slots_[ranks[k + kAhead]]);
      Take(me, t, batch[k], ranks[k], m, j, bound);
    }
  }

  // As the search alone takes a state (AdmitState), the slot changed in one
  // compare-and-swap.
  void Take(Mate& me, std::uint32_t t, const Node& node, std::uint32_t r, std::uint32_t m, std::uint32_t j,
            KnownBound& bound) {
    std::atomic_ref<Slot> slot(slots_[r]);
    Slot old = slot.load(std::memory_order_relaxed), now{};
    do {
      if (!AdmitState(old, node.link & 15u, m, j, now)) return;
    } while (!slot.compare_exchange_weak(old, now, std::memory_order_relaxed));
    if ((old.visited | old.moves) == 0) me.dirty.push_back(r);
    const std::uint32_t index = Global(t, me.closed.size());
    me.closed.push_back(Node{node.board, node.link | (IsRepeat(old, m) ? kRepeat : 0u)});
    if (Solved(node.board)) {
      std::int64_t none = -1;
      goal_.compare_exchange_strong(none, index);
      return;
    }
    const std::uint32_t* begins =
        FollowState(lists_, pieces_, node, r, index, [&me](Node n) { me.followNext.push_back(n); });
    LowerBoundFrom(bound, lists_, node, begins, m, j);
  }

  void Trace(Solution& out) const {
    TracePath(
        static_cast<std::uint32_t>(goal_.load()), [this](std::uint32_t i) -> const Node& { return At(i); },
        [this](std::uint32_t i) { return LastOf(i); }, out);
  }

  const Planar start_;
  const int rootLast_;
  const int pieces_;
  const Ranker rank_;
  const JumpLists& lists_;
  SlotTable table_;
  Slot* const slots_;
  const int threads_;
  std::vector<Mate> mates_;
  // Written between steps only.
  std::vector<Step> steps_;
  std::vector<std::size_t> levelFirst_;  // each level's first step
  std::vector<Segment> seeds_, follows_;
  std::uint64_t seedTotal_ = 0, followTotal_ = 0;
  KnownBound stepBound_;
  bool done_ = false;
  // Shared within a step.
  std::atomic<std::uint64_t> seedNext_{0}, followNext_{0};
  std::atomic<std::uint64_t> bound_{~std::uint64_t{0}};
  std::atomic<std::int64_t> goal_{-1};
};

}  // namespace

bool SearchShared(Planar start, int rootLast, int threads, Solution& out, bool& ran) {
  SearchCrew& crew = SearchCrew::Get();
  const int n = std::min({threads, crew.Size(), SharedSearcher::kMost});
  bool found = false;
  ran = n > 1 && SharedSearcher(start, rootLast, n).TryRun(crew, out, found);
  return found;
}

}  // namespace veltrix::search
