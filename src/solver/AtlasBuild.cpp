// SPDX-License-Identifier: MIT
// The atlas: the exact optimum of all 3^16 layouts in one search.
//
// Why it is fast. One layout at a time, the solver searches up to hundreds
// of thousands of states per layout. Here every state of the game is looked
// at once, whatever layout leads to it:
// - Jumps can be undone: the piece jumps straight back over the same pieces,
//   which turn over again. So the boards from which one piece's run of jumps
//   reaches a board are the boards that the same piece reaches from it, and
//   a search can start from the goal and run backwards.
// - A MOVE is a run of jumps by one piece, and read backwards it is still a
//   run of one piece. So the search goes out MOVE level by MOVE level from
//   the solved boards: the boards of level m + 1 are those one run away from
//   a board of level m (or from a solved board for level 1), and within a
//   level a breadth-first search over (board, cell of the running piece)
//   gives the fewest JUMPs. A state taken at one level never needs taking
//   again later: everything it leads to has been settled at that level.
// - The piece count never changes, so the 17 piece counts are searched apart;
//   a board is a dense rank among boards of its piece count, and its four
//   bytes (the cells on which a run has been seen to stand, and its optimum)
//   are the only memory the search touches at random. Within a level every
//   thread takes states from the same breadth-first layer, with atomic marks.
//
// What the speed serves: the tool knows the optimum of every layout, so the
// shipped stages are chosen from the whole space with proven BEST records,
// and `solve` answers at once.
//
// Exactness. A state of a play is the board and the cell the last jump landed
// on: what a jump costs (a MOVE or not) depends only on whether it starts
// there, and the rules see only the board. The optimum of a layout L (at
// least one jump, since a solve counts only after a jump) is
//   Q(L) = min over runs from L of (1, length) + V(end),
// where V(B) = (0, 0) for a solved board and Q(B) otherwise: splitting a play
// into runs of one piece never counts fewer MOVEs than its maximal runs, and
// the maximal runs are one such split. The levels settle Q in rising (MOVEs,
// JUMPs) order. The search itself has no jump limit; boards whose optimum
// needs more jumps than allowed (none, with the game's 99) are solved again
// one by one by the solver under the limit.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "solver/Atlas.h"
#include "solver/AtlasIndex.h"
#include "solver/Cores.h"
#include "solver/Planar.h"

namespace veltrix {
namespace {

using namespace planar;

// A fixed set of threads that run one job together and wait for the next.
class Pool {
 public:
  explicit Pool(int size) : size_(size) {
    for (int t = 1; t < size_; ++t) threads_.emplace_back([this, t] { Work(t); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  int Size() const { return size_; }
  // job(t) for t = 0..Size() - 1, t = 0 on the calling thread.
  void Run(const std::function<void(int)>& job) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      job_ = &job;
      pending_ = size_ - 1;
      ++generation_;
    }
    wake_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mu_);
    done_.wait(lock, [this] { return pending_ == 0; });
  }

 private:
  void Work(int t) {
    std::uint64_t seen = 0;
    for (;;) {
      const std::function<void(int)>* job;
      {
        std::unique_lock<std::mutex> lock(mu_);
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        job = job_;
      }
      (*job)(t);
      std::lock_guard<std::mutex> lock(mu_);
      if (--pending_ == 0) done_.notify_one();
    }
  }
  int size_;
  std::vector<std::thread> threads_;
  std::mutex mu_;
  std::condition_variable wake_, done_;
  const std::function<void(int)>* job_ = nullptr;
  std::uint64_t generation_ = 0;
  int pending_ = 0;
  bool stop_ = false;
};

// Splits [0, n) into chunks taken by the threads of a job in turn.
class Chunks {
 public:
  explicit Chunks(std::size_t n, std::size_t chunk) : n_(n), chunk_(chunk) {}
  bool Next(std::size_t& begin, std::size_t& end) {
    begin = next_.fetch_add(chunk_, std::memory_order_relaxed);
    if (begin >= n_) return false;
    end = std::min(n_, begin + chunk_);
    return true;
  }

