// The stage tool for authors: checks a library against the solver, solves
// one layout, and makes candidate stages.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "solver/Atlas.h"
#include "solver/Design.h"
#include "solver/Solver.h"
#include "stages/DataDirectory.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace {

using namespace veltrix;

// Runs the commands that check a stage library, solve a layout, generate stages and build or
// verify the atlas. main picks a command by its first argument, and each command parses its own
// options, does its work and returns the exit status. Generate, SolveOne and the atlas check take
// their table through OpenAtlas, which may succeed with no table, so each tests the pointer before
// use. Boards are looked up in the atlas or handed to Solve, and Replays proves a table's move
// list by the rules. Library stages count from 1, the vectors beside them from 0.
constexpr int kUsage = 2;

const char kMainHelp[] =
    "usage: veltrix-stages COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  check [DIR]     check the stage library in DIR against the solver\n"
    "  solve LAYOUT    solve one layout\n"
    "  generate ...    make candidate stages, or a whole library\n"
    "  atlas ...       solve every layout at once and keep the table\n"
    "\n"
    "veltrix-stages COMMAND --help tells more about each;\n"
    "veltrix-stages --version prints the version.\n";

const char kCheckHelp[] =
    "usage: veltrix-stages check [DIR] [--design]\n"
    "\n"
    "Reads MENsample.txt, BESTsample.txt and DATAsample.txt from DIR (by\n"
    "default the directory of this program) as the game does, and prints one\n"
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
    "(the report names the file, the line and the item), a stage holds a cell\n"
    "code other than 0, 1 or 2, a stage is unsolvable, a best record is\n"
    "impossible or a rule is broken; 2 on wrong usage.\n";

const char kSolveHelp[] =
    "usage: veltrix-stages solve LAYOUT [--atlas FILE | --search | --check]\n"
    "\n"
    "LAYOUT is 16 digits, row by row from the top-left cell: 0 empty, 1 a\n"
    "face-down piece, 2 a face-up piece. For example 2100001000000000 is a\n"
    "face-up piece on A, face-down pieces on B and G.\n"
    "\n"
    "Prints the optimal MOVEs and JUMPs (fewest MOVEs, then fewest JUMPs,\n"
    "within 99 jumps) and one optimal move list, or that there is none.\n"
    "\n"
    "The answer comes from the atlas table when there is one (see atlas):\n"
    "FILE with --atlas, else veltrix-atlas.bin beside this program; the move\n"
    "list is read from the table and replayed by the rules before it is\n"
    "printed. Without a table, or with --search, the layout is searched.\n"
    "  --check          both: the table's answer and the search's must agree\n"
    "\n"
    "Exit status: 0 solvable, 1 unsolvable, 2 wrong usage, layout or table,\n"
    "3 the table and the search disagree.\n";

// Each of the 16 cells has three states, so there are 3 to the power 16 = 43046721 layouts.
// 0x1FFFF has bits 0 to 16 set, one for each possible piece count.
const char kAtlasHelp[] =
    "usage: veltrix-stages atlas [--out FILE] [--threads N]\n"
    "       veltrix-stages atlas --check N [--atlas FILE] [--threads N] [--seed S]\n"
    "\n"
    "Solves all 43046721 layouts exactly (fewest MOVEs, then fewest JUMPs, at\n"
    "least one jump, within 99 jumps) and writes the table to FILE (default\n"
    "veltrix-atlas.bin beside this program), one byte a layout. Prints, per\n"
    "piece count and over all: layouts, unsolvable ones, those solved at the\n"
    "start, how many need each number of optimal MOVEs, the largest optimum\n"
    "and how many layouts reach it; then the hardest layouts up to the eight\n"
    "symmetries of the square, each with an optimal move list.\n"
    "\n"
    "  --out FILE       where to write the table\n"
    "  --threads N      threads to use (default: one per core)\n"
    "  --check N        build nothing: read the table (FILE, by default the one\n"
    "                   beside this program) and compare it with the search on\n"
    "                   N random layouts of each piece count and N / 10 without\n"
    "                   a face-down piece, replaying each move list read from it\n"
    "\n"
    "A progress line is shown while building when standard error is a\n"
    "terminal.\n"
    "\n"
    "The table: the 16 bytes \"VELTRIX atlas 1\\n\", then little-endian 32-bit\n"
    "numbers: the layout count 43046721, the jump limit 99, the piece counts\n"
    "held (bit k for k pieces: 0x1FFFF) and n, the number of codes; then n\n"
    "pairs of bytes, MOVEs and JUMPs of codes 1..n in rising\n"
    "order; then one code a layout, 0 for no solution, the layouts in the order\n"
    "of their 16 digits read as a number in base 3; last the CRC-32 (zlib's)\n"
    "of all bytes before it.\n"
    "\n"
    "Exit status: 0 done, 1 the table could not be written or --check found a\n"
    "difference, 2 wrong usage or a table that cannot be read.\n";

