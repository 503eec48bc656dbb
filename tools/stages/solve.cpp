// SPDX-License-Identifier: MIT
// solve: one layout, from the atlas table or by search, or both.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "commands.h"
#include "options.h"
#include "solver/Atlas.h"
#include "solver/Solver.h"

namespace veltrix::tool {

namespace {

// Answers for one layout by a table lookup, a search, or both set against each other. SolveOne
// reads the arguments into a board and flags, opens the atlas unless a search is asked for, and
// keeps the table's answer in the same Solution type that Solve returns, so one print and one
// comparison serve both. A table answer is replayed by the rules before it is shown, and ends the
// run unless --check asks for the search too.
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
    "FILE with --atlas, else ~/.cache/veltrix/veltrix-atlas.bin; the move\n"
    "list is read from the table and replayed by the rules before it is\n"
    "printed. Without a table, or with --search, the layout is searched.\n"
    "  --check          both: the table's answer and the search's must agree\n"
    "\n"
    "Exit status: 0 solvable, 1 unsolvable, 2 wrong usage, layout or table,\n"
    "3 the table and the search disagree.\n";

}  // namespace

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
  // --search shuts the atlas out, so it cannot go with --check, which needs both answers, or with
  // a named table.
  if (!ok || layout.empty() || (search && (check || !atlasFile.empty()))) {
    std::cerr << kSolveHelp;
    return kUsage;
  }
  std::unique_ptr<Atlas> atlas;
  std::string where;
  // Success can still leave atlas null; then the search answers below, and only --check treats it
  // as an error.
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
    // An unsolvable layout has no path to replay. A failed replay returns 3 before the answer is
    // printed, the same status as a disagreement.
    if (fromTable.solvable && !Replays(b, fromTable.path, fromTable.optimum)) {
      std::cerr << "the move list read from " << where << " does not replay: the table is wrong\n";
      return 3;
    }
    print(fromTable);
    std::printf("from the atlas %s in %.3f ms\n", where.c_str(), ms);
    // Solvable gives 0 and unsolvable 1, as at the end of the search.
    if (!check) return fromTable.solvable ? 0 : 1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const Solution sol = Solve(b);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // With an atlas its answer is already on the screen, so the search's is printed only on a
  // disagreement.
  if (!atlas) print(sol);
  std::printf("searched %llu boards and %llu states in %.3f s\n",
              static_cast<unsigned long long>(sol.boardsSearched),
              static_cast<unsigned long long>(sol.statesSearched), seconds);
  // Equal MOVEs and JUMPs are what must agree, not the move lists, since a layout can have several
  // optimal ones.
  if (atlas && (sol.solvable != fromTable.solvable || !Ties(sol.optimum, fromTable.optimum))) {
    std::cout << "the search finds ";
    print(sol);
    std::cout << "the atlas and the search DISAGREE\n";
    return 3;
  }
  if (atlas) std::cout << "the search agrees\n";
  return sol.solvable ? 0 : 1;
}

}  // namespace veltrix::tool
