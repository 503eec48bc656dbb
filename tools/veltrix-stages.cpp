// The stage tool for authors: checks a library against the solver, solves
// one layout, and makes candidate stages.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "stages/DataDirectory.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"
#include "stages/Solver.h"

namespace {

using namespace veltrix;

constexpr int kUsage = 2;

const char kMainHelp[] =
    "usage: veltrix-stages COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  check [DIR]     check the stage library in DIR against the solver\n"
    "  solve LAYOUT    solve one layout\n"
    "  generate ...    make candidate stages, or a whole library\n"
    "\n"
    "veltrix-stages COMMAND --help tells more about each.\n";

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

const char kSolveHelp[] =
    "usage: veltrix-stages solve LAYOUT\n"
    "\n"
    "LAYOUT is 16 digits, row by row from the top-left cell: 0 empty, 1 a\n"
    "face-down piece, 2 a face-up piece. For example 2100001000000000 is a\n"
    "face-up piece on A, face-down pieces on B and G.\n"
    "\n"
    "Prints the optimal MOVEs and JUMPs (fewest MOVEs, then fewest JUMPs,\n"
    "within 99 jumps) and one optimal move list, or that there is none.\n"
    "\n"
    "Exit status: 0 solvable, 1 unsolvable, 2 wrong usage or layout.\n";

const char kGenerateHelp[] =
    "usage: veltrix-stages generate [OPTIONS]\n"
    "\n"
    "Makes random solvable layouts and prints one line per candidate: the\n"
    "layout, its pieces, the optimum, how many of its first jumps begin an\n"
    "optimal solution, the difficulty score and the difficulty it earns.\n"
    "No two candidates are the same under the eight symmetries of the square,\n"
    "and none above one star is solved by its first jump.\n"
    "\n"
    "  --count N        candidates to print (default 10)\n"
    "  --pieces A-B     pieces on the board, A to B (default 4-10)\n"
    "  --face-down P    chance in percent that a piece lies face-down\n"
    "                   (default 50)\n"
    "  --stars S        only candidates of difficulty S (1..5)\n"
    "  --seed N         random seed (default 1)\n"
    "  --library DIR    write a whole fresh library into DIR instead: six\n"
    "                   stages of each difficulty 1..5 in rising score, the\n"
    "                   proven optimum as every best record, no player record\n"
    "\n"
    "Difficulty score = 10 x MOVEs + JUMPs + 10 x (1 - g / f), where MOVEs and\n"
    "JUMPs are the optimum and g of the f jumps open on the layout begin an\n"
    "optimal solution. Stars by score: 1 below 25, 2 below 35, 3 below 45,\n"
    "4 below 56, 5 from 56.\n"
    "\n"
    "Exit status: 0 done, 1 the library could not be written or filled,\n"
    "2 wrong usage.\n";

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
  std::cout << count << " stages: " << unsolvable << " unsolvable, " << impossible << " impossible best records, "
            << improvable << " improvable, " << broken << " with bad cells\n";
  return unsolvable + impossible + broken > 0 ? 1 : 0;
}

int SolveOne(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kSolveHelp;
    return 0;
  }
  Board b = 0;
  if (argc != 3 || !ParseLayout(argv[2], b)) {
    std::cerr << kSolveHelp;
    return kUsage;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const Solution sol = Solve(b);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::cout << "layout " << argv[2] << ": " << PieceCount(b) << " pieces, " << FaceDownCount(b) << " face-down\n";
  if (sol.solvable) {
    std::cout << "optimum " << Counts(sol.optimum) << ": " << Join(sol.notation) << "\n";
  } else {
    std::cout << "unsolvable within " << kJumpLimit << " jumps\n";
  }
  std::printf("searched %llu boards and %llu states in %.3f s\n", static_cast<unsigned long long>(sol.boardsSearched),
              static_cast<unsigned long long>(sol.statesSearched), seconds);
  return sol.solvable ? 0 : 1;
}

