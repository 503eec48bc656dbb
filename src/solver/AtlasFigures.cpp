// SPDX-License-Identifier: MIT
// What the atlas shows as a whole: per piece count and over all, the
// layouts, the unsolvable ones, the optima and the hardest layouts; and the
// star bands measured from them.
#include <set>

#include "solver/Atlas.h"

namespace veltrix {

// One pass over the table fills the seventeen parts, and a second loop over the piece counts
// merges them into the total.
AtlasFigures Figures(const Atlas& atlas) {
  AtlasFigures f;
  std::uint8_t top[17] = {};
  std::vector<Board> atTop[17];
  // The layouts in index order: a base-3 counter on the cells, cell 15 the
  // lowest digit.
  int digit[kCells] = {};
  int pieces = 0, faceDown = 0;
  Board b = 0;
  const std::vector<std::uint8_t>& table = atlas.Table();
  for (std::uint32_t index = 0; index < kLayoutCount; ++index) {
    // A piece count left out of the build holds kNotBuilt, which is no index into Codes(), so its
    // layouts must be skipped here.
    if ((atlas.PieceCounts() >> pieces) & 1u) {
      AtlasFigures::Part& p = f.parts[pieces];
      const std::uint8_t c = table[index];
      ++p.layouts;
      if (faceDown == 0) ++p.solvedAtStart;
      if (c == Atlas::kUnsolvable) {
        ++p.unsolvable;
      } else {
        if (faceDown > 0) {
          if (p.stagesByCode.size() <= c) p.stagesByCode.resize(std::size_t{c} + 1);
          ++p.stagesByCode[c];
        }
        const auto moves = static_cast<std::size_t>(atlas.Codes()[c].moves);
        if (p.byMoves.size() <= moves) p.byMoves.resize(moves + 1);
        ++p.byMoves[moves];
        // Codes rise with the optimum, so a larger code is a harder layout and the list collected
        // so far is dropped. A top of 0 means no solvable layout has been seen.
        if (c > top[pieces]) {
          top[pieces] = c;
          atTop[pieces].clear();
        }
        if (c == top[pieces]) atTop[pieces].push_back(b);
      }
    }
    // Adds one to the counter, keeping both counts and the board in step. A 2 turns to 0 and
    // carries: index 5 ends in digits 0 1 2, so cell 15 goes to 0, cell 14 from 1 to 2, and index
    // 6 ends in 0 2 0.
    for (int i = kCells - 1; i >= 0; --i) {
      const int d = digit[i];
      pieces -= d != 0;
      faceDown -= d == 1;
      digit[i] = (d + 1) % 3;
      pieces += digit[i] != 0;
      faceDown += digit[i] == 1;
      b = WithCode(b, i, digit[i]);
      if (digit[i] != 0) break;
    }
  }
  std::uint8_t allTop = 0;
  for (int k = 0; k <= kCells; ++k) allTop = std::max(allTop, top[k]);
  std::set<Board> allHardest;
  for (int k = 0; k <= kCells; ++k) {
    AtlasFigures::Part& p = f.parts[k];
    if (top[k] != 0) {
      p.hardest = atlas.Codes()[top[k]];
      p.atHardest = atTop[k].size();
      std::set<Board> classes;
      for (Board h : atTop[k]) classes.insert(Canonical(h));
      p.hardestLayouts.assign(classes.begin(), classes.end());
      // Several piece counts can share the largest optimum; each of them adds its classes and its
      // layouts.
      if (top[k] == allTop) allHardest.insert(classes.begin(), classes.end());
    }
    f.all.layouts += p.layouts;
    f.all.unsolvable += p.unsolvable;
    f.all.solvedAtStart += p.solvedAtStart;
    if (f.all.byMoves.size() < p.byMoves.size()) f.all.byMoves.resize(p.byMoves.size());
    for (std::size_t m = 0; m < p.byMoves.size(); ++m) f.all.byMoves[m] += p.byMoves[m];
    if (f.all.stagesByCode.size() < p.stagesByCode.size()) f.all.stagesByCode.resize(p.stagesByCode.size());
    for (std::size_t c = 0; c < p.stagesByCode.size(); ++c) f.all.stagesByCode[c] += p.stagesByCode[c];
    if (top[k] == allTop && allTop != 0) f.all.atHardest += p.atHardest;
  }
  if (allTop != 0) f.all.hardest = atlas.Codes()[allTop];
  f.all.hardestLayouts.assign(allHardest.begin(), allHardest.end());
  return f;
}

std::array<Record, 4> StarBands(const Atlas& atlas, const AtlasFigures& figures) {
  const std::vector<std::uint64_t>& n = figures.all.stagesByCode;
  std::uint64_t total = 0;
  for (std::uint64_t k : n) total += k;
  // Shares as fractions, compared in whole numbers.
  constexpr std::uint64_t kShares[4][2] = {{1, 4}, {3, 4}, {97, 100}, {999, 1000}};
  std::array<Record, 4> bands{};
  for (int s = 0; s < 4; ++s) {
    std::uint64_t easier = 0;
    std::size_t c = 1;
    for (; c < n.size(); ++c) {
      // Here `easier` counts the stage layouts with codes below c. With 10, 20 and 10 layouts at
      // codes 1 to 3, a quarter is reached at code 2, since 10 * 4 >= 40 * 1. A code without stage
      // layouts can't start a band.
      if (easier * kShares[s][1] >= total * kShares[s][0] && n[c] > 0) break;
      easier += n[c];
    }
    // In that example 97 % is not reached before the codes run out, so the band gets kNoRecord.
    bands[static_cast<std::size_t>(s)] = c < n.size() ? atlas.Codes()[c] : Record{kNoRecord, kNoRecord};
  }
  return bands;
}

}  // namespace veltrix
