// SPDX-License-Identifier: MIT
// The exact per-layout solver: fewest MOVEs, then fewest JUMPs, within the
// jump limit, or the proof that a layout has no solution.
//
// Why it is fast: a board is 32 bits in planar form (Planar.h), its jumps
// are read from a list made once for its occupied cells (JumpLists.h), a
// solution a jump or two away bounds the last MOVE level
// (KnownBound), and the states of one piece count get a dense rank,
// so the search keeps four bytes a board in one flat table (in huge pages)
// instead of a hash map; a cheap search on boards alone proves most
// unsolvable layouts first. What the speed serves: the stage tool checks
// and generates whole libraries in well under a second, the tests compare
// it with the game and the atlas on thousands of layouts, the atlas uses it
// for the rare optimum that the jump limit changes, and the game's hint
// waits for it.
#include "solver/Solver.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>

#ifndef __EMSCRIPTEN__
#include <array>
#include <atomic>
#include <barrier>
#include <condition_variable>
#include <functional>
#include <thread>
#endif

#include "solver/JumpLists.h"
#include "solver/Planar.h"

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

// A jump flips at most two pieces and every face-down piece needs one: no
// solution from p takes fewer jumps than this.
std::uint32_t JumpsStillNeeded(Planar p) {
  return (static_cast<std::uint32_t>(Bits32(Occupied(p) & ~(p >> 16))) + 1) / 2;
}

// A state of the optimal search and how it was reached: the board, the cell
// the last jump landed on, and the index of the state it came from.
struct Node {
  Planar board;
  std::uint32_t link;  // parent << 5 | kRepeat | landing cell
};
// The state's own jumps are all its new MOVEs could add (see OptimalSearch).
constexpr std::uint32_t kRepeat = 16;

// The taken states: millions of them, so in blocks that never move.
class NodeList {
 public:
  std::uint32_t size() const { return size_; }
  void push_back(Node n) {
    if ((size_ & kMask) == 0) {
      // A parent index has 27 bits: that many states would take 1 GiB.
      if (size_ >> 27 != 0) throw std::bad_alloc();
      blocks_.emplace_back();
      blocks_.back().reserve(kMask + 1);
    }
    blocks_.back().push_back(n);
    ++size_;
  }
  const Node& operator[](std::uint32_t i) const { return blocks_[i >> kShift][i & kMask]; }

 private:
  static constexpr int kShift = 16;
  static constexpr std::uint32_t kMask = (1u << kShift) - 1;
  std::vector<std::vector<Node>> blocks_;
  std::uint32_t size_ = 0;
};

void FillPath(Solution& s, std::vector<Jump> path) {
  std::reverse(path.begin(), path.end());
  s.path = std::move(path);
  s.notation = MoveList(s.path);
  s.optimum.jumps = static_cast<std::int32_t>(s.path.size());
}

