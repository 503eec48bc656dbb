#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser edition into BUILD_DIR/web for the browser tests (or
# into BUILD_DIR/NAME over the shipped library in DATA_DIR). The test set
# of scripts/install-deps brings Emscripten; only a machine set up without
# it skips.
#
#   bash tests/web/build.sh BUILD_DIR [NAME DATA_DIR]
set -euo pipefail
build=${1:?usage: build.sh BUILD_DIR [NAME DATA_DIR]}
name=${2:-web}
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v em++ >/dev/null; then
  echo "SKIPPED: no em++ (scripts/install-deps web installs Emscripten)"
  exit 77
fi
mkdir -p "$build"
VELTRIX_DATA=${3:-$root/data} "$root/scripts/build-web" "$build/$name" "$build/$name.obj" >"$build/$name-build.log" 2>&1 || {
  cat "$build/$name-build.log"
  echo "FAILED: the browser edition does not build"
  exit 1
}
echo "built the browser edition into $build/$name"