const char kGenerateHelp[] =
    "usage: veltrix-stages generate [OPTIONS]\n"
    "\n"
    "Picks stage layouts from the atlas table (see atlas: FILE with --atlas,\n"
    "else veltrix-atlas.bin beside this program) and prints one line per\n"
    "layout: the layout, its pieces, the optimum, how many of its first jumps\n"
    "begin an optimal solution, its difficulty and an optimal move list. All\n"
    "are solvable and hold a face-down piece, no two are the same under the\n"
    "eight symmetries of the square, and none above one star is solved by its\n"
    "first jump.\n"
    "\n"
    "  --count N        layouts to print (default 10)\n"
    "  --stars S        random layouts of difficulty S (1..5)\n"
    "  --optimum M/J    random layouts whose optimum is M MOVEs, J JUMPs\n"
    "  --hardest        the hardest layouts there are, hardest first\n"
    "  --pieces A-B     only layouts of A to B pieces (default 2-15)\n"
    "  --seed N         random seed (default 1)\n"
    "  --atlas FILE     the table to read\n"
    "  --library DIR    write a whole fresh library into DIR instead, one that\n"
    "                   keeps every rule check proves (see check --help), the\n"
    "                   same for the same seed: the proven optimum as every\n"
    "                   best record, no player record\n"
    "\n"
    "Difficulty goes by the optimum, fewest MOVEs then fewest JUMPs: two stars\n"
    "from 3/6, three from 5/8, four from 8/10, five from 15/20, the optima\n"
    "past which a quarter, three quarters, 97 % and 99.9 % of the 42678680\n"
    "solvable layouts with a face-down piece are easier. As layouts of one\n"
    "optimum fall on one side, the bands hold 25.9 % (one star), 49.8 %,\n"
    "21.4 %, 2.8 % and 0.061 % (five stars, 25870 layouts).\n"
    "\n"
    "Exit status: 0 done, 1 the library could not be written or filled or too\n"
    "few layouts were found, 2 wrong usage or no table.\n";

