#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Debian's screen reader itself over the real window: Orca under an X server
# and a D-Bus session of their own, its speech written to its debug file
# (the SPEECH OUTPUT lines), while stage 1 is played by keys alone. It must
# say each cell as the cursor reaches it, the selection, each jump's result
# and the solve.
#
#   bash tests/e2e/orca_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server, no Orca, a sanitizer build).
set -euo pipefail

build=$(cd "${1:?usage: orca_e2e.sh BUILD_DIR}" && pwd)
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib/x11.bash"
source "$here/lib/program_dir.bash"
source "$here/lib/game.bash"

need_game
# Under the sanitizers the game answers Orca's key events too late for its
# speech to keep up (Qt's key-event calls time out); the AT-SPI test checks
# the events there.
grep -q "^VELTRIX_SANITIZE:[A-Z]*=ON" "$build/CMakeCache.txt" && skip "a sanitizer build is too slow for Orca"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
command -v orca >/dev/null || skip "orca is not installed"
x11_start
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$work/run" "$work/prefs" && chmod 700 "$work/run"
seen_guide "$XDG_CONFIG_HOME"
dir=$(new_dir)
write_library "$dir"
export dir work
log="$work/orca.log"
# The keys of stage 1 and what each makes Orca say first (the first arrow
# shows the cursor where the focus is, on A, and moves nothing): to B and back, A chosen, on to C, the jump; the piece now on C
# chosen again, down over G to K, the second jump, which solves the stage.
steps=("Right|" "Right|B：裏" "Left|A：表" "space|Aを選択。着地点：C" "Right|B：裏" "Right|C：空き（着地点）"
       "space|AからCまで。B：表" "space|Cを選択。" "Down|G：裏" "Down|K：空き（着地点）" "space|CからKまで。G：表")
steps_text=$(printf '%s\n' "${steps[@]}")
export steps_text

# Orca and the game on one session bus; Orca's settings in a scratch folder,
# none of the machine's kept (GSETTINGS_BACKEND=memory). No speech server is
# started (SPEECHD_CMD a command that refuses): Orca writes what it would say
# to its debug file all the same. That file is written in blocks, so each key
# waits a while for what it should make Orca say (which the next key's own
# lines push out), and the file is read whole once Orca has closed it.
timeout 270 dbus-run-session -- bash -c '
  set -u
  export GSETTINGS_BACKEND=memory SPEECHD_CMD=/bin/false
  log="$work/orca.log"
  orca --replace -u "$work/prefs" --debug-file "$log" >"$work/log.orca" 2>&1 &
  orca=$!
  since() { tail -c +"$1" "$log" 2>/dev/null | grep -q -F -- "$2"; }
  pace() {  # FROM TEXT SECONDS: until TEXT is in the file after byte FROM, or the time is up
    local deadline=$((SECONDS + $3))
    until since "$1" "$2" || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
  }
  # Orca listens once it has registered for the window events.
  pace 1 "registering listener for: window:activate" 60
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$dir/veltrix" >"$work/log.game" 2>&1 &
  game=$!
  for _ in $(seq 600); do
    w=$(xdotool search --onlyvisible --name "^VELTRIX$" 2>/dev/null | head -n1) && [ -n "$w" ] && break
    sleep 0.05
  done
  [ -n "${w:-}" ] || { kill "$game" "$orca"; exit 0; }
  # No window manager: the focus given to the window as a click would. Orca
  # presents the window and the cell in focus again; the keys wait for that,
  # else it may drop the first cells as old news.
  from=$(($(stat -c %s "$log") + 1))
  timeout 20 xdotool windowfocus --sync "$w"
  pace "$from" "A：表" 30
  sleep 0.5
  mapfile -t steps <<<"$steps_text"
  for step in "${steps[@]}"; do
    from=$(($(stat -c %s "$log") + 1))
    xdotool key --delay 40 "${step%%|*}"
    pace "$from" "${step#*|}" 20
    sleep 0.3
  done
  sleep 1
  kill "$game" "$orca" 2>/dev/null
  wait "$game" "$orca" 2>/dev/null
  true
' || echo "the session ended after 270 s: what Orca said by then follows"
[ -s "$log" ] || fail "Orca wrote no debug file: $(head -c 300 "$work/log.orca")"
echo "Orca said:"
grep "SPEECH OUTPUT: " "$log" | sed "s/^.*SPEECH OUTPUT: /    /" || true
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$log" || fail "Orca did not start"
# What each step must make Orca say, in the order played.
spoken=$(grep "SPEECH OUTPUT: " "$log")
for step in "|A：表" "${steps[@]}"; do
  want=${step#*|}
  [ -n "$want" ] || continue
  line=$(printf '%s\n' "$spoken" | grep -n -F -m1 -- "SPEECH OUTPUT: '$want" | cut -d: -f1) ||
    fail "Orca did not say \"$want\" (after what it said before)"
  spoken=$(printf '%s\n' "$spoken" | tail -n +"$((line + 1))")
done
# The solve is said with the last jump, in one utterance.
grep -A2 -F "SPEECH OUTPUT: 'CからKまで。G：表" "$log" | grep -q -F "クリア　おめでとう！" ||
  fail "the solve was not said with the last jump"
echo "passed: Orca says each cell the cursor reaches, the selection, each jump and the solve"