 private:
  std::size_t n_, chunk_;
  std::atomic<std::size_t> next_{0};
};

// The search's four bytes a board: the cells a running piece has been seen
// standing on (each such state taken once), and the optimum, MOVEs << 8 |
// JUMPs, 0 while unknown.
struct Slot {
  std::uint16_t seen;
  std::uint16_t value;
};

constexpr std::uint16_t ValueOf(std::uint32_t moves, std::uint32_t jumps) {
  return static_cast<std::uint16_t>(moves << 8 | std::min<std::uint32_t>(jumps, 255));
}
constexpr std::uint32_t MovesOf(std::uint16_t v) { return v >> 8; }
constexpr std::uint32_t JumpsOf(std::uint16_t v) { return v & 0xFFu; }

// A state in a layer: board rank << 4 | cell of the running piece.
using State = std::uint32_t;

class PartSearch {
 public:
  PartSearch(int pieces, Pool& pool) : pieces_(pieces), rank_(pieces), pool_(pool), slots_(rank_.Size()) {}

  // Settles every board of this piece count; `settled` is told the running
  // count after each layer.
  void Run(const std::function<void(std::uint64_t)>& settled) {
    // Level 0 has the solved boards, each worth (0, 0).
    std::vector<std::vector<std::uint32_t>> sources(1);
    const Tables& t = T();
    for (std::uint32_t r = 0; r < t.binom[16][pieces_]; ++r) {
      const std::uint32_t occ = t.combMask[t.combBegin[pieces_] + r];
      sources[0].push_back(rank_(occ | occ << 16));
    }
    std::uint64_t count = 0;
    for (std::uint32_t m = 0;; ++m) {
      if (m >= 255) throw AtlasError("an optimum of more than 254 MOVEs");
      std::vector<std::vector<std::uint32_t>> next;
      std::vector<State> layer;
      bool any = false;
      for (std::size_t d = 0; d < sources.size() || !layer.empty(); ++d) {
        static const std::vector<std::uint32_t> kNone;
        const std::vector<std::uint32_t>& seeds = d < sources.size() ? sources[d] : kNone;
        if (seeds.empty() && layer.empty()) continue;
        any = true;
        std::vector<std::uint32_t> found;
        layer = Expand(seeds, std::move(layer), ValueOf(m + 1, static_cast<std::uint32_t>(d + 1)), found);
        count += found.size();
        if (next.size() < d + 2) next.resize(d + 2);
        next[d + 1] = std::move(found);
        if (settled) settled(count);
      }
      if (!any) break;
      sources = std::move(next);
    }
  }

  std::uint64_t Size() const { return rank_.Size(); }
  std::uint16_t Value(std::uint32_t r) const { return slots_[r].value; }
  void SetValue(std::uint32_t r, std::uint16_t v) { slots_[r].value = v; }
  const Ranker& Rank() const { return rank_; }

