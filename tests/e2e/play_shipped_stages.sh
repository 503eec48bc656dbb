#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every shipped stage played in the real window at its optimum: the move list
# the stage tool proves optimal is clicked cell by cell, stage after stage
# with NEXT, and each solve must be announced as the best solution and saved
# as the player's record with exactly those counts and moves.
#
#   bash tests/e2e/play_shipped_stages.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server). E2E_SHOTS=dir keeps a
# screenshot of each solved stage there.
set -euo pipefail

build=$(cd "${1:?usage: play_shipped_stages.sh BUILD_DIR}" && pwd)
data=$(cd "$(dirname "$0")/../../data" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
x11_start

# The optimal move list of each stage, from the tool's own search.
"$build/veltrix-stages" check "$data" >"$work/check" || fail "the shipped library does not check: $(tail -1 "$work/check")"
mapfile -t lists < <(sed -n 's/^stage [0-9]*: .*, optimum [0-9]* MOVEs [0-9]* JUMPs: \(.*\); best .*/\1/p' "$work/check")
mapfile -t counts < <(sed -n 's/^stage [0-9]*: .*, optimum \([0-9]*\) MOVEs \([0-9]*\) JUMPs: .*/\1,\2/p' "$work/check")
stages=$(head -n1 "$data/MENsample.txt" | tr -d '\r')
[ "${#lists[@]}" = "$stages" ] || fail "the tool gave ${#lists[@]} move lists for $stages stages"

dir="$work/prog"
mkdir "$dir"
cp "$build/veltrix" "$data/MENsample.txt" "$data/BESTsample.txt" "$data/DATAsample.txt" "$dir/"
start_game "$dir"
wait_main
# The clicks of a whole stage go to one xdotool: the server takes its moves
# and clicks in order, so none needs waiting for.
clicks=()
px=-1
py=-1
queue_cell() {  # cell i: 64 x 64 px at 48 + 64 (i mod 4), 120 + 64 (i div 4)
  local i=$(($(printf '%d' "'$1") - 65))
  local x=$((client_x + 80 + 64 * (i % 4))) y=$((client_y + 152 + 64 * (i / 4)))
  [ "$x,$y" = "$px,$py" ] || clicks+=(mousemove "$x" "$y")
  clicks+=(click --delay 2 1)  # xdotool would wait 100 ms after each; the server keeps the order
  px=$x
  py=$y
}
solved_count() { [ "$(head -n1 "$dir/DATAsample.txt" | tr -d '\r')" = "$1" ]; }

for ((s = 1; s <= stages; ++s)); do
  IFS=',' read -ra moves <<<"${lists[$((s - 1))]// /}"
  clicks=()
  eval "$(xdotool getmouselocation --shell)"
  px=$X
  py=$Y
  for move in "${moves[@]}"; do
    # A-CK: select A, land on C; select C, land on K.
    from=${move:0:1}
    for ((k = 2; k < ${#move}; ++k)); do
      queue_cell "$from"
      queue_cell "${move:$k:1}"
      from=${move:$k:1}
    done
  done
  xdotool "${clicks[@]}"
  wait_for 15 "stage $s to be solved and saved" solved_count "$s"
  shot "stage-$s"
  # NEXT: 57 x 25 px at 184, 88.
  [ "$s" = "$stages" ] || click_at $((client_x + 212)) $((client_y + 100))
done

# The player's records are the optima, move for move; the best records
# stand (a tie beats nothing).
expected="$work/expected"
{
  printf '%s\r\n' "$stages"
  for ((s = 0; s < stages; ++s)); do
    printf '%s,1\r\n' "${counts[$s]}"
    IFS=',' read -ra moves <<<"${lists[$s]// /}"
    for move in "${moves[@]}"; do printf '"%s"\r\n' "$move"; done
  done
} >"$expected"
cmp -s "$dir/DATAsample.txt" "$expected" || fail "DATAsample.txt: $(diff <(tr -d '\r' <"$expected") <(tr -d '\r' <"$dir/DATAsample.txt") | head -5)"
cmp -s "$dir/BESTsample.txt" "$data/BESTsample.txt" || fail "a best record changed"
kill "$game"
wait "$game" 2>/dev/null || true
game=""
echo "passed: all $stages shipped stages solved in the window at their optimum"
