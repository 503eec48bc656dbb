#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real window as a screen reader meets it: its accessibility tree and
# events read through AT-SPI (tests/e2e/atspi_play.py) under an X server and
# a D-Bus session of their own.
#
#   bash tests/e2e/atspi_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server, no AT-SPI).
set -euo pipefail

build=$(cd "${1:?usage: atspi_e2e.sh BUILD_DIR}" && pwd)
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/lib/x11.bash"
source "$here/lib/program_dir.bash"
source "$here/lib/game.bash"

need_game
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is not installed"
x11_start
export XDG_CONFIG_HOME="$work/config"
dir=$(new_dir)
write_library "$dir"
dbus-run-session -- /usr/bin/python3 "$here/atspi_play.py" "$dir"
