#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The board's keys, the page's beside the desktop's: the window test presses
# every key of the table and traces the window (VELTRIX_TRACE), then
# page_keys.mjs presses the same keys in the page and compares.
#
#   bash tests/web/keys_vs_desktop.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: keys_vs_desktop.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$here/site.bash"
need_site
[ -x "$build/tests/window_tests" ] || skip "no window tests were built"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen VELTRIX_TRACE="$work" XDG_CONFIG_HOME="$work/config" \
  "$build/tests/window_tests" --gtest_filter=PlayAidsTest.EveryKeyOfTheBoardsTableIsBoundAndTraced >"$work/log" 2>&1 ||
  { cat "$work/log"; fail "the window test that traces the keys failed"; }
[ -f "$work/keys.trace" ] || fail "the window test wrote no keys.trace"
node "$here/page_keys.mjs" "$site" "$work"