// Each command calls this before its own parsing, so a help flag wins over wrong arguments and
// even where it stands as another option's value.
bool WantsHelp(int argc, char** argv, int from) {
  for (int i = from; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

std::string Join(const std::vector<std::string>& moves) {
  std::string s;
  for (const std::string& m : moves) s += (s.empty() ? "" : ", ") + m;
  return s;
}

std::string Counts(Record r) {
  return std::to_string(r.moves) + " MOVEs " + std::to_string(r.jumps) + " JUMPs";
}

// Loads the library, measures each stage alone with DesignOf, then gives the whole list to
// DesignFaults for the rules that compare stages. The per-stage counts and the faults together
// settle the exit status.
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
  if (given == 0) dir = MyPath();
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
  std::vector<DesignedStage> stages;
  // Stage s lands at stages[s - 1]; the loop must push exactly one entry per stage to keep that
  // true for DesignFaults and the design report.
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    DesignedStage st;
    st.difficulty = lib->Difficulty[s];
    st.best = Record{lib->BestMoves[s], lib->BestJumps[s]};
    // One leftover of play is enough: a solved mark, or a value other than kNoRecord in either
    // count.
    st.playerRecord = lib->Solved[s] != 0 || lib->YourMoves[s] != kNoRecord || lib->YourJumps[s] != kNoRecord;
    std::ostringstream line;
    line << "stage " << s << ": difficulty " << lib->Difficulty[s];
    if (!BoardFromCells(lib->StageCells[s], b)) {
      line << ", a cell holds a code other than 0, 1 or 2";
      ++broken;
      std::cout << line.str() << "\n";
      // The stage is still pushed, marked invalid and with its design not filled in, so the stages
      // after it keep their places.
      st.cellsValid = false;
      stages.push_back(st);
      continue;
    }
    const Record best = st.best;
    // Both counts must be kNoRecord; one alone is treated as a record and compared.
    const bool noRecord = best.moves == kNoRecord && best.jumps == kNoRecord;
    line << ", face-down " << FaceDownCount(b) << ", face-up " << PieceCount(b) - FaceDownCount(b);
    // The first kIdeaCount stages get the flag even without --design, as the rule about new ideas
    // concerns the opening stages; the others get it only when the report is wanted.
    st.design = DesignOf(b, design || s <= kIdeaCount);
    const StageDesign& d = st.design;
    std::string mark;
    if (d.solvable) {
      line << ", solvable, optimum " << Counts(d.optimum) << ": " << Join(MoveList(d.line));
      // Fewer MOVEs win and JUMPs break a tie. Against an optimum of 3/6 a best of 3/5 is
      // impossible, 4/5 is improvable and 3/6 gets no mark.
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
      // Any record on an unsolvable stage claims a solution that does not exist, so such a stage
      // counts under both unsolvable and impossible.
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
            << " impossible best records, " << improvable << " improvable, " << broken << " with bad cells\n";
  std::vector<StageReport> reports;
  // reports is filled alongside the faults and paired with stages by index below; it holds the new
  // ideas and shared boards, which a stage has only in relation to the others.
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
  // The conditional binds last, so this reads (sum > 0 or faults present) ? 1 : 0. Improvable is
  // left out of the sum; a best short of the optimum can fail the check only through the faults.
  return unsolvable + impossible + broken > 0 || !faults.empty() ? 1 : 0;
}

bool FileExists(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// The table given with --atlas, else the one beside the tool if any. False
// with a message when a table was there but could not be read.
bool OpenAtlas(const std::string& given, std::unique_ptr<Atlas>& atlas, std::string& where) {
  where = given.empty() ? MyPath() + kAtlasFile : given;
  // A missing default table is no error: the result is true with atlas null, and the caller
  // decides. A table named by the user skips this test and goes to Load, so trouble with it is
  // reported.
  if (given.empty() && !FileExists(where)) return true;
  try {
    atlas = std::make_unique<Atlas>(Atlas::Load(where));
  } catch (const AtlasError& e) {
    std::cerr << e.what() << "\n";
    return false;
  }
  return true;
}

// The path played by the rules: every jump one the piece may make, the
// board after it as given, solved at the end, and the counts as claimed.
bool Replays(Board start, const std::vector<Jump>& path, Record claimed) {
  Board b = start;
  for (const Jump& j : path) {
    // Room for three jumps, so ListJumpsFrom must not yield more for one piece.
    Jump open[3];
    const int n = ListJumpsFrom(b, j.from, open);
    bool legal = false;
    // The landing cell alone is not enough: the board stored after the jump must also be the one
    // the rules give, otherwise a path could change pieces it never touched.
    for (int k = 0; k < n; ++k) legal = legal || (open[k].to == j.to && open[k].after == j.after);
    if (!legal) return false;
    b = j.after;
  }
  // An empty path fails, even on a layout with nothing face-down, because a solution takes at
  // least one jump. JUMPs are the path's length and MOVEs the entries MoveList makes of it, so a
  // path of 6 jumps listed as 3 moves matches a claim of 3/6.
  return !path.empty() && IsSolved(b) && static_cast<std::int32_t>(path.size()) == claimed.jumps &&
         static_cast<std::int32_t>(MoveList(path).size()) == claimed.moves;
}

// The table's answer is put into a Solution by hand so that it can be printed and compared just
// like the one from Solve. Without a table the search answers alone.
int SolveOne(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kSolveHelp;
    return 0;
  }
  Board b = 0;
  std::string layout, atlasFile;
  bool search = false, check = false, ok = true;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--atlas" && i + 1 < argc) {
      atlasFile = argv[++i];
    } else if (a == "--search") {
      search = true;
    } else if (a == "--check") {
      check = true;
    } else if (layout.empty() && ParseLayout(a, b)) {
      layout = std::string(a);
    } else {
      ok = false;
    }
  }
  if (!ok || layout.empty() || (search && (check || !atlasFile.empty()))) {
    std::cerr << kSolveHelp;
    return kUsage;
  }
  std::unique_ptr<Atlas> atlas;
  std::string where;
  if (!search && !OpenAtlas(atlasFile, atlas, where)) return kUsage;
  if (check && !atlas) {
    std::cerr << "solve --check: no atlas at " << where << "\n";
    return kUsage;
  }
  std::cout << "layout " << layout << ": " << PieceCount(b) << " pieces, " << FaceDownCount(b)
            << " face-down\n";
  auto print = [](const Solution& sol) {
    if (sol.solvable) {
      std::cout << "optimum " << Counts(sol.optimum) << ": " << Join(sol.notation) << "\n";
    } else {
      std::cout << "unsolvable within " << kJumpLimit << " jumps\n";
    }
  };
  Solution fromTable;
  if (atlas) {
    const auto t0 = std::chrono::steady_clock::now();
    fromTable.solvable = atlas->Solvable(b);
    fromTable.optimum = atlas->Optimum(b);
    fromTable.path = atlas->OptimalPath(b);
    fromTable.notation = MoveList(fromTable.path);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The replay ties the path to the optimum read beside it, so a table at odds with itself is
    // caught before its answer is printed.
    if (fromTable.solvable && !Replays(b, fromTable.path, fromTable.optimum)) {
      std::cout << "the move list read from " << where << " does not replay: the table is wrong\n";
      return 3;
    }
    print(fromTable);
    std::printf("from the atlas %s in %.3f ms\n", where.c_str(), ms);
    if (!check) return fromTable.solvable ? 0 : 1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const Solution sol = Solve(b);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!atlas) print(sol);
  std::printf("searched %llu boards and %llu states in %.3f s\n",
              static_cast<unsigned long long>(sol.boardsSearched),
              static_cast<unsigned long long>(sol.statesSearched), seconds);
  // Ties is tested for unsolvable layouts too, so both sides must then hold the same optimum
  // value, not just the same verdict.
  if (atlas && (sol.solvable != fromTable.solvable || !Ties(sol.optimum, fromTable.optimum))) {
    std::cout << "the search finds ";
    print(sol);
    std::cout << "the atlas and the search DISAGREE\n";
    return 3;
  }
  if (atlas) std::cout << "the search agrees\n";
  return sol.solvable ? 0 : 1;
}

