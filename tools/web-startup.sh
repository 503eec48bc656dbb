#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up of the page beside the desktop game's, alternating, RUNS rounds:
# the desktop game from its start to its main window mapped on a virtual X
# screen (the MapNotify the X server sends, seen as it comes: no polling),
# and the page in headless Chromium from navigation to the mark it sets
# when the board and its texts are drawn, on a first visit and on a repeat
# visit apart. Prints each median in milliseconds and the ratios.
#
#   tools/web-startup.sh [BUILD_DIR] [RUNS]     (build/ and 9 by default)
#
# Needs the desktop build and the browser edition in BUILD_DIR/web (make
# test builds both), xev (x11-utils) and dbus-daemon.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
count=${2:-9}
source "$repo/tests/e2e/lib/x11.bash"
x11_start
# As in a desktop session: a session bus, a player who has seen the guide.
session_start
dir="$work/desktop"
mkdir "$dir"
cp "$build/veltrix" "$repo"/data/*.txt "$dir/"
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

map_watch_start

for ((k = 0; k < count; ++k)); do
  map_time_of "$dir/veltrix"
  echo "$map_ms" >>"$work/desktop.ms"
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
  node "$repo/tests/web/startup_times.mjs" "$build/web" 1 >>"$work/page.ms"
done
desktop=$(median <"$work/desktop.ms")
awk '$1 == "first" { print $2 }' "$work/page.ms" >"$work/first.ms"
awk '$1 == "repeat" { print $2 }' "$work/page.ms" >"$work/repeat.ms"
first=$(median <"$work/first.ms")
repeat=$(median <"$work/repeat.ms")
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "desktop, start to window mapped:        median $desktop ms of $(tr '\n' ' ' <"$work/desktop.ms")"
echo "page, first visit, navigation to board: median $first ms of $(tr '\n' ' ' <"$work/first.ms")"
echo "page, repeat visit:                     median $repeat ms of $(tr '\n' ' ' <"$work/repeat.ms")"
awk -v f="$first" -v r="$repeat" -v d="$desktop" \
  'BEGIN { printf "first visit / desktop: %.2f; repeat visit / desktop: %.2f\n", f / d, r / d }'
