// SPDX-License-Identifier: MIT
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <chrono>
#include <random>

#include "plain_dijkstra.h"
#include "play/Hint.h"
#include "solver/Atlas.h"
#include "solver/Cores.h"
#include "solver/HintBook.h"
#include "solver/Solver.h"
#include "stages/Library.h"

namespace {

using namespace veltrix;

Board Layout(const char* digits) {
  Board b = 0;
  ParseLayout(digits, b);
  return b;
}

void Report(benchmark::State& state, const Solution& s) {
  state.counters["moves"] = s.optimum.moves;
  state.counters["jumps"] = s.optimum.jumps;
  state.counters["boards"] = static_cast<double>(s.boardsSearched);
  state.counters["states"] = static_cast<double>(s.statesSearched);
}

// The peak resident memory of this process so far, in MiB.
double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A figure README.md states, found by the text before it (spaces and line
// breaks alike): the bench ends with status 1, saying which, when a figure
// that is a size or a count lies more than 20 % from what it measures.
double ReadmeFigure(const char* before) {
  std::ifstream in(std::string(VELTRIX_DATA_DIR) + "../README.md");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string flat;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!(space && !flat.empty() && flat.back() == ' ')) flat += space ? ' ' : c;
  }
  const std::size_t at = flat.find(before);
  if (at == std::string::npos) return -1;
  return std::strtod(flat.c_str() + at + std::string_view(before).size(), nullptr);
}
std::vector<std::string>& ReadmeFaults() {
  static std::vector<std::string> faults;
  return faults;
}
void CheckReadme(benchmark::State& state, const char* before, double measured) {
  const double figure = ReadmeFigure(before);
  state.counters["readme"] = figure;
  if (figure <= 0 || std::abs(measured / figure - 1) > 0.2) {
    ReadmeFaults().push_back("README.md's figure after \"" + std::string(before) + "\" (" +
                             std::to_string(figure) + ") is more than 20 % off what the bench measures (" +
                             std::to_string(measured) + ")");
  }
}

// The whole atlas, on one thread and on every core the process may use.
// Run first, one thread first, so that each peak memory is the atlas's own;
// README.md's peak on one thread is checked.
void WholeAtlas(benchmark::State& state) {
  AtlasOptions options;
  options.threads = static_cast<int>(state.range(0));
  std::size_t codes = 0;
  for (auto _ : state) {
    const Atlas atlas = Atlas::Build(options);
    codes = atlas.Codes().size() - 1;
  }
  state.counters["threads"] = options.threads;
  state.counters["optima"] = static_cast<double>(codes);
  state.counters["peak_MiB"] = PeakMiB();
  if (options.threads == 1) CheckReadme(state, "on one thread in ", PeakMiB());
}
BENCHMARK(WholeAtlas)->Arg(1)->Arg(UsableCores())->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// One answer from the table: the optimum and an optimal move list of the
// hardest layout there is.
void AtlasLookup(benchmark::State& state) {
  static const Atlas atlas = Atlas::Build(AtlasOptions{});
  const Board b = Layout("1211202012011010");
  std::size_t jumps = 0;
  for (auto _ : state) {
    const Record r = atlas.Optimum(b);
    const std::vector<Jump> path = atlas.OptimalPath(b);
    benchmark::DoNotOptimize(r);
    jumps = path.size();
  }
  state.counters["jumps"] = static_cast<double>(jumps);
}
BENCHMARK(AtlasLookup)->Unit(benchmark::kMicrosecond);

// The layouts of the shipped library, in stage order.
std::vector<Board> ShippedLayouts() {
  auto lib = std::make_unique<Library>();
  std::int32_t count = 0;
  LoadLibrary(VELTRIX_DATA_DIR, *lib, count);
  std::vector<Board> stages;
  for (int s = 1; s <= count; ++s) {
    Board b = 0;
    if (BoardFromCells(lib->StageCells[s], b)) stages.push_back(b);
  }
  return stages;
}