// The path from the solution (state `goal`) back to the start (state 0),
// and its MOVEs: at(i) is state i, lastOf(i) where its last jump landed.
template <class At, class LastOf>
void TracePath(std::uint32_t goal, At at, LastOf lastOf, Solution& out) {
  std::uint32_t moves = 0;
  std::vector<Jump> path;
  for (std::uint32_t k = goal; k != 0;) {
    const Node& n = at(k);
    const std::uint32_t parent = n.link >> 5;
    const int from = FromCell(at(parent).board, n.board);
    if (from != lastOf(parent)) ++moves;
    path.push_back(Jump{from, static_cast<int>(n.link & 15u), FromPlanar(n.board)});
    k = parent;
  }
  out.optimum.moves = static_cast<std::int32_t>(moves);
  FillPath(out, std::move(path));
}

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
      store_->slots = std::make_unique<ZeroArray<S>>(size);
      store_->size = size;
    }
  }
  ~SlotTableOf() {
    ZeroArray<S>& slots = *store_->slots;
    for (std::uint32_t r : store_->dirty) slots[r] = S{};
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
  // For searches that keep their own lists of slots written, and clear
  // them before the table goes.
  S* Unlisted() { return &(*store_->slots)[0]; }

 private:
  struct Store {
    std::unique_ptr<ZeroArray<S>> slots;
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

// A state one MOVE worse than its board's first label and with no fewer
// JUMPs, or two MOVEs worse, can do nothing that first state could not do
// as well: it only pays one MOVE more to start the same jumps.
bool Dominated(const Slot& slot, std::uint32_t m, std::uint32_t j) {
  return slot.moves != 0 && (m >= slot.moves + 1u || (m == slot.moves && j + 1 >= slot.jumps));
}

// The bound: a solution known to exist, (moves, jumps), from a taken state
// at (m, j) that one piece solves in one or two jumps. From then on, at the
// bound's level and the one before, a state that cannot reach a solution as
// good as the bound (MayReach) is not taken. That is exact: the optimum is
// no worse than the bound, so no optimal line passes such a state. Leaving
// one out may let in a later state of the same board that it would have
// kept out (by its landing cell, or by the board label it would have set),
// but that one is no better than the state left out, so it lies on no
// optimal line either: it is not the solution and reaches no state of an
// optimal line first. The states of the optimal lines are taken as without
// the bound, in the same order and from the same parents: the same solution
// comes first, with the same path.
struct KnownBound {
  std::uint32_t moves = ~0u, jumps = ~0u;  // ~0u: none yet

  // At the bound's level or the one before: where it leaves states out.
  bool Near(std::uint32_t m) const { return moves != ~0u && m + 1 >= moves; }
  void Lower(std::uint32_t m, std::uint32_t j) {
    if (m < moves || (m == moves && j < jumps)) moves = m, jumps = j;
  }

  // The finishes of p in one or two jumps by one face-up piece, from a
  // state taken at (m, j) whose last jump landed on `last`; begins are p's
  // jump lists.
  [[gnu::noinline]] void LowerByShortFinish(const JumpLists& lists, Planar p, const std::uint32_t* begins,
                                            std::uint32_t last, std::uint32_t m, std::uint32_t j) {
    const std::uint32_t down = Occupied(p) & ~(p >> 16);
    const ListedJump* list = lists.Jumps();
    for (std::uint32_t i = begins[0]; i < begins[kCells]; ++i) {
      // The jumping piece keeps its face: it must be face-up already.
      if (((p >> (16 + list[i].from)) & 1u) == 0) continue;
      const std::uint32_t made = list[i].from == last ? m : m + 1;
      if (list[i].flips == down) {
        Lower(made, j + 1);
        continue;
      }
      // Or two jumps by the same piece.
      const Planar after = Apply(p, list[i]);
      const std::uint32_t down1 = Occupied(after) & ~(after >> 16);
      const std::uint32_t rest = down1 & (down1 - 1);
      if ((rest & (rest - 1)) != 0) continue;
      const std::uint32_t* next = lists.Begins(T().combRank[Occupied(after)]);
      for (std::uint32_t k = next[list[i].to]; k < next[list[i].to + 1]; ++k) {
        if (list[k].flips == down1) Lower(made, j + 2);
      }
    }
  }

  // Whether a state at (m, j) whose last jump landed on `piece` may still
  // lie on a line that reaches the bound, for m Near it. At the bound's
  // level every MOVE is made: only this piece jumps on, keeping its face,
  // so it must be face-up and solve the board alone within the jumps left.
  // One level before, another MOVE may follow, but the jumps still needed
  // must fit unless this piece, face-up, solves the board alone, a MOVE
  // fewer than the bound.
  bool MayReach(const JumpLists& lists, Planar p, std::uint32_t piece, std::uint32_t m,
                std::uint32_t j) const {
    const std::uint32_t need = JumpsStillNeeded(p);
    const bool pieceUp = ((p >> (16 + piece)) & 1u) != 0;
    if (m != moves) return pieceUp || j + need <= jumps;
    if (j + need > jumps) return false;
    if (need == 0) return true;
    if (!pieceUp) return false;
    const std::uint32_t left = jumps - j;
    return left > kFinishDepth || FinishesAlone(lists, p, piece, left);
  }
  // How deep FinishesAlone looks: beyond, a state is kept unlooked at.
  static constexpr std::uint32_t kFinishDepth = 4;

  // Whether the piece on `cell` solves p by itself within `left` (1 or
  // more) jumps.
  static bool FinishesAlone(const JumpLists& lists, Planar p, std::uint32_t cell, std::uint32_t left) {
    const std::uint32_t* begins = lists.Begins(T().combRank[Occupied(p)]);
    const ListedJump* list = lists.Jumps();
    for (std::uint32_t i = begins[cell]; i < begins[cell + 1]; ++i) {
      const Planar after = Apply(p, list[i]);
      const std::uint32_t need = JumpsStillNeeded(after);
      if (need == 0) return true;
      if (need < left && FinishesAlone(lists, after, list[i].to, left - 1)) return true;
    }
    return false;
  }
};

// The new MOVEs of state `parent` (board b, its last jump landed on `last`,
// -1 for none) taken at (m - 1, j - 1): every piece's jumps but the last
// one's, written to out; their count. At the bound's level the MOVE made
// must finish the board: none when the jumps still needed do not fit, and
// only a face-up piece's (see KnownBound::MayReach).
std::size_t WriteNewMoves(const JumpLists& lists, const KnownBound& bound, Planar b, int last,
                          std::uint32_t parent, std::uint32_t m, std::uint32_t j, Node* out) {
  const std::uint32_t* begins = lists.Begins(T().combRank[Occupied(b)]);
  const ListedJump* list = lists.Jumps();
  std::size_t n = 0;
  auto write = [&](std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t k = from; k < to; ++k) out[n++] = Node{Apply(b, list[k]), (parent << 5) | list[k].to};
  };
  if (m == bound.moves) {
    if (j - 1 + JumpsStillNeeded(b) > bound.jumps) return 0;
    std::uint32_t movers = (b >> 16) & Occupied(b) & ~(last < 0 ? 0u : 1u << last);
    for (; movers != 0; movers &= movers - 1) {
      const int cell = std::countr_zero(movers);
      write(begins[cell], begins[cell + 1]);
    }
    return n;
  }
  // The lists run in cell order: all but the last piece's are two runs.
  write(begins[0], last < 0 ? begins[kCells] : begins[last]);
  if (last >= 0) write(begins[last + 1], begins[kCells]);
  return n;
}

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
template <bool kUnderLimit>
class OptimalSearcher {
 public:
  // limit: the jumps allowed, kept to only under the limit.
  OptimalSearcher(Planar start, int rootLast, int limit = 0)
      : start_(start),
        rootLast_(rootLast),
        limit_(static_cast<std::uint32_t>(limit)),
        pieces_(Bits32(Occupied(start))),
        rank_(pieces_),
        lists_(JumpListsOf(pieces_)),
        slots_(rank_.Size()) {}

  bool Run(Solution& out) {
    Seed();
    FirstLevel();
    for (std::uint32_t m = 1; goal_ < 0; ++m) {
      if (!NextLevel(m)) break;
    }
    out.statesSearched = closed_.size();
    if (goal_ < 0) return false;
    Trace(out);
    return true;
  }

 private:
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
    return index == 0 && rootLast_ < 0 ? -1 : static_cast<int>(closed_[index].link & 15u);
  }

  // The start is taken first. It gets no board label: its board counts as
  // solved only when a jump leads back to it.
  void Seed() {
    closed_.push_back(Node{start_, rootLast_ >= 0 ? static_cast<std::uint32_t>(rootLast_) : 0u});
    // A solved start is solved again by a jump back to it, last landing and
    // all: that state must stay open.
    if constexpr (kUnderLimit) {
      // The start itself does all a later state of its board could, but
      // for a solved start, which a jump back solves again.
      if (!Solved(start_)) {
        LimitSlot& slot = slots_.Write(rank_(start_));
        slot.visited = static_cast<std::uint16_t>(rootLast_ >= 0 ? 1u << rootLast_ : 0u);
        slot.level = 1;
        slot.levelJumps = 1;
      }
    } else if (rootLast_ >= 0 && !Solved(start_)) {
      slots_.Write(rank_(start_)).visited |= static_cast<std::uint16_t>(1u << rootLast_);
    }
    // The own jumps of the states taken at the current JUMPs, and of those
    // taken at one JUMP more. Both keep their memory from JUMP to JUMP.
    follow_.reserve(1u << 12);
    followNext_.reserve(1u << 12);
    if (rootLast_ >= 0) {
      ForEachJump(start_, rootLast_, [&](int, int to, Planar after) {
        follow_.push_back(Node{after, static_cast<std::uint32_t>(to)});
      });
    }
  }

  // MOVE 0: the piece that made the last jump before the start going on.
  void FirstLevel() {
    for (std::uint32_t j = 1; !follow_.empty() && goal_ < 0; ++j) {
      runs_.push_back(JumpRun{j, static_cast<std::uint32_t>(closed_.size())});
      TakeFollowers(0, j);
    }
  }

  // MOVE m, JUMP by JUMP: at each j the new moves of the states the level
  // before took at j - 1, then the own jumps of those this level took at
  // j - 1. False when the level took nothing: no state is left.
  bool NextLevel(std::uint32_t m) {
    prevRuns_.swap(runs_);
    runs_.clear();
    const auto prevLimit = static_cast<std::uint32_t>(closed_.size());
    follow_.clear();
    followNext_.clear();
    std::size_t run = 0;
    for (std::uint32_t j = prevRuns_.front().jumps + 1; goal_ < 0; ++j) {
      const bool seeds = run < prevRuns_.size();
      if (!seeds && follow_.empty()) break;
      runs_.push_back(JumpRun{j, static_cast<std::uint32_t>(closed_.size())});
      if (seeds && prevRuns_[run].jumps + 1 == j) {
        const std::uint32_t end = run + 1 < prevRuns_.size() ? prevRuns_[run + 1].begin : prevLimit;
        TakeNewMoves(prevRuns_[run].begin, end, m, j);
        ++run;
      }
      if (goal_ < 0) TakeFollowers(m, j);
    }
    return closed_.size() != prevLimit;
  }

  // The jumps by other pieces than their last of the taken states begin..end
  // (all at JUMP j - 1 of the level before), taken at (m, j).
  void TakeNewMoves(std::uint32_t begin, std::uint32_t end, std::uint32_t m, std::uint32_t j) {
    for (std::uint32_t p = begin; p < end && goal_ < 0;) {
      std::size_t n = 0;
      for (std::size_t taken = 0; taken < kBatch && p < end; ++taken, ++p) {
        if (closed_[p].link & kRepeat) continue;
        n += WriteNewMoves(lists_, bound_, closed_[p].board, LastOf(p), p, m, j, batch_ + n);
      }
      TakeBatch(batch_, n, m, j);
    }
  }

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
    } else if (bound_.Near(m)) {
      // Near the bound's level, the states that cannot reach the bound go
      // before anything is looked up (see KnownBound).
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

  // One state at (m, j), unless its board was taken with this last landing
  // cell or it is dominated; a solved board ends the search.
  [[gnu::always_inline]] void Take(const Node& node, std::uint32_t r, std::uint32_t m, std::uint32_t j) {
    if constexpr (kUnderLimit) {
      TakeUnderLimit(node, r, m, j);
    } else {
      TakeUnlimited(node, r, m, j);
    }
  }

  void TakeUnlimited(const Node& node, std::uint32_t r, std::uint32_t m, std::uint32_t j) {
    const std::uint32_t last = node.link & 15u;
    if ((slots_[r].visited >> last) & 1u) return;
    if (Dominated(slots_[r], m, j)) return;
    Slot& slot = slots_.Write(r);
    slot.visited = static_cast<std::uint16_t>(slot.visited | (1u << last));
    // An earlier state A of this board at the same MOVEs, taken with no more
    // JUMPs, makes every new MOVE this state B could: a jump by a piece
    // other than A's last at (m + 1, jA + 1) <= (m + 1, j + 1), one by A's
    // last piece even at (m, jA + 1). Only B's own jumps are left to it.
    // (A itself may have been such a state: its witness came earlier still,
    // so the chain ends at a state that did make them.)
    const bool repeat = slot.moves == m + 1;
    if (slot.moves == 0 && m < 255 && j < 255) {
      slot.moves = static_cast<std::uint8_t>(m + 1);
      slot.jumps = static_cast<std::uint8_t>(j + 1);
    }
    const std::uint32_t* begins = Keep(node, r, repeat);
    // Two jumps flip at most four pieces: worth a look with four face-down.
    if (begins != nullptr && Bits32(Occupied(node.board) & ~(node.board >> 16)) <= 4)
      bound_.LowerByShortFinish(lists_, node.board, begins, last, m, j);
  }

  // Under the limit a state taken at one MOVE level may be taken again at a
  // later one with fewer JUMPs: with more MOVEs it may be the one that
  // still fits. A state is left out when its board was taken at a level
  // before with no more JUMPs (a MOVE more is all that one pays to go on
  // as this one would), or taken at this level with this landing cell.
  void TakeUnderLimit(const Node& node, std::uint32_t r, std::uint32_t m, std::uint32_t j) {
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
    // As in TakeUnlimited: a state of this board taken at this level, with
    // no more JUMPs, made the new MOVEs.
    const bool repeat = seen.level != 0;
    if (!repeat) {
      seen.level = static_cast<std::uint8_t>(m + 1);
      seen.levelJumps = static_cast<std::uint8_t>(j + 1);
    }
    seen.visited = static_cast<std::uint16_t>(seen.visited | (1u << last));
    slots_.Write(r) = seen;
    Keep(node, r, repeat);
  }

  // Takes the state: the solution, or its own jumps to follow; returns
  // their lists (nullptr for the solution).
  const std::uint32_t* Keep(const Node& node, std::uint32_t r, bool repeat) {
    const std::uint32_t last = node.link & 15u;
    const auto index = static_cast<std::uint32_t>(closed_.size());
    closed_.push_back(Node{node.board, node.link | (repeat ? kRepeat : 0u)});
    if (Solved(node.board)) {
      goal_ = index;
      return nullptr;
    }
    const std::uint32_t* begins = lists_.Begins(r >> pieces_);
    const ListedJump* jumps = lists_.Jumps();
    for (std::uint32_t i = begins[last]; i < begins[last + 1]; ++i) {
      followNext_.push_back(Node{Apply(node.board, jumps[i]), (index << 5) | jumps[i].to});
    }
    return begins;
  }

  // The path from the solution back to the start, and its MOVEs.
  void Trace(Solution& out) const {
    TracePath(
        static_cast<std::uint32_t>(goal_), [this](std::uint32_t i) -> const Node& { return closed_[i]; },
        [this](std::uint32_t i) { return LastOf(i); }, out);
  }

  const Planar start_;
  const int rootLast_;
  const std::uint32_t limit_;
  const int pieces_;
  const Ranker rank_;
  const JumpLists& lists_;
  SlotTableOf<std::conditional_t<kUnderLimit, LimitSlot, Slot>> slots_;
  NodeList closed_;  // taken states, in the order taken
  std::vector<Node> follow_, followNext_;
  std::int64_t goal_ = -1;
  KnownBound bound_;
  std::vector<JumpRun> prevRuns_, runs_{{0, 0}};
  Node batch_[kBatchNodes], bounded_[kBatchNodes];
  std::uint32_t ranks_[kBatchNodes];
};

