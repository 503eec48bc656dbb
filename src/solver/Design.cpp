// SPDX-License-Identifier: MIT
#include "solver/Design.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

namespace veltrix {

const char* IdeaName(int idea) {
  switch (idea) {
    case kOverOne: return "over one";
    case kOverTwo: return "over two";
    case kDiagonal: return "diagonal";
    case kRun: return "run";
    case kFlipDown: return "face-up turned face-down";
    case kOrder: return "which piece first";
    case kTwice: return "one piece twice";
    default: return "?";
  }
}

std::string IdeaNames(unsigned ideas) {
  std::string s;
  for (int i = 0; i < kIdeaCount; ++i) {
    if ((ideas >> i) & 1u) s += (s.empty() ? "" : ", ") + std::string(IdeaName(i));
  }
  return s.empty() ? "none" : s;
}

namespace {

std::string Text(Record r) { return std::to_string(r.moves) + "/" + std::to_string(r.jumps); }

int Popcount(unsigned v) {
  int n = 0;
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

// The optimum of a whole solution that begins with `first`.
Record CostWithFirst(const Jump& first) {
  if (IsSolved(first.after)) return Record{1, 1};
  const Solution rest = SolveFrom(first.after, first.to, kJumpLimit - 1);
  if (!rest.solvable) return Record{kNoRecord, kNoRecord};
  return Record{1 + rest.optimum.moves, 1 + rest.optimum.jumps};
}

std::size_t SharedCount(const std::vector<Board>& a, const std::vector<Board>& b) {
  std::size_t n = 0;
  auto i = a.begin();
  auto j = b.begin();
  while (i != a.end() && j != b.end()) {
    if (*i < *j) {
      ++i;
    } else if (*j < *i) {
      ++j;
    } else {
      ++n, ++i, ++j;
    }
  }
  return n;
}

bool Holds(const std::vector<Board>& sorted, Board b) {
  return std::binary_search(sorted.begin(), sorted.end(), b);
}

}  // namespace

StageDesign DesignOf(Board layout, bool withOrder) {
  StageDesign d;
  d.layout = layout;
  for (const Jump& j : ListJumps(layout)) d.solvedByFirstJump = d.solvedByFirstJump || IsSolved(j.after);
  if (FaceDownCount(layout) > 0) d.openBoards.push_back(Canonical(layout));
  const Solution sol = Solve(layout);
  d.solvable = sol.solvable;
  if (!sol.solvable) return d;
  d.optimum = sol.optimum;
  d.line = sol.path;

  // Each piece keeps the number of the cell it started on.
  int piece[kCells];
  for (int i = 0; i < kCells; ++i) piece[i] = CodeAt(layout, i) != 0 ? i : -1;
  std::vector<int> movers;  // the piece of each MOVE
  Board b = layout;
  int lastLanding = -1, run = 0;
  for (const Jump& j : d.line) {
    const int dx = j.to % 4 - j.from % 4, dy = j.to / 4 - j.from / 4;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int step = (dx > 0) - (dx < 0) + 4 * ((dy > 0) - (dy < 0));
    d.ideas |= 1u << (steps == 2 ? kOverOne : kOverTwo);
    if (dx != 0 && dy != 0) d.ideas |= 1u << kDiagonal;
    for (int k = 1; k < steps; ++k) {
      if (CodeAt(b, j.from + k * step) == 2) d.ideas |= 1u << kFlipDown;
    }
    if (j.from == lastLanding) {
      ++run;
    } else {
      run = 1;
      movers.push_back(piece[j.from]);
    }
    d.longestRun = std::max(d.longestRun, run);
    piece[j.to] = piece[j.from];
    piece[j.from] = -1;
    lastLanding = j.to;
    b = j.after;
    if (FaceDownCount(b) > 0) d.openBoards.push_back(Canonical(b));
  }
  if (d.longestRun >= 2) d.ideas |= 1u << kRun;
  const std::set<int> distinct(movers.begin(), movers.end());
  if (distinct.size() < movers.size()) d.ideas |= 1u << kTwice;
  // Pieces that move, but not first: does starting with one of them lose?
  std::set<int> later(movers.begin(), movers.end());
  if (!withOrder) later.clear();
  later.erase(movers.front());
  for (const Jump& j : ListJumps(layout)) {
    if (later.count(j.from) != 0 && Beats(d.optimum, CostWithFirst(j))) {
      d.ideas |= 1u << kOrder;
      break;
    }
  }
  std::sort(d.openBoards.begin(), d.openBoards.end());
  d.openBoards.erase(std::unique(d.openBoards.begin(), d.openBoards.end()), d.openBoards.end());
  return d;
}

std::vector<std::string> DesignFaults(const std::vector<DesignedStage>& stages,
                                      std::vector<StageReport>* reports) {
  std::vector<std::string> faults;
  const int n = static_cast<int>(stages.size());
  auto stage = [](int s) { return "stage " + std::to_string(s); };
  std::vector<StageReport> rep(stages.size());
  if (n != 5 * kStagesPerStar) {
    faults.push_back("the library holds " + std::to_string(n) + " stages, not " +
                     std::to_string(5 * kStagesPerStar));
  }
  int byStars[6] = {};
  bool allSolvable = true;
  for (int s = 1; s <= n; ++s) {
    const DesignedStage& st = stages[static_cast<std::size_t>(s - 1)];
    const StageDesign& d = st.design;
    if (st.playerRecord) faults.push_back(stage(s) + " holds a player record");
    if (!st.cellsValid) {
      faults.push_back(stage(s) + ": a cell holds a code other than 0, 1 or 2");
      allSolvable = false;
      continue;
    }
    if (FaceDownCount(d.layout) == 0) faults.push_back(stage(s) + " holds no face-down piece");
    if (!d.solvable) {
      faults.push_back(stage(s) + " is unsolvable within " + std::to_string(kJumpLimit) + " jumps");
      allSolvable = false;
      continue;
    }
    if (!Ties(st.best, d.optimum)) {
      faults.push_back(stage(s) + ": BEST " + Text(st.best) + " is not the proven optimum " +
                       Text(d.optimum));
    }
    const int stars = StarsFor(d.optimum);
    if (st.difficulty != stars) {
      faults.push_back(stage(s) + ": difficulty " + std::to_string(st.difficulty) + ", but its optimum " +
                       Text(d.optimum) + " earns " + std::to_string(stars));
    }
    if (st.difficulty >= 1 && st.difficulty <= 5) ++byStars[st.difficulty];
    if (stars > 1 && d.solvedByFirstJump) faults.push_back(stage(s) + " is solved by its first jump");
  }
  for (int k = 1; k <= 5; ++k) {
    if (byStars[k] != kStagesPerStar) {
      faults.push_back(std::to_string(byStars[k]) + " stages of difficulty " + std::to_string(k) + ", not " +
                       std::to_string(kStagesPerStar));
    }
  }
  if (!allSolvable || n == 0) return faults;  // the rest reads every optimal line

  const auto& first = stages.front().design;
  if (!Ties(first.optimum, Record{1, 1})) {
    faults.push_back("stage 1 needs " + Text(first.optimum) + ", not a single jump");
  }
  unsigned met = 0;
  int longest = 0;
  bool moves[kMostMoves + 1] = {};
  for (int s = 1; s <= n; ++s) {
    const StageDesign& d = stages[static_cast<std::size_t>(s - 1)].design;
    rep[static_cast<std::size_t>(s - 1)].newIdeas = d.ideas & ~met;
    const int fresh = Popcount(d.ideas & ~met);
    if (s <= kIdeaCount && fresh != 1) {
      faults.push_back(stage(s) + " brings in " +
                       (fresh == 0
                            ? "no new idea"
                            : std::to_string(fresh) + " new ideas (" + IdeaNames(d.ideas & ~met) + ")") +
                       ", not one");
    }
    met |= d.ideas;
    if (d.longestRun > longest + 1) {
      faults.push_back(stage(s) + " needs a run of " + std::to_string(d.longestRun) +
                       " jumps, but the longest before it is " + std::to_string(longest));
    }
    longest = std::max(longest, d.longestRun);
    if (s > 1 && Beats(d.optimum, stages[static_cast<std::size_t>(s - 2)].design.optimum)) {
      faults.push_back(stage(s) + ": the optimum falls to " + Text(d.optimum) + " from " +
                       Text(stages[static_cast<std::size_t>(s - 2)].design.optimum));
    }
    if (d.optimum.moves >= 1 && d.optimum.moves <= kMostMoves) moves[d.optimum.moves] = true;
  }
  for (int m = 1; m <= kMostMoves; ++m) {
    if (!moves[m]) faults.push_back("no stage's optimum needs " + std::to_string(m) + " MOVEs");
  }
  const StageDesign& last = stages.back().design;
  if (!Ties(last.optimum, kHardestOptimum)) {
    faults.push_back("the last stage needs " + Text(last.optimum) + ", not the hardest optimum " +
                     Text(kHardestOptimum));
  }
  for (int s = 1; s <= n; ++s) {
    const StageDesign& a = stages[static_cast<std::size_t>(s - 1)].design;
    for (int t = 1; t <= n; ++t) {
      if (t == s) continue;
      const StageDesign& b = stages[static_cast<std::size_t>(t - 1)].design;
      const std::size_t common = SharedCount(a.openBoards, b.openBoards);
      if (common > 0) rep[static_cast<std::size_t>(s - 1)].shared.emplace_back(t, static_cast<int>(common));
      if (common > 0 && s < t) {
        faults.push_back("stages " + std::to_string(s) + " and " + std::to_string(t) + " share " +
                         std::to_string(common) + " boards that hold a face-down piece");
      }
      if (Holds(a.openBoards, Canonical(b.layout))) {
        rep[static_cast<std::size_t>(s - 1)].startsReached.push_back(t);
        faults.push_back(stage(s) + "'s optimal line reaches the start of stage " + std::to_string(t));
      }
    }
  }
  if (reports != nullptr) *reports = rep;
  return faults;
}

namespace {

// Where stage k of the picked library comes from: a star band, a range of
// optima in it and, for the first stages, the one idea it brings in.
struct Slot {
  int stars;
  Record lo, hi;
  int idea;       // -1: no new idea
  int maxPieces;  // a first stage is small, so that its one idea shows
};

std::vector<Slot> Plan() {
  std::vector<Slot> plan = {
      {1, {1, 1}, {1, 1}, kOverOne, 2}, {1, {1, 1}, {1, 1}, kOverTwo, 3},  {1, {1, 1}, {1, 1}, kDiagonal, 3},
      {1, {1, 2}, {1, 3}, kRun, 4},     {1, {1, 2}, {2, 4}, kFlipDown, 5}, {1, {2, 2}, {2, 6}, kOrder, 5},
      {2, {3, 6}, {3, 9}, kTwice, 6},
  };
  // After the ideas, one MOVE count a stage, each band's counts covered.
  const int rest[][2] = {{2, 3},  {2, 4},  {2, 4},  {2, 4},  {2, 5},  {3, 5},  {3, 6},  {3, 6},
                         {3, 7},  {3, 7},  {3, 8},  {4, 9},  {4, 10}, {4, 11}, {4, 12}, {4, 13},
                         {4, 14}, {5, 15}, {5, 16}, {5, 16}, {5, 17}, {5, 18}, {5, 19}};
  for (const auto& r : rest) plan.push_back({r[0], {r[1], 0}, {r[1], kJumpLimit}, -1, kCells});
  return plan;
}

bool InSlot(const Slot& slot, Record r) {
  return StarsFor(r) == slot.stars && !Beats(r, slot.lo) && !Beats(slot.hi, r);
}

// A stage's optimum must not fall; past the ideas it must rise.
bool Follows(const Slot& slot, Record r, Record previous) {
  return slot.idea >= 0 ? !Beats(r, previous) : Beats(previous, r);
}

}  // namespace

bool PickDesignedLibrary(const Atlas& atlas, std::uint32_t seed, int minPieces, int maxPieces,
                         std::vector<StageDesign>& stages, std::string& why) {
  const std::vector<Record>& codes = atlas.Codes();
  const std::vector<Slot> plan = Plan();
  std::size_t hardest = codes.size() - 1;
  if (!Ties(codes[hardest], kHardestOptimum)) {
    why = "the atlas's hardest optimum is " + Text(codes[hardest]) + ", not " + Text(kHardestOptimum);
    return false;
  }
  // In one pass: a fixed-size sample of each optimum's layouts, and for the
  // first stages all their small layouts.
  constexpr std::size_t kSample = 256;
  std::mt19937 rng(seed);
  std::vector<std::vector<Board>> sample(codes.size());
  std::vector<std::uint64_t> seen(codes.size(), 0);
  std::vector<std::vector<Board>> small(plan.size());
  const std::vector<std::uint8_t>& table = atlas.Table();
  for (std::uint32_t i = 0; i < kLayoutCount; ++i) {
    const std::uint8_t c = table[i];
    if (c == Atlas::kUnsolvable || c == Atlas::kNotBuilt) continue;
    const Board b = LayoutAt(i);
    const int pieces = PieceCount(b);
    if (pieces < minPieces || pieces > maxPieces || FaceDownCount(b) == 0) continue;
    const std::uint64_t k = seen[c]++;
    if (k < kSample) {
      sample[c].push_back(b);
    } else {
      const std::uint64_t r = rng() % (k + 1);
      if (r < kSample) sample[c][r] = b;
    }
    for (std::size_t slot = 0; slot < plan.size(); ++slot) {
      if (plan[slot].idea >= 0 && pieces <= plan[slot].maxPieces && InSlot(plan[slot], codes[c]))
        small[slot].push_back(b);
    }
  }
  // The first stages try their small layouts fewest pieces first.
  for (std::vector<Board>& from : small) {
    for (std::size_t i = from.size(); i > 1; --i) std::swap(from[i - 1], from[rng() % i]);
    std::stable_sort(from.begin(), from.end(),
                     [](Board a, Board b) { return PieceCount(a) < PieceCount(b); });
  }

  // The first stages in order, for their ideas; then the hardest down to
  // four stars, which have the fewest layouts to keep apart; the middle
  // last, where there are plenty.
  const std::size_t n = plan.size();
  std::vector<std::size_t> sequence;
  for (std::size_t k = 0; k < n; ++k) {
    if (plan[k].idea >= 0) sequence.push_back(k);
  }
  const std::size_t ideas = sequence.size();
  for (std::size_t k = n; k-- > ideas;) {
    if (plan[k].stars >= 4) sequence.push_back(k);
  }
  for (std::size_t k = ideas; k < n; ++k) {
    if (plan[k].stars < 4) sequence.push_back(k);
  }
  std::vector<StageDesign> picked(n);
  std::vector<bool> done(n, false);
  std::set<Board> taken;
  // A run may grow by one jump a stage; the hard stages, picked before the
  // middle, keep to what the middle is sure to reach.
  constexpr int kHardRun = 4;
  for (std::size_t at = 0; at < n; ++at) {
    const std::size_t k = sequence[at];
    const Slot& slot = plan[k];
    const bool last = k + 1 == n;
    const bool hasBefore = k > 0 && done[k - 1], hasAfter = k + 1 < n && done[k + 1];
    auto between = [&](Record r) {
      return InSlot(slot, r) && (!hasBefore || Follows(slot, r, picked[k - 1].optimum)) &&
             (!hasAfter || Follows(plan[k + 1], picked[k + 1].optimum, r));
    };
    unsigned met = 0;
    int longest = 0;
    for (std::size_t e = 0; e < k; ++e) {
      if (!done[e]) continue;
      met |= picked[e].ideas;
      longest = std::max(longest, picked[e].longestRun);
    }
    const int runLimit = slot.stars >= 4 && !last ? kHardRun : longest + 1;
    std::vector<std::size_t> allowed;
    for (std::size_t c = 1; c < codes.size(); ++c) {
      if (sample[c].empty() || !between(codes[c]) || last != (c == hardest)) continue;
      const std::size_t next = at + 1 < n ? sequence[at + 1] : n;
      // Leave the neighbour picked next enough layouts to choose from: in the
      // middle bands plenty, as most of them end up sharing a board.
      bool room = true;
      if (next == k + 1 || (next + 1 == k && !done[next])) {
        const std::uint64_t enough = plan[next].stars < 4 ? 1000 : 1;
        std::uint64_t left = 0;
        for (std::size_t e = 1; e < codes.size(); ++e) {
          if (InSlot(plan[next], codes[e]) &&
              (next == k + 1 ? Follows(plan[next], codes[e], codes[c]) : Follows(slot, codes[c], codes[e])))
            left += seen[e];
        }
        room = left >= enough;
      }
      if (room) allowed.push_back(c);
    }
    // The optima in a random order, each as likely as the square root of its
    // layouts: the common ones often, the rare ones now and then.
    std::vector<std::size_t> order;
    while (!allowed.empty()) {
      double total = 0;
      for (std::size_t c : allowed) total += std::sqrt(static_cast<double>(seen[c]));
      double r = static_cast<double>(rng()) / 4294967296.0 * total;
      std::size_t i = 0;
      while (i + 1 < allowed.size() && r >= std::sqrt(static_cast<double>(seen[allowed[i]]))) {
        r -= std::sqrt(static_cast<double>(seen[allowed[i]]));
        ++i;
      }
      order.push_back(allowed[i]);
      allowed.erase(allowed.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A long chain of single jumps is much like another: past eight MOVEs
    // only when nothing else fits, and for the last stage, which is one.
    std::stable_partition(order.begin(), order.end(), [&](std::size_t c) {
      return codes[c].moves < 9 || codes[c].jumps > codes[c].moves;
    });
    if (slot.idea >= 0) order.assign(1, 0);
    bool found = false;
    int tried = 0;
    for (std::size_t c : order) {
      for (Board b : slot.idea >= 0 ? small[k] : sample[c]) {
        if (found || tried >= 2000) break;
        if (taken.count(Canonical(b)) != 0) continue;
        ++tried;
        StageDesign d = DesignOf(b, slot.idea >= 0);
        if (!d.solvable || !Ties(d.optimum, atlas.Optimum(b))) {
          why = "the atlas and the search disagree on " + FormatLayout(b);
          return false;
        }
        if (!between(d.optimum)) continue;
        const unsigned fresh = d.ideas & ~met;
        if (fresh != (slot.idea >= 0 ? 1u << slot.idea : 0u)) continue;
        if (d.longestRun > runLimit || (slot.stars > 1 && d.solvedByFirstJump)) continue;
        bool apart = true;
        for (std::size_t e = 0; e < n && apart; ++e) {
          apart = !done[e] || SharedCount(picked[e].openBoards, d.openBoards) == 0;
        }
        if (!apart) continue;
        taken.insert(Canonical(b));
        picked[k] = std::move(d);
        done[k] = true;
        found = true;
      }
      if (found) break;
    }
    if (!found) {
      why = "no layout found for stage " + std::to_string(k + 1) + " (" + std::to_string(slot.stars) +
            " stars, " + Text(slot.lo) + " to " + Text(slot.hi) + ")";
      return false;
    }
  }
  stages = std::move(picked);
  std::vector<DesignedStage> library;
  for (const StageDesign& d : stages) library.push_back({d, StarsFor(d.optimum), d.optimum, true});
  const std::vector<std::string> faults = DesignFaults(library);
  if (!faults.empty()) {
    why = "the picked library breaks a rule: " + faults.front();
    return false;
  }
  return true;
}

}  // namespace veltrix