 private:
  // One breadth-first layer at JUMP distance d: the states of `layer`
  // (marked already) and those of the boards `seeds` that reach a lower level
  // in d JUMPs. Every board one jump of a running piece away gets `value`
  // unless it has one; the unsolved ones among them go to `found`, the
  // sources of the next level. Returns the next layer.
  std::vector<State> Expand(const std::vector<std::uint32_t>& seeds, std::vector<State> layer,
                            std::uint16_t value, std::vector<std::uint32_t>& found) {
    // The seeds' states are marked before any state of distance d + 1 is:
    // else one of those could take the mark of a seed at distance d.
    // A seed is a board taken from a list, so its slot is fetched ahead,
    // and all its cells are marked in one step.
    std::vector<std::vector<State>> fresh =
        OnThreads(seeds.size(), [&](std::size_t i, std::vector<State>& out) {
          constexpr std::size_t kAhead = 16;
          if (i + kAhead < seeds.size()) __builtin_prefetch(&slots_[seeds[i + kAhead]]);
          const std::uint32_t r = seeds[i];
          const std::uint32_t occ = Occupied(rank_.Unrank(r));
          const std::uint32_t old =
              std::atomic_ref<std::uint16_t>(slots_[r].seen).fetch_or(static_cast<std::uint16_t>(occ));
          for (std::uint32_t cells = occ & ~old; cells != 0; cells &= cells - 1) {
            out.push_back(r << 4 | static_cast<std::uint32_t>(std::countr_zero(cells)));
          }
        });
    for (const auto& f : fresh) layer.insert(layer.end(), f.begin(), f.end());

    const int threads = Threads(layer.size());
    std::vector<std::vector<State>> outStates(static_cast<std::size_t>(threads));
    std::vector<std::vector<std::uint32_t>> outFound(static_cast<std::size_t>(threads));
    Chunks chunks(layer.size(), 1024);
    auto job = [&](int t) {
      if (t >= threads) return;
      std::vector<State>& states = outStates[static_cast<std::size_t>(t)];
      std::vector<std::uint32_t>& boards = outFound[static_cast<std::size_t>(t)];
      // Jumps of a group of states are ranked and their slots prefetched
      // before any is looked at, so that the cache misses overlap.
      constexpr std::size_t kGroup = 48;
      Planar after[kGroup * 3];
      std::uint32_t ranks[kGroup * 3];
      std::uint8_t to[kGroup * 3];
      std::size_t n = 0;
      auto flush = [&] {
        for (std::size_t k = 0; k < n; ++k) {
          Slot& slot = slots_[ranks[k]];
          std::atomic_ref<std::uint16_t> v(slot.value);
          std::uint16_t expected = 0;
          if (v.load(std::memory_order_relaxed) == 0 && v.compare_exchange_strong(expected, value) &&
              !Solved(after[k])) {
            boards.push_back(ranks[k]);
          }
          std::atomic_ref<std::uint16_t> seen(slot.seen);
          const auto bit = static_cast<std::uint16_t>(1u << to[k]);
          if ((seen.load(std::memory_order_relaxed) & bit) == 0 && (seen.fetch_or(bit) & bit) == 0) {
            states.push_back(ranks[k] << 4 | to[k]);
          }
        }
        n = 0;
      };
      std::size_t begin = 0, end = 0;
      while (chunks.Next(begin, end)) {
        for (std::size_t i = begin; i < end; ++i) {
          if (n + 3 > kGroup * 3) flush();
          ForEachJump(rank_.Unrank(layer[i] >> 4), static_cast<int>(layer[i] & 15u),
                      [&](int, int land, Planar b) {
                        after[n] = b;
                        ranks[n] = rank_(b);
                        to[n] = static_cast<std::uint8_t>(land);
                        __builtin_prefetch(&slots_[ranks[n]]);
                        ++n;
                      });
        }
      }
      flush();
    };
    if (threads == 1) {
      job(0);
    } else {
      pool_.Run(job);
    }
    for (const auto& f : outFound) found.insert(found.end(), f.begin(), f.end());
    return Concatenate(outStates);
  }

  // Small layers are not worth waking the threads for.
  int Threads(std::size_t items) const { return items < 4096 ? 1 : pool_.Size(); }

  template <class F>
  std::vector<std::vector<State>> OnThreads(std::size_t items, F&& f) {
    const int threads = Threads(items);
    std::vector<std::vector<State>> out(static_cast<std::size_t>(threads));
    Chunks chunks(items, 1024);
    auto job = [&](int t) {
      if (t >= threads) return;
      std::size_t begin = 0, end = 0;
      while (chunks.Next(begin, end)) {
        for (std::size_t i = begin; i < end; ++i) f(i, out[static_cast<std::size_t>(t)]);
      }
    };
    if (threads == 1) {
      job(0);
    } else {
      pool_.Run(job);
    }
    return out;
  }

  static std::vector<State> Concatenate(const std::vector<std::vector<State>>& parts) {
    std::size_t total = 0;
    for (const auto& s : parts) total += s.size();
    std::vector<State> all;
    all.reserve(total);
    for (const auto& s : parts) all.insert(all.end(), s.begin(), s.end());
    return all;
  }

