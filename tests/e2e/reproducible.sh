#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of one source in different directories give byte-identical
# Debian packages: the build under test, and a fresh one of the packaged
# programs alone (no tests, the same build type and options) in a scratch
# directory with a longer name, each packed by CPack. On a difference the
# files that differ are named.
#
#   bash tests/e2e/reproducible.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (a sanitizer build, which is no
# package to ship, or no Debian tools).
set -euo pipefail

build=$(cd "${1:?usage: reproducible.sh BUILD_DIR}" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps test)"
done
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(cache VELTRIX_SANITIZE)" = ON ] && skip "a sanitizer build is no package to ship"
source_dir=$(cache CMAKE_HOME_DIRECTORY)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

other=$work/a-second-build-directory
cmake -S "$source_dir" -B "$other" -DVELTRIX_TESTS=OFF -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
  -DVELTRIX_WERROR="$(cache VELTRIX_WERROR)" >"$work/configure.log" 2>&1 ||
  fail "configure: $(tail -5 "$work/configure.log")"
cmake --build "$other" -j "$(nproc)" >"$work/build.log" 2>&1 || fail "build: $(tail -20 "$work/build.log")"
for tree in "$build" "$other"; do
  out=$work/deb-$(basename "$tree")
  (cd "$tree" && cpack -G DEB -B "$out") >"$work/cpack.log" 2>&1 || fail "cpack in $tree: $(tail -5 "$work/cpack.log")"
done
first=$(find "$work/deb-$(basename "$build")" -maxdepth 1 -name '*.deb')
second=$(find "$work/deb-$(basename "$other")" -maxdepth 1 -name '*.deb')
[ -n "$first" ] && [ -n "$second" ] || fail "cpack made no package"
if ! cmp -s "$first" "$second"; then
  for deb in "$first" "$second"; do
    mkdir -p "$deb.x"
    dpkg-deb -R "$deb" "$deb.x"
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.list"
  done
  fail "the two packages differ: $(diff -rq "$first.x" "$second.x" | head -5) $(diff "$first.list" "$second.list" | head -6)"
fi
echo "passed: $(basename "$first") the same from both builds"