// Every stage of the shipped library, solved in turn.
void ShippedStages(benchmark::State& state) {
  const std::vector<Board> stages = ShippedLayouts();
  std::uint64_t states = 0;
  for (auto _ : state) {
    states = 0;
    for (Board b : stages) {
      const Solution sol = Solve(b);
      benchmark::DoNotOptimize(sol.optimum);
      states += sol.statesSearched;
    }
  }
  state.counters["stages"] = static_cast<double>(stages.size());
  state.counters["states"] = static_cast<double>(states);
}
BENCHMARK(ShippedStages)->Unit(benchmark::kMillisecond);

void SolveLayout(benchmark::State& state, const char* digits) {
  const Board b = Layout(digits);
  Solution s;
  for (auto _ : state) {
    s = Solve(b);
    benchmark::DoNotOptimize(s.optimum);
  }
  Report(state, s);
}

// The hardest layouts found among random ones of 12 to 14 pieces.
void HardLayout(benchmark::State& state, const char* digits) { SolveLayout(state, digits); }
BENCHMARK_CAPTURE(HardLayout, pieces12, "1021022201111011")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLayout, pieces13, "1211110220210121")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HardLayout, pieces14, "1101112021111111")->Unit(benchmark::kMillisecond);

// The same layouts through the plain hash-map Dijkstra, for the ratio.
void PlainHardLayout(benchmark::State& state, const char* digits) {
  const Board b = Layout(digits);
  std::uint64_t expanded = 0;
  Record r{};
  for (auto _ : state) {
    r = bench::PlainDijkstra(b, expanded);
    benchmark::DoNotOptimize(r);
  }
  const Solution s = Solve(b);
  if (r.moves != s.optimum.moves || r.jumps != s.optimum.jumps)
    state.SkipWithError("the two searches disagree");
  state.counters["moves"] = r.moves;
  state.counters["jumps"] = r.jumps;
  state.counters["states"] = static_cast<double>(expanded);
}
BENCHMARK_CAPTURE(PlainHardLayout, pieces12, "1021022201111011")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PlainHardLayout, pieces13, "1211110220210121")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PlainHardLayout, pieces14, "1101112021111111")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// No solution: the proof searches every board the layout can reach.
void Unsolvable(benchmark::State& state, const char* digits) { SolveLayout(state, digits); }
BENCHMARK_CAPTURE(Unsolvable, pair, "1200000000000000")->Unit(benchmark::kMillisecond);
// The largest unsolvable one found among 200000 random layouts: 120 boards.
BENCHMARK_CAPTURE(Unsolvable, pieces8, "1112000200001201")->Unit(benchmark::kMillisecond);

// The start of a shipped stage searched alone on one thread, as a player's
// first hint there: the figure the page's hint worker is held to
// (bench/page_hint.sh reads the board counter).
void StageStart(benchmark::State& state) {
  const Board b = ShippedLayouts().at(static_cast<std::size_t>(state.range(0) - 1));
  Solution s;
  for (auto _ : state) {
    s = SolveFrom(b, -1, kJumpLimit, 1);
    benchmark::DoNotOptimize(s.optimum);
  }
  Report(state, s);
  state.counters["board"] = static_cast<double>(b);
}
BENCHMARK(StageStart)->Arg(19)->Arg(20)->Arg(30)->Unit(benchmark::kMillisecond);

// The hint's search, as the game runs it, from every position on an optimal
// line of every shipped stage: the slowest position is what a player waits
// for at worst when following the hints.
double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

HintQuery Position(Board b, int last, int jumpsLeft) {
  HintQuery q;
  q.valid = q.readable = true;
  q.board = b;
  q.lastLanding = last;
  q.jumpsLeft = jumpsLeft;
  return q;
}