// Takes the whole text as a decimal number within lo..hi, and leaves out alone on failure, so a
// default survives. 12x fails as end stops at x; strtol clamps an overflow to the limits of long,
// so a hi below that limit refuses it.
bool ParseInt(std::string_view text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol needs a terminating zero, which a view cut from a longer argument such as 2-15 lacks at
  // its end.
  const std::string s(text);
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// A stage layout as the table sees it.
struct Pick {
  Board layout = 0;
  Record optimum{};
  int stars = 0;
  int firstJumps = 0, optimalFirstJumps = 0;
  // Set when some first jump already ends the stage, which Measure allows at one star only.
  bool solvedByFirstJump = false;
};

// False when the layout breaks a rule of the library.
bool Measure(const Atlas& atlas, Board b, Pick& p) {
  // p is overwritten whole, which clears the counters that the loop adds to, and it is filled
  // before the tests, so it holds figures even when the result is false.
  p = Pick{b, atlas.Optimum(b), StarsFor(atlas.Optimum(b))};
  if (!atlas.Solvable(b) || FaceDownCount(b) == 0) return false;
  for (const Jump& j : ListJumps(b)) {
    ++p.firstJumps;
    p.solvedByFirstJump = p.solvedByFirstJump || IsSolved(j.after);
    p.optimalFirstJumps += atlas.BeginsOptimalSolution(b, j) ? 1 : 0;
  }
  return p.stars == 1 || !p.solvedByFirstJump;
}

// The move list is the table's unless a line is given.
void PrintPick(const Atlas& atlas, const Pick& p, const std::vector<Jump>* line = nullptr) {
  std::printf("%s  pieces %d  face-down %d  optimum %d/%d  optimal first jumps %d of %d  difficulty %d  %s\n",
              FormatLayout(p.layout).c_str(), PieceCount(p.layout), FaceDownCount(p.layout), p.optimum.moves,
              p.optimum.jumps, p.optimalFirstJumps, p.firstJumps, p.stars,
              Join(MoveList(line != nullptr ? *line : atlas.OptimalPath(p.layout))).c_str());
}

// The stage layouts (a face-down piece, minPieces..maxPieces pieces) whose
// code `want` takes, by code.
template <class F>
std::map<std::uint8_t, std::vector<Board>> Collect(const Atlas& atlas, int minPieces, int maxPieces,
                                                   F&& want) {
  // The key order matters: codes rise with the optimum, so walking the map forward goes from easy
  // to hard, and Hardest walks it backward.
  std::map<std::uint8_t, std::vector<Board>> out;
  const std::vector<std::uint8_t>& table = atlas.Table();
  for (std::uint32_t i = 0; i < kLayoutCount; ++i) {
    const std::uint8_t c = table[i];
    // The two marks that are no optimum are dropped before want is called, so want may use the
    // code as an index into Codes.
    if (c == Atlas::kUnsolvable || c == Atlas::kNotBuilt || !want(c)) continue;
    const Board b = LayoutAt(i);
    const int pieces = PieceCount(b);
    if (pieces >= minPieces && pieces <= maxPieces && FaceDownCount(b) > 0) out[c].push_back(b);
  }
  return out;
}

// Up to `count` layouts from `from` in random order that pass the rules and
// are new under symmetry.
std::vector<Pick> TakeRandom(const Atlas& atlas, std::vector<Board> from, std::size_t count,
                             std::mt19937& rng, std::set<Board>& seen) {
  // The list is taken by value, so shuffling leaves the caller's alone. The same seed gives the
  // same picks, though std::shuffle may order differently under another standard library.
  std::shuffle(from.begin(), from.end(), rng);
  std::vector<Pick> out;
  for (Board b : from) {
    if (out.size() == count) break;
    Pick p;
    // The cheap test on seen spares Measure. Layouts are compared by canonical form, so a turned
    // or mirrored copy of an earlier pick is skipped.
    if (seen.count(Canonical(b)) || !Measure(atlas, b, p)) continue;
    seen.insert(Canonical(b));
    out.push_back(p);
  }
  return out;
}

// The hardest layouts, one per symmetry class, hardest first.
std::vector<Pick> Hardest(const Atlas& atlas, int minPieces, int maxPieces, std::size_t count,
                          std::set<Board>& seen) {
  // Count by code first, to collect only the top that holds enough: a
  // class has at most eight layouts.
  std::vector<std::uint64_t> byCode(256, 0);
  const std::vector<std::uint8_t>& table = atlas.Table();
  for (std::uint32_t i = 0; i < kLayoutCount; ++i) ++byCode[table[i]];
  std::uint64_t above = 0;
  int lowest = static_cast<int>(atlas.Codes().size()) - 1;
  // Goes down from the hardest code until at least 64 layouts per wanted pick are counted: for 10
  // picks, 640, which is at least 80 classes. The step after the last sum takes one more code in,
  // and the bound of 1 keeps code 0 out.
  for (; lowest > 1 && above < 64 * count; --lowest) above += byCode[static_cast<std::size_t>(lowest)];
  const auto found = Collect(atlas, minPieces, maxPieces, [&](std::uint8_t c) { return c >= lowest; });
  std::vector<Pick> out;
  for (auto it = found.rbegin(); it != found.rend() && out.size() < count; ++it) {
    std::set<Board> classes;
    for (Board b : it->second) classes.insert(Canonical(b));
    for (Board b : classes) {
      Pick p;
      if (out.size() == count || seen.count(b) || !Measure(atlas, b, p)) continue;
      seen.insert(b);
      out.push_back(p);
    }
  }
  return out;
}

// Has PickDesignedLibrary choose the stages, copies each into the library's slots from 1 up and
// saves them in one go at the end. Nothing is written when no full set is found, and the stage
// lines are printed before the save.
int WriteLibrary(const Atlas& atlas, const std::string& dirArg, std::uint32_t seed, int minPieces,
                 int maxPieces) {
  std::string dir = dirArg;
  // back() needs a non-empty string; Generate refuses an empty --library value before this is
  // reached.
  if (dir.back() != '/') dir += '/';
  std::vector<StageDesign> stages;
  std::string why;
  if (!PickDesignedLibrary(atlas, seed, minPieces, maxPieces, stages, why)) {
    std::cerr << "no full library found with these options: " << why << "\n";
    return 1;
  }
  auto lib = std::make_unique<Library>();
  int s = 0;
  for (const StageDesign& d : stages) {
    Pick p;
    Measure(atlas, d.layout, p);
    ++s;
    BoardToCells(p.layout, lib->StageCells[s]);
    lib->Difficulty[s] = p.stars;
    lib->BestMoves[s] = p.optimum.moves;
    lib->BestJumps[s] = p.optimum.jumps;
    // These three and SolvedCount below are the traces of play that Check tests, so a library
    // written here passes as fresh.
    lib->YourMoves[s] = kNoRecord;
    lib->YourJumps[s] = kNoRecord;
    lib->Solved[s] = 0;
    std::printf("%d ", s);
    // The design's own line is printed, since the table's path may be a different one of equal
    // length.
    PrintPick(atlas, p, &d.line);
  }
  lib->SolvedCount = 0;
  try {
    SaveLibrary(dir, *lib, s);
  } catch (const DataFileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

// 15/20 becomes 15 MOVEs and 20 JUMPs. A second slash stays in the right-hand part, where ParseInt
// refuses it. The limit of 255 matches the single byte the atlas file keeps for each count.
bool ParseRecord(std::string_view text, Record& out) {
  const std::size_t slash = text.find('/');
  long m = 0, j = 0;
  if (slash == std::string_view::npos || !ParseInt(text.substr(0, slash), 1, 255, m) ||
      !ParseInt(text.substr(slash + 1), 1, 255, j)) {
    return false;
  }
  out = Record{static_cast<std::int32_t>(m), static_cast<std::int32_t>(j)};
  return true;
}

// Parses the options, loads the table, then goes one of three ways: a whole library, the hardest
// layouts, or a random draw from those that match. The table is needed for all three, so a missing
// one is an error here.
int Generate(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kGenerateHelp;
    return 0;
  }
  long count = 10, minPieces = 2, maxPieces = 15, stars = 0, seed = 1;
  bool hardest = false, wantOptimum = false;
  Record optimum{};
  std::string library, table;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--hardest") {
      hardest = true;
      continue;
    }
    const bool hasValue = i + 1 < argc;
    // An empty view stands in when nothing follows, so the branches below can use v without
    // building one from the null that ends argv.
    const std::string_view v = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    bool ok = hasValue;
    if (a == "--count") {
      ok = ok && ParseInt(v, 1, 100000, count);
    } else if (a == "--pieces") {
      const std::size_t dash = v.find('-');
      // The lower bound is read first and then limits the upper one, so 5-3 is refused and 5-5 is
      // accepted.
      ok = ok && dash != std::string_view::npos && ParseInt(v.substr(0, dash), 0, 16, minPieces) &&
           ParseInt(v.substr(dash + 1), minPieces, 16, maxPieces);
    } else if (a == "--stars") {
      ok = ok && ParseInt(v, 1, 5, stars);
    } else if (a == "--optimum") {
      ok = ok && ParseRecord(v, optimum);
      wantOptimum = true;
    } else if (a == "--seed") {
      ok = ok && ParseInt(v, 0, 2147483647, seed);
    } else if (a == "--library") {
      ok = ok && !v.empty();
      library = std::string(v);
    } else if (a == "--atlas") {
      ok = ok && !v.empty();
      table = std::string(v);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "generate: bad option " << a << "\n\n" << kGenerateHelp;
      return kUsage;
    }
    ++i;
  }
  // Each term is 0 or 1, so the sum is the number of modes asked for. None at all is fine and
  // draws from layouts of every difficulty.
  if (hardest + wantOptimum + (stars != 0) + !library.empty() > 1) {
    std::cerr << "generate: --hardest, --optimum, --stars and --library go one at a time\n\n"
              << kGenerateHelp;
    return kUsage;
  }
  std::unique_ptr<Atlas> atlas;
  std::string where;
  if (!OpenAtlas(table, atlas, where)) return kUsage;
  if (!atlas) {
    std::cerr << "generate: no atlas at " << where << "; make one with veltrix-stages atlas\n";
    return kUsage;
  }
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  const int lo = static_cast<int>(minPieces), hi = static_cast<int>(maxPieces);
  if (!library.empty()) return WriteLibrary(*atlas, library, static_cast<std::uint32_t>(seed), lo, hi);
  std::set<Board> seen;
  std::vector<Pick> picks;
  const auto n = static_cast<std::size_t>(count);
  if (hardest) {
    picks = Hardest(*atlas, lo, hi, n, seen);
  } else {
    // c is an index into Codes. A given optimum decides alone; otherwise 0 stars stands for no
    // wish and takes everything.
    const auto found = Collect(*atlas, lo, hi, [&](std::uint8_t c) {
      const Record r = atlas->Codes()[c];
      return wantOptimum ? Ties(r, optimum) : stars == 0 || StarsFor(r) == stars;
    });
    std::vector<Board> all;
    // Layouts join in order of code and then of index, so the list before the shuffle is the same
    // on each run and the seed alone decides the draw.
    for (const auto& [code, layouts] : found) all.insert(all.end(), layouts.begin(), layouts.end());
    picks = TakeRandom(*atlas, std::move(all), n, rng, seen);
  }
  for (const Pick& p : picks) PrintPick(*atlas, p);
  if (picks.size() < n) {
    std::cerr << "only " << picks.size() << " such layouts found\n";
    return 1;
  }
  return 0;
}

