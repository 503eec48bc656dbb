#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hint's search in the page's worker against the desktop's search alone
# on one thread, from the starts of stages 19 and 30: ROUNDS rounds
# alternating, each the bench's StageStart figures (Google Benchmark's own
# repetitions) and then the page's (tests/web/hint_times.mjs, 7 answers in
# one worker, each searched and as the page asks it, from the hint book).
# Prints each side's median in milliseconds, the ratio page / desktop, and
# the page's hint as a player gets it.
#
#   bench/page_hint.sh BUILD_DIR [ROUNDS]     (3 by default)
#
# Builds the browser edition into BUILD_DIR/web; needs Emscripten and the
# browser tests' packages (make test brings both), else it says so and
# skips.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: page_hint.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
if ! command -v em++ >/dev/null || [ ! -d "$repo/tests/web/node_modules" ]; then
  echo "SKIPPED: the page's hint needs Emscripten and tests/web/node_modules (make test installs them)"
  exit 0
fi
"$repo/scripts/build-web" "$build/web" "$build/web.obj" >"$build/web-build.log" 2>&1 ||
  { cat "$build/web-build.log"; echo "FAILED: the browser edition does not build"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((k = 0; k < rounds; ++k)); do
  "$build/bench/veltrix_bench" --benchmark_filter='^StageStart/(19|30)$' --benchmark_repetitions=5 \
    --benchmark_format=json >"$work/desktop.$k.json"
  boards=$(python3 -c 'import json, sys
print(" ".join(str(int(b["board"])) for b in json.load(open(sys.argv[1]))["benchmarks"]
      if b.get("run_type") == "iteration" and b.get("repetition_index", 0) == 0))' "$work/desktop.$k.json")
  # shellcheck disable=SC2086
  node "$repo/tests/web/hint_times.mjs" "$build/web" 7 $boards >>"$work/page"
done
python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
desktop, page, book = {}, {}, {}
for k in range(rounds):
    for b in json.load(open(f"{work}/desktop.{k}.json"))["benchmarks"]:
        if b.get("run_type") == "iteration":
            desktop.setdefault(b["name"].split("/")[1], []).append(b["real_time"])
            desktop.setdefault("board " + b["name"].split("/")[1], []).append(int(b["board"]))
for line in open(f"{work}/page"):
    board, ms, _, asked = line.split()
    page.setdefault(int(board), []).append(float(ms))
    book.setdefault(int(board), []).append(float(asked))
with open("/proc/loadavg") as f:
    print("load average at the end:", " ".join(f.read().split()[:3]))
for stage in ("19", "30"):
    d = statistics.median(desktop[stage])
    board = desktop["board " + stage][0]
    p = statistics.median(page[board])
    print(f"stage {stage}'s start: desktop alone {d:.1f} ms, page's worker {p:.1f} ms: {p / d:.2f} times;"
          f" the page's hint (the hint book) {statistics.median(book[board]):.1f} ms")
PY
