// SPDX-License-Identifier: MIT
// check: a stage library against the solver, one line a stage, and on
// request the rules of the shipped library.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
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

// Compares each stage of a library with the solver's answer and turns the findings into an exit
// status. Check parses the arguments, loads the library and calls CheckStage per stage, which
// prints a line, adds to the shared Tally and returns a DesignedStage. The collected stages then
// go to DesignFaults, whose reports PrintDesign shows and whose faults ProveShipped prints.
// Improvable records are counted but leave the exit status alone.
const char kCheckHelp[] =
    "usage: veltrix-stages check [DIR] [--shipped] [--design]\n"
    "\n"
    "Reads MENsample.txt, BESTsample.txt and DATAsample.txt from DIR (by\n"
    "default beside this program in a build tree, the shipped library in\n"
    "../share/veltrix beside its directory in an installed copy) as the game\n"
    "does, and prints one\n"
    "line per stage: number, difficulty, pieces face-down and face-up,\n"
    "solvable or not, optimal MOVEs and JUMPs, one optimal move list (its\n"
    "optimal line), and the best record, marked \"improvable\" when it is worse\n"
    "than the optimum and \"IMPOSSIBLE\" when it is better; then a line that\n"
    "counts them.\n"
    "\n"
    "This is what any library needs, a player's own with records and stages\n"
    "drawn in the editor as much as an author's of any number of stages:\n"
    "files the game reads, difficulties 1 to 5 and cell codes 0 to 2, every\n"
    "stage solvable within 99 jumps, no best record better than possible.\n"
    "\n"
    "  --shipped        also prove the rules of the game's shipped library and\n"
    "                   print each one broken: 30 stages, six of each\n"
    "                   difficulty, each the stars its optimum earns; BEST the\n"
    "                   optimum; no player record; none above one star solved\n"
    "                   by its first jump; stage 1 solved by one jump; each of\n"
    "                   the first seven stages brings in one idea its line\n"
    "                   meets that no line before it does (over one piece, over\n"
    "                   two, diagonal, a run, a face-up piece turned face-down,\n"
    "                   which piece first, one piece twice); the optimum never\n"
    "                   falls; every optimum from 1 to 19 MOVEs is some\n"
    "                   stage's; the last stage needs 19/19, the hardest there\n"
    "                   is; a stage's longest run is at most one jump longer,\n"
    "                   and its pieces at most three more, than any before it;\n"
    "                   at most seven of stages 16 to 30 leave F, G, J and K\n"
    "                   empty; and, under the eight symmetries of the square,\n"
    "                   no two stages' lines share a board that holds a\n"
    "                   face-down piece or a run of 6 jumps (cell to cell, in\n"
    "                   order), no line reaches another stage's start, and no\n"
    "                   board of a line with two face-down pieces or more and\n"
    "                   six pieces or more is one of another line's with one\n"
    "                   piece's face turned; past stage 7, no two stages start\n"
    "                   on boards that differ in fewer than five cells\n"
    "  --design         also print per stage its optimum, pieces, longest run,\n"
    "                   the ideas its line meets and those it brings in, the\n"
    "                   boards it shares with other stages and the longest run\n"
    "                   of jumps it shares with another\n"
    "\n"
    "Exit status: 0 when nothing is wrong; 1 when a file cannot be read (the\n"
    "report names the file, the line and the item), a difficulty is outside\n"
    "1 to 5 or a cell code outside 0 to 2 (the report names the file, the\n"
    "line and the value), a stage is unsolvable, a best record is\n"
    "impossible, or with --shipped a rule is broken; 2 on wrong usage.\n";

// After a successful parse dir ends in a slash, so Check can append a file name to it directly.
struct CheckArgs {
  std::string dir;
  bool shipped = false, design = false;
};

// False when the arguments are wrong.
bool ParseCheckArgs(int argc, char** argv, CheckArgs& args) {
  int given = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--shipped") {
      args.shipped = true;
    } else if (a == "--design") {
      args.design = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone dash does not get here: the size test lets it through as a directory name.
      return false;
    } else {
      args.dir = argv[i];
      ++given;
    }
  }
  // With two directories the later one stands in dir, but given is then 2 and the return value
  // refuses the arguments.
  if (given == 0) args.dir = DefaultLibraryDir();
  if (args.dir.empty() || args.dir.back() != '/') args.dir += '/';
  return given <= 1;
}

// What is wrong with a library whatever it is for.
struct Tally {
  // One stage can raise two counts: an unsolvable one that carries a best record is impossible as
  // well. A stage with bad cells raises broken alone, because it is never solved.
  int unsolvable = 0, impossible = 0, improvable = 0, broken = 0;
};

