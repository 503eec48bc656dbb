#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the game on a virtual X screen, over a fresh copy of the shipped
# data files, and saves a picture of its window at start-up.
#
#   tools/screenshot.sh [build dir] [output png]
#
# Defaults: build/ and docs/screenshot.png. QT_SCALE_FACTOR and other Qt
# variables pass through, e.g. QT_SCALE_FACTOR=2 for a look at the pixel art.
# SCREENSHOT_ROOT=1 saves the whole screen instead of the window.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$repo/build}" && pwd)
out=${2:-$repo/docs/screenshot.png}
case $out in /*) ;; *) out=$PWD/$out ;; esac

for tool in xvfb-run xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot: $tool is missing" >&2; exit 1; }
done
[ -x "$build/veltrix" ] || { echo "screenshot: no $build/veltrix" >&2; exit 1; }

# The game reads its files beside the executable: give it a clean set.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/veltrix" "$work/"
cp "$repo"/data/MENsample.txt "$repo"/data/BESTsample.txt "$repo"/data/DATAsample.txt "$work/"

# A scaled window needs a larger screen.
screen=1280x1024
case ${QT_SCALE_FACTOR:-1} in 1 | 1.0) ;; *) screen=2800x2400 ;; esac

export WORK="$work" OUT="$out" WHOLE="${SCREENSHOT_ROOT:-0}"
xvfb-run -a -s "-screen 0 ${screen}x24 -dpi 96" bash -c '
  set -euo pipefail
  "$WORK/veltrix" &
  game=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^VELTRIX\$" | head -n 1)
  sleep 1  # let the first paint finish
  if [ "$WHOLE" = 1 ]; then
    import -window root "$OUT"
  else
    import -window "$window" "$OUT"
  fi
  kill "$game"
  wait "$game" 2>/dev/null || true
'
echo "saved $out"
