#!/usr/bin/env bash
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
skip() { echo "SKIPPED: $*"; exit 77; }
[ -x "$build/veltrix" ] || skip "there is no $build/veltrix (a build without the Qt front end)"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || skip "$tool is not installed, so no X server can be driven"
done

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  if [ -n "$game" ] && [ -e "/proc/$game" ]; then kill -9 "$game" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  [ -s "$work/log" ] && cat "$work/log" >&2
  exit 1
}
wait_for() {  # wait_for SECONDS WHAT COMMAND...
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "waited for $what"
    sleep 0.05
  done
}

# The optimal move list of each stage, from the tool's own search.
"$build/veltrix-stages" check "$data" >"$work/check" || fail "the shipped library does not check: $(tail -1 "$work/check")"
mapfile -t lists < <(sed -n 's/^stage [0-9]*: .*, optimum [0-9]* MOVEs [0-9]* JUMPs: \(.*\); best .*/\1/p' "$work/check")
mapfile -t counts < <(sed -n 's/^stage [0-9]*: .*, optimum \([0-9]*\) MOVEs \([0-9]*\) JUMPs: .*/\1,\2/p' "$work/check")
stages=$(head -n1 "$data/MENsample.txt" | tr -d '\r')
[ "${#lists[@]}" = "$stages" ] || fail "the tool gave ${#lists[@]} move lists for $stages stages"

Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -ac -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
deadline=$((SECONDS + 15))
until [ -s "$work/display" ]; do
  kill -0 "$xvfb" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || { xvfb=""; skip "Xvfb did not start"; }
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
wait_for 10 "the X server" xdotool getmouselocation >/dev/null

dir="$work/prog"
mkdir "$dir"
cp "$build/veltrix" "$data/MENsample.txt" "$data/BESTsample.txt" "$data/DATAsample.txt" "$dir/"
"$dir/veltrix" >"$work/log" 2>&1 &
game=$!
main=""
found_main() {
  local w
  for w in $(xdotool search --onlyvisible --name '^VELTRIX$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" = 644 ] && [ "$HEIGHT" -gt 533 ]; then main=$w; return 0; fi
  done
  return 1
}
wait_for 30 "the main window" found_main
eval "$(xdotool getwindowgeometry --shell "$main")"
cx=$X
cy=$((Y + HEIGHT - 533))
click_at() {
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "$1,$2" ] || xdotool mousemove --sync "$1" "$2"
  xdotool click 1
}
# The clicks of a whole stage go to one xdotool: the server takes its moves
# and clicks in order, so none needs waiting for.
clicks=()
px=-1
py=-1
queue_cell() {  # cell i: 64 x 64 px at 48 + 64 (i mod 4), 120 + 64 (i div 4)
  local i=$(($(printf '%d' "'$1") - 65))
  local x=$((cx + 80 + 64 * (i % 4))) y=$((cy + 152 + 64 * (i / 4)))
  [ "$x,$y" = "$px,$py" ] || clicks+=(mousemove "$x" "$y")
  clicks+=(click 1)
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
  if [ -n "${E2E_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$E2E_SHOTS"
    import -window root "$E2E_SHOTS/stage-$s.png" 2>/dev/null || true
  fi
  # NEXT: 57 x 25 px at 184, 88.
  [ "$s" = "$stages" ] || click_at $((cx + 212)) $((cy + 100))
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
