#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The C++ sources follow .clang-format. `clang-format -i FILE` mends one.
#
#   bash tests/format.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: format.sh SOURCE_DIR}"
command -v clang-format >/dev/null || { echo "SKIPPED: clang-format is not installed"; exit 77; }
if [ -d .git ] || [ -f .git ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tools tests bench fuzz packaging -name '*.cpp' -o -name '*.h' | sort)
fi
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} files follow .clang-format"
