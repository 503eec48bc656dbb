#!/bin/bash
# SPDX-License-Identifier: MIT
# The shipped library as its designer reads it (check --shipped --design), and the
# atlas rebuilding it byte for byte: generate --library with the seed the
# README names. $1: the build directory; the atlas is the fixture's.
set -u
tool="$1/veltrix-stages"
atlas="$1/test-atlas.bin"
data="$(cd "$(dirname "$0")/../../data" && pwd)"
readme="$(dirname "$0")/../../README.md"
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
# The rules themselves are the logic tests' under the sanitizers, and the
# shipped data's are proved by the stage tool's test there too.
if grep -q 'VELTRIX_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null; then
  echo "sanitizer build: the atlas and the design report are left to the plain build"
  exit 0
fi

out="$("$tool" check "$data" --shipped --design)" || { echo "FAIL: check --shipped of the shipped data"; echo "$out" | grep RULE; fail=1; }
grep -q '^every rule of the shipped library holds$' <<<"$out" || { echo "FAIL: a rule is broken"; fail=1; }
[ "$(grep -cE '^design [0-9]+: optimum [0-9]+/[0-9]+, [0-9]+ pieces, longest run [0-9]+, ideas .*; new .*; shared boards none; longest shared run [1-5] with stage [0-9]+$' <<<"$out")" -eq 30 ] ||
  { echo "FAIL: not one design line per stage, each sharing no board and no run of six jumps"; fail=1; }
# The README's order of ideas is the one the first stages bring in.
for s in 1 2 3 4 5 6 7; do
  idea="$(grep "^design $s:" <<<"$out" | sed 's/.*; new \(.*\); shared.*/\1/')"
  grep -q "^| $s | .* | $idea |" "$readme" || { echo "FAIL: the README's table does not say stage $s brings in \"$idea\""; fail=1; }
done

[ -f "$atlas" ] || { echo "FAIL: no atlas at $atlas (the fixture makes it)"; exit 1; }
seed="$(sed -n 's/.*`generate --library DIR --seed \([0-9]*\)` writes.*/\1/p' "$readme")"
[ -n "$seed" ] || { echo "FAIL: the README names no seed"; exit 1; }
mkdir "$work/made"
"$tool" generate --atlas "$atlas" --library "$work/made" --seed "$seed" >"$work/made.out" 2>&1 ||
  { echo "FAIL: generate --library --seed $seed"; cat "$work/made.out"; exit 1; }
for f in MENsample.txt BESTsample.txt DATAsample.txt; do
  cmp "$data/$f" "$work/made/$f" || { echo "FAIL: $f is not what generate --seed $seed writes"; fail=1; }
done
[ $fail -eq 0 ] && echo "passed: the shipped library keeps every rule and is generate --seed $seed's"
exit $fail
