#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Both programs on the command line, as a terminal user meets them: help and
# version anywhere on the line and without a display, a bad option an error
# with status 2, and the game without a display one line on standard error
# and status 1, not an abort.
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
run 2 "" "^veltrix: Unknown option 'bogus'" "an unknown option" -- "${headless[@]}" "$game" --bogus
run 2 "" "unexpected argument 'stage.txt'" "an argument" -- "${headless[@]}" "$game" stage.txt
run 2 "" "Unknown option 'bogus'" "a bad option wins over --version" -- "${headless[@]}" "$game" --version --bogus
# One line, naming the reason, and exit 1 rather than Qt's abort (134).
run 1 "" "=veltrix: cannot open the game's window (could not connect to display); DISPLAY is not set" \
  "no display" -- "${headless[@]}" "$game"
run 1 "" "=veltrix: cannot open the game's window (could not connect to display :997); DISPLAY is \":997\"" \
  "a display that is not there" -- env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:997 "$game"

run 0 '^usage: veltrix-stages COMMAND' "" "veltrix-stages --help" -- "$tool" --help
run 0 "=veltrix-stages $version" "" "veltrix-stages --version" -- "$tool" --version
run 0 "=veltrix-stages $version" "" "--version after a command" -- "$tool" solve 2100001000000000 --version
run 0 '^usage: veltrix-stages solve' "" "a command's --help" -- "$tool" solve --help
run 2 "" 'usage: veltrix-stages' "an unknown command" -- "$tool" bogus
run 2 "" 'usage: veltrix-stages solve' "an unknown option of a command" -- "$tool" solve 2100001000000000 --bogus
run 2 "" 'usage: veltrix-stages COMMAND' "no command" -- "$tool"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
