// SPDX-License-Identifier: MIT
// The atlas: the exact optimum of all 3^16 layouts, built by AtlasBuild.cpp,
// kept in the file of AtlasFile.cpp, summed up by AtlasFigures.cpp. Here: a
// layout's index, and the answers read from the table, an optimal path
// rebuilt run by run from the optima of the boards it passes.
#include "solver/Atlas.h"

#include <unordered_map>

#include "solver/AtlasIndex.h"
#include "solver/Planar.h"

namespace veltrix {

using namespace planar;

std::uint32_t LayoutIndex(Board b) { return PlanarIndex(ToPlanar(b)); }

Board LayoutAt(std::uint32_t index) {
  Board b = 0;
  for (int i = kCells - 1; i >= 0; --i) {
    b = WithCode(b, i, static_cast<std::int32_t>(index % 3));
    index /= 3;
  }
  return b;
}

Record Atlas::Optimum(Board b) const {
  const std::uint8_t c = Code(b);
  return c == kUnsolvable || c == kNotBuilt ? Record{kNoRecord, kNoRecord} : codes_[c];
}

bool Atlas::Rest(std::uint32_t board, Record& rest) const {
  if (Solved(board)) {
    rest = Record{0, 0};
    return true;
  }
  const std::uint8_t c = table_[PlanarIndex(board)];
  if (c == kUnsolvable || c == kNotBuilt) return false;
  rest = codes_[c];
  return true;
}

// Breadth first over the runs of the piece on `cell`, `made` jumps into its
// run already, so that each state comes at its fewest jumps: the first whose
// board's rest makes up exactly `rest` with one MOVE for the run.
bool Atlas::FindRun(std::uint32_t board, int cell, int made, Record rest, std::vector<Jump>& run,
                    std::uint32_t& end, Record& endRest) const {
  struct Step {
    Planar board;
    std::uint8_t cell;
    std::uint32_t parent, jumps;
  };
  std::vector<Step> steps{{board, static_cast<std::uint8_t>(cell), 0, static_cast<std::uint32_t>(made)}};
  std::unordered_map<std::uint64_t, bool> seen{
      {std::uint64_t{board} << 4 | static_cast<std::uint32_t>(cell), true}};
  auto fits = [&](const Step& s) {
    Record v{};
    return s.jumps > 0 && Rest(s.board, v) && v.moves + 1 == rest.moves &&
           v.jumps + static_cast<std::int32_t>(s.jumps) == rest.jumps && (endRest = v, true);
  };
  std::int64_t goal = fits(steps[0]) ? 0 : -1;
  for (std::uint32_t i = 0; i < steps.size() && goal < 0; ++i) {
    if (static_cast<std::int32_t>(steps[i].jumps) >= rest.jumps) break;
    ForEachJump(steps[i].board, steps[i].cell, [&](int, int to, Planar next) {
      if (goal >= 0 || !seen.emplace(std::uint64_t{next} << 4 | static_cast<std::uint32_t>(to), true).second)
        return;
      steps.push_back(Step{next, static_cast<std::uint8_t>(to), i, steps[i].jumps + 1});
      if (fits(steps.back())) goal = static_cast<std::int64_t>(steps.size() - 1);
    });
  }
  if (goal < 0) return false;
  end = steps[static_cast<std::size_t>(goal)].board;
  std::vector<Jump> back;
  for (auto k = static_cast<std::uint32_t>(goal); k != 0; k = steps[k].parent) {
    back.push_back(Jump{steps[steps[k].parent].cell, steps[k].cell, FromPlanar(steps[k].board)});
  }
  run.assign(back.rbegin(), back.rend());
  return true;
}

std::vector<Jump> Atlas::OptimalPath(Board b) const {
  std::vector<Jump> path;
  if (!Solvable(b)) return path;
  Planar cur = ToPlanar(b);
  Record rest = Optimum(b);
  do {
    bool found = false;
    std::vector<Jump> run;
    for (std::uint32_t occ = Occupied(cur); occ != 0 && !found; occ &= occ - 1) {
      found = FindRun(cur, std::countr_zero(occ), 0, rest, run, cur, rest);
    }
    if (!found) {
      // Only a board whose optimum the jump limit changed: the solver knows.
      const Solution s = Solve(FromPlanar(cur), jumpLimit_);
      if (!s.solvable || !Ties(s.optimum, rest)) throw AtlasError("the atlas does not match the solver");
      path.insert(path.end(), s.path.begin(), s.path.end());
      break;
    }
    path.insert(path.end(), run.begin(), run.end());
  } while (rest.moves > 0);
  return path;
}

bool Atlas::BeginsOptimalSolution(Board b, const Jump& first) const {
  if (!Solvable(b)) return false;
  std::vector<Jump> run;
  std::uint32_t end = 0;
  Record endRest{};
  return FindRun(ToPlanar(first.after), first.to, 1, Optimum(b), run, end, endRest);
}

}  // namespace veltrix
