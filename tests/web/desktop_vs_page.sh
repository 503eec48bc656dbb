#!/usr/bin/env bash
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
# Stage 1 at its optimum, C-O, P-A.
for cell in C O P A; do click_cell "$cell"; done
solved() { [ "$(head -n1 "$dir/DATAsample.txt" | tr -d '\r')" = 1 ]; }
wait_for 15 "the desktop to save stage 1's record" solved
kill "$game"
wait "$game" 2>/dev/null || true
game=""

node "$here/page_vs_desktop.mjs" "$site" "$work/desktop.png" "$dir"
