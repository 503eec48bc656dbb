// SPDX-License-Identifier: MIT
// The picker of `generate --library`: thirty stages from the atlas that
// keep every rule DesignFaults proves, searched depth first, the same for a
// seed.
#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <unordered_map>

#include "solver/Design.h"

namespace veltrix {

namespace {

std::string Text(Record r) { return std::to_string(r.moves) + "/" + std::to_string(r.jumps); }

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
  // Five stars hold four chains of single jumps (16/16 to 19/19); their
  // other optima fall in two families of lines, each sharing runs among
  // its own. So of the two stages of 16 MOVEs the first is the chain and
  // the second one with runs: said here, so that the search need not find
  // it out by trying.
  plan[plan.size() - 5].hi = {16, 16};
  plan[plan.size() - 4].lo = {16, 17};
  return plan;
}

bool InSlot(const Slot& slot, Record r) {
  return StarsFor(r) == slot.stars && !Beats(r, slot.lo) && !Beats(slot.hi, r);
}

// A stage's optimum must not fall; past the ideas it must rise.
bool Follows(const Slot& slot, Record r, Record previous) {
  return slot.idea >= 0 ? !Beats(r, previous) : Beats(previous, r);
}

constexpr std::size_t kSample = 256;  // layouts of each optimum a later slot may try

// A slot past the ideas: its optima in a random order, each as likely as
// the square root of its layouts (the common ones often, the rare ones now
// and then), then one layout of each in turn, so that a family of layouts
// that cannot be picked costs a share of the tries, not all of them.
std::vector<Board> TakeInTurn(const Atlas& atlas, const Slot& slot, bool last,
                              const std::vector<std::vector<Board>>& sample,
                              const std::vector<std::uint64_t>& seen, std::mt19937& rng) {
  const std::vector<Record>& codes = atlas.Codes();
  std::vector<std::size_t> allowed;
  for (std::size_t c = 1; c < codes.size(); ++c) {
    if (!sample[c].empty() && InSlot(slot, codes[c]) && last == (c + 1 == codes.size())) allowed.push_back(c);
  }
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
  // only when nothing else fits, but for five stars, which need four
  // chains whatever they do (their other optima all share runs).
  const auto chains = std::stable_partition(order.begin(), order.end(), [&](std::size_t c) {
    return slot.stars == 5 || codes[c].moves < 9 || codes[c].jumps > codes[c].moves;
  });
  std::vector<Board> pool;
  for (const auto& [from, to] : {std::pair{order.begin(), chains}, std::pair{chains, order.end()}}) {
    for (std::size_t round = 0; round < kSample; ++round) {
      for (auto c = from; c != to; ++c) {
        if (round < sample[*c].size()) pool.push_back(sample[*c][round]);
      }
    }
  }
  return pool;
}

// In one pass over the atlas: a fixed-size sample of each optimum's
// layouts, and for the first stages all their small layouts, fewest pieces
// first; then the later slots' pools, in the order of the sequence.
std::vector<std::vector<Board>> SampleAtlas(const Atlas& atlas, const std::vector<Slot>& plan,
                                            const std::vector<std::size_t>& sequence, int minPieces,
                                            int maxPieces, std::mt19937& rng) {
  const std::vector<Record>& codes = atlas.Codes();
  std::vector<std::vector<Board>> sample(codes.size());
  std::vector<std::uint64_t> seen(codes.size(), 0);
  std::vector<std::vector<Board>> pools(plan.size());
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
        pools[slot].push_back(b);
    }
  }
  for (std::vector<Board>& from : pools) {
    for (std::size_t i = from.size(); i > 1; --i) std::swap(from[i - 1], from[rng() % i]);
    std::stable_sort(from.begin(), from.end(),
                     [](Board a, Board b) { return PieceCount(a) < PieceCount(b); });
  }
  for (std::size_t k : sequence) {
    if (plan[k].idea < 0) pools[k] = TakeInTurn(atlas, plan[k], k + 1 == plan.size(), sample, seen, rng);
  }
  return pools;
}