// The table against the search on random layouts of every piece count.
int CheckAtlas(const Atlas& atlas, long perCount, int threads, std::uint32_t seed) {
  // The whole sample is drawn on this thread before the pool starts, so it depends on the seed and
  // not on the number of threads.
  std::mt19937 rng(seed);
  std::vector<Board> layouts;
  for (int pieces = 0; pieces <= kCells; ++pieces) {
    // For N = 100 that is 110 per piece count, the last 10 with no face-down piece; N below 10
    // adds none of these.
    for (long n = 0; n < perCount + perCount / 10; ++n)
      layouts.push_back(RandomLayout(rng, pieces, n < perCount ? 50 : 0));
  }
  // char and not bool: vector<bool> packs its elements into shared bytes, and threads writing
  // neighbouring ones would race. Here each thread writes just the slots of the indices it took.
  std::vector<char> bad(layouts.size(), 0), solvable(layouts.size(), 0);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // next++ is atomic and hands each index to one thread, so a slow search holds up a single
      // thread while the others go on.
      for (std::size_t i = next++; i < layouts.size(); i = next++) {
        const Board b = layouts[i];
        const Solution s = Solve(b);
        solvable[i] = s.solvable;
        // The table's path is replayed against the search's optimum, which sets two separate
        // sources against each other; a difference in verdict or counts has already made the
        // result true by then.
        bad[i] = s.solvable != atlas.Solvable(b) || !Ties(s.optimum, atlas.Optimum(b)) ||
                 (s.solvable && !Replays(b, atlas.OptimalPath(b), s.optimum));
      }
    });
  }
  for (std::thread& t : pool) t.join();
  int differences = 0;
  for (int pieces = 0; pieces <= kCells; ++pieces) {
    long checked = 0, unsolvable = 0, atStart = 0, wrong = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      if (PieceCount(layouts[i]) != pieces) continue;
      ++checked;
      unsolvable += !solvable[i];
      atStart += FaceDownCount(layouts[i]) == 0;
      if (bad[i]) {
        ++wrong;
        std::printf("DIFFERENT: %s\n", FormatLayout(layouts[i]).c_str());
      }
    }
    std::printf("pieces %d: %ld layouts checked, %ld unsolvable, %ld solved at the start, %ld different\n",
                pieces, checked, unsolvable, atStart, wrong);
    differences += static_cast<int>(wrong);
  }
  std::printf("%zu layouts checked against the search: %d different\n", layouts.size(), differences);
  return differences == 0 ? 0 : 1;
}

