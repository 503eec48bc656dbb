#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tests/layers.sh on a scratch copy of src/ with one bad include planted at a
# time: each kind must fail it, with the reason, and the clean copy pass.
#
#   bash tests/layers_planted.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: layers_planted.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file to plant in | line planted | what the failure must say
cases=(
  'stages/Library.cpp|#include "play/Game.h"|includes play/, which stages/ may not use'
  'stages/Library.cpp|#include "../play/Game.h"|climbs out of its folder'
  'stages/Library.cpp|#include <play/Game.h>|is ours; write it in quotes'
  'stages/Library.cpp|#include "Library.h"|does not name its folder'
  'shared/cells.h|#include "stages/Library.h"|includes stages/, which shared/ may not use'
  'solver/Solver.cpp|#include "play/Game.h"|includes play/, which solver/ may not use'
  'solver/Atlas.cpp|#  include "windows/Form1.h"|includes windows/, which solver/ may not use'
  'windows/Form1.cpp|#include "solver/Solver.h"|includes solver/, which windows/ may not use'
  'windows/Form1.cpp|#include <shared/cells.h>|is ours; write it in quotes'
  'play/Game.cpp|#include "../windows/Form1.h"|climbs out of its folder'
)

fail=0
copy() { rm -rf "$work/tree" && mkdir -p "$work/tree" && cp -r "$root/src" "$work/tree/"; }
copy
if ! out=$(bash "$root/tests/layers.sh" "$work/tree" 2>&1); then
  echo "FAIL: the clean copy fails already:"; echo "$out"; exit 1
fi
for c in "${cases[@]}"; do
  IFS='|' read -r file line reason <<<"$c"
  copy
  sed -i "1a $line" "$work/tree/src/$file"
  if out=$(bash "$root/tests/layers.sh" "$work/tree" 2>&1); then
    echo "FAIL: '$line' in $file passed"; fail=1
  elif ! grep -qF -- "$reason" <<<"$out"; then
    echo "FAIL: '$line' in $file failed without \"$reason\":"; echo "$out"; fail=1
  fi
done
[ $fail -eq 0 ] && echo "each planted include failed tests/layers.sh (${#cases[@]} kinds)"
exit $fail
