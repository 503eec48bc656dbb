#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser edition into BUILD_DIR/web for the browser tests, its
# CMake tree in BUILD_DIR/web.obj. The test set of scripts/install-deps
# brings Emscripten; only a machine set up without it skips.
#
#   bash tests/web/build.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: build.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v em++ >/dev/null; then
  echo "SKIPPED: no em++ (scripts/install-deps web installs Emscripten)"
  exit 77
fi
mkdir -p "$build"
"$root/scripts/build-web" "$build/web" "$build/web.obj" >"$build/web-build.log" 2>&1 || {
  cat "$build/web-build.log"
  echo "FAILED: the browser edition does not build"
  exit 1
}
echo "built the browser edition into $build/web"
