#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program and data files as a player may have set them up: a save
# keeps a file's permission bits and symbolic links and leaves a read-only
# file alone; start-up refuses what is no data file at once.
#
#   bash tests/e2e/data_files_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server). E2E_SHOTS=dir keeps
# screenshots of each step there.
set -euo pipefail

build=$(cd "${1:?usage: data_files_e2e.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program_dir.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"

need_game
x11_start

mode_of() { stat -c %a "$1"; }
# The records a solve of stage 1 writes, when its best record of 1/2 stands.
write_tied_library() {
  write_library "$1"
  crlf 2 1,2 5,9 >"$1/BESTsample.txt"
}
expected_data() { crlf 2 1,2,1 '"A-CK"' 3,4,1 '"A-C"' '"B-D"' '"E-G"'; }

# --- 1. a save keeps the permission bits --------------------------------------
dir=$(new_dir)
write_library "$dir"
chmod 0600 "$dir/DATAsample.txt"
chmod 0640 "$dir/BESTsample.txt"
start_game "$dir"
wait_main
solve_stage_one
data_saved() { cmp -s "$dir/DATAsample.txt" <(expected_data); }
wait_for 15 "DATAsample.txt to hold the new record" data_saved
# The best record's file is renamed after the player's.
best_saved() { cmp -s "$dir/BESTsample.txt" <(crlf 2 1,2 5,9); }
wait_for 15 "BESTsample.txt to hold the new best record" best_saved
[ "$(mode_of "$dir/DATAsample.txt")" = 600 ] || fail "DATAsample.txt came back as $(mode_of "$dir/DATAsample.txt")"
[ "$(mode_of "$dir/BESTsample.txt")" = 640 ] || fail "BESTsample.txt came back as $(mode_of "$dir/BESTsample.txt")"
quit_by_menu
echo "passed: saved files keep modes 0600 and 0640"

# --- 2. a save writes through symbolic links -----------------------------------
dir=$(new_dir)
records=$(mktemp -d "$work/records.XXXX")
write_library "$records"
cp "$records/MENsample.txt" "$dir/"
rm "$records/MENsample.txt"
ln -s "../$(basename "$records")/DATAsample.txt" "$dir/DATAsample.txt"  # relative
ln -s "$records/BESTsample.txt" "$dir/BESTsample.txt"                   # absolute
start_game "$dir"
wait_main
solve_stage_one
data_saved() { cmp -s "$records/DATAsample.txt" <(expected_data); }
wait_for 15 "the linked DATAsample.txt to hold the new record" data_saved
best_saved() { cmp -s "$records/BESTsample.txt" <(crlf 2 1,2 5,9); }
wait_for 15 "the linked BESTsample.txt to hold the new best record" best_saved
[ "$(readlink "$dir/DATAsample.txt")" = "../$(basename "$records")/DATAsample.txt" ] || fail "DATAsample.txt is no longer the link"
[ "$(readlink "$dir/BESTsample.txt")" = "$records/BESTsample.txt" ] || fail "BESTsample.txt is no longer the link"
[ "$(ls -A "$dir" | sort | tr '\n' ' ')" = "BESTsample.txt DATAsample.txt MENsample.txt veltrix " ] ||
  fail "the program directory holds $(ls -A "$dir" | tr '\n' ' ')"
[ "$(ls -A "$records" | sort | tr '\n' ' ')" = "BESTsample.txt DATAsample.txt " ] ||
  fail "the records directory holds $(ls -A "$records" | tr '\n' ' ')"
quit_by_menu
echo "passed: saves write through a relative and an absolute link, which stay links"

# --- 3. a read-only data file is not replaced ----------------------------------
# The directory would allow a rename over it. Root writes anything, so as
# root the program runs as nobody, who owns the directory and the files.
dir=$(new_dir)
write_tied_library "$dir"
chmod 0444 "$dir/DATAsample.txt"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || skip "as root, setpriv is needed to run the game as another user"
  chmod 0711 "$work"
  chown -R 65534:65534 "$dir"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
before=$(state "$dir")
start_game "$dir" "${as_user[@]}"
wait_main
solve_stage_one
answer_box save-read-only-file
expect_exit 1
[ "$(state "$dir")" = "$before" ] || fail "the read-only DATAsample.txt or its directory changed"
[ "$(mode_of "$dir/DATAsample.txt")" = 444 ] || fail "DATAsample.txt is now $(mode_of "$dir/DATAsample.txt")"
echo "passed: a save over a read-only DATAsample.txt ends the program with status 1 and changes nothing"

# --- 4. the editor's OK is all or nothing -----------------------------------------
# The best-record file, the last of the three, may not be written: the stage
# file and the player file are written first, and neither replaces its old
# one. The next start loads the library as it was.
open_editor() {
  menu_popup=""
  click_at $((client_x + 84)) $((client_y - 9))
  wait_for 10 "the オプション menu to open" found_popup
  eval "$(xdotool getwindowgeometry --shell "$menu_popup")"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + 11))
  shot "menu-editor"
  xdotool click 1
}
dir=$(new_dir)
write_library "$dir"
chmod 0444 "$dir/BESTsample.txt"
[ "$(id -u)" = 0 ] && chown -R 65534:65534 "$dir"
before=$(state "$dir")
start_game "$dir" "${as_user[@]}"
wait_main
open_editor
click_cell F  # F, G and I: a stage that can be solved, so OK asks nothing
click_cell G
click_cell I
shot editor
click_at $((client_x + 276)) $((client_y + 48))  # OK
answer_box editor-ok-read-only-best
expect_exit 1
[ "$(state "$dir")" = "$before" ] || fail "the editor's OK changed the directory though BESTsample.txt is read-only"
start_game "$dir" "${as_user[@]}"
wait_main
quit_by_menu
[ "$(state "$dir")" = "$before" ] || fail "the start after the failed OK wrote to the directory"
echo "passed: the editor's OK with a read-only BESTsample.txt replaces no file, and the library loads"

# --- 5. what is no data file is refused at start-up, at once --------------------
now_ms() { echo $(($(date +%s%N) / 1000000)); }
unreadable_cases=(dev-zero fifo past-the-bound)
for unreadable in "${unreadable_cases[@]}"; do
  dir=$(new_dir)
  write_library "$dir"
  rm "$dir/DATAsample.txt"
  case $unreadable in
    dev-zero) ln -s /dev/zero "$dir/DATAsample.txt" ;;
    fifo) mkfifo "$dir/DATAsample.txt" ;;  # no one ever writes to it
    past-the-bound) crlf 1 >"$dir/DATAsample.txt" && truncate -s 4194305 "$dir/DATAsample.txt" ;;
  esac
  before=$(state "$dir")
  main=""
  t0=$(now_ms)
  start_game "$dir"
  box=""
  wait_for 10 "the report on $unreadable" found_box
  took=$(($(now_ms) - t0))
  answer_box "unreadable-$unreadable"
  expect_exit 1
  found_main && fail "the main window came up over $unreadable"
  [ "$(state "$dir")" = "$before" ] || fail "the program wrote to its directory ($unreadable)"
  echo "passed: DATAsample.txt as $unreadable is reported ${took} ms after the start, status 1, nothing written"
done
echo "all cases passed"
