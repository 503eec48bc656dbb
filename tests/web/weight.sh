#!/usr/bin/env bash
# The page weight up to the first board, gzipped: weight.mjs.
#
#   bash tests/web/weight.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: weight.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$here/site.bash"
need_site
node "$here/weight.mjs" "$site"
