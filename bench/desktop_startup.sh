#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's start-up against a bare Qt main window with the same title,
# menus and client size (veltrix_bare_window): PAIRS pairs, alternating
# which goes first, each timed from its start to its window mapped on a
# virtual X screen (MapNotify, as it arrives), and its peak memory then
# (VmHWM). Both run as in a desktop session: a session bus of their own,
# a player who has seen the guide (session_start in tests/e2e/lib/x11.bash).
# Prints the medians (times to a tenth of a millisecond, with their
# quartiles), the ratios of the medians game / bare, and the median of the
# pairs' own ratios, which the load's drift during a run moves least.
#
#   bench/desktop_startup.sh BUILD_DIR [PAIRS]     (61 by default)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: desktop_startup.sh BUILD_DIR [PAIRS]}" && pwd)
pairs=${2:-61}
source "$repo/tests/e2e/lib/x11.bash"
x11_start
session_start
dir="$work/desktop"
mkdir "$dir"
cp "$build/veltrix" "$repo"/data/*.txt "$dir/"
bare="$build/bench/veltrix_bare_window"
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
# The quartiles, as "q1-q3".
quartiles() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 3) / 4)] "-" a[int((3 * NR + 3) / 4)] }'; }
map_watch_start

# One start: its milliseconds to the window, then its peak KiB, on one line.
one() {
  map_time_of "$@"
  echo "$map_ms $(awk '/^VmHWM/ { print $2 }' "/proc/$game/status")"
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
}
for ((k = 0; k < pairs; ++k)); do
  if ((k % 2 == 0)); then
    one "$dir/veltrix" >>"$work/game"
    one "$bare" >>"$work/bare"
  else
    one "$bare" >>"$work/bare"
    one "$dir/veltrix" >>"$work/game"
  fi
done
for what in game bare; do
  cut -d' ' -f1 "$work/$what" | median >"$work/$what.ms"
  cut -d' ' -f1 "$work/$what" | quartiles >"$work/$what.q"
  cut -d' ' -f2 "$work/$what" | median >"$work/$what.kib"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
for what in game bare; do
  echo "$what: median $(cat "$work/$what.ms") ms to its window (quartiles $(cat "$work/$what.q")), peak $(cat "$work/$what.kib") KiB"
done
awk -v gt="$(cat "$work/game.ms")" -v bt="$(cat "$work/bare.ms")" \
    -v gm="$(cat "$work/game.kib")" -v bm="$(cat "$work/bare.kib")" -v pairs="$pairs" \
    'BEGIN { printf "game / bare: %.3f in time, %.3f in peak memory (%d pairs)\n", gt / bt, gm / bm, pairs }'
paste -d' ' "$work/game" "$work/bare" | awk '{ print $1 / $3 }' | median >"$work/paired.ms"
paste -d' ' "$work/game" "$work/bare" | awk '{ print $2 / $4 }' | median >"$work/paired.kib"
printf 'median of the pairs: %.3f in time, %.3f in peak memory\n' "$(cat "$work/paired.ms")" "$(cat "$work/paired.kib")"
