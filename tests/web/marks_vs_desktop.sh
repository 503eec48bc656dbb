#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The marks over the board, the page's beside the desktop's: the window
# tests shoot the desktop with a piece framed, with the keyboard cursor and
# with the hint's disc (VELTRIX_SHOTS), then page_marks.mjs draws the same
# in the page and compares the board pixel for pixel.
#
#   bash tests/web/marks_vs_desktop.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: marks_vs_desktop.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$here/site.bash"
need_site
[ -x "$build/tests/window_tests" ] || skip "no window tests were built"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=1 VELTRIX_SHOTS="$work" XDG_CONFIG_HOME="$work/config" \
  "$build/tests/window_tests" --gtest_filter=PlayAidsTest.LookOfTheOptionWithEachPictureSet >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "the window test that shoots the marks failed"; }
for shot in option-on-set1-1x cursor-set1-1x hint-set1-1x; do
  [ -f "$work/$shot.png" ] || fail "the window test saved no $shot.png"
done
node "$here/page_marks.mjs" "$site" "$work/option-on-set1-1x.png" "$work/cursor-set1-1x.png" "$work/hint-set1-1x.png"
