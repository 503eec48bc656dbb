#!/bin/bash
# SPDX-License-Identifier: MIT
# The table of five-star layouts the game carries is the one the stage tool
# makes from the whole atlas the fixture built (test-atlas.bin).
#
#   bash tests/e2e/stages_atlas_five_stars.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (sanitizer build, no table).
set -u
. "$(dirname "$0")/lib/atlas_fixture.bash"
shipped="$(dirname "$0")/../../assets/five-stars.bin"

expect 0 '^25870 five-star layouts, 3312 up to symmetry' "five-stars over the atlas" -- \
  "$tool" five-stars --atlas "$atlas" --out "$work/five-stars.bin"
cmp "$work/five-stars.bin" "$shipped" || { echo "FAIL: assets/five-stars.bin is not the table the atlas gives"; fail=1; }
expect 2 'usage: veltrix-stages five-stars' "five-stars without --out" -- "$tool" five-stars --atlas "$atlas"
exit $fail
