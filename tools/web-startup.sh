#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the page beside the desktop game's, in one run: RUNS times the
# desktop game from its start to its main window on a virtual X screen, and
# RUNS times headless Chromium from navigation to the board drawn; prints
# each median and their ratio.
#
#   tools/web-startup.sh [BUILD_DIR] [RUNS]     (build/ and 9 by default)
#
# Needs the desktop build and the browser edition in BUILD_DIR/web (make
# test builds both).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
count=${2:-9}
source "$repo/tests/e2e/lib/x11.bash"
x11_start
dir="$work/desktop"
mkdir "$dir"
cp "$build/veltrix" "$repo"/data/*.txt "$dir/"
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
for ((k = 0; k < count; ++k)); do
  start=$(date +%s%N)
  start_game "$dir"
  xdotool search --sync --onlyvisible --name '^VELTRIX$' >/dev/null
  echo $((($(date +%s%N) - start) / 1000000))
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
done >"$work/desktop.ms"
node "$repo/tests/web/startup_times.mjs" "$build/web" "$count" >"$work/page.ms"
desktop=$(median <"$work/desktop.ms")
page=$(median <"$work/page.ms")
echo "desktop, start to window:      median $desktop ms of $(tr '\n' ' ' <"$work/desktop.ms")"
echo "page, navigation to the board: median $page ms of $(tr '\n' ' ' <"$work/page.ms")"
awk -v p="$page" -v d="$desktop" 'BEGIN { printf "page / desktop: %.2f\n", p / d }'
