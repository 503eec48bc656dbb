// check: a stage library against the solver, one line a stage.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "commands.h"
#include "options.h"
#include "solver/Solver.h"
#include "stages/DataDirectory.h"
#include "stages/Library.h"

namespace veltrix::tool {

namespace {

const char kCheckHelp[] =
    "usage: veltrix-stages check [DIR]\n"
    "\n"
    "Reads MENsample.txt, BESTsample.txt and DATAsample.txt from DIR (by\n"
    "default the directory of this program) as the game does, and prints one\n"
    "line per stage: number, difficulty, pieces face-down and face-up,\n"
    "solvable or not, optimal MOVEs and JUMPs, one optimal move list, and the\n"
    "best record, marked \"improvable\" when it is worse than the optimum and\n"
    "\"IMPOSSIBLE\" when it is better.\n"
    "\n"
    "Exit status: 0 when every stage is solvable within 99 jumps and no best\n"
    "record is impossible; 1 when a file cannot be read (the report names the\n"
    "file, the line and the item), a stage holds a cell code other than 0, 1\n"
    "or 2, a stage is unsolvable, or a best record is impossible; 2 on wrong\n"
    "usage.\n";

}  // namespace

int Check(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kCheckHelp;
    return 0;
  }
  if (argc > 3) {
    std::cerr << kCheckHelp;
    return kUsage;
  }
  std::string dir = argc == 3 ? argv[2] : MyPath();
  if (dir.empty() || dir.back() != '/') dir += '/';
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  try {
    LoadLibrary(dir, *lib, count);
  } catch (const DataFileError& e) {
    std::cout << e.what() << "\n";
    return 1;
  }
  int unsolvable = 0, impossible = 0, improvable = 0, broken = 0;
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    std::ostringstream line;
    line << "stage " << s << ": difficulty " << lib->Difficulty[s];
    if (!BoardFromCells(lib->StageCells[s], b)) {
      line << ", a cell holds a code other than 0, 1 or 2";
      ++broken;
      std::cout << line.str() << "\n";
      continue;
    }
    const Record best{lib->BestMoves[s], lib->BestJumps[s]};
    const bool noRecord = best.moves == kNoRecord && best.jumps == kNoRecord;
    line << ", face-down " << FaceDownCount(b) << ", face-up " << PieceCount(b) - FaceDownCount(b);
    const Solution sol = Solve(b);
    std::string mark;
    if (sol.solvable) {
      line << ", solvable, optimum " << Counts(sol.optimum) << ": " << Join(sol.notation);
      if (Beats(best, sol.optimum)) {
        mark = " IMPOSSIBLE (better than the optimum)";
        ++impossible;
      } else if (Beats(sol.optimum, best)) {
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
  }
  std::cout << count << " stages: " << unsolvable << " unsolvable, " << impossible
            << " impossible best records, " << improvable << " improvable, " << broken << " with bad cells\n";
  return unsolvable + impossible + broken > 0 ? 1 : 0;
}

}  // namespace veltrix::tool
