#!/bin/bash
# SPDX-License-Identifier: MIT
# The hint book the game carries is what the stage tool makes from the
# shipped library today: every entry the search's own answer, none missing,
# none left from a library before. Its lines are searched position by
# position, so the sanitizer build leaves it to the plain one.
#
#   bash tests/e2e/hint_book.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (sanitizer build).
set -u
. "$(dirname "$0")/lib/expect.bash"
tool="$1/veltrix-stages"
root="$(cd "$(dirname "$0")/../.." && pwd)"
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
sanitized "$1" && { echo "sanitizer build: the book is checked by the plain build"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

expect 0 '^[0-9]+ positions on the optimal lines of 30 stages, written to ' "hint-book of data/" -- \
  "$tool" hint-book "$root/data" --out "$work/hint-book.bin"
cmp "$work/hint-book.bin" "$root/assets/hint-book.bin" ||
  { echo "FAIL: assets/hint-book.bin is not what 'veltrix-stages hint-book data --out assets/hint-book.bin' writes from data/ today"; fail=1; }
expect 2 'usage: veltrix-stages hint-book' "hint-book without --out" -- "$tool" hint-book "$root/data"
expect 1 'MENsample.txt' "hint-book of a folder with no library" -- "$tool" hint-book "$work" --out "$work/none.bin"
[ $fail -eq 0 ] && echo "passed: the hint book is the stage tool's from data/"
exit $fail
