#!/bin/bash
# The whole atlas, once, for the tests that read it. $1: the build directory.
set -u
if grep -q 'VELTRIX_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null; then
  echo "sanitizer build: the whole atlas is left to the plain build"
  exit 0
fi
"$1/veltrix-stages" atlas --out "$1/test-atlas.bin" >/dev/null
