#!/bin/bash
# Builds the whole atlas once, as BUILD_DIR/veltrix-atlas.bin, for the tests
# that read it (the ctest fixture atlas_table), and checks its figures.
# The table appears only when whole and checked.
#
#   bash tests/e2e/atlas_table.sh BUILD_DIR
#
# Exit 0 built, 1 failed, 77 skipped (sanitizer build).
set -u
tool="$1/veltrix-stages"
table="$1/veltrix-atlas.bin"
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
. "$(dirname "$0")/lib/expect.bash"
rm -f "$table"
if sanitized "$1"; then
  echo "sanitizer build: the whole atlas is left to the plain build"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
"$tool" atlas --out "$work/atlas.bin" >"$work/atlas.out" 2>&1 || { echo "FAIL: atlas"; cat "$work/atlas.out"; exit 1; }
grep -q '^all: layouts 43046721,' "$work/atlas.out" || { echo "FAIL: atlas figures"; fail=1; }
[ "$(grep -c '^pieces [0-9]*: layouts' "$work/atlas.out")" -eq 17 ] || { echo "FAIL: not one line per piece count"; fail=1; }
grep -q "the stage tool's star bands agree" "$work/atlas.out" || { echo "FAIL: the star bands are not the measured ones"; fail=1; }
[ "$(stat -c %s "$work/atlas.bin")" -le $((43046721 + 1024)) ] || { echo "FAIL: the table takes more than a byte a layout"; fail=1; }
grep '^atlas of' "$work/atlas.out"
[ $fail -eq 0 ] && mv "$work/atlas.bin" "$table"
exit $fail
