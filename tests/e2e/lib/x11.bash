# SPDX-License-Identifier: MIT
# Helpers of the tests that drive the real program in a real X window:
# an X server of their own, starting the program and waiting for it, its
# windows, clicks on cells, message boxes and the exit item of the menu.
# Sourced by the e2e scripts after `set -euo pipefail`:
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
#   x11_start          # skips the test (exit 77) when no X server can run
#
# Sets $work, a scratch directory removed at exit. E2E_SHOTS=dir keeps
# screenshots of each step there.
skip() { echo "SKIPPED: $*"; exit 77; }

work=$(mktemp -d)
xvfb=""
game=""
map_watcher=""
session_bus=""
cleanup() {
  if [ -n "$map_watcher" ]; then kill "$map_watcher" 2>/dev/null || true; fi
  if [ -n "$session_bus" ]; then kill "$session_bus" 2>/dev/null || true; fi
  if [ -n "$game" ] && [ -e "/proc/$game" ]; then kill -9 "$game" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  chmod -R u+rwx "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

shots=${E2E_SHOTS:-}
shot() {
  if [ -n "$shots" ] && command -v import >/dev/null; then
    mkdir -p "$shots"
    import -window root "$shots/$1.png" 2>/dev/null || true
  fi
}
fail() {
  echo "FAILED: $*" >&2
  shot failure
  for log in "$work"/log.*; do
    [ -s "$log" ] && { echo "--- $log"; cat "$log"; } >&2
  done
  exit 1
}

# Polls a command until it succeeds: wait_for SECONDS WHAT COMMAND...
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds}s for $what"
    sleep 0.05
  done
}

# --- an X server of our own, on a display it picks itself -------------------
x11_start() {
  local tool deadline
  for tool in Xvfb xdotool sha256sum; do
    command -v "$tool" >/dev/null || skip "$tool is not installed, so no X server can be driven"
  done
  # -ac lets a program run as another user connect (the tests that run as root);
  # -noreset keeps the server up between the runs of the program.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -ac -noreset -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  deadline=$((SECONDS + 15))
  until [ -s "$work/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
      xvfb=""
      skip "Xvfb did not start: $(tr '\n' ' ' <"$work/xvfb.log" | cut -c1-300)"
    fi
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$work/display")"
  export QT_QPA_PLATFORM=xcb
  # In a sanitizer build, leaks inside the system's desktop libraries are not
  # ours to fix; everything else still counts.
  printf 'leak:libdbus-1.so\n' >"$work/lsan.supp"
  export LSAN_OPTIONS="suppressions=$work/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
  wait_for 10 "the X server to answer" xdotool getmouselocation >/dev/null
}

# --- a desktop session's surroundings, for timing a start -------------------
# session_start: what a player's desktop gives every program and a bare X
# server does not: a D-Bus session bus (without one, each Qt program forks
# dbus-launch to make a bus of its own when it first looks for a screen
# reader), a private XDG_RUNTIME_DIR, and a settings folder of a player who
# has seen the guide (no first start's window over the game, and nothing
# of the machine's own user read or written). Needs dbus-daemon.
session_start() {
  command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"
  local bus
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME/veltrix"
  printf '[General]\nGuideSeen=true\n' >"$XDG_CONFIG_HOME/veltrix/veltrix.conf"
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null) ||
    skip "dbus-daemon could not start a session bus"
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
  session_bus=$(sed -n 2p <<<"$bus")
  export DBUS_SESSION_BUS_ADDRESS
}

