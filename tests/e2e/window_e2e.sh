#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real X window: clicks, keys and the menu go through
# the X server, and the data files on disk are checked byte for byte.
#
#   bash tests/e2e/window_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server, or a case that cannot
# be made here). E2E_SHOTS=dir keeps screenshots of each step there.
set -euo pipefail

build=$(cd "${1:?usage: window_e2e.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program_dir.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"

need_game
x11_start

# --- 1. a solve rewrites both record files; start-up and exit write nothing --
dir=$(new_dir)
write_library "$dir"
stage_file=$(sha256sum <"$dir/MENsample.txt")
start_game "$dir"
wait_main
shot start
solve_stage_one
expected_data=$(crlf 2 1,2,1 '"A-CK"' 3,4,1 '"A-C"' '"B-D"' '"E-G"')
data_saved() { [ "$(cat "$dir/DATAsample.txt")" = "$expected_data" ]; }
wait_for 15 "DATAsample.txt to hold the new record" data_saved
# Byte for byte, line ends included ($(...) drops only the final CR LF
# pair's LF). The best record's file is renamed after the player's.
best_saved() { cmp -s "$dir/BESTsample.txt" <(crlf 2 1,2 5,9); }
wait_for 15 "BESTsample.txt to hold the new best record" best_saved
shot solved
cmp -s "$dir/DATAsample.txt" <(crlf 2 1,2,1 '"A-CK"' 3,4,1 '"A-C"' '"B-D"' '"E-G"') ||
  fail "DATAsample.txt: $(od -c "$dir/DATAsample.txt" | head -5)"
[ "$(sha256sum <"$dir/MENsample.txt")" = "$stage_file" ] || fail "MENsample.txt was written"
[ "$(veltrix_windows | wc -l)" = 1 ] || fail "a message box came up on the solve"
after_solve=$(state "$dir")
quit_by_menu
[ "$(state "$dir")" = "$after_solve" ] || fail "quitting wrote to the program directory"

start_game "$dir"
wait_main
[ "$(state "$dir")" = "$after_solve" ] || fail "start-up wrote to the program directory"
quit_by_menu
[ "$(state "$dir")" = "$after_solve" ] || fail "the second run wrote to the program directory"
echo "passed: solve, records, quit by the menu, nothing written at start-up or exit"

# --- 2. a broken data file: the report, status 1, nothing written ------------
broken_cases=(ends-early count-too-large missing)
for broken in "${broken_cases[@]}"; do
  dir=$(new_dir)
  write_library "$dir"
  case $broken in
    ends-early) crlf 1 99,99,0 '""' '""' >"$dir/DATAsample.txt" ;;
    count-too-large) crlf 101 1 >"$dir/MENsample.txt" ;;
    missing) rm "$dir/BESTsample.txt" ;;
  esac
  before=$(state "$dir")
  main=""
  start_game "$dir"
  answer_box "broken-$broken"
  expect_exit 1
  found_main && fail "the main window came up over a broken file ($broken)"
  [ "$(state "$dir")" = "$before" ] || fail "the program wrote to its directory ($broken)"
done
echo "passed: broken data files (${broken_cases[*]}) end the program with status 1"

# --- 3. a save that cannot be made: the report, status 1, nothing written ----
# The best-record file turns into a directory while the game runs.
dir=$(new_dir)
write_library "$dir"
start_game "$dir"
wait_main
rm "$dir/BESTsample.txt"
mkdir "$dir/BESTsample.txt"
before=$(state "$dir")
solve_stage_one
answer_box save-into-directory
expect_exit 1
[ "$(state "$dir")" = "$before" ] || fail "a failed save changed the program directory"
echo "passed: a save over a directory ends the program with status 1"

# A read-only program directory. Root writes anyway, so as root the program
# runs as nobody.
skipped=""
dir=$(new_dir)
write_library "$dir"
chmod 0711 "$work"
chmod 0555 "$dir"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" = 0 ] && { [ ${#as_user[@]} = 0 ] || "${as_user[@]}" touch "$dir/probe" 2>/dev/null; }; then
  rm -f "$dir/probe"
  skipped="the read-only directory case: as root, no user could be found for whom the directory is read-only"
else
  before=$(state "$dir")
  start_game "$dir" "${as_user[@]}"
  wait_main
  solve_stage_one
  answer_box save-read-only
  expect_exit 1
  [ "$(state "$dir")" = "$before" ] || fail "a failed save changed the read-only directory"
  echo "passed: a save into a read-only directory ends the program with status 1"
fi

[ -z "$skipped" ] || skip "$skipped (every other case passed)"
echo "all cases passed"
