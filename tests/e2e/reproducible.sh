#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two checkouts of one commit give byte-identical Debian packages, built as
# a distributor builds them (cmake, cmake --build, cpack; the packaged
# programs alone, with the build type and options under test). The two
# clones lie in folders of different names and depths, their files carry
# checkout times a day apart, and the second is built under another umask,
# time zone, locale and home. Every time stamp in the package is the
# commit's. On a difference the files that differ are named.
#
#   bash tests/e2e/reproducible.sh BUILD_DIR
#
# The longest test: two builds from scratch, 64 s alone on 15 cores, 80 s
# to 4 minutes within the suite as the machine is more or less loaded.
#
# Exit 0 passed, 1 failed, 77 skipped (a sanitizer build, which is no
# package to ship; no Debian tools; a source that is no git checkout).
set -euo pipefail

build=$(cd "${1:?usage: reproducible.sh BUILD_DIR}" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
for tool in cpack dpkg-deb git; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps test)"
done
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(cache VELTRIX_SANITIZE)" = ON ] && skip "a sanitizer build is no package to ship"
source_dir=$(cache CMAKE_HOME_DIRECTORY)
commit=$(git -C "$source_dir" rev-parse --verify HEAD 2>/dev/null) || skip "$source_dir is no git checkout to clone"
commit_time=$(git -C "$source_dir" log -1 --format=%ct "$commit")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The time must come from the commit, not from the caller.
unset SOURCE_DATE_EPOCH

one=$work/one/veltrix
two=$work/a-second-checkout-in-a-longer-folder/deeper/veltrix-$commit
for tree in "$one" "$two"; do
  git clone --quiet --no-checkout "$source_dir" "$tree"
  git -C "$tree" checkout --quiet --detach "$commit"
done
find "$one" -path "$one/.git" -prune -o -exec touch -h -d "@$(($(date +%s) - 86400))" {} +

# configure, build and pack one clone into $1/build and $1/deb.
package() {
  local tree=$1
  cmake -S "$tree" -B "$tree/build" -DVELTRIX_TESTS=OFF -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" \
    -DVELTRIX_WERROR="$(cache VELTRIX_WERROR)" >"$tree.configure.log" 2>&1 ||
    fail "configure $tree: $(tail -5 "$tree.configure.log")"
  cmake --build "$tree/build" -j "$jobs" >"$tree.build.log" 2>&1 || fail "build $tree: $(tail -20 "$tree.build.log")"
  (cd "$tree/build" && cpack -G DEB -B "$tree/deb") >"$tree.cpack.log" 2>&1 ||
    fail "cpack in $tree: $(tail -5 "$tree.cpack.log")"
}
# Both at once, on half the cores each: their configure and pack steps,
# which run on one core, overlap.
jobs=$((($(nproc) + 1) / 2))
mkdir "$work/home"
(umask 022 && TZ=UTC LC_ALL=C package "$one") &
first_build=$!
(umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 HOME=$work/home package "$two") &
second_build=$!
wait "$first_build" || { kill "$second_build" 2>/dev/null; wait; exit 1; }
wait "$second_build" || exit 1

first=$(find "$one/deb" -maxdepth 1 -name '*.deb')
second=$(find "$two/deb" -maxdepth 1 -name '*.deb')
[ -n "$first" ] && [ -n "$second" ] || fail "cpack made no package"
if ! cmp -s "$first" "$second"; then
  for deb in "$first" "$second"; do
    mkdir -p "$deb.x"
    dpkg-deb -R "$deb" "$deb.x"
    dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time >"$deb.list"
    ar tv "$deb" >"$deb.members" 2>&1 || true
  done
  fail "the two packages differ: $(cmp "$first" "$second") $(diff -rq "$first.x" "$second.x" | head -5)" \
    "$(diff "$first.list" "$second.list" | head -6) $(diff "$first.members" "$second.members" | head -6)"
fi

# Every time stamp, of the archive's members and of the files in it, is the
# commit's, and each member's mode 644.
want=$(TZ=UTC date -d "@$commit_time" '+%Y-%m-%d %H:%M:%S')
stamps=$(dpkg-deb --fsys-tarfile "$first" | TZ=UTC tar -tv --full-time | awk '{print $4 " " $5}' | sort -u)
[ "$stamps" = "$want" ] || fail "the files' time stamps are not the commit's $want: $stamps"
# An ar member's header: 60 bytes, its time from byte 16, mode from 40,
# size from 48.
offset=8
size=$(stat -c %s "$first")
while [ "$offset" -lt "$size" ]; do
  header=$(dd if="$first" bs=1 skip="$offset" count=60 status=none)
  name=${header:0:16} stamp=${header:16:12} mode=${header:40:8} length=${header:48:10}
  [ "${stamp%% *}" = "$commit_time" ] && [ "${mode%% *}" = 100644 ] ||
    fail "the member ${name%% *}: time ${stamp%% *} (not the commit's $commit_time) or mode ${mode%% *} (not 100644)"
  length=${length%% *}
  offset=$((offset + 60 + length + length % 2))
done
echo "passed: $(basename "$first") the same from both checkouts, every stamp the commit's ($want UTC)"
