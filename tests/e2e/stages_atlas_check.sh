#!/bin/bash
# SPDX-License-Identifier: MIT
# The stage tool on the whole atlas that the fixture atlas builds once
# (test-atlas.bin): the figures the tool printed building it, and the
# table against the search on random layouts of every piece count.
#
#   bash tests/e2e/stages_atlas_check.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (sanitizer build, no table).
set -u
. "$(dirname "$0")/lib/atlas_fixture.bash"

grep -q '^all: layouts 43046721,' "$report" || { echo "FAIL: atlas figures"; fail=1; }
[ "$(grep -c '^pieces [0-9]*: layouts' "$report")" -eq 17 ] || { echo "FAIL: not one line per piece count"; fail=1; }
grep -q "the stage tool's star bands agree" "$report" || { echo "FAIL: the star bands are not the measured ones"; fail=1; }
[ "$(stat -c %s "$atlas")" -le $((43046721 + 1024)) ] || { echo "FAIL: the table takes more than a byte a layout"; fail=1; }
expect 0 ' 0 different$' "the atlas against the search on random layouts" -- "$tool" atlas --check 150 --atlas "$atlas"
exit $fail