// With --check it compares an existing table and returns; otherwise it builds one, prints its
// figures and saves it last. Options of the other mode are parsed but have no effect.
int AtlasCommand(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kAtlasHelp;
    return 0;
  }
  std::string out = MyPath() + kAtlasFile, table;
  // 0 threads and a check count of -1 mean not given; the ranges in the parser start at 1, so
  // neither can be typed.
  long threads = 0, checkCount = -1, seed = 1;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    bool ok = hasValue;
    if (a == "--out") {
      ok = ok && *argv[i + 1] != '\0';
      if (ok) out = argv[i + 1];
    } else if (a == "--threads") {
      ok = ok && ParseInt(argv[i + 1], 1, 1024, threads);
    } else if (a == "--check") {
      ok = ok && ParseInt(argv[i + 1], 1, 1000000, checkCount);
    } else if (a == "--atlas") {
      ok = ok && *argv[i + 1] != '\0';
      if (ok) table = argv[i + 1];
    } else if (a == "--seed") {
      ok = ok && ParseInt(argv[i + 1], 0, 2147483647, seed);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "atlas: bad option " << a << "\n\n" << kAtlasHelp;
      return kUsage;
    }
    ++i;
  }
  // hardware_concurrency may return 0 when the number of cores is unknown, hence the floor of one.
  const int used = threads > 0 ? static_cast<int>(threads)
                               : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  if (checkCount > 0) {
    std::unique_ptr<Atlas> atlas;
    std::string where;
    if (!OpenAtlas(table, atlas, where)) return kUsage;
    if (!atlas) {
      std::cerr << "atlas --check: no atlas at " << where << "\n";
      return kUsage;
    }
    return CheckAtlas(*atlas, checkCount, used, static_cast<std::uint32_t>(seed));
  }
  AtlasOptions options;
  options.threads = used;
  const bool terminal = ::isatty(2) == 1;
  auto last = std::chrono::steady_clock::now();
  if (terminal) {
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
      const auto now = std::chrono::steady_clock::now();
      // At most ten updates a second, but the last one, with done equal to total, gets through
      // regardless. last is changed without a lock, so Build must not make two of these calls at
      // once.
      if (done < total && now - last < std::chrono::milliseconds(100)) return;
      last = now;
      std::fprintf(stderr, "\ratlas: %5.1f%% of the layouts settled",
                   100.0 * static_cast<double>(done) / static_cast<double>(total));
      std::fflush(stderr);
    };
  }
  const auto t0 = std::chrono::steady_clock::now();
  const Atlas atlas = Atlas::Build(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Fifty spaces cover the progress line, 36 characters at 100.0%, and the second return puts the
  // cursor back at the start.
  if (terminal) std::fprintf(stderr, "\r%50s\r", "");
  const AtlasFigures f = Figures(atlas);
  std::printf("atlas of %u layouts built in %.2f s with %d threads; %zu different optima\n", kLayoutCount,
              seconds, used, atlas.Codes().size() - 1);
  int mostJumps = 0;
  for (std::size_t c = 1; c < atlas.Codes().size(); ++c)
    mostJumps = std::max(mostJumps, atlas.Codes()[c].jumps);
  std::printf("the most JUMPs an optimum needs: %d; optima the %d-jump limit changed: %llu\n", mostJumps,
              kJumpLimit, static_cast<unsigned long long>(atlas.OverTheLimit()));
  auto part = [](const std::string& name, const AtlasFigures::Part& p) {
    std::printf("%s: layouts %llu, unsolvable %llu, solved at the start %llu", name.c_str(),
                static_cast<unsigned long long>(p.layouts), static_cast<unsigned long long>(p.unsolvable),
                static_cast<unsigned long long>(p.solvedAtStart));
    if (p.atHardest > 0) {
      std::printf(", largest optimum %d/%d reached by %llu layouts (%zu up to symmetry)", p.hardest.moves,
                  p.hardest.jumps, static_cast<unsigned long long>(p.atHardest), p.hardestLayouts.size());
    }
    std::printf("\n%s by optimal MOVEs:", name.c_str());
    for (std::size_t m = 1; m < p.byMoves.size(); ++m)
      std::printf(" %zu:%llu", m, static_cast<unsigned long long>(p.byMoves[m]));
    std::printf("\n");
  };
  for (int k = 0; k <= kCells; ++k) {
    part("pieces " + std::to_string(k), f.parts[k]);
    if (f.parts[k].hardestLayouts.empty()) continue;
    std::printf("pieces %d hardest up to symmetry:", k);
    for (Board h : f.parts[k].hardestLayouts) std::printf(" %s", FormatLayout(h).c_str());
    std::printf("\n");
  }
  part("all", f.all);
  const std::array<Record, 4> bands = StarBands(atlas, f);
  std::printf(
      "star bands (a star more past each quarter, three quarters, 97%% and 99.9%% of the solvable layouts "
      "with a face-down piece):");
  bool same = true;
  // Four bounds part five ratings: bands[0] is where two stars begin, hence s + 2.
  for (int s = 0; s < 4; ++s) {
    const Record r = bands[static_cast<std::size_t>(s)];
    std::printf(" %d stars from %d/%d%s", s + 2, r.moves, r.jumps, s < 3 ? "," : "\n");
    same = same && Ties(r, kStarBands[s]);
  }
  std::printf("%s\n",
              same ? "the stage tool's star bands agree" : "the stage tool's star bands DIFFER from these");
  // Index 0 stays unused, as ratings run from 1 to 5; a sixth rating from StarsFor would need a
  // larger array and a longer loop below.
  std::uint64_t byStars[6] = {}, stageLayouts = 0;
  for (std::size_t c = 1; c < f.all.stagesByCode.size(); ++c) {
    byStars[StarsFor(atlas.Codes()[c])] += f.all.stagesByCode[c];
    stageLayouts += f.all.stagesByCode[c];
  }
  std::printf("stage layouts (solvable, with a face-down piece): %llu; by stars:",
              static_cast<unsigned long long>(stageLayouts));
  for (int s = 1; s <= 5; ++s) std::printf(" %d:%llu", s, static_cast<unsigned long long>(byStars[s]));
  std::printf("\n");
  std::printf("the hardest layouts, %d MOVEs %d JUMPs, up to symmetry:\n", f.all.hardest.moves,
              f.all.hardest.jumps);
  for (Board h : f.all.hardestLayouts) {
    std::printf("  %s  %d pieces, %d face-down: %s\n", FormatLayout(h).c_str(), PieceCount(h),
                FaceDownCount(h), Join(MoveList(atlas.OptimalPath(h))).c_str());
  }
  // Saving comes last, so a write failure still leaves the figures printed, but the table itself
  // is lost with the process.
  try {
    atlas.Save(out);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::printf("wrote %s, CRC-32 %08x\n", out.c_str(), atlas.Checksum());
  return 0;
}

}  // namespace

// Hands argc and argv on unchanged, which is why each command starts parsing at index 2.
int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "check") return Check(argc, argv);
  if (command == "solve") return SolveOne(argc, argv);
  if (command == "generate") return Generate(argc, argv);
  if (command == "atlas") return AtlasCommand(argc, argv);
  if (command == "--version" && argc == 2) {
    std::cout << "veltrix-stages " << VELTRIX_VERSION << "\n";
    return 0;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kMainHelp;
    return 0;
  }
  // Asked-for help goes to standard output with status 0; this one is an error, so it goes to
  // standard error with 2.
  std::cerr << kMainHelp;
  return kUsage;
}
