#!/usr/bin/env bash
# Builds each layer probe of tests/LayerProbes.cmake: a probe of a layer's
# own header must compile; one of a header the layer's library does not show
# must fail, and for that header alone.
#
#   bash tests/layer_build.sh BUILD_DIR NAME:ok|NAME:HEADER...
set -uo pipefail
build=${1:?usage: layer_build.sh BUILD_DIR PROBE...}
shift
fail=0
for probe in "$@"; do
  name=${probe%%:*} header=${probe#*:}
  out=$(cmake --build "$build" --target "$name" 2>&1)
  status=$?
  if [ "$header" = ok ]; then
    [ $status -eq 0 ] || { echo "FAIL: $name does not build:"; echo "$out" | tail -20; fail=1; }
  elif [ $status -eq 0 ]; then
    echo "FAIL: $name builds: its layer sees $header"; fail=1
  elif ! grep -qE "$name\.cpp:.*($header: No such file|'$header' file not found)" <<<"$out"; then
    echo "FAIL: $name fails, but not for want of $header:"; echo "$out" | tail -20; fail=1
  fi
done
[ $fail -eq 0 ] && echo "$# layer probes: each layer sees its own headers and none it may not"
exit $fail