  int pieces_;
  Ranker rank_;
  Pool& pool_;
  ZeroArray<Slot> slots_;
};

}  // namespace

Atlas Atlas::Build(const AtlasOptions& options) {
  const int threads = options.threads > 0 ? options.threads : UsableCores();
  // A JUMP count is kept in a byte, 255 meaning more.
  if (options.jumpLimit < 1 || options.jumpLimit > 254) throw AtlasError("a jump limit outside 1..254");
  Pool pool(threads);
  Atlas atlas;
  atlas.pieceCounts_ = options.pieceCounts & 0x1FFFFu;
  atlas.jumpLimit_ = options.jumpLimit;
  atlas.table_.assign(kLayoutCount, kNotBuilt);

  std::uint64_t total = 0, done = 0;
  for (int k = 0; k <= kCells; ++k) {
    if ((atlas.pieceCounts_ >> k) & 1u) total += Ranker(k).Size();
  }
  // The parts one after another, each with every thread.
  std::vector<std::unique_ptr<PartSearch>> parts(kCells + 1);
  bool present[1 << 16] = {};
  for (int k = 0; k <= kCells; ++k) {
    if (((atlas.pieceCounts_ >> k) & 1u) == 0) continue;
    auto part = std::make_unique<PartSearch>(k, pool);
    part->Run([&](std::uint64_t settled) {
      if (options.progress) options.progress(done + settled, total);
    });
    done += part->Size();
    // The optimum without a limit needs more jumps than allowed: the limit
    // decides, one layout at a time.
    std::vector<std::uint32_t> over;
    for (std::uint32_t r = 0; r < part->Size(); ++r) {
      const std::uint16_t v = part->Value(r);
      if (v != 0 && JumpsOf(v) > static_cast<std::uint32_t>(options.jumpLimit)) over.push_back(r);
    }
    atlas.overTheLimit_ += over.size();
    Chunks chunks(over.size(), 16);
    pool.Run([&](int) {
      std::size_t begin = 0, end = 0;
      while (chunks.Next(begin, end)) {
        for (std::size_t i = begin; i < end; ++i) {
          const Solution s = Solve(FromPlanar(part->Rank().Unrank(over[i])), options.jumpLimit);
          part->SetValue(over[i], s.solvable ? ValueOf(static_cast<std::uint32_t>(s.optimum.moves),
                                                       static_cast<std::uint32_t>(s.optimum.jumps))
                                             : 0);
        }
      }
    });
    for (std::uint32_t r = 0; r < part->Size(); ++r) present[part->Value(r)] = true;
    parts[static_cast<std::size_t>(k)] = std::move(part);
    if (options.progress) options.progress(done, total);
  }

  std::uint8_t codeOf[1 << 16] = {};
  atlas.codes_.push_back(Record{kNoRecord, kNoRecord});
  for (std::uint32_t v = 1; v < (1u << 16); ++v) {
    if (!present[v]) continue;
    if (atlas.codes_.size() >= kNotBuilt) throw AtlasError("more than 254 different optima");
    codeOf[v] = static_cast<std::uint8_t>(atlas.codes_.size());
    atlas.codes_.push_back(Record{static_cast<std::int32_t>(MovesOf(static_cast<std::uint16_t>(v))),
                                  static_cast<std::int32_t>(JumpsOf(static_cast<std::uint16_t>(v)))});
  }
  for (const auto& part : parts) {
    if (!part) continue;
    Chunks chunks(part->Size(), 1 << 14);
    pool.Run([&](int) {
      std::size_t begin = 0, end = 0;
      while (chunks.Next(begin, end)) {
        for (std::size_t r = begin; r < end; ++r) {
          const auto rank = static_cast<std::uint32_t>(r);
          atlas.table_[PlanarIndex(part->Rank().Unrank(rank))] = codeOf[part->Value(rank)];
        }
      }
    });
  }
  return atlas;
}

}  // namespace veltrix
