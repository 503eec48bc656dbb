#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Both programs on the command line, as a terminal user meets them: help and
# version anywhere on the line and without a display, a bad option an error
# with status 2, and the game without a display, or with one that never
# answers, one line on standard error and status 1, not an abort or a hang.
#
#   bash tests/e2e/command_line.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no Qt front end).
set -uo pipefail

build=$(cd "${1:?usage: command_line.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
failed=0

# matches FILE PATTERN: "" when FILE must be empty, "=TEXT" for exactly
# the one line TEXT, else an extended regex some line matches.
matches() {
  case $2 in
    "") [ ! -s "$1" ] ;;
    =*) [ "$(cat "$1")" = "${2#=}" ] && [ "$(wc -l <"$1")" = 1 ] ;;
    *) grep -qE -- "$2" "$1" ;;
  esac
}
# run STATUS STDOUT STDERR DESCRIPTION -- COMMAND...: the status, and each
# stream as matches() takes it.
run() {
  local status=$1 out_pattern=$2 err_pattern=$3 what=$4
  shift 5
  "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$status" ] || ! matches "$work/out" "$out_pattern" || ! matches "$work/err" "$err_pattern"; then
    echo "FAILED: $what: exit $got (wanted $status)"
    echo "  stdout: $(head -c 400 "$work/out")"
    echo "  stderr: $(head -c 400 "$work/err")"
    failed=1
  fi
}
# Nothing to show a window on: no X, no Wayland, Qt's default platform.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
game=$build/veltrix
tool=$build/veltrix-stages

run 0 '^  -v, --version' "" "veltrix --help" -- "${headless[@]}" "$game" --help
run 0 '^使い方: veltrix' "" "veltrix -h after a Qt option" -- "${headless[@]}" "$game" -platform xcb -h
# The help follows the locale, LANGUAGE first, as the window does.
run 0 '^Usage: veltrix' "" "veltrix --help under LANGUAGE=en" -- "${headless[@]}" LANGUAGE=en "$game" --help
run 0 '^Usage: veltrix' "" "veltrix --help under LANG=C" -- "${headless[@]}" -u LANGUAGE LANG=C "$game" --help
run 0 '^使い方: veltrix' "" "veltrix --help under LANG=ja_JP.UTF-8" -- \
  "${headless[@]}" -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8 "$game" --help
run 0 "=veltrix $version" "" "veltrix --version" -- "${headless[@]}" "$game" --version
run 0 "=veltrix $version" "" "--version after a Qt option" -- "${headless[@]}" "$game" -style fusion --version
run 0 "=veltrix $version" "" "veltrix -v" -- "${headless[@]}" "$game" -v
run 2 "" "^veltrix: Unknown option 'bogus'" "an unknown option" -- "${headless[@]}" "$game" --bogus
run 2 "" "unexpected argument 'stage.txt'" "an argument" -- "${headless[@]}" "$game" stage.txt
run 0 '^  --stage DIGITS +Start on the stage of this code' "" "--help tells of --stage" -- "${headless[@]}" LANGUAGE=en "$game" --help
run 2 "" "Missing value after '--stage'" "--stage without its code" -- "${headless[@]}" "$game" --stage
run 2 "" "Unknown option 'bogus'" "a bad option wins over --version" -- "${headless[@]}" "$game" --version --bogus
# One line, naming the reason, and exit 1 rather than Qt's abort (134).
run 1 "" "=veltrix: cannot open the game's window (could not connect to display); DISPLAY is not set" \
  "no display" -- "${headless[@]}" "$game"
run 1 "" "=veltrix: cannot open the game's window (could not connect to display :997); DISPLAY is \":997\"" \
  "a display that is not there" -- env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:997 "$game"
# A display that takes the connection and never answers: the game gives up
# after 5 seconds rather than hang.
python3 -c '
import socket, sys
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
held = []
while True:
    held.append(s.accept()[0])
' >"$work/port" &
silent=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
if [ "${port:-0}" -gt 6000 ]; then
  start=$SECONDS
  run 1 "" "=veltrix: cannot open the game's window (the display did not answer within 5 seconds); DISPLAY is \"127.0.0.1:$((port - 6000))\"" \
    "a display that never answers" -- env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=127.0.0.1:$((port - 6000)) timeout 30 "$game"
  [ $((SECONDS - start)) -le 15 ] || { echo "FAILED: the game waited $((SECONDS - start)) s for a silent display"; failed=1; }
else
  echo "FAILED: no port for the silent display: '$port'"
  failed=1
fi
kill "$silent"

run 0 '^usage: veltrix-stages COMMAND' "" "veltrix-stages --help" -- "$tool" --help
run 0 "=veltrix-stages $version" "" "veltrix-stages --version" -- "$tool" --version
run 0 "=veltrix-stages $version" "" "--version after a command" -- "$tool" solve 2100001000000000 --version
run 0 "=veltrix-stages $version" "" "veltrix-stages -v" -- "$tool" -v
run 0 "=veltrix-stages $version" "" "-v after a command" -- "$tool" check -v
run 0 '^usage: veltrix-stages solve' "" "a command's --help" -- "$tool" solve --help
run 2 "" 'usage: veltrix-stages' "an unknown command" -- "$tool" bogus
run 2 "" 'usage: veltrix-stages solve' "an unknown option of a command" -- "$tool" solve 2100001000000000 --bogus
run 2 "" 'usage: veltrix-stages COMMAND' "no command" -- "$tool"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
