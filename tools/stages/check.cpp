// SPDX-License-Identifier: MIT
// check: a stage library against the solver, one line a stage, and the
// rules of a shipped library.
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "options.h"
#include "places.h"
#include "solver/Design.h"
#include "solver/Solver.h"
#include "stages/DataDirectory.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace veltrix::tool {

namespace {

const char kCheckHelp[] =
    "usage: veltrix-stages check [DIR] [--design]\n"
    "\n"
    "Reads MENsample.txt, BESTsample.txt and DATAsample.txt from DIR (by\n"
    "default beside this program in a build tree, the shipped library in\n"
    "../share/veltrix beside its directory in an installed copy) as the game\n"
    "does, and prints one\n"
    "line per stage: number, difficulty, pieces face-down and face-up,\n"
    "solvable or not, optimal MOVEs and JUMPs, one optimal move list (its\n"
    "optimal line), and the best record, marked \"improvable\" when it is worse\n"
    "than the optimum and \"IMPOSSIBLE\" when it is better.\n"
    "\n"
    "Then it proves the rules of a shipped library and prints each one broken:\n"
    "30 stages, six of each difficulty, each the stars its optimum earns; BEST\n"
    "the optimum; no player record; none above one star solved by its first\n"
    "jump; stage 1 solved by one jump; each of the first seven stages brings\n"
    "in one idea its line meets that no line before it does (over one piece,\n"
    "over two, diagonal, a run, a face-up piece turned face-down, which piece\n"
    "first, one piece twice); the optimum never falls; every optimum from 1 to\n"
    "19 MOVEs is some stage's; the last stage needs 19/19, the hardest there\n"
    "is; a stage's longest run is at most one jump longer than any before it;\n"
    "no two stages' optimal lines share a board that holds a face-down piece,\n"
    "under the eight symmetries of the square, and no line reaches another\n"
    "stage's start.\n"
    "\n"
    "  --design         also print per stage its optimum, pieces, longest run,\n"
    "                   the ideas its line meets and those it brings in, and\n"
    "                   the boards it shares with other stages\n"
    "\n"
    "Exit status: 0 when every stage is solvable within 99 jumps, no best\n"
    "record is impossible and every rule holds; 1 when a file cannot be read\n"
    "(the report names the file, the line and the item), a difficulty is\n"
    "outside 1 to 5 or a cell code outside 0 to 2 (the report names the file,\n"
    "the line and the value), a stage is unsolvable, a best record is\n"
    "impossible or a rule is broken; 2 on wrong usage.\n";

}  // namespace

int Check(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kCheckHelp;
    return 0;
  }
  bool design = false;
  std::string dir;
  int given = 0;
  for (int i = 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--design") {
      design = true;
    } else {
      dir = argv[i];
      ++given;
    }
  }
  if (given > 1) {
    std::cerr << kCheckHelp;
    return kUsage;
  }
  if (given == 0) dir = DefaultLibraryDir();
  if (dir.empty() || dir.back() != '/') dir += '/';
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  std::vector<std::string> outOfRange;
  try {
    LoadLibrary(dir, *lib, count);
    outOfRange = OutOfRangeStageValues(ReadWholeFile(dir + kStageFile), dir + kStageFile);
  } catch (const DataFileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  // The game plays such a library as it stands; the tool refuses it.
  for (const std::string& report : outOfRange) std::cout << report << "\n";
  int unsolvable = 0, impossible = 0, improvable = 0, broken = 0;
  std::vector<DesignedStage> stages;
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    DesignedStage st;
    st.difficulty = lib->Difficulty[s];
    st.best = Record{lib->BestMoves[s], lib->BestJumps[s]};
    st.playerRecord = lib->Solved[s] != 0 || lib->YourMoves[s] != kNoRecord || lib->YourJumps[s] != kNoRecord;
    std::ostringstream line;
    line << "stage " << s << ": difficulty " << lib->Difficulty[s];
    if (!BoardFromCells(lib->StageCells[s], b)) {
      line << ", a cell holds a code other than 0, 1 or 2";
      ++broken;
      std::cout << line.str() << "\n";
      st.cellsValid = false;
      stages.push_back(st);
      continue;
    }
    const Record best = st.best;
    const bool noRecord = best.moves == kNoRecord && best.jumps == kNoRecord;
    line << ", face-down " << FaceDownCount(b) << ", face-up " << PieceCount(b) - FaceDownCount(b);
    st.design = DesignOf(b, design || s <= kIdeaCount);
    const StageDesign& d = st.design;
    std::string mark;
    if (d.solvable) {
      line << ", solvable, optimum " << Counts(d.optimum) << ": " << Join(MoveList(d.line));
      if (Beats(best, d.optimum)) {
        mark = " IMPOSSIBLE (better than the optimum)";
        ++impossible;
      } else if (Beats(d.optimum, best)) {
        mark = " improvable";
        ++improvable;
      }
    } else {
      line << ", UNSOLVABLE within " << kJumpLimit << " jumps";
      ++unsolvable;
      if (!noRecord) {
        mark = " IMPOSSIBLE (no solution exists)";
        ++impossible;
      }
    }
    line << "; best " << (noRecord ? std::string("none") : Counts(best)) << mark;
    std::cout << line.str() << "\n";
    stages.push_back(st);
  }
  std::cout << count << " stages: " << unsolvable << " unsolvable, " << impossible
            << " impossible best records, " << improvable << " improvable, " << broken << " with bad cells, "
            << outOfRange.size() << " values out of range\n";
  std::vector<StageReport> reports;
  std::vector<std::string> faults = DesignFaults(stages, &reports);
  if (lib->SolvedCount != 0)
    faults.push_back("the player records are not fresh: solved count " + std::to_string(lib->SolvedCount));
  if (design) {
    for (std::size_t i = 0; i < reports.size(); ++i) {
      const StageDesign& d = stages[i].design;
      const StageReport& r = reports[i];
      std::printf("design %zu: optimum %d/%d, %d pieces, longest run %d, ideas %s; new %s; shared boards",
                  i + 1, d.optimum.moves, d.optimum.jumps, PieceCount(d.layout), d.longestRun,
                  IdeaNames(d.ideas).c_str(), IdeaNames(r.newIdeas).c_str());
      if (r.shared.empty()) std::printf(" none");
      for (const auto& [other, n] : r.shared) std::printf(" %d with stage %d", n, other);
      std::printf("\n");
    }
  }
  for (const std::string& f : faults) std::cout << "RULE BROKEN: " << f << "\n";
  std::cout << (faults.empty() ? "every rule of the shipped library holds\n"
                               : std::to_string(faults.size()) + " rules of the shipped library broken\n");
  return unsolvable + impossible + broken > 0 || !outOfRange.empty() || !faults.empty() ? 1 : 0;
}

}  // namespace veltrix::tool