// Stage s read as the rules see it, and its line printed.
DesignedStage CheckStage(const Library& lib, int s, bool withOrder, Tally& tally) {
  DesignedStage st;
  st.difficulty = lib.Difficulty[s];
  st.best = Record{lib.BestMoves[s], lib.BestJumps[s]};
  // Any single trace of play is enough: the solved flag, or either of the two counts being set.
  st.playerRecord = lib.Solved[s] != 0 || lib.YourMoves[s] != kNoRecord || lib.YourJumps[s] != kNoRecord;
  std::cout << "stage " << s << ": difficulty " << lib.Difficulty[s];
  Board b = 0;
  // Without a board there is nothing to solve, so the line ends here and cellsValid records that
  // design holds no result. The caller still stores the stage, which keeps the list in step with
  // the stage numbers.
  if (!BoardFromCells(lib.StageCells[s], b)) {
    std::cout << ", a cell holds a code other than 0, 1 or 2\n";
    ++tally.broken;
    st.cellsValid = false;
    return st;
  }
  // PieceCount takes in both kinds of piece, so the face-up ones are what remains after the
  // face-down ones: 7 pieces with 3 face-down print as 3 and 4.
  std::cout << ", face-down " << FaceDownCount(b) << ", face-up " << PieceCount(b) - FaceDownCount(b);
  st.design = DesignOf(b, withOrder);
  const StageDesign& d = st.design;
  // Both counts must be unset. A record with only one of them set is still treated as a record and
  // compared.
  const bool noRecord = st.best.moves == kNoRecord && st.best.jumps == kNoRecord;
  std::string mark;
  if (d.solvable) {
    std::cout << ", solvable, optimum " << Counts(d.optimum) << ": " << Join(MoveList(d.line));
    // The comparison is tried both ways, so a record equal to the optimum gets no mark. With an
    // optimum of 3/6, a best of 2/5 is impossible and one of 4/7 improvable.
    if (Beats(st.best, d.optimum)) {
      mark = " IMPOSSIBLE (better than the optimum)";
      ++tally.impossible;
    } else if (Beats(d.optimum, st.best)) {
      mark = " improvable";
      ++tally.improvable;
    }
  } else {
    std::cout << ", UNSOLVABLE within " << kJumpLimit << " jumps";
    ++tally.unsolvable;
    // With no solution inside the jump limit, any record at all is one that no play could have
    // made.
    if (!noRecord) {
      mark = " IMPOSSIBLE (no solution exists)";
      ++tally.impossible;
    }
  }
  std::cout << "; best " << (noRecord ? std::string("none") : Counts(st.best)) << mark << "\n";
  return st;
}

void PrintDesign(const std::vector<DesignedStage>& stages, const std::vector<StageReport>& reports) {
  // The two lists are matched by position, so reports must not be longer than stages. Entry 0 is
  // stage 1, hence the i + 1 printed.
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const StageDesign& d = stages[i].design;
    const StageReport& r = reports[i];
    std::printf("design %zu: optimum %d/%d, %d pieces, longest run %d, ideas %s; new %s; shared boards",
                i + 1, d.optimum.moves, d.optimum.jumps, PieceCount(d.layout), d.longestRun,
                IdeaNames(d.ideas).c_str(), IdeaNames(r.newIdeas).c_str());
    if (r.shared.empty()) std::printf(" none");
    for (const auto& [other, n] : r.shared) std::printf(" %d with stage %d", n, other);
    // Stage numbers start at 1, which leaves 0 free to mean that no other stage shares a run.
    if (r.runWith != 0) std::printf("; longest shared run %d with stage %d", r.run, r.runWith);
    std::printf("\n");
  }
}

// The rules of the shipped library: each one broken printed; false when any.
bool ProveShipped(const Library& lib, const std::vector<std::string>& designFaults) {
  // Works on a copy, so that a stale solved count joins the design faults and is printed and
  // counted with them.
  std::vector<std::string> faults = designFaults;
  if (lib.SolvedCount != 0)
    faults.push_back("the player records are not fresh: solved count " + std::to_string(lib.SolvedCount));
  for (const std::string& f : faults) std::cout << "RULE BROKEN: " << f << "\n";
  std::cout << (faults.empty() ? "every rule of the shipped library holds\n"
                               : std::to_string(faults.size()) + " rules of the shipped library broken\n");
  return faults.empty();
}

}  // namespace

int Check(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kCheckHelp;
    return 0;
  }
  CheckArgs args;
  if (!ParseCheckArgs(argc, argv, args)) {
    std::cerr << kCheckHelp;
    return kUsage;
  }
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  std::vector<std::string> outOfRange;
  try {
    LoadLibrary(args.dir, *lib, count);
    // The stage file is read a second time as raw text, since the report has to name places in the
    // file. It sits in the same try block, so a failure of this second read also ends with status
    // 1.
    outOfRange = OutOfRangeStageValues(ReadWholeFile(args.dir + kStageFile), args.dir + kStageFile);
  } catch (const DataFileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  // The game plays such a library as it stands; the tool refuses it.
  for (const std::string& report : outOfRange) std::cout << report << "\n";
  Tally tally;
  std::vector<DesignedStage> stages;
  // The order flag is on for each stage with --design, but with --shipped alone only for the first
  // kIdeaCount stages. Each stage is stored, bad cells or not, so stages[i] is stage i + 1.
  for (int s = 1; s <= count; ++s)
    stages.push_back(CheckStage(*lib, s, args.design || (args.shipped && s <= kIdeaCount), tally));
  std::cout << count << " stages: " << tally.unsolvable << " unsolvable, " << tally.impossible
            << " impossible best records, " << tally.improvable << " improvable, " << tally.broken
            << " with bad cells, " << outOfRange.size() << " values out of range\n";
  bool fine = tally.unsolvable + tally.impossible + tally.broken == 0 && outOfRange.empty();
  std::vector<StageReport> reports;
  // Runs whatever the options, because --design needs the reports and --shipped the faults.
  // Without --shipped the faults do not touch the exit status.
  const std::vector<std::string> faults = DesignFaults(stages, &reports);
  if (args.design) PrintDesign(stages, reports);
  // ProveShipped stands left of the && so that it runs and prints even when fine is already false.
  // The other way round, short-circuiting would swallow its report.
  if (args.shipped) fine = ProveShipped(*lib, faults) && fine;
  return fine ? 0 : 1;
}

}  // namespace veltrix::tool
