#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The desktop game and the page side by side: the desktop's start-up window
# is shot and stage 1 solved in it with real clicks, then page_vs_desktop.mjs
# compares the page with both.
#
#   bash tests/web/desktop_vs_page.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: desktop_vs_page.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
data=$(cd "$here/../../data" && pwd)
source "$here/../e2e/lib/x11.bash"
source "$here/../e2e/lib/game.bash"
source "$here/site.bash"
need_game
need_site
command -v import >/dev/null || fail "import is missing: scripts/install-deps test"
x11_start

dir="$work/desktop"
mkdir "$dir"
cp "$build/veltrix" "$data/MENsample.txt" "$data/BESTsample.txt" "$data/DATAsample.txt" "$dir/"
start_game "$dir"
wait_main
sleep 0.5  # the first paint
import -window "$main" "$work/desktop.png"
# Stage 1 at the optimum the stage tool finds: "A-CK, F-H" is clicked
# A C C K F H.
line=$("$build/veltrix-stages" check "$data" | sed -n 's/^stage 1: .*, optimum \([0-9]*\) MOVEs \([0-9]*\) JUMPs: \(.*\); best .*/\1 \2 \3/p')
[ -n "$line" ] || fail "the stage tool gave no optimum for stage 1"
read -r moves jumps list <<<"$line"
clicks=()
IFS=',' read -ra parts <<<"${list// /}"
for move in "${parts[@]}"; do
  from=${move:0:1}
  for ((k = 2; k < ${#move}; ++k)); do
    clicks+=("$from" "${move:$k:1}")
    from=${move:$k:1}
  done
done
for cell in "${clicks[@]}"; do click_cell "$cell"; done
solved() { [ "$(head -n1 "$dir/DATAsample.txt" | tr -d '\r')" = 1 ]; }
wait_for 15 "the desktop to save stage 1's record" solved
kill "$game"
wait "$game" 2>/dev/null || true
game=""

node "$here/page_vs_desktop.mjs" "$site" "$work/desktop.png" "$dir" "${clicks[*]}" "$moves" "$jumps" "${parts[0]}"