#ifndef __EMSCRIPTEN__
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

  // As OptimalSearcher::Take, the slot changed in one compare-and-swap.
  void Take(Mate& me, std::uint32_t t, const Node& node, std::uint32_t r, std::uint32_t m, std::uint32_t j,
            KnownBound& bound) {
    const std::uint32_t last = node.link & 15u;
    std::atomic_ref<Slot> slot(slots_[r]);
    Slot old = slot.load(std::memory_order_relaxed), now{};
    do {
      if ((old.visited >> last) & 1u) return;
      if (Dominated(old, m, j)) return;
      now = old;
      now.visited = static_cast<std::uint16_t>(now.visited | (1u << last));
      if (now.moves == 0 && m < 255 && j < 255) {
        now.moves = static_cast<std::uint8_t>(m + 1);
        now.jumps = static_cast<std::uint8_t>(j + 1);
      }
    } while (!slot.compare_exchange_weak(old, now, std::memory_order_relaxed));
    if ((old.visited | old.moves) == 0) me.dirty.push_back(r);
    const bool repeat = old.moves == m + 1;
    const std::uint32_t index = Global(t, me.closed.size());
    me.closed.push_back(Node{node.board, node.link | (repeat ? kRepeat : 0u)});
    if (Solved(node.board)) {
      std::int64_t none = -1;
      goal_.compare_exchange_strong(none, index);
      return;
    }
    const std::uint32_t* begins = lists_.Begins(r >> pieces_);
    const ListedJump* jumps = lists_.Jumps();
    for (std::uint32_t i = begins[last]; i < begins[last + 1]; ++i) {
      me.followNext.push_back(Node{Apply(node.board, jumps[i]), (index << 5) | jumps[i].to});
    }
    if (Bits32(Occupied(node.board) & ~(node.board >> 16)) <= 4)
      bound.LowerByShortFinish(lists_, node.board, begins, last, m, j);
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
#endif

bool OptimalSearch(Planar start, int rootLast, Solution& out, int threads = 1) {
#ifndef __EMSCRIPTEN__
  if (threads > 1) {
    SearchCrew& crew = SearchCrew::Get();
    const int n = std::min({threads, crew.Size(), SharedSearcher::kMost});
    bool found = false;
    if (n > 1 && SharedSearcher(start, rootLast, n).TryRun(crew, out, found)) return found;
  }
#else
  (void)threads;
#endif
  return OptimalSearcher<false>(start, rootLast).Run(out);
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
  // Sharing a search out costs a wait at every step: worth it only when the
  // search on boards alone already gave up as too big.
  if (!OptimalSearch(p, lastLanding, found, fewest == kOverBudget ? threads : 1)) return found;
  found.solvable = found.optimum.jumps <= jumpLimit;
  if (found.solvable) return found;
  // The optimum needs more jumps than allowed: the limit decides, and the
  // search under it also proves that nothing fits.
  const std::uint64_t states = found.statesSearched;
  found = Solution{};
  found.boardsSearched = boards;
  found.solvable = OptimalSearcher<true>(p, lastLanding, jumpLimit).Run(found);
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
