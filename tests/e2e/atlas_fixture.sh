#!/bin/bash
# SPDX-License-Identifier: MIT
# The whole atlas, once, for the tests that read it: the table and what the
# tool printed while building it. $1: the build directory.
set -u
if grep -q 'VELTRIX_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null; then
  echo "sanitizer build: the whole atlas is left to the plain build"
  exit 0
fi
rm -f "$1/test-atlas.bin" "$1/test-atlas.out"
"$1/veltrix-stages" atlas --out "$1/test-atlas.bin" >"$1/test-atlas.out.new" 2>&1 && mv "$1/test-atlas.out.new" "$1/test-atlas.out"
