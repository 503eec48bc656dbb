#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real X window played with the keyboard alone: letter
# keys, undo and redo, the cursor keys, Page Down, the hint (a hinted play
# writes nothing), F10, and the option remembered in the settings file.
#
#   bash tests/e2e/keys_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server).
set -euo pipefail

build=$(cd "${1:?usage: keys_e2e.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program_dir.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"

need_game
x11_start
# The option goes to a settings file of this run's, not the player's.
export XDG_CONFIG_HOME="$work/config"
seen_guide "$XDG_CONFIG_HOME"

keys() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 30 "$@"
}
# The hint's answer comes from another thread: for these three pieces it is
# there at once, and the pause only keeps the next key behind it.
hint() {
  keys ctrl+h
  sleep 0.5
}

# --- 1. letters, undo and redo: A selected, dropped, selected again; the jump
# to C undone and redone; on to K. The solve saves both records.
dir=$(new_dir)
write_library "$dir"
start_game "$dir"
wait_main
shot keys-start
keys a BackSpace ctrl+y c ctrl+z ctrl+shift+z c k
expected_data=$(crlf 2 1,2,1 '"A-CK"' 3,4,1 '"A-C"' '"B-D"' '"E-G"')
data_saved() { [ "$(cat "$dir/DATAsample.txt")" = "$expected_data" ]; }
wait_for 15 "DATAsample.txt to hold the record played by keys" data_saved
# A solve's files are renamed one after the other: the best record lands
# after the player's.
best_saved() { cmp -s "$dir/BESTsample.txt" <(crlf 2 1,2 5,9); }
wait_for 15 "BESTsample.txt to hold the new best record" best_saved
shot keys-solved
# Page Down: stage 2, solved again in one jump, beats its record 3/4.
keys Next a c
expected_data=$(crlf 2 1,2,1 '"A-CK"' 1,1,1 '"A-C"')
wait_for 15 "stage 2's new record after Page Down" data_saved
quit_by_menu
echo "passed: letters, Backspace, Ctrl+Y, Ctrl+Z, Ctrl+Shift+Z and Page Down play as clicks do"

# --- 2. a hinted play writes nothing, even solved again after undoing;
# やり直し (Ctrl+R) starts a fresh play, solved with the cursor keys.
dir=$(new_dir)
write_library "$dir"
before=$(state "$dir")
start_game "$dir"
wait_main
hint
keys c
hint
shot keys-hint
keys k
sleep 0.3
shot keys-hinted-solve
keys ctrl+z ctrl+z a c c k
# F10 lights the first title and opens nothing; Down opens its menu.
keys F10
sleep 0.3
found_popup && fail "F10 opened a menu"
shot keys-f10-lit
keys Down
wait_for 10 "F10 and Down to open the パズル menu" found_popup
shot keys-f10
# Escape closes the menu, Escape again leaves the bar: the focus is back on
# the board, where the cursor keys act.
keys Escape Escape
[ "$(state "$dir")" = "$before" ] || fail "the hinted play wrote to the program directory"
# The cursor: the first arrow shows it on A; Space clicks, Return and the
# keypad's Enter too.
keys ctrl+r Right space Right Right Return Return Down Down KP_Enter
expected_data=$(crlf 2 1,2,1 '"A-CK"' 3,4,1 '"A-C"' '"B-D"' '"E-G"')
wait_for 15 "DATAsample.txt to hold the record played with the cursor" data_saved
echo "passed: a hinted play writes nothing; the fresh play after Ctrl+R, by the cursor keys, keeps its record"

# --- 3. the option 選択を枠で示す: remembered in the settings file.
found_popup && fail "a menu is still open"
click_at $((client_x + 95)) $((client_y - 9))
menu_popup=""
wait_for 10 "the オプション menu to open" found_popup
# The option stands before 文字をはっきり表示 and, past a separator, the
# language item: Up from no item takes the last, Up twice more the option.
xdotool key Up Up Up Return
settings="$XDG_CONFIG_HOME/veltrix/veltrix.conf"
option_on() { grep -q '^SelectionFrame=true' "$settings" 2>/dev/null; }
wait_for 10 "the option in $settings" option_on
keys ctrl+z c
shot keys-option-on
quit_by_menu
echo "passed: F10 opens the menu bar; the option is written to the settings file"
echo "all cases passed"
