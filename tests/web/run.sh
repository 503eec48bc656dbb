#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one browser test against the built site in headless Chromium:
#
#   bash tests/web/run.sh BUILD_DIR TEST.mjs
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR TEST.mjs}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$here/site.bash"
need_site
node "$here/${2:?usage: run.sh BUILD_DIR TEST.mjs}" "$site"
