// SPDX-License-Identifier: MIT
// atlas: every layout solved at once and the table written, or a table
// checked against the search.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "commands.h"
#include "options.h"
#include "places.h"
#include "solver/Atlas.h"
#include "solver/Cores.h"
#include "solver/Solver.h"
#include "stages/DataDirectory.h"

namespace veltrix::tool {

namespace {

// Printed in two places: on standard output when help is asked for, and on standard error below
// the line that names a bad option. The exit statuses at its end are the ones AtlasCommand
// returns, so the two must change together.
const char kAtlasHelp[] =
    "usage: veltrix-stages atlas [--out FILE] [--threads N]\n"
    "       veltrix-stages atlas --check N [--atlas FILE] [--threads N] [--seed S]\n"
    "\n"
    "Solves all 43046721 layouts exactly (fewest MOVEs, then fewest JUMPs, at\n"
    "least one jump, within 99 jumps) and writes the table to FILE (default\n"
    "~/.cache/veltrix/veltrix-atlas.bin, see below), one byte a layout. Prints, per\n"
    "piece count and over all: layouts, unsolvable ones, those solved at the\n"
    "start, how many need each number of optimal MOVEs, the largest optimum\n"
    "and how many layouts reach it; then the hardest layouts up to the eight\n"
    "symmetries of the square, each with an optimal move list.\n"
    "\n"
    "  --out FILE       where to write the table\n"
    "  --threads N      threads to use (default: one per core this process may use)\n"
    "  --check N        build nothing: read the table (FILE, by default the one\n"
    "                   in the cache directory) and compare it with the search on\n"
    "                   N random layouts of each piece count and N / 10 without\n"
    "                   a face-down piece, replaying each move list read from it\n"
    "\n"
    "A progress line is shown while building when standard error is a\n"
    "terminal. The table's default place is $XDG_CACHE_HOME/veltrix/ (by\n"
    "default ~/.cache/veltrix/), where solve and generate look for it.\n"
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

// The table against the search on random layouts of every piece count.
int CheckAtlas(const Atlas& atlas, long perCount, int threads, std::uint32_t seed) {
  // The layouts are all drawn on this thread before a worker starts, so a seed gives the same
  // layouts whatever the number of threads, and a difference found once can be found again.
  std::mt19937 rng(seed);
  std::vector<Board> layouts;
  for (int pieces = 0; pieces <= kCells; ++pieces) {
    // Each piece count gets perCount ordinary layouts and then a tenth as many, rounded down,
    // drawn with 0 in place of 50, the ones the help calls without a face-down piece. With
    // perCount 25 that is 25 + 2 = 27 layouts for a count; below 10 there are no extra ones.
    for (long n = 0; n < perCount + perCount / 10; ++n)
      layouts.push_back(RandomLayout(rng, pieces, n < perCount ? 50 : 0));
  }
  // One char a layout, not vector<bool>: the workers write neighbouring elements at the same time,
  // and the packed bits of vector<bool> would share bytes between threads.
  std::vector<char> bad(layouts.size(), 0), solvable(layouts.size(), 0);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // Taking the next index from the shared counter gives each layout to exactly one worker, and
      // a worker held up by a slow search does not hold up the rest. Each worker stops at its
      // first index past the end.
      for (std::size_t i = next++; i < layouts.size(); i = next++) {
        const Board b = layouts[i];
        const Solution s = Solve(b);
        solvable[i] = s.solvable;
        // A layout agrees when table and search say the same about solvability, their optima tie
        // and, if it is solvable, the move list read from the table replays on the board with that
        // optimum. The tests run in this order, so the path is asked for only once both sides call
        // the layout solvable.
        bad[i] = s.solvable != atlas.Solvable(b) || !Ties(s.optimum, atlas.Optimum(b)) ||
                 (s.solvable && !Replays(b, atlas.OptimalPath(b), s.optimum));
      }
    });
  }
  // The results are read after every worker has ended; the joins also make the workers' writes
  // visible to this thread.
  for (std::thread& t : pool) t.join();
  int differences = 0;
  for (int pieces = 0; pieces <= kCells; ++pieces) {
    long checked = 0, unsolvable = 0, atStart = 0, wrong = 0;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      // Going through the whole list once per piece count keeps the report in order of piece
      // count, not in the order in which the workers finished.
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

// The options of the atlas command.
struct AtlasArgs {
  // An empty string stands for the default place, which is why the parser refuses an empty value
  // for --out and --atlas.
  std::string out, table;  // empty: the default place
  // 0 threads means one per usable core, and a checkCount of -1 means build instead of check. The
  // parser accepts neither number from the user, as both ranges start at 1.
  long threads = 0, checkCount = -1, seed = 1;
};

// False with the usage on standard error when an option is wrong.
bool ParseAtlasArgs(int argc, char** argv, AtlasArgs& args) {
  // Starts at 2, past the program name and the command word.
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    // Every option takes a value, so ok starts false when nothing follows. The && in each branch
    // then keeps argv[i + 1] from being read: a closing "--threads" without a number ends as a bad
    // option.
    bool ok = hasValue;
    if (a == "--out") {
      ok = ok && *argv[i + 1] != '\0';
      if (ok) args.out = argv[i + 1];
    } else if (a == "--threads") {
      ok = ok && ParseInt(argv[i + 1], 1, 1024, args.threads);
    } else if (a == "--check") {
      ok = ok && ParseInt(argv[i + 1], 1, 1000000, args.checkCount);
    } else if (a == "--atlas") {
      ok = ok && *argv[i + 1] != '\0';
      if (ok) args.table = argv[i + 1];
    } else if (a == "--seed") {
      ok = ok && ParseInt(argv[i + 1], 0, 2147483647, args.seed);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "atlas: bad option " << a << "\n\n" << kAtlasHelp;
      return false;
    }
    // Steps over the value just used; the loop's own ++i moves on to the next option.
    ++i;
  }
  return true;
}

