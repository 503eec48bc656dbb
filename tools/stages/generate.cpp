// SPDX-License-Identifier: MIT
// generate: stage layouts picked from the atlas table, or a whole library.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "options.h"
#include "solver/Atlas.h"
#include "solver/Design.h"
#include "solver/Solver.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"

namespace veltrix::tool {

namespace {

// Picks stage layouts out of the precomputed atlas table and either prints them or writes them as
// a library. Generate parses the options, tests the target directory, opens the table and then
// branches: WriteLibrary for --library, Hardest for --hardest, otherwise Collect followed by
// TakeRandom. Measure fills a Pick from the table and says whether the layout may be used, and
// PrintPick prints it. Hardest and TakeRandom record canonical boards in a shared set, so
// symmetric twins count as one layout.
const char kGenerateHelp[] =
    "usage: veltrix-stages generate [OPTIONS]\n"
    "\n"
    "Picks stage layouts from the atlas table (see atlas: FILE with --atlas,\n"
    "else ~/.cache/veltrix/veltrix-atlas.bin) and prints one line per\n"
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

// A stage layout as the table sees it.
struct Pick {
  Board layout = 0;
  Record optimum{};
  int stars = 0;
  // The second count is taken among the jumps of the first, so it is never larger; PrintPick shows
  // them as "2 of 5".
  int firstJumps = 0, optimalFirstJumps = 0;
  bool solvedByFirstJump = false;
};

// False when the layout breaks a rule of the library.
bool Measure(const Atlas& atlas, Board b, Pick& p) {
  // Overwrites the whole Pick, which also sets the counters back to zero. The optimum and stars
  // are filled in even when the result is false, and WriteLibrary builds on that.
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
  std::map<std::uint8_t, std::vector<Board>> out;
  const std::vector<std::uint8_t>& table = atlas.Table();
  for (std::uint32_t i = 0; i < kLayoutCount; ++i) {
    const std::uint8_t c = table[i];
    // The tests run from cheap to dear: the code byte first, and only a layout that `want` takes
    // is decoded into a board. Dropping the two special codes before calling `want` means it sees
    // only codes with an optimum, which the caller's lambda looks up in Codes().
    if (c == Atlas::kUnsolvable || c == Atlas::kNotBuilt || !want(c)) continue;
    const Board b = LayoutAt(i);
    const int pieces = PieceCount(b);
    // Both ends of the piece range are included, so 2-15 takes layouts of 2 and of 15 pieces.
    if (pieces >= minPieces && pieces <= maxPieces && FaceDownCount(b) > 0) out[c].push_back(b);
  }
  return out;
}

// Up to `count` layouts from `from` in random order that pass the rules and
// are new under symmetry.
std::vector<Pick> TakeRandom(const Atlas& atlas, std::vector<Board> from, std::size_t count,
                             std::mt19937& rng, std::set<Board>& seen) {
  // Shuffling the whole list once and walking it tries no entry twice, and the walk ends by itself
  // when the list runs out, possibly with fewer than count picks. The list is passed by value
  // because it is reordered here.
  std::shuffle(from.begin(), from.end(), rng);
  std::vector<Pick> out;
  for (Board b : from) {
    if (out.size() == count) break;
    Pick p;
    // The set lookup comes before Measure, which has to list jumps. A quarter turn of an earlier
    // pick has the same canonical board and is skipped. The layout kept is the one drawn, not its
    // canonical form.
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
  // The 256 slots cover each value a byte can take, so the special codes need no test here.
  for (std::uint32_t i = 0; i < kLayoutCount; ++i) ++byCode[table[i]];
  std::uint64_t above = 0;
  int lowest = static_cast<int>(atlas.Codes().size()) - 1;
  // Relies on higher codes being harder. Eight layouts a class at most means 64 per wanted pick
  // gives eight classes or more for each, with room for those the piece range or Measure drops.
  // For a count of 10 the goal is 640: if the top codes 9, 8 and 7 hold 25, 100 and 600, the sum
  // reaches 725 after code 7 and lowest stops at 6, so code 6 is collected too.
  for (; lowest > 1 && above < 64 * count; --lowest) above += byCode[static_cast<std::size_t>(lowest)];
  const auto found = Collect(atlas, minPieces, maxPieces, [&](std::uint8_t c) { return c >= lowest; });
  std::vector<Pick> out;
  // The map is ordered by code, so walking it backwards gives the hardest optimum first.
  for (auto it = found.rbegin(); it != found.rend() && out.size() < count; ++it) {
    std::set<Board> classes;
    // One canonical board stands for its class, and the set keeps them in a fixed order, so this
    // choice does not depend on the seed.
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

int WriteLibrary(const Atlas& atlas, const std::string& dirArg, std::uint32_t seed, int minPieces,
                 int maxPieces) {
  std::string dir = dirArg;
  // back() needs a non-empty string; ParseGenerateArgs refuses an empty --library value and
  // Generate comes here only with one given.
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
    // The verdict is not used: the stages are already chosen, and the call is for the optimum,
    // stars and jump counts.
    Measure(atlas, d.layout, p);
    // Raised before use, so the first stage goes into slot 1, and after the loop s is the number
    // of stages SaveLibrary is given.
    ++s;
    BoardToCells(p.layout, lib->StageCells[s]);
    lib->Difficulty[s] = p.stars;
    lib->BestMoves[s] = p.optimum.moves;
    lib->BestJumps[s] = p.optimum.jumps;
    // Unset counts and a zero solved flag are together what the check command reads as no player
    // record.
    lib->YourMoves[s] = kNoRecord;
    lib->YourJumps[s] = kNoRecord;
    lib->Solved[s] = 0;
    std::printf("%d ", s);
    // Prints the line stored with the design, as a layout may have several optimal lines and the
    // table's own path need not be this one.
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

bool ParseRecord(std::string_view text, Record& out) {
  // Splits at the first slash, so 8/10 gives 8 and 10, while 8/10/2 fails because ParseInt refuses
  // "10/2". out is set only when both halves are good.
  const std::size_t slash = text.find('/');
  long m = 0, j = 0;
  if (slash == std::string_view::npos || !ParseInt(text.substr(0, slash), 1, 255, m) ||
      !ParseInt(text.substr(slash + 1), 1, 255, j)) {
    return false;
  }
  out = Record{static_cast<std::int32_t>(m), static_cast<std::int32_t>(j)};
  return true;
}

// The options of the generate command.
struct GenerateArgs {
  // The numbers are long because ParseInt writes a long. Zero stars means the option was not
  // given, since --stars takes only 1 to 5.
  long count = 10, minPieces = 2, maxPieces = 15, stars = 0, seed = 1;
  bool hardest = false, wantOptimum = false;
  Record optimum{};
  std::string library, table;
};

// False with the usage on standard error when an option is wrong or two
// choices of layout are given together.
bool ParseGenerateArgs(int argc, char** argv, GenerateArgs& args) {
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    // The one option without a value, so it is dealt with before the next argument is looked at
    // and skips the extra step at the loop's end.
    if (a == "--hardest") {
      args.hardest = true;
      continue;
    }
    const bool hasValue = i + 1 < argc;
    const std::string_view v = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
    bool ok = hasValue;
    if (a == "--count") {
      ok = ok && ParseInt(v, 1, 100000, args.count);
    } else if (a == "--pieces") {
      const std::size_t dash = v.find('-');
      // The lower end is parsed first and then serves as the limit for the upper one. For 5-3,
      // minPieces becomes 5 and 3 falls below it, so the option is refused.
      ok = ok && dash != std::string_view::npos && ParseInt(v.substr(0, dash), 0, 16, args.minPieces) &&
           ParseInt(v.substr(dash + 1), args.minPieces, 16, args.maxPieces);
    } else if (a == "--stars") {
      ok = ok && ParseInt(v, 1, 5, args.stars);
    } else if (a == "--optimum") {
      ok = ok && ParseRecord(v, args.optimum);
      args.wantOptimum = true;
    } else if (a == "--seed") {
      ok = ok && ParseInt(v, 0, 2147483647, args.seed);
    } else if (a == "--library") {
      ok = ok && !v.empty();
      args.library = std::string(v);
    } else if (a == "--atlas") {
      ok = ok && !v.empty();
      args.table = std::string(v);
    } else {
      ok = false;
    }
    if (!ok) {
      std::cerr << "generate: bad option " << a << "\n\n" << kGenerateHelp;
      return false;
    }
    ++i;
  }
  // Each condition adds 0 or 1, so --hardest with --stars 3 makes 2 and is refused. --count,
  // --pieces and --seed are not part of the sum.
  if (args.hardest + args.wantOptimum + (args.stars != 0) + !args.library.empty() > 1) {
    std::cerr << "generate: --hardest, --optimum, --stars and --library go one at a time\n\n"
              << kGenerateHelp;
    return false;
  }
  return true;
}

}  // namespace

int Generate(int argc, char** argv) {
  if (WantsHelp(argc, argv, 2)) {
    std::cout << kGenerateHelp;
    return 0;
  }
  GenerateArgs args;
  if (!ParseGenerateArgs(argc, argv, args)) return kUsage;
  // Before the table is read and thirty stages are picked.
  if (std::string why; !args.library.empty() && !CanWriteInto(args.library, why)) {
    std::cerr << "generate: cannot write the library into " << args.library << ": " << why << "\n";
    return 1;
  }
  std::unique_ptr<Atlas> atlas;
  std::string where;
  // There are three outcomes: false when a table could not be read, with the message already
  // printed; true with atlas still null when the default file is absent; true with a table. The
  // null test below is therefore needed as well.
  if (!OpenAtlas(args.table, atlas, where)) return kUsage;
  if (!atlas) {
    std::cerr << "generate: no atlas at " << where << "; make one with veltrix-stages atlas\n";
    return kUsage;
  }
  std::mt19937 rng(static_cast<std::uint32_t>(args.seed));
  const int lo = static_cast<int>(args.minPieces), hi = static_cast<int>(args.maxPieces);
  if (!args.library.empty())
    return WriteLibrary(*atlas, args.library, static_cast<std::uint32_t>(args.seed), lo, hi);
  std::set<Board> seen;
  std::vector<Pick> picks;
  const auto n = static_cast<std::size_t>(args.count);
  if (args.hardest) {
    picks = Hardest(*atlas, lo, hi, n, seen);
  } else {
    const auto found = Collect(*atlas, lo, hi, [&](std::uint8_t c) {
      const Record r = atlas->Codes()[c];
      // With neither --optimum nor --stars given, stars is 0 and each code offered is taken.
      return args.wantOptimum ? Ties(r, args.optimum) : args.stars == 0 || StarsFor(r) == args.stars;
    });
    std::vector<Board> all;
    for (const auto& [code, layouts] : found) all.insert(all.end(), layouts.begin(), layouts.end());
    picks = TakeRandom(*atlas, std::move(all), n, rng, seen);
  }
  for (const Pick& p : picks) PrintPick(*atlas, p);
  // What was found is already printed, so a short result is still shown but ends with status 1.
  if (picks.size() < n) {
    std::cerr << "only " << picks.size() << " such layouts found\n";
    return 1;
  }
  return 0;
}

}  // namespace veltrix::tool