// The hint as the game asks it (`ask`, FindHint unless told: on a fresh
// thread of its own), against the search alone (SolveFrom on one thread,
// no helpers), alternating which goes first (an even number of rounds, so
// each goes first as often), each position in turn in every round. A position's figure is the median
// of its rounds; the slowest position's is what a player waits for at
// worst. The set's figure against the search alone is the ratio of the
// positions' medians added up: the hint's threads must never make it
// slower.
void TimeHints(benchmark::State& state, const std::vector<HintQuery>& positions, int rounds,
               HintAnswer (*ask)(const HintQuery&) = FindHint) {
  std::vector<std::vector<double>> hint(positions.size()), alone(positions.size());
  std::vector<double> hintTotals, aloneTotals;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      double hintTotal = 0, aloneTotal = 0;
      for (std::size_t i = 0; i < positions.size(); ++i) {
        const HintQuery& q = positions[i];
        for (int turn = 0; turn < 2; ++turn) {
          const bool asHint = (turn == 0) == (round % 2 == 0);
          const auto start = std::chrono::steady_clock::now();
          std::thread([&q, asHint, ask] {
            if (asHint) {
              benchmark::DoNotOptimize(ask(q));
            } else {
              benchmark::DoNotOptimize(SolveFrom(q.board, q.lastLanding, q.jumpsLeft, 1));
            }
          }).join();
          const double t = Seconds(start);
          (asHint ? hint : alone)[i].push_back(t);
          (asHint ? hintTotal : aloneTotal) += t;
        }
      }
      hintTotals.push_back(hintTotal);
      aloneTotals.push_back(aloneTotal);
    }
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  double slowest = 0, slowestAlone = 0, sum = 0, sumAlone = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    slowest = std::max(slowest, median(hint[i]));
    slowestAlone = std::max(slowestAlone, median(alone[i]));
    sum += median(hint[i]);
    sumAlone += median(alone[i]);
  }
  state.counters["positions"] = static_cast<double>(positions.size());
  state.counters["rounds"] = rounds;
  state.counters["threads"] = std::min(UsableCores(), 4);
  state.counters["slowest_ms"] = slowest * 1e3;
  state.counters["alone_slowest_ms"] = slowestAlone * 1e3;
  // Two views of the set against the search alone: the positions' medians
  // added up, and the rounds' totals.
  state.counters["total_ms"] = sum * 1e3;
  state.counters["alone_total_ms"] = sumAlone * 1e3;
  state.counters["vs_alone"] = sum / sumAlone;
  state.counters["rounds_vs_alone"] = median(hintTotals) / median(aloneTotals);
}

std::vector<HintQuery> OptimalLinePositions() {
  std::vector<HintQuery> positions;
  for (Board b : ShippedLayouts()) {
    const Solution sol = Solve(b);
    int last = -1, made = 0;
    for (const Jump& j : sol.path) {
      positions.push_back(Position(b, last, kJumpLimit - made));
      b = j.after, last = j.to, ++made;
    }
  }
  return positions;
}