// The first stages in order, for their ideas; then the last, the hardest
// there is; then the rest of five stars, which have the fewest layouts to
// keep apart, and last the others, each band easiest first, so that each
// stage has its easier neighbour to climb from.
std::vector<std::size_t> Sequence(const std::vector<Slot>& plan) {
  std::vector<std::size_t> sequence;
  for (std::size_t k = 0; k < plan.size(); ++k) {
    if (plan[k].idea >= 0) sequence.push_back(k);
  }
  sequence.push_back(plan.size() - 1);
  for (const bool hard : {true, false}) {
    for (std::size_t k = 0; k + 1 < plan.size(); ++k) {
      if (plan[k].idea < 0 && (plan[k].stars == 5) == hard) sequence.push_back(k);
    }
  }
  return sequence;
}

// A set of places in the sequence, a bit each.
using Places = std::uint64_t;
constexpr Places Place(std::size_t at) { return Places{1} << at; }
constexpr Places Before(std::size_t at) { return Place(at) - 1; }

// The search: a library filled slot by slot in sequence, each slot trying
// its pool in order. When a slot cannot be filled, the search goes back to
// the latest slot whose pick stood in the way (conflict-directed
// backjumping), not merely to the one before.
class Picker {
 public:
  Picker(const Atlas& atlas, std::vector<Slot> plan, std::vector<std::size_t> sequence,
         std::vector<std::vector<Board>> pools)
      : atlas_(atlas),
        plan_(std::move(plan)),
        sequence_(std::move(sequence)),
        pools_(std::move(pools)),
        place_(plan_.size()),
        picked_(plan_.size(), nullptr) {
    for (std::size_t at = 0; at < sequence_.size(); ++at) place_[sequence_[at]] = at;
  }

  // Fills the slots from place `at` of the sequence on. False when they
  // cannot be, with the places before whose picks stood in the way.
  bool Fill(std::size_t at, Places& culprits);
  std::vector<StageDesign> Picked() const {
    std::vector<StageDesign> out;
    for (const StageDesign* d : picked_) out.push_back(*d);
    return out;
  }
  // Why the search stopped short, or else which slot it could not fill.
  std::string Why() const;

 private:
  // Give up rather than search for ever: stages worked out, stages placed,
  // layouts a slot tries each time it is filled.
  static constexpr std::size_t kMostDesigns = 40000;
  static constexpr std::size_t kMostPlacings = 200000;
  static constexpr int kTries = 4000;

  const StageDesign* Design(std::size_t k, std::size_t i);
  bool Fits(std::size_t k, const StageDesign& d, Places& clash) const;
  Places Climbs() const;
  Places TooMany(std::size_t k, Board layout) const;
  Places TooClose(std::size_t k, Board layout) const;
  bool Apart(const StageDesign& a, const StageDesign& b) const;  // remembered

  const Atlas& atlas_;
  const std::vector<Slot> plan_;
  const std::vector<std::size_t> sequence_;
  const std::vector<std::vector<Board>> pools_;  // the layouts each slot tries, in the seed's order
  std::vector<std::size_t> place_;               // of each slot in the sequence
  std::vector<const StageDesign*> picked_;
  std::unordered_map<Board, std::size_t> taken_;            // Canonical of each pick, and its slot
  std::unordered_map<std::uint64_t, StageDesign> designs_;  // by layout and whether with kOrder
  mutable std::unordered_map<std::uint64_t, bool> apart_;   // by the two layouts
  std::size_t placings_ = 0;
  std::size_t deepest_ = 0;  // the furthest place reached
  std::string stopped_;      // why the search stopped short
};