bool ParseInt(std::string_view text, long lo, long hi, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const std::string s(text);
  const long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

struct Candidate {
  Board layout;
  StageMeasure measure;
  int stars;
};

Board RandomLayout(std::mt19937& rng, int pieces, int faceDownPercent) {
  int cells[kCells];
  for (int i = 0; i < kCells; ++i) cells[i] = i;
  std::shuffle(cells, cells + kCells, rng);
  Board b = 0;
  for (int k = 0; k < pieces; ++k) {
    const bool down = static_cast<int>(rng() % 100) < faceDownPercent;
    b = WithCode(b, cells[k], down ? kFaceDown : kFaceUp);
  }
  return b;
}

// The next candidate that passes the rules of the library, or false when
// `tries` layouts gave none.
bool NextCandidate(std::mt19937& rng, int minPieces, int maxPieces, int faceDown, int stars,
                   std::set<Board>& seen, Candidate& out, long tries = 200000) {
  for (long t = 0; t < tries; ++t) {
    const int pieces = minPieces + static_cast<int>(rng() % static_cast<unsigned>(maxPieces - minPieces + 1));
    const Board b = RandomLayout(rng, pieces, faceDown);
    if (FaceDownCount(b) == 0 || seen.count(Canonical(b))) continue;
    Candidate c{b, MeasureStage(b), 0};
    if (!c.measure.best.solvable) continue;
    c.stars = StarsFor(c.measure.score);
    if (c.stars > 1 && c.measure.solvedByFirstJump) continue;
    if (stars != 0 && c.stars != stars) continue;
    seen.insert(Canonical(b));
    out = c;
    return true;
  }
  return false;
}

int WriteLibrary(const std::string& dirArg, std::mt19937& rng, int minPieces, int maxPieces, int faceDown) {
  std::string dir = dirArg;
  if (dir.back() != '/') dir += '/';
  std::set<Board> seen;
  auto lib = std::make_unique<Library>();
  int s = 0;
  for (int stars = 1; stars <= 5; ++stars) {
    std::vector<Candidate> group;
    for (int k = 0; k < 6; ++k) {
      Candidate c;
      if (!NextCandidate(rng, minPieces, maxPieces, faceDown, stars, seen, c)) {
        std::cerr << "no stage of difficulty " << stars << " found with these options\n";
        return 1;
      }
      group.push_back(c);
    }
    std::sort(group.begin(), group.end(),
              [](const Candidate& a, const Candidate& b) { return a.measure.score < b.measure.score; });
    for (const Candidate& c : group) {
      ++s;
      BoardToCells(c.layout, lib->StageCells[s]);
      lib->Difficulty[s] = stars;
      lib->BestMoves[s] = c.measure.best.optimum.moves;
      lib->BestJumps[s] = c.measure.best.optimum.jumps;
      lib->YourMoves[s] = kNoRecord;
      lib->YourJumps[s] = kNoRecord;
      lib->Solved[s] = 0;
      std::cout << s << " " << FormatLayout(c.layout) << " difficulty " << stars << " score " << c.measure.score
                << " optimum " << Counts(c.measure.best.optimum) << ": " << Join(c.measure.best.notation) << "\n";
    }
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

int Generate(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kGenerateHelp;
    return 0;
  }
  long count = 10, minPieces = 4, maxPieces = 10, faceDown = 50, stars = 0, seed = 1;
  std::string library;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    const std::string_view v = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    bool ok = hasValue;
    if (a == "--count") {
      ok = ok && ParseInt(v, 1, 100000, count);
    } else if (a == "--pieces") {
      const std::size_t dash = v.find('-');
      ok = ok && dash != std::string_view::npos && ParseInt(v.substr(0, dash), 2, 15, minPieces) &&
           ParseInt(v.substr(dash + 1), minPieces, 15, maxPieces);
    } else if (a == "--face-down") {
      ok = ok && ParseInt(v, 1, 100, faceDown);
    } else if (a == "--stars") {
      ok = ok && ParseInt(v, 1, 5, stars);
    } else if (a == "--seed") {
      ok = ok && ParseInt(v, 0, 2147483647, seed);
    } else if (a == "--library") {
      ok = ok && !v.empty();
      library = std::string(v);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "generate: bad option " << a << "\n\n" << kGenerateHelp;
      return kUsage;
    }
    ++i;
  }
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  if (!library.empty()) {
    return WriteLibrary(library, rng, static_cast<int>(minPieces), static_cast<int>(maxPieces),
                        static_cast<int>(faceDown));
  }
  std::set<Board> seen;
  for (long n = 0; n < count; ++n) {
    Candidate c;
    if (!NextCandidate(rng, static_cast<int>(minPieces), static_cast<int>(maxPieces), static_cast<int>(faceDown),
                       static_cast<int>(stars), seen, c)) {
      std::cerr << "no more candidates found with these options\n";
      return 1;
    }
    const StageMeasure& m = c.measure;
    std::printf("%s  pieces %d  face-down %d  optimum %d/%d  optimal first jumps %d of %d  score %.1f  "
                "difficulty %d  %s\n",
                FormatLayout(c.layout).c_str(), PieceCount(c.layout), FaceDownCount(c.layout), m.best.optimum.moves,
                m.best.optimum.jumps, m.optimalFirstJumps, m.firstJumps, m.score, c.stars,
                Join(m.best.notation).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "check") return Check(argc, argv);
  if (command == "solve") return SolveOne(argc, argv);
  if (command == "generate") return Generate(argc, argv);
  if (command == "--version" && argc == 2) {
    std::cout << "veltrix-stages " << VELTRIX_VERSION << "\n";
    return 0;
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kMainHelp;
    return 0;
  }
  std::cerr << kMainHelp;
  return kUsage;
}