// The whole table, with a progress line when standard error is a terminal.
Atlas BuildShowingProgress(int used, double& seconds) {
  AtlasOptions options;
  options.threads = used;
  const bool terminal = ::isatty(2) == 1;
  auto last = std::chrono::steady_clock::now();
  if (terminal) {
    // The callback holds references to locals of this function, so it may be called only while
    // Build runs below.
    options.progress = [&](std::uint64_t done, std::uint64_t total) {
      const auto now = std::chrono::steady_clock::now();
      // At most one line each 100 ms, except that the call with done equal to total is let
      // through, so the count can end at 100.0%.
      if (done < total && now - last < std::chrono::milliseconds(100)) return;
      last = now;
      std::fprintf(stderr, "\ratlas: %5.1f%% of the layouts settled",
                   100.0 * static_cast<double>(done) / static_cast<double>(total));
      std::fflush(stderr);
    };
  }
  const auto t0 = std::chrono::steady_clock::now();
  Atlas atlas = Atlas::Build(options);
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Fifty blanks cover the progress line, at most 36 characters long, and the last \r puts the
  // cursor back at the left for what is printed next.
  if (terminal) std::fprintf(stderr, "\r%50s\r", "");
  return atlas;
}

// What the table shows: per piece count and over all, the star bands, the
// hardest layouts.
void PrintFigures(const Atlas& atlas, const AtlasFigures& f) {
  int mostJumps = 0;
  // Codes start at 1; code 0 stands for no solution and has no optimum.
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
  // Four limits separate five ratings: entry s is where s + 2 stars begin, so entry 0 starts two
  // stars and entry 3 starts five.
  for (int s = 0; s < 4; ++s) {
    const Record r = bands[static_cast<std::size_t>(s)];
    std::printf(" %d stars from %d/%d%s", s + 2, r.moves, r.jumps, s < 3 ? "," : "\n");
    same = same && Ties(r, kStarBands[s]);
  }
  // A mismatch with kStarBands is reported here and nowhere else: it does not change the exit
  // status.
  std::printf("%s\n",
              same ? "the stage tool's star bands agree" : "the stage tool's star bands DIFFER from these");
  // Indexed by the number of stars, 1 to 5, so element 0 is left out of the printout.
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
}

}  // namespace

// Either checks an existing table or builds, reports and saves a new one; --check decides which.
int AtlasCommand(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kAtlasHelp;
    return 0;
  }
  AtlasArgs args;
  if (!ParseAtlasArgs(argc, argv, args)) return kUsage;
  const int used = args.threads > 0 ? static_cast<int>(args.threads) : UsableCores();
  if (args.checkCount > 0) {
    std::unique_ptr<Atlas> atlas;
    std::string where;
    // There are two ways to have no table: OpenAtlas returns false, or it succeeds and leaves
    // atlas null, in which case the message below names the place looked in.
    if (!OpenAtlas(args.table, atlas, where)) return kUsage;
    if (!atlas) {
      std::cerr << "atlas --check: no atlas at " << where << "\n";
      return kUsage;
    }
    return CheckAtlas(*atlas, args.checkCount, used, static_cast<std::uint32_t>(args.seed));
  }
  // An empty result from DefaultAtlasPath means there is no default place, with the reason in why;
  // the user then has to name a file.
  if (args.out.empty()) {
    std::string why;
    args.out = DefaultAtlasPath(why);
    if (args.out.empty()) {
      std::cerr << "atlas: " << why << "; give --out FILE\n";
      return 1;
    }
  }
  // Before the work, so that a place that cannot take the table fails at once.
  if (std::string why; !PrepareToWrite(args.out, why)) {
    std::cerr << "atlas: " << why << "\n";
    return 1;
  }
  double seconds = 0;
  const Atlas atlas = BuildShowingProgress(used, seconds);
  const AtlasFigures f = Figures(atlas);
  std::printf("atlas of %u layouts built in %.2f s with %d threads; %zu different optima\n", kLayoutCount,
              seconds, used, atlas.Codes().size() - 1);
  PrintFigures(atlas, f);
  // The figures are already printed by now, so a failed save loses the table but not the report,
  // and the command still ends with 1.
  try {
    atlas.Save(args.out);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  std::printf("wrote %s, CRC-32 %08x\n", args.out.c_str(), atlas.Checksum());
  return 0;
}

}  // namespace veltrix::tool
