#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The stage tool of an installed copy, run by an ordinary user (uid 65534
# when the tests run as root): with no folder, check reads the shipped
# library from ../share/veltrix; the atlas lives in the user's cache
# directory, where solve, generate and atlas --check look for it, and atlas
# fails at once when it cannot write there. Reports go to standard error,
# results to standard output.
#
#   bash tests/e2e/installed_tool.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no setpriv to drop root with).
set -uo pipefail

build=$(cd "${1:?usage: installed_tool.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 0711 "$work"
failed=0
fail() { echo "FAILED: $*"; failed=1; }

root=$work/root
cmake --install "$build" --prefix "$root/usr" >"$work/install.log" 2>&1 || { echo "FAILED: cmake --install"; exit 1; }
tool=$root/usr/games/veltrix-stages

user=()
home=$work/home
mkdir -m 0700 "$home"
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || { echo "SKIPPED: no setpriv to run as an ordinary user"; exit 77; }
  user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown 65534:65534 "$home"
fi
as_user() { "${user[@]}" env -u XDG_CACHE_HOME HOME="$home" "$@" >"$work/out" 2>"$work/err" </dev/null; }
say() { echo "exit $1; stdout: $(head -c 300 "$work/out"); stderr: $(head -c 300 "$work/err")"; }

as_user "$tool" check
status=$?
[ "$status" = 0 ] && grep -q '^30 stages: 0 unsolvable' "$work/out" || fail "check with no folder: $(say $status)"

# No atlas yet: solve searches, generate and atlas --check say where they looked.
cache=$home/.cache/veltrix/veltrix-atlas.bin
as_user "$tool" solve 2100001000000000
status=$?
[ "$status" = 0 ] && grep -q '^searched' "$work/out" || fail "solve without an atlas: $(say $status)"
as_user "$tool" generate --count 1
status=$?
[ "$status" = 2 ] && grep -qF "$cache" "$work/err" && [ ! -s "$work/out" ] || fail "generate without an atlas: $(say $status)"
as_user "$tool" atlas --check 1
status=$?
[ "$status" = 2 ] && grep -qF "$cache" "$work/err" || fail "atlas --check without an atlas: $(say $status)"

# A table in the cache is the one read: a damaged one is reported by its path.
"${user[@]}" mkdir -p "$(dirname "$cache")"
"${user[@]}" sh -c "printf 'VELTRIX atlas 1\n' >'$cache'"
for command in "solve 2100001000000000" "generate --count 1" "atlas --check 1"; do
  # shellcheck disable=SC2086
  as_user "$tool" $command
  status=$?
  [ "$status" = 2 ] && grep -qF "$cache" "$work/err" || fail "$command with a damaged atlas in the cache: $(say $status)"
done
# XDG_CACHE_HOME moves it.
xdg=$work/xdg
mkdir -p "$xdg/veltrix" && cp "$cache" "$xdg/veltrix/" && chown -R "$(stat -c %u:%g "$home")" "$xdg"
"${user[@]}" env XDG_CACHE_HOME="$xdg" HOME="$home" "$tool" solve 2100001000000000 >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 2 ] && grep -qF "$xdg/veltrix/veltrix-atlas.bin" "$work/err" || fail "solve under XDG_CACHE_HOME: $(say $status)"

# A cache the user cannot write: atlas fails before building, in well under
# the seconds a build takes, and writes nothing.
locked=$work/locked
mkdir -m 0555 "$locked"
start=$(date +%s)
"${user[@]}" env XDG_CACHE_HOME="$locked" HOME="$home" "$tool" atlas >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 1 ] && grep -qF "$locked/veltrix" "$work/err" && [ ! -s "$work/out" ] &&
  [ $(($(date +%s) - start)) -lt 3 ] || fail "atlas into a cache it cannot write: $(say $status)"

# A read error of check is a report: standard error, not standard output.
mkdir -m 0755 "$work/empty"
as_user "$tool" check "$work/empty"
status=$?
[ "$status" = 1 ] && grep -q 'MENsample.txt' "$work/err" && [ ! -s "$work/out" ] || fail "check of an empty folder: $(say $status)"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
