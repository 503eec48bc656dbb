#!/bin/bash
# SPDX-License-Identifier: MIT
# The stage tool on the whole atlas that the fixture atlas builds once
# (test-atlas.bin): its answers on the shipped stages against the search,
# and a damaged copy.
#
#   bash tests/e2e/stages_atlas_solve.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (sanitizer build, no table).
set -u
. "$(dirname "$0")/lib/atlas_fixture.bash"

# Every shipped stage: the table's optimum is the search's, its move list replays.
for layout in $(tr -d '\r' <"$data/MENsample.txt" | awk 'NR > 1 && (NR - 2) % 5 != 0' | tr -d ',' | paste -d '' - - - -); do
  expect 0 'the search agrees' "stage $layout from the table" -- "$tool" solve "$layout" --atlas "$atlas" --check
done
expect 1 '^unsolvable' "an unsolvable layout from the table" -- "$tool" solve 0100000000002002 --atlas "$atlas" --check
expect 0 'the search agrees' "a layout solved at the start from the table" -- "$tool" solve 2200000000000000 --atlas "$atlas" --check
cp "$atlas" "$work/broken.bin"
printf '\x07' | dd of="$work/broken.bin" bs=1 seek=1000000 conv=notrunc 2>/dev/null
expect 2 'checksum' "a damaged table" -- "$tool" solve 2100001000000000 --atlas "$work/broken.bin"
exit $fail
