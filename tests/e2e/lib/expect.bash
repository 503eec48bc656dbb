# SPDX-License-Identifier: MIT
# expect STATUS PATTERN DESCRIPTION -- COMMAND...: runs COMMAND and wants
# its exit status and a line of its output (both streams) matching the
# extended regex PATTERN; sets fail=1 and shows the output otherwise.
expect() {
  local status="$1" pattern="$2" what="$3"
  shift 4
  local out got
  out="$("$@" 2>&1)"
  got=$?
  if [ "$got" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL: $what (exit $got, wanted $status and /$pattern/)"
    echo "$out" | head -20
    fail=1
  fi
}

# The whole atlas is cheap only in an optimised build without sanitizers.
sanitized() { grep -q 'VELTRIX_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null; }
