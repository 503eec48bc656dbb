# SPDX-License-Identifier: MIT
# The built game for the end-to-end scripts. Every build with the Qt front
# end makes it, so a missing one is a fault, not a reason to skip; only a
# build configured without the front end skips. Sourced after setting
# `build`.
#
# The game and the stage tool speak Japanese here whatever the machine's
# locale: the scripts read the Japanese texts. The English game is asked
# for by LANGUAGE=en.
export LANGUAGE=ja
# A fresh data folder is a new player's, whom the guide greets by itself:
# the scripts' settings say it was seen, never the player's own settings.
seen_guide() {  # CONFIG_HOME
  mkdir -p "$1/veltrix"
  [ -f "$1/veltrix/veltrix.conf" ] || printf '[General]\nGuideSeen=true\n' >"$1/veltrix/veltrix.conf"
}
export XDG_CONFIG_HOME="$build/e2e-config"
seen_guide "$XDG_CONFIG_HOME"
need_game() {
  [ -x "$build/veltrix" ] && return 0
  if grep -Eqix 'VELTRIX_GUI:BOOL=(OFF|0|FALSE|NO|N)' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "SKIPPED: a build without the Qt front end (VELTRIX_GUI off) has no game to run"
    exit 77
  fi
  echo "FAILED: there is no $build/veltrix, though the build has the Qt front end" >&2
  exit 1
}