// The design of pool entry i of slot k, worked out once.
const StageDesign* Picker::Design(std::size_t k, std::size_t i) {
  const bool withOrder = plan_[k].idea >= 0;
  const Board b = pools_[k][i];
  const std::uint64_t key = std::uint64_t{b} | std::uint64_t{withOrder} << 32;
  const auto found = designs_.find(key);
  if (found != designs_.end()) return &found->second;
  if (designs_.size() >= kMostDesigns) {
    stopped_ = "the search gave up after working out " + std::to_string(kMostDesigns) + " stages";
    return nullptr;
  }
  StageDesign d = DesignOf(b, withOrder);
  if (!d.solvable || !Ties(d.optimum, atlas_.Optimum(b))) {
    stopped_ = "the atlas and the search disagree on " + FormatLayout(b);
    return nullptr;
  }
  return &designs_.emplace(key, std::move(d)).first->second;
}

// Of two sets of places that each keep a layout out, the one that lets the
// search go back further: whose latest place comes first, which as numbers
// is the smaller.
Places Earlier(Places a, Places b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

// Whether d may stand in slot k beside the stages picked so far: its band
// and idea, its neighbours' optima, apart from every other stage, the
// centre rule. When not, clash gets the places of picks that keep it out,
// as early in the sequence as may be, so that the search goes back as far
// as it can.
bool Picker::Fits(std::size_t k, const StageDesign& d, Places& clash) const {
  const Slot& slot = plan_[k];
  clash = 0;
  if (!InSlot(slot, d.optimum) || (slot.stars > 1 && d.solvedByFirstJump) ||
      PieceCount(d.layout) > slot.maxPieces)
    return false;
  if (k > 0 && picked_[k - 1] != nullptr && !Follows(slot, d.optimum, picked_[k - 1]->optimum))
    clash = Earlier(clash, Place(place_[k - 1]));
  if (k + 1 < plan_.size() && picked_[k + 1] != nullptr &&
      !Follows(plan_[k + 1], picked_[k + 1]->optimum, d.optimum))
    clash = Earlier(clash, Place(place_[k + 1]));
  unsigned met = 0;
  Places before = 0;
  for (std::size_t e = 0; e < k; ++e) {
    if (picked_[e] == nullptr) continue;
    met |= picked_[e]->ideas;
    before |= Place(place_[e]);
  }
  if ((d.ideas & ~met) != (slot.idea >= 0 ? 1u << slot.idea : 0u)) clash = Earlier(clash, before);
  const bool centre = k + 1 >= kCentreFrom && CentreEmpty(d.layout);
  Places centres = 0;
  int count = 0;
  for (std::size_t e = kCentreFrom - 1; centre && e < plan_.size(); ++e) {
    if (picked_[e] != nullptr && CentreEmpty(picked_[e]->layout)) centres |= Place(place_[e]), ++count;
  }
  if (centre && count + 1 > kCentreEmpty) clash = Earlier(clash, centres);
  // The first stage in the sequence the layout is not apart from is the
  // earliest reason there can be.
  for (std::size_t at = 0; at < sequence_.size() && (clash == 0 || Place(at) < clash); ++at) {
    const StageDesign* e = picked_[sequence_[at]];
    if (e != nullptr && !Apart(*e, d)) clash = Place(at);
  }
  return clash == 0;
}

bool Picker::Apart(const StageDesign& a, const StageDesign& b) const {
  const std::uint64_t key = std::uint64_t{a.layout} << 32 | b.layout;
  const auto known = apart_.find(key);
  if (known != apart_.end()) return known->second;
  return apart_.emplace(key, veltrix::Apart(a, b)).first->second;
}

// Before the search: a layout with more pieces than the stages before it
// allow, when they are all picked: 0 when not, else their places.
Places Picker::TooMany(std::size_t k, Board layout) const {
  int most = 0;
  Places before = 0;
  for (std::size_t e = 0; e < k; ++e) {
    if (picked_[e] == nullptr) return 0;
    most = std::max(most, PieceCount(picked_[e]->layout));
    before |= Place(place_[e]);
  }
  return k > 0 && PieceCount(layout) > most + kPieceStep ? before : 0;
}

// Before the search too: past the ideas, a start too close to another's:
// 0 when not, else the place of the first such in the sequence.
Places Picker::TooClose(std::size_t k, Board layout) const {
  for (std::size_t at = 0; k >= kIdeaCount && at < sequence_.size(); ++at) {
    const std::size_t e = sequence_[at];
    if (e >= kIdeaCount && picked_[e] != nullptr && CellsApart(picked_[e]->layout, layout) < kStartsApart)
      return Place(at);
  }
  return 0;
}

// Runs and pieces grow slowly over the stages from the first to the first
// not picked yet: 0 when they do, else the places of those stages.
Places Picker::Climbs() const {
  int longest = 0, most = 0;
  Places prefix = 0;
  bool climbs = true;
  for (std::size_t k = 0; k < plan_.size() && picked_[k] != nullptr; ++k) {
    const StageDesign& d = *picked_[k];
    if (d.longestRun > longest + 1 || (k > 0 && PieceCount(d.layout) > most + kPieceStep)) climbs = false;
    longest = std::max(longest, d.longestRun);
    most = std::max(most, PieceCount(d.layout));
    prefix |= Place(place_[k]);
  }
  return climbs ? 0 : prefix;
}

bool Picker::Fill(std::size_t at, Places& culprits) {
  if (at == sequence_.size()) return true;
  const std::size_t k = sequence_[at];
  const std::vector<Board>& pool = pools_[k];
  deepest_ = std::max(deepest_, at);
  Places conflict = 0;
  int tried = 0;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const auto taken = taken_.find(Canonical(pool[i]));
    if (taken != taken_.end()) {
      conflict |= Place(place_[taken->second]);
      continue;
    }
    if (++tried > kTries) {
      conflict |= Before(at);  // not tried to the end: anything before may be in the way
      break;
    }
    if (const Places before = TooMany(k, pool[i]) | TooClose(k, pool[i]); before != 0) {
      conflict |= before;
      continue;
    }
    const StageDesign* d = Design(k, i);
    if (d == nullptr) return false;
    Places clash = 0;
    if (!Fits(k, *d, clash)) {
      conflict |= clash;
      continue;
    }
    picked_[k] = d;
    clash = Climbs() & ~Place(at);
    if (clash == 0 && ++placings_ > kMostPlacings)
      stopped_ = "the search gave up after placing " + std::to_string(kMostPlacings) + " stages";
    if (!stopped_.empty()) return false;
    Places below = 0;
    if (clash == 0) {
      taken_.emplace(Canonical(d->layout), k);
      if (Fill(at + 1, below)) return true;
      if (!stopped_.empty()) return false;
      taken_.erase(Canonical(d->layout));
    }
    picked_[k] = nullptr;
    if (clash == 0 && (below & Place(at)) == 0) {
      culprits = below;  // nothing here stood in the way: back past this slot
      return false;
    }
    conflict |= (clash | below) & ~Place(at);
  }
  culprits = conflict;
  return false;
}

std::string Picker::Why() const {
  if (!stopped_.empty()) return stopped_;
  const std::size_t k = sequence_[deepest_];
  const Slot& slot = plan_[k];
  return "no layout found for stage " + std::to_string(k + 1) + " (" + std::to_string(slot.stars) +
         " stars, " + Text(slot.lo) + " to " + Text(slot.hi) + ")";
}

}  // namespace

bool PickDesignedLibrary(const Atlas& atlas, std::uint32_t seed, int minPieces, int maxPieces,
                         std::vector<StageDesign>& stages, std::string& why) {
  const std::vector<Record>& codes = atlas.Codes();
  if (!Ties(codes.back(), kHardestOptimum)) {
    why = "the atlas's hardest optimum is " + Text(codes.back()) + ", not " + Text(kHardestOptimum);
    return false;
  }
  const std::vector<Slot> plan = Plan();
  const std::vector<std::size_t> sequence = Sequence(plan);
  std::mt19937 rng(seed);
  Picker picker(atlas, plan, sequence, SampleAtlas(atlas, plan, sequence, minPieces, maxPieces, rng));
  Places culprits = 0;
  if (!picker.Fill(0, culprits)) {
    why = picker.Why();
    return false;
  }
  stages = picker.Picked();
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
