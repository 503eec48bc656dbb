#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds BUILD_DIR/web-next for the upgrade test: the page of this commit
# over the shipped library as a later version might ship it, stage 2
# changed (its pieces mirrored, "0,1,1,2" becoming "2,1,1,0") and a stage
# 31 added (A face-up over a face-down B, 1 MOVE 1 JUMP). It reuses what
# web_build compiled (BUILD_DIR/web.obj): only the page's module is linked
# again over the changed library.
#
#   bash tests/web/build_next.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: build_next.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# Made beside, then copied over only where it differs, so a build with
# nothing changed links nothing again.
data=$build/web-next.data
fresh=$data.new
rm -rf "$fresh"
mkdir -p "$fresh" "$data"
cp "$root/data/MENsample.txt" "$root/data/BESTsample.txt" "$root/data/DATAsample.txt" "$fresh/"
[ "$(sed -n 10p "$fresh/MENsample.txt")" = $'0,1,1,2\r' ] || {
  echo "FAILED: stage 2's third row is no longer 0,1,1,2; change this script with the library"
  exit 1
}
sed -i $'1s/.*/31\r/; 10s/.*/2,1,1,0\r/' "$fresh/MENsample.txt"
printf '1\r\n2,1,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n' >>"$fresh/MENsample.txt"
sed -i $'1s/.*/31\r/' "$fresh/BESTsample.txt"
printf '1,1\r\n' >>"$fresh/BESTsample.txt"
{ printf '99,99,0\r\n'; for _ in $(seq 99); do printf '""\r\n'; done; } >>"$fresh/DATAsample.txt"
for name in MENsample.txt BESTsample.txt DATAsample.txt; do
  cmp -s "$fresh/$name" "$data/$name" || cp "$fresh/$name" "$data/$name"
done
rm -rf "$fresh"
# Every stage solvable at its best-known record (the rules of a release,
# such as its stage count, are not this library's to keep).
"$build/veltrix-stages" check "$data" >"$build/web-next-check.log" 2>&1 || true
grep -q '^31 stages: 0 unsolvable, 0 impossible best records, 0 improvable,' "$build/web-next-check.log" || {
  cat "$build/web-next-check.log"
  echo "FAILED: the changed library is not solvable at its best-known records"
  exit 1
}
if ! command -v em++ >/dev/null; then
  echo "SKIPPED: no em++ (scripts/install-deps web installs Emscripten)"
  exit 77
fi
objects=$build/web.obj
[ -f "$objects/CMakeCache.txt" ] || { echo "FAILED: no $objects: web_build failed"; exit 1; }
# Debian's em++ finds its acorn module only here (as scripts/build-web).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
{
  cmake -S "$root/src/web" -B "$objects" -DVELTRIX_NEXT_DATA="$(cd "$data" && pwd)" \
    -DVELTRIX_NEXT_SITE_DIR="$(cd "$build" && pwd)/web-next" &&
    cmake --build "$objects" --target veltrix_next_site -j "${JOBS:-4}"
} >"$build/web-next-build.log" 2>&1 || {
  cat "$build/web-next-build.log"
  echo "FAILED: the second site does not build"
  exit 1
}
echo "built the browser edition over the changed library into $build/web-next"
