#!/usr/bin/env bash
# The page's records in headless Chromium: page_records.mjs.
#
#   bash tests/web/records.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: records.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$here/site.bash"
need_site
node "$here/page_records.mjs" "$site"