# --- the program -------------------------------------------------------------
runs=0
# --- the moment a window is mapped, as the X server tells it ----------------
# map_watch_start: from then on, $work/maps gets a line ($EPOCHREALTIME) for
# each window mapped on the screen, stamped as its MapNotify arrives, so a
# start-up is timed without a polling floor. Needs xev (x11-utils).
map_watch_start() {
  command -v xev >/dev/null || skip "xev (x11-utils) is not installed"
  : >"$work/maps"
  stdbuf -oL xev -root -event substructure 2>/dev/null > >(while IFS= read -r line; do
    case $line in MapNotify*) echo "$EPOCHREALTIME" >>"$work/maps" ;; esac
  done) &
  map_watcher=$!
  sleep 0.5  # xev has selected the root's events
}
# map_time_of COMMAND...: starts COMMAND in the background as $game and
# sets $map_ms to the milliseconds (to a tenth) from its start to the first
# window mapped after.
map_time_of() {
  local seen start
  seen=$(wc -l <"$work/maps")
  start=$EPOCHREALTIME
  runs=$((runs + 1))
  "$@" >"$work/log.$runs" 2>&1 &
  game=$!
  until [ "$(wc -l <"$work/maps")" -gt "$seen" ]; do
    running || fail "$1 ended before its window was mapped"
    sleep 0.01
  done
  map_ms=$(awk -v a="$start" -v b="$(sed -n "$((seen + 1))p" "$work/maps")" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
}

# start_game DIR [command prefix...]: runs DIR/veltrix in the background.
start_game() {
  local dir=$1
  shift
  runs=$((runs + 1))
  "$@" "$dir/veltrix" >"$work/log.$runs" 2>&1 &
  game=$!
}
running() { [ -e "/proc/$game" ] && ! grep -q ') Z ' "/proc/$game/stat" 2>/dev/null; }
not_running() { ! running; }
# Waits for the program to end and checks its exit status.
expect_exit() {
  local expected=$1 status=0
  wait_for 30 "the program to end" not_running
  wait "$game" || status=$?
  game=""
  [ "$status" = "$expected" ] || fail "the program ended with status $status, not $expected"
}

# Visible windows with the caption VELTRIX: the main window and message boxes.
veltrix_windows() { xdotool search --onlyvisible --name '^VELTRIX$' 2>/dev/null || true; }
main=""
found_main() {
  local w
  for w in $(veltrix_windows); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" = 644 ] && [ "$HEIGHT" -gt 533 ]; then main=$w; return 0; fi
  done
  return 1
}
box=""
found_box() {
  local w
  for w in $(veltrix_windows); do
    if [ "$w" != "$main" ]; then box=$w; return 0; fi
  done
  return 1
}
no_box() { ! found_box; }

# The client area lies below the menu bar; cell i's picture is 64 x 64 px at
# 48 + 64 (i mod 4), 120 + 64 (i div 4) in it.
client_x=0
client_y=0
wait_main() {
  main=""
  wait_for 30 "the main window" found_main
  eval "$(xdotool getwindowgeometry --shell "$main")"
  client_x=$X
  client_y=$((Y + HEIGHT - 533))
  [ "$client_x,$client_y" = "21,61" ] || fail "the client area opened at $client_x,$client_y, not 21,61"
}
# mousemove --sync waits for a motion, so there is none to a place the
# pointer is at already.
click_at() {
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "$1,$2" ] || xdotool mousemove --sync "$1" "$2"
  xdotool click 1
}
click_cell() {
  local i=$(($(printf '%d' "'$1") - 65))
  click_at $((client_x + 48 + 64 * (i % 4) + 32)) $((client_y + 120 + 64 * (i / 4) + 32))
}
# Answers the message box that must come up, with the keyboard.
answer_box() {
  box=""
  wait_for 15 "a message box ($1)" found_box
  shot "box-$1"
  xdotool windowfocus "$box" 2>/dev/null || true
  xdotool key Return
  wait_for 15 "the message box ($1) to close" no_box
}

# The first menu of the bar is パズル; its last item is ＶＥＬＴＲＩＸ　の終了.
menu_popup=""
found_popup() {
  local w
  for w in $(xdotool search --onlyvisible --class veltrix 2>/dev/null); do
    [ "$w" != "$main" ] || continue
    [ "$(xdotool getwindowname "$w")" = VELTRIX ] && continue
    menu_popup=$w
    return 0
  done
  return 1
}
quit_by_menu() {
  found_box && fail "a message box is open before quitting"
  menu_popup=""
  click_at $((client_x + 20)) $((client_y - 9))
  wait_for 10 "the パズル menu to open" found_popup
  eval "$(xdotool getwindowgeometry --shell "$menu_popup")"
  xdotool mousemove --sync $((X + WIDTH / 2)) $((Y + HEIGHT - 11))
  shot "menu-exit"
  xdotool click 1
  expect_exit 0
}
