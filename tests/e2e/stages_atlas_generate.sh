#!/bin/bash
# SPDX-License-Identifier: MIT
# The stage tool on the whole atlas that the fixture atlas builds once
# (test-atlas.bin): layouts and a whole library picked from it.
#
#   bash tests/e2e/stages_atlas_generate.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (sanitizer build, no table).
set -u
. "$(dirname "$0")/lib/atlas_fixture.bash"

# The last stage is one of the very hardest layouts there are.
hardest="$("$tool" generate --atlas "$atlas" --hardest --count 1 | cut -d' ' -f1)"
last="$(tr -d '\r' <"$data/MENsample.txt" | tail -4 | tr -d ',\n')"
optimum() { "$tool" solve "$1" --atlas "$atlas" | grep '^optimum' | cut -d: -f1; }
[ -n "$hardest" ] && [ "$(optimum "$last")" = "$(optimum "$hardest")" ] ||
  { echo "FAIL: the last stage $last is not as hard as $hardest"; fail=1; }
expect 0 'difficulty 3' "generate of layouts of one difficulty" -- "$tool" generate --atlas "$atlas" --count 2 --stars 3 --seed 5
expect 0 '^[0-2]{16} .* optimum 5/8 ' "generate of layouts of one optimum" -- "$tool" generate --atlas "$atlas" --optimum 5/8 --count 3
expect 1 'only 0 such' "generate of an optimum no layout has" -- "$tool" generate --atlas "$atlas" --optimum 30/30

mkdir "$work/made"
expect 0 '^30 ' "generate of a library" -- "$tool" generate --atlas "$atlas" --library "$work/made" --seed 9
expect 0 '^every rule of the shipped library holds$' "the made library keeps every rule" -- "$tool" check "$work/made" --shipped
# The three files and nothing else: the test of the folder leaves nothing.
[ "$(ls -A "$work/made" | tr '\n' ' ')" = "BESTsample.txt DATAsample.txt MENsample.txt " ] ||
  { echo "FAIL: the made library's folder holds $(ls -A "$work/made" | tr '\n' ' ')"; fail=1; }
exit $fail
