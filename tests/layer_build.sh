#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the layer probes of tests/LayerProbes.cmake: the probes of a
# layer's own headers must compile; each probe of a header the layer's
# library does not show must fail, and for want of that header.
#
#   bash tests/layer_build.sh BUILD_DIR NAME:ok|NAME:HEADER...
set -uo pipefail
build=${1:?usage: layer_build.sh BUILD_DIR PROBE...}
shift
ok=() bad=() declare -A header
for probe in "$@"; do
  name=${probe%%:*}
  if [ "${probe#*:}" = ok ]; then ok+=("$name"); else bad+=("$name"); header[$name]=${probe#*:}; fi
done
case "$(grep -m1 '^CMAKE_GENERATOR:' "$build/CMakeCache.txt")" in
  *Ninja*) keep_going=(-k 0) ;;
  *) keep_going=(-k) ;;
esac

fail=0
if ! out=$(cmake --build "$build" -j 4 --target "${ok[@]}" 2>&1); then
  echo "FAIL: a layer's own headers do not build:"; echo "$out" | grep -E 'error|Error' | head -20; fail=1
fi
# All the refused ones in one build that goes on past each failure.
out=$(cmake --build "$build" -j 4 --target "${bad[@]}" -- "${keep_going[@]}" 2>&1)
for name in "${bad[@]}"; do
  h=${header[$name]}
  grep -qE "$name\.cpp:.*($h: No such file|'$h' file not found)" <<<"$out" ||
    { echo "FAIL: $name does not fail for want of $h: its layer sees it"; fail=1; }
done
[ $fail -eq 0 ] && echo "${#ok[@]} layers see their own headers; ${#bad[@]} headers they may not use are refused"
exit $fail
