// SPDX-License-Identifier: MIT
#include "solver/Design.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

namespace veltrix {

// Reads each stage through its optimal line and reports the design rules a library breaks.
// DesignOf solves a layout, ReadBoards turns the line's boards into sorted canonical lists, and
// ReadLine replays the jumps for ideas and runs. DesignFaults then judges the stages alone, and
// only if each has a line does it go on to ideas, climb, centre and pairs. The pair tests walk the
// sorted lists side by side, so the lists must stay sorted.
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

// Each turn clears the lowest set bit, so the loop runs once per idea: 0b0110, 0b0100, 0 counts 2.
int Popcount(unsigned v) {
  int n = 0;
  for (; v != 0; v &= v - 1) ++n;
  return n;
}

// The optimum of a whole solution that begins with `first`.
Record CostWithFirst(const Jump& first) {
  if (IsSolved(first.after)) return Record{1, 1};
  // The landing cell goes along with the board because a next jump from it continues the same
  // MOVE. The limit is one lower for the jump already made.
  const Solution rest = SolveFrom(first.after, first.to, kJumpLimit - 1);
  if (!rest.solvable) return Record{kNoRecord, kNoRecord};
  return Record{1 + rest.optimum.moves, 1 + rest.optimum.jumps};
}

// Both inputs must be sorted by <. The walk advances whichever side is smaller and counts a match
// by stepping both: {1, 3, 5} and {3, 5, 9} give 2. Without duplicates, each common value counts
// once.
template <class T>
std::size_t SharedCount(const std::vector<T>& a, const std::vector<T>& b) {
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

namespace {

// Applies the flips and the swap in the same order as Transform, so a cell maps to where Transform
// puts its piece. Symmetry 6 takes cell 6 at (2, 1) to (2, 2), cell 10.
int CellUnder(int cell, int symmetry) {
  int x = cell % 4, y = cell / 4;
  if (symmetry & 1) x = 3 - x;
  if (symmetry & 2) y = 3 - y;
  if (symmetry & 4) std::swap(x, y);
  return x + 4 * y;
}

// Two boards of one line can share a canonical form; dropping repeats makes SharedCount count
// distinct boards.
void SortUnique(std::vector<Board>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// What the line's boards say: which hold a face-down piece, which are the
// middle of a play, and each with one face turned.
void ReadBoards(const std::vector<Board>& boards, StageDesign& d) {
  for (Board b : boards) {
    d.lineBoards.push_back(Canonical(b));
    if (FaceDownCount(b) > 0) d.openBoards.push_back(Canonical(b));
    if (FaceDownCount(b) < kMiddleFaceDown || PieceCount(b) < kMiddlePieces) continue;
    for (int i = 0; i < kCells; ++i) {
      // 3 - code swaps 1 and 2, turning the face. Empty cells are skipped, since 3 - 0 is no cell
      // code. A middle board of six pieces adds six entries before repeats go.
      if (CodeAt(b, i) != 0) d.turnedBoards.push_back(Canonical(WithCode(b, i, 3 - CodeAt(b, i))));
    }
  }
  SortUnique(d.lineBoards);
  SortUnique(d.openBoards);
  SortUnique(d.turnedBoards);
  // The bound is written as a sum because size() is unsigned: subtracting kSharedRun from the size
  // of a shorter line would wrap around. A line of 8 jumps gives 3 keys, one of 5 gives none.
  for (std::size_t at = 0; at + kSharedRun <= d.line.size(); ++at) d.runKeys.push_back(RunKey(d.line, at));
  std::sort(d.runKeys.begin(), d.runKeys.end());
  d.runKeys.erase(std::unique(d.runKeys.begin(), d.runKeys.end()), d.runKeys.end());
}

// The ideas the line meets and its longest run; movers gets the piece (the
// cell it started on) of each MOVE.
void ReadLine(StageDesign& d, std::vector<int>& movers) {
  int piece[kCells];
  // piece[c] is the starting cell of the piece now on c, or -1. Only the jumping piece changes
  // cells, so the two updates at the end of each turn keep it true.
  for (int i = 0; i < kCells; ++i) piece[i] = CodeAt(d.layout, i) != 0 ? i : -1;
  Board b = d.layout;
  int lastLanding = -1, run = 0;
  for (const Jump& j : d.line) {
    const int dx = j.to % 4 - j.from % 4, dy = j.to / 4 - j.from / 4;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // The jump's direction as an offset in cell numbers, 1 across and 4 down. From 0 to 15, dx and
    // dy are 3, steps is 3 and step is 5, so the jump crosses cells 5 and 10.
    const int step = (dx > 0) - (dx < 0) + 4 * ((dy > 0) - (dy < 0));
    d.ideas |= 1u << (steps == 2 ? kOverOne : kOverTwo);
    if (dx != 0 && dy != 0) d.ideas |= 1u << kDiagonal;
    for (int k = 1; k < steps; ++k) {
      // b is still the board before this jump, so the codes are the faces the pieces had when
      // jumped over. Moving the update of b ahead of this loop would read them already turned.
      if (CodeAt(b, j.from + k * step) == 2) d.ideas |= 1u << kFlipDown;
    }
    // A jump from the last landing cell belongs to the same MOVE and adds no mover. lastLanding
    // starts at -1, which no cell equals, so the first jump opens a MOVE.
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
  }
  if (d.longestRun >= 2) d.ideas |= 1u << kRun;
  // A piece that opens two MOVEs appears twice in movers but once in the set: {0, 2, 0} has 3
  // entries and 2 distinct pieces.
  const std::set<int> distinct(movers.begin(), movers.end());
  if (distinct.size() < movers.size()) d.ideas |= 1u << kTwice;
}

}  // namespace

StageDesign DesignOf(Board layout, bool withOrder) {
  StageDesign d;
  d.layout = layout;
  for (const Jump& j : ListJumps(layout)) d.solvedByFirstJump = d.solvedByFirstJump || IsSolved(j.after);
  const Solution sol = Solve(layout);
  d.solvable = sol.solvable;
  // The start goes in first, so even an unsolvable layout gets its board lists before the early
  // return.
  std::vector<Board> boards{layout};
  if (sol.solvable) {
    d.optimum = sol.optimum;
    d.line = sol.path;
    for (const Jump& j : d.line) boards.push_back(j.after);
  }
  ReadBoards(boards, d);
  if (!sol.solvable) return d;
  std::vector<int> movers;
  ReadLine(d, movers);
  // Pieces that move, but not first: does starting with one of them lose?
  std::set<int> later(movers.begin(), movers.end());
  // An empty set makes the loop below skip each jump before its search, which is where the time
  // goes.
  if (!withOrder) later.clear();
  later.erase(movers.front());
  for (const Jump& j : ListJumps(layout)) {
    // On the starting board j.from is itself the piece's starting cell, so it can be looked up in
    // later. The lookup comes first to spare searches for other pieces, and one losing start is
    // enough to set the idea.
    if (later.count(j.from) != 0 && Beats(d.optimum, CostWithFirst(j))) {
      d.ideas |= 1u << kOrder;
      break;
    }
  }
  return d;
}

// Packs each jump into a byte, from in the high four bits and to in the low four, so a jump from 0
// to 10 is 0x0A. Six jumps take 48 bits; kSharedRun above 8 would no longer fit. The smallest key
// over the eight images is the same for each image of a run. The caller must ensure at +
// kSharedRun does not pass the line's end.
std::uint64_t RunKey(const std::vector<Jump>& line, std::size_t at) {
  std::uint64_t best = ~std::uint64_t{0};
  for (int g = 0; g < 8; ++g) {
    std::uint64_t key = 0;
    for (std::size_t k = at; k < at + kSharedRun; ++k)
      key = key << 8 | static_cast<std::uint64_t>(CellUnder(line[k].from, g) << 4 | CellUnder(line[k].to, g));
    best = std::min(best, key);
  }
  return best;
}

// For each symmetry, a table row holds for every j the length of the alike run that ends at the
// current jump of a and at b[j]. Turning only b is enough, as the eight symmetries cover each way
// the two can lie to each other.
int LongestSharedRun(const std::vector<Jump>& a, const std::vector<Jump>& b) {
  int longest = 0;
  std::vector<int> row(b.size() + 1), next(b.size() + 1);
  for (int g = 0; g < 8; ++g) {
    std::fill(row.begin(), row.end(), 0);
    for (const Jump& x : a) {
      for (std::size_t j = 0; j < b.size(); ++j) {
        const bool alike = CellUnder(b[j].from, g) == x.from && CellUnder(b[j].to, g) == x.to;
        // Extends the run that ended one jump earlier in both lines; a mismatch resets it to 0.
        // Slot 0 stays 0, so b's first jump can start a run but not extend one.
        next[j + 1] = alike ? row[j] + 1 : 0;
        longest = std::max(longest, next[j + 1]);
      }
      std::swap(row, next);
    }
  }
  return longest;
}

// One-sided: only a's middle boards are turned, so callers that want both directions must ask
// twice.
bool PassesTurned(const StageDesign& a, const StageDesign& b) {
  return SharedCount(a.turnedBoards, b.lineBoards) > 0;
}

namespace {

using Faults = std::vector<std::string>;
using Stages = std::vector<DesignedStage>;

std::string StageName(int s) { return "stage " + std::to_string(s); }
const StageDesign& At(const Stages& stages, int s) { return stages[static_cast<std::size_t>(s - 1)].design; }

// What each stage must be alone: fresh, drawn with the codes there are,
// solvable, its BEST the optimum, its stars those the optimum earns, not
// solved by its first jump. False when some stage has no line to read.
bool StageFaults(const Stages& stages, int (&byStars)[6], Faults& faults) {
  // An empty library counts as having no lines, which keeps the later checks from reading a stage
  // 1 that isn't there.
  bool allLines = !stages.empty();
  for (int s = 1; s <= static_cast<int>(stages.size()); ++s) {
    const DesignedStage& st = stages[static_cast<std::size_t>(s - 1)];
    const StageDesign& d = st.design;
    if (st.playerRecord) faults.push_back(StageName(s) + " holds a player record");
    if (!st.cellsValid) {
      faults.push_back(StageName(s) + ": a cell holds a code other than 0, 1 or 2");
      allLines = false;
      // The layout can't be relied on when a cell code is bad, so the stage's other checks are
      // skipped.
      continue;
    }
    if (FaceDownCount(d.layout) == 0) faults.push_back(StageName(s) + " holds no face-down piece");
    if (!d.solvable) {
      faults.push_back(StageName(s) + " is unsolvable within " + std::to_string(kJumpLimit) + " jumps");
      allLines = false;
      continue;
    }
    if (!Ties(st.best, d.optimum)) {
      faults.push_back(StageName(s) + ": BEST " + Text(st.best) + " is not the proven optimum " +
                       Text(d.optimum));
    }
    const int stars = StarsFor(d.optimum);
    if (st.difficulty != stars) {
      faults.push_back(StageName(s) + ": difficulty " + std::to_string(st.difficulty) + ", but its optimum " +
                       Text(d.optimum) + " earns " + std::to_string(stars));
    }
    // Guards the array, whose slot 0 is unused. A difficulty outside 1 to 5 is counted nowhere, so
    // it also shows as a shortfall in the totals by star.
    if (st.difficulty >= 1 && st.difficulty <= 5) ++byStars[st.difficulty];
    // Goes by the stars the optimum earns, not the difficulty written down, and leaves one-star
    // stages free to end in one jump.
    if (stars > 1 && d.solvedByFirstJump) faults.push_back(StageName(s) + " is solved by its first jump");
  }
  return allLines;
}

// Stage 1 a single jump, then one new idea a stage.
void IdeaFaults(const Stages& stages, std::vector<StageReport>& rep, Faults& faults) {
  if (!Ties(At(stages, 1).optimum, Record{1, 1}))
    faults.push_back("stage 1 needs " + Text(At(stages, 1).optimum) + ", not a single jump");
  unsigned met = 0;
  for (int s = 1; s <= static_cast<int>(stages.size()); ++s) {
    // The ideas of this stage that no earlier one had: with 0b0011 met, 0b0110 leaves 0b0100.
    const unsigned fresh = At(stages, s).ideas & ~met;
    rep[static_cast<std::size_t>(s - 1)].newIdeas = fresh;
    const int count = Popcount(fresh);
    // Just the first kIdeaCount stages are held to one new idea; later ones still have theirs
    // reported.
    if (s <= kIdeaCount && count != 1) {
      faults.push_back(
          StageName(s) + " brings in " +
          (count == 0 ? "no new idea" : std::to_string(count) + " new ideas (" + IdeaNames(fresh) + ")") +
          ", not one");
    }
    // Met ideas are added even after a fault, so a stage that brings in two does not make later
    // ones look new.
    met |= fresh;
  }
}

// A gentle climb: runs a jump longer and pieces kPieceStep more at most,
// the optimum never falling, every MOVE count met, the hardest last.
void ClimbFaults(const Stages& stages, Faults& faults) {
  const int n = static_cast<int>(stages.size());
  int longest = 0, most = 0;
  bool moves[kMostMoves + 1] = {};
  for (int s = 1; s <= n; ++s) {
    const StageDesign& d = At(stages, s);
    // longest starts at 0, so the first stage may hold runs of one jump. After a longest run of 2,
    // a 3 passes and a 4 is a fault.
    if (d.longestRun > longest + 1) {
      faults.push_back(StageName(s) + " needs a run of " + std::to_string(d.longestRun) +
                       " jumps, but the longest before it is " + std::to_string(longest));
    }
    const int pieces = PieceCount(d.layout);
    if (s > 1 && pieces > most + kPieceStep) {
      faults.push_back(StageName(s) + " holds " + std::to_string(pieces) + " pieces, more than " +
                       std::to_string(kPieceStep) + " beyond the " + std::to_string(most) +
                       " of the stages before it");
    }
    // Raised only after this stage's comparisons, so it is measured against those before it and
    // not against itself.
    longest = std::max(longest, d.longestRun);
    most = std::max(most, pieces);
    // Compares with the stage just before, not with the hardest so far.
    if (s > 1 && Beats(d.optimum, At(stages, s - 1).optimum)) {
      faults.push_back(StageName(s) + ": the optimum falls to " + Text(d.optimum) + " from " +
                       Text(At(stages, s - 1).optimum));
    }
    // The bound keeps the index inside the array, whose slot 0 is unused.
    if (d.optimum.moves >= 1 && d.optimum.moves <= kMostMoves) moves[d.optimum.moves] = true;
  }
  for (int m = 1; m <= kMostMoves; ++m) {
    if (!moves[m]) faults.push_back("no stage's optimum needs " + std::to_string(m) + " MOVEs");
  }
  if (!Ties(At(stages, n).optimum, kHardestOptimum)) {
    faults.push_back("the last stage needs " + Text(At(stages, n).optimum) + ", not the hardest optimum " +
                     Text(kHardestOptimum));
  }
}

// The second half does not keep to the edge of the board.
void CentreFaults(const Stages& stages, Faults& faults) {
  std::string which;
  int count = 0;
  // A library with fewer than kCentreFrom stages never enters the loop and so breaks no centre
  // rule.
  for (int s = kCentreFrom; s <= static_cast<int>(stages.size()); ++s) {
    if (!CentreEmpty(At(stages, s).layout)) continue;
    // The count is tested before it goes up, so the first number gets no comma.
    which += (count++ == 0 ? "" : ", ") + std::to_string(s);
  }
  if (count > kCentreEmpty) {
    faults.push_back(std::to_string(count) + " of stages " + std::to_string(kCentreFrom) + " to " +
                     std::to_string(stages.size()) + " leave F, G, J and K empty (" + which +
                     "), more than " + std::to_string(kCentreEmpty));
  }
}

// Two stages' lines keep apart: no board alike, no run of kSharedRun jumps
// alike, no middle board a face away from the other's; and past the ideas
// their starts lie kStartsApart cells apart.
void ApartFaults(const Stages& stages, std::vector<StageReport>& rep, Faults& faults) {
  const int n = static_cast<int>(stages.size());
  for (int s = 1; s <= n; ++s) {
    const StageDesign& a = At(stages, s);
    StageReport& r = rep[static_cast<std::size_t>(s - 1)];
    // Goes through both orders of each pair, because reaching a start and turning a face are
    // one-sided and each stage needs its own report. Faults that read the same both ways are added
    // only when s < t.
    for (int t = 1; t <= n; ++t) {
      if (t == s) continue;
      const StageDesign& b = At(stages, t);
      const std::string pair = "stages " + std::to_string(s) + " and " + std::to_string(t);
      const std::size_t common = SharedCount(a.openBoards, b.openBoards);
      if (common > 0) r.shared.emplace_back(t, static_cast<int>(common));
      if (common > 0 && s < t)
        faults.push_back(pair + " share " + std::to_string(common) + " boards that hold a face-down piece");
      if (Holds(a.openBoards, Canonical(b.layout))) {
        r.startsReached.push_back(t);
        faults.push_back(StageName(s) + "'s optimal line reaches the start of stage " + std::to_string(t));
      }
      const int run = LongestSharedRun(a.line, b.line);
      // The strict comparison keeps the lowest-numbered stage when several tie for the longest
      // run.
      if (run > r.run) r.runWith = t, r.run = run;
      if (run >= kSharedRun && s < t)
        faults.push_back(pair + " share a run of " + std::to_string(run) + " jumps");
      const int cells = CellsApart(a.layout, b.layout);
      // With s < t, asking s to be past the ideas puts both stages past them.
      if (s < t && s > kIdeaCount && cells < kStartsApart) {
        faults.push_back("the starts of " + pair + " differ in only " + std::to_string(cells) +
                         " of 16 cells");
      }
      if (PassesTurned(a, b)) {
        faults.push_back("a board in the middle of stage " + std::to_string(s) + "'s line is one of stage " +
                         std::to_string(t) + "'s with one piece's face turned");
      }
    }
  }
}

}  // namespace

// Cells 5, 6, 9 and 10 are columns 1 and 2 of rows 1 and 2, counting from 0.
bool CentreEmpty(Board layout) {
  for (int cell : {5, 6, 9, 10}) {
    if (CodeAt(layout, cell) != 0) return false;
  }
  return true;
}

int CellsApart(Board a, Board b) {
  int fewest = kCells;
  for (int g = 0; g < 8; ++g) {
    const Board image = Transform(b, g);
    int cells = 0;
    // A cell differs by its code, so a piece with its other face up counts as much as a missing
    // one.
    for (int i = 0; i < kCells; ++i) cells += CodeAt(a, i) != CodeAt(image, i) ? 1 : 0;
    fewest = std::min(fewest, cells);
  }
  return fewest;
}

// Equal run keys mean six jumps alike under some symmetry, the same test as LongestSharedRun
// reaching kSharedRun, but made on lists prepared beforehand. PassesTurned is asked both ways
// because it is one-sided.
bool Apart(const StageDesign& a, const StageDesign& b) {
  return SharedCount(a.openBoards, b.openBoards) == 0 && !PassesTurned(a, b) && !PassesTurned(b, a) &&
         SharedCount(a.runKeys, b.runKeys) == 0;
}

std::vector<std::string> DesignFaults(const std::vector<DesignedStage>& stages,
                                      std::vector<StageReport>* reports) {
  Faults faults;
  const int n = static_cast<int>(stages.size());
  std::vector<StageReport> rep(stages.size());
  // A wrong stage count, 5 * 6 = 30 being the right one, is noted but does not stop the other
  // checks.
  if (n != 5 * kStagesPerStar) {
    faults.push_back("the library holds " + std::to_string(n) + " stages, not " +
                     std::to_string(5 * kStagesPerStar));
  }
  int byStars[6] = {};
  const bool allLines = StageFaults(stages, byStars, faults);
  for (int k = 1; k <= 5; ++k) {
    if (byStars[k] != kStagesPerStar) {
      faults.push_back(std::to_string(byStars[k]) + " stages of difficulty " + std::to_string(k) + ", not " +
                       std::to_string(kStagesPerStar));
    }
  }
  // On this early return reports is left as the caller passed it.
  if (!allLines) return faults;  // the rest reads every optimal line
  IdeaFaults(stages, rep, faults);
  ClimbFaults(stages, faults);
  CentreFaults(stages, faults);
  // Runs on the same rep that IdeaFaults has filled, adding the pair findings before the copy goes
  // out.
  ApartFaults(stages, rep, faults);
  if (reports != nullptr) *reports = rep;
  return faults;
}

}  // namespace veltrix
