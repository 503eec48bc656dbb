#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stage by its code on the game's command line, in a real X window:
# asked about and added with its proven optimum, or refused with a
# message and nothing written.
#
#   bash tests/e2e/stage_code_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server). E2E_SHOTS=dir keeps
# screenshots of each step there.
set -euo pipefail

build=$(cd "${1:?usage: stage_code_e2e.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/program_dir.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"

need_game
x11_start

# start_with DIR ARGS...: the game of DIR with these arguments.
start_with() {
  local dir=$1
  shift
  runs=$((runs + 1))
  "$dir/veltrix" "$@" >"$work/log.$runs" 2>&1 &
  game=$!
}

# --- a new stage: Return adds it, 3/6 by the atlas, two stars ----------------
dir=$(new_dir)
write_library "$dir"
start_with "$dir" --stage 0000001000200001
wait_main
answer_box add-code
count() { head -n 1 "$1" | tr -d '\r'; }
added() { [ "$(count "$dir/MENsample.txt")" = 3 ] && [ "$(count "$dir/BESTsample.txt")" = 3 ]; }
wait_for 15 "the library to hold the new stage" added
[ "$(tail -n 5 "$dir/MENsample.txt" | tr -d '\r' | tr '\n' ' ')" = "2 0,0,0,0 0,0,1,0 0,0,2,0 0,0,0,1 " ] ||
  fail "MENsample.txt: $(tail -n 5 "$dir/MENsample.txt" | od -c | head -4)"
[ "$(tail -n 1 "$dir/BESTsample.txt" | tr -d '\r')" = 3,6 ] || fail "BESTsample.txt: $(cat "$dir/BESTsample.txt")"
shot added
quit_by_menu
echo "passed: a new stage by its code, added after asking"

# --- a bad code: a message, nothing written -----------------------------------
dir=$(new_dir)
write_library "$dir"
before=$(state "$dir")
start_with "$dir" --stage 0000001000200003
wait_main
answer_box bad-code
[ "$(state "$dir")" = "$before" ] || fail "a bad code wrote to the program directory"
quit_by_menu
echo "passed: a bad code refused"
