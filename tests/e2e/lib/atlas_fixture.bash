# SPDX-License-Identifier: MIT
# For a script that reads the whole atlas the fixture atlas built: sets
# tool, atlas (the table), report (what the tool printed building it), data,
# work (removed at exit) and fail=0, and skips the script (77) in a
# sanitizer build, where no table is built. Sourced with the build
# directory as $1.
tool="$1/veltrix-stages"
atlas="$1/test-atlas.bin"
report="$1/test-atlas.out"
data="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../data" && pwd)"
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/expect.bash"
if sanitized "$1"; then
  echo "sanitizer build: the whole atlas is left to the plain build"
  exit 77
fi
[ -f "$atlas" ] && [ -f "$report" ] || { echo "no $atlas and $report: run e2e_atlas_fixture first"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