// The game answers these from its hint book: the hint as the game asks it
// against the search alone on the same positions; `from_book` counts the
// positions the book holds.
void HintOnOptimalLines(benchmark::State& state) {
  const std::vector<HintQuery> positions = OptimalLinePositions();
  TimeHints(state, positions, 8);
  HintBook book;
  ParseHintBook(ShippedHintBook(), book);
  int fromBook = 0;
  for (const HintQuery& q : positions) {
    const BookEntry* e = LookUpHint(book, q.board, q.lastLanding);
    fromBook += e != nullptr && q.jumpsLeft >= e->optimum.jumps ? 1 : 0;
  }
  state.counters["from_book"] = fromBook;
  CheckReadme(state, "all the positions on the optimal lines of the shipped stages (",
              static_cast<double>(positions.size()));
}
BENCHMARK(HintOnOptimalLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same positions searched as the hint searches off the book (its
// helpers and all) against the search alone: what a player one jump off a
// line waits for, and the shared search's figure on this set.
void HintSearchOnOptimalLines(benchmark::State& state) {
  TimeHints(state, OptimalLinePositions(), 8, SearchHint);
}
BENCHMARK(HintSearchOnOptimalLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A player who leaves a line at its start: every first jump but the
// line's, unless the book holds where it lands. The book answers none of
// these; the hint searches each. (One jump off every position of the lines
// is some 1,600 positions, too many to time in each pass.)
void HintOneJumpOffTheStarts(benchmark::State& state) {
  HintBook book;
  ParseHintBook(ShippedHintBook(), book);
  std::vector<HintQuery> positions;
  for (const HintQuery& on : OptimalLinePositions()) {
    if (on.lastLanding >= 0) continue;  // a start: no jump made yet
    const BookEntry* line = LookUpHint(book, on.board, on.lastLanding);
    for (const Jump& j : ListJumps(on.board)) {
      if (line != nullptr && j.from == line->from && j.to == line->to) continue;
      if (IsSolved(j.after) || LookUpHint(book, j.after, j.to) != nullptr) continue;
      positions.push_back(Position(j.after, j.to, on.jumpsLeft - 1));
    }
  }
  std::sort(positions.begin(), positions.end(), [](const HintQuery& a, const HintQuery& b) {
    return std::tie(a.board, a.lastLanding) < std::tie(b.board, b.lastLanding);
  });
  positions.erase(std::unique(positions.begin(), positions.end(),
                              [](const HintQuery& a, const HintQuery& b) {
                                return a.board == b.board && a.lastLanding == b.lastLanding;
                              }),
                  positions.end());
  TimeHints(state, positions, 2);
}
BENCHMARK(HintOneJumpOffTheStarts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The hint from random positions of the heaviest piece counts (the most
// states to search), with a random last landing, and from the hard layouts
// above.
void HintHeavyPositions(benchmark::State& state) {
  std::mt19937 rng(16);
  std::vector<HintQuery> positions;
  for (const char* digits : {"1021022201111011", "1211110220210121", "1101112021111111", "1211202012011010"})
    positions.push_back(Position(Layout(digits), -1, kJumpLimit));
  for (int n = 0; n < 300; ++n) {
    const Board b = RandomLayout(rng, 10 + static_cast<int>(rng() % 5), 50 + static_cast<int>(rng() % 50));
    int last = static_cast<int>(rng() % 16);
    if (CodeAt(b, last) == 0) last = -1;
    positions.push_back(Position(b, last, kJumpLimit - static_cast<int>(rng() % 40)));
  }
  TimeHints(state, positions, 4);
  CheckReadme(state, "the heavy positions (", static_cast<double>(positions.size()));
}
BENCHMARK(HintHeavyPositions)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Near the jump limit (4 to 20 jumps left) the optimum from here may need
// more jumps than are left, and the search under the limit decides.
void HintNearTheLimit(benchmark::State& state) {
  std::mt19937 rng(5);
  std::vector<HintQuery> positions;
  for (int n = 0; n < 200; ++n) {
    const Board b = RandomLayout(rng, 8 + static_cast<int>(rng() % 7), 50 + static_cast<int>(rng() % 50));
    int last = static_cast<int>(rng() % 16);
    if (CodeAt(b, last) == 0) last = -1;
    positions.push_back(Position(b, last, 4 + static_cast<int>(rng() % 17)));
  }
  TimeHints(state, positions, 4);
  CheckReadme(state, "near the jump limit (", static_cast<double>(positions.size()));
}
BENCHMARK(HintNearTheLimit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// VELTRIX_BENCH_LOAD=1: as many CPU-bound processes beside the bench as it
// may use cores, as a player's machine runs the game beside a build.
class Load {
 public:
  Load() {
    const char* load = std::getenv("VELTRIX_BENCH_LOAD");
    if (load == nullptr || std::string_view(load) != "1") return;
    const pid_t parent = getpid();
    for (int n = UsableCores(); n > 0; --n) {
      const pid_t child = fork();
      if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(0);
        for (std::uint64_t spin = 0;; ++spin) benchmark::DoNotOptimize(spin);
      }
      if (child > 0) children_.push_back(child);
    }
    std::fprintf(stderr, "VELTRIX_BENCH_LOAD: %zu CPU-bound processes beside the bench\n", children_.size());
  }
  ~Load() {
    for (pid_t child : children_) kill(child, SIGKILL);
    for (pid_t child : children_) waitpid(child, nullptr, 0);
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

 private:
  std::vector<pid_t> children_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Load load;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& fault : ReadmeFaults()) std::fprintf(stderr, "FAILED: %s\n", fault.c_str());
  return ReadmeFaults().empty() ? 0 : 1;
}
