#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game in English in a real X window: the same solve writes the same
# files, byte for byte, as in Japanese; its dialogs and boxes carry English
# captions, read back from the X server; the language item switches and is
# kept; a new player meets "How to play" once, closed by Escape.
#
#   bash tests/e2e/english_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server). E2E_SHOTS=dir keeps
# screenshots of each step there.
set -euo pipefail

build=$(cd "${1:?usage: english_e2e.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program_dir.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"

need_game
x11_start
# This run's own settings, so the language chosen stays here.
export XDG_CONFIG_HOME="$work/config"
seen_guide "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/veltrix/veltrix.conf"

named=""
window_named() { named=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1); [ -n "$named" ]; }
no_window_named() { ! window_named "$1"; }
keys() {
  xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key --delay 40 "$@"
}
# Keys that open the dialog named $1. On a loaded machine the first keys can
# reach the window before it takes them: they go once more when after 10 s
# nothing but the main window is up.
open_by_keys() {
  local name=$1 t
  shift
  keys "$@"
  for ((t = 0; t < 200; ++t)); do
    window_named "$name" && return 0
    sleep 0.05
  done
  if found_popup; then
    wait_for 20 "the dialog \"$name\" ($(xdotool getwindowname "$menu_popup") is up)" window_named "$name"
  else
    keys "$@"
    wait_for 20 "the dialog \"$name\", the keys sent again" window_named "$name"
  fi
}

# --- 1. a solve in English writes the bytes a solve in Japanese writes -----
for language in ja en; do
  dir=$(new_dir)
  write_library "$dir"
  start_game "$dir" env LANGUAGE=$language
  wait_main
  shot "$language-start"
  solve_stage_one  # through a refused landing cell and its box
  expected_data=$(crlf 2 1,2,1 '"A-CK"' 3,4,1 '"A-C"' '"B-D"' '"E-G"')
  data_saved() { [ "$(cat "$dir/DATAsample.txt")" = "$expected_data" ]; }
  wait_for 15 "DATAsample.txt to hold the record ($language)" data_saved
  best_saved() { cmp -s "$dir/BESTsample.txt" <(crlf 2 1,2 5,9); }
  wait_for 15 "BESTsample.txt to hold the best record ($language)" best_saved
  shot "$language-solved"
  quit_by_menu
  mkdir "$work/records-$language"
  cp "$dir"/*.txt "$work/records-$language/"
done
diff -r "$work/records-ja" "$work/records-en" >/dev/null || fail "the records in English differ from those in Japanese"
echo "passed: the same solve writes the same three files in English as in Japanese"

# --- 2. dialogs by the keyboard; the language item, kept -------------------
dir=$(new_dir)
write_library "$dir"
start_game "$dir" env LANGUAGE=en
wait_main
open_by_keys "Choose a Stage" F10 Down Down Down Return  # Game → Choose a Stage… (F10 lights Game, Down opens it)
shot en-stage-select
xdotool windowfocus --sync "$named" 2>/dev/null || true
xdotool key --delay 40 Escape
wait_for 10 "the stage select to close" no_window_named "Choose a Stage"
keys F10 Right Down Down Down Down Down Return  # Options → 言語 / Language, the fifth item
language_kept() { grep -q '^Language=ja' "$settings" 2>/dev/null; }
wait_for 10 "the language item to keep ja in $settings" language_kept
open_by_keys "パズル面選択" F10 Down Down Down Return
shot ja-stage-select
xdotool windowfocus --sync "$named" 2>/dev/null || true
xdotool key --delay 40 Escape
wait_for 10 "the stage select to close" no_window_named "パズル面選択"
quit_by_menu
# The choice wins over the locale at the next start.
start_game "$dir" env LANGUAGE=en
wait_main
open_by_keys "パズル面選択" F10 Down Down Down Return
xdotool windowfocus --sync "$named" 2>/dev/null || true
xdotool key --delay 40 Escape
wait_for 10 "the stage select to close" no_window_named "パズル面選択"
quit_by_menu
echo "passed: the stage select in English, the language item switches to Japanese and is kept"

# --- 3. a new player meets the guide once ----------------------------------
export XDG_CONFIG_HOME="$work/new-player"
dir=$(new_dir)
crlf 1 1 2,1,0,0 0,0,0,0 0,0,0,0 0,0,0,0 >"$dir/MENsample.txt"
crlf 1 1,1 >"$dir/BESTsample.txt"
{ crlf 0; fresh_block; } >"$dir/DATAsample.txt"
start_game "$dir" env LANGUAGE=en
wait_main
wait_for 15 'the guide "How to play" at a first start' window_named "How to play"
shot en-guide
xdotool windowfocus --sync "$named" 2>/dev/null || true
xdotool key --delay 40 Escape
wait_for 10 "Escape to close the guide" no_window_named "How to play"
seen() { grep -q '^GuideSeen=true' "$XDG_CONFIG_HOME/veltrix/veltrix.conf" 2>/dev/null; }
wait_for 10 "the guide to be kept as seen" seen
quit_by_menu
start_game "$dir" env LANGUAGE=en
wait_main
sleep 1
window_named "How to play" && fail "the guide opened by itself a second time"
quit_by_menu
echo "passed: a first start opens the guide, Escape closes it, the next start does not"
echo "all cases passed"
