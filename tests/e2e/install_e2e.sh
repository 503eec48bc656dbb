#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# An installed copy, played as players do: `cmake --install` into a scratch
# root, the game started from there under X by ordinary users with homes of
# their own, stage 1 solved with real clicks. Each player's records go to
# that player's data directory, and the install tree never changes.
#
#   bash tests/e2e/install_e2e.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no X server, or no Qt front end).
set -euo pipefail

build=$(cd "${1:?usage: install_e2e.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/x11.bash"
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"

need_game
x11_start

# Others must reach the install tree and the homes inside $work.
chmod 0711 "$work"
root=$work/root
cmake --install "$build" --prefix "$root/usr" >"$work/install.log" || fail "cmake --install: $(tail -5 "$work/install.log")"
games=$root/usr/games
shipped=$root/usr/share/veltrix
[ -x "$games/veltrix" ] && [ -f "$shipped/MENsample.txt" ] || fail "the install tree lacks the game or its library"

# Every entry of the install tree: inode, size, mtime, mode and content.
tree_state() {
  (cd "$root" && find . -printf '%P %i %s %T@ %m %y\n' | sort && find . -type f -exec sha256sum {} + | sort)
}
installed=$(tree_state)

# Players: as root, users that are not root (so the install tree is read-only
# to them, as under /usr), each with a home of its own; otherwise this user
# with two homes.
as_user() {  # as_user N: the command prefix that runs as player N
  if [ "$(id -u)" = 0 ]; then
    local id=$((65535 - $1))
    echo "setpriv --reuid=$id --regid=$id --clear-groups"
  fi
}
if [ "$(id -u)" = 0 ]; then command -v setpriv >/dev/null || skip "setpriv is missing: no ordinary user to play as"; fi
new_home() {  # new_home N: an empty home owned by player N
  local home=$work/home$1
  mkdir -m 0700 "$home"
  [ "$(id -u)" != 0 ] || chown "$((65535 - $1)):$((65535 - $1))" "$home"
  echo "$home"
}
# play N HOME [VAR=VALUE...]: starts the installed game as player N.
play() {
  local n=$1 home=$2
  shift 2
  # shellcheck disable=SC2046
  start_game "$games" $(as_user "$n") env -u XDG_DATA_HOME HOME="$home" "$@"
}

# The optimal solution of stage 1, by the installed stage tool, as clicks:
# each jump is a click on the piece and one on its landing cell.
layout=$(sed -n '3,6p' "$shipped/MENsample.txt" | tr -d ',\r\n')
solution=$("$games/veltrix-stages" solve "$layout") || fail "stage 1 ($layout) has no solution: $solution"
moves=$(sed -n 's/^optimum [0-9]* MOVEs [0-9]* JUMPs: //p' <<<"$solution")
counts=$(sed -n 's/^optimum \([0-9]*\) MOVEs \([0-9]*\) JUMPs.*/\1,\2/p' <<<"$solution")
[ -n "$moves" ] || fail "no move list in: $solution"
solve_stage_one() {
  local move from landings i
  for move in ${moves//,/ }; do
    from=${move%%-*}
    landings=${move#*-}
    for ((i = 0; i < ${#landings}; ++i)); do
      click_cell "$from"
      click_cell "${landings:i:1}"
      from=${landings:i:1}
    done
  done
}

# --- 1. the first player: the shipped library copied, the record kept -------
home1=$(new_home 1)
data1=$home1/.local/share/veltrix
play 1 "$home1"
wait_main
for name in MENsample.txt BESTsample.txt DATAsample.txt; do
  cmp -s "$shipped/$name" "$data1/$name" || fail "$data1/$name is not the shipped file"
done
solve_stage_one
# The player-record file: one stage solved, then stage 1's counts, solved
# flag and move list.
expected_head=$(printf '1\r\n%s,1\r\n' "$counts"; for m in ${moves//,/ }; do printf '"%s"\r\n' "$m"; done)
record_saved() { [ "$(head -n $((2 + $(wc -w <<<"${moves//,/ }"))) "$data1/DATAsample.txt")" = "$expected_head" ]; }
wait_for 15 "the record of stage 1 in $data1/DATAsample.txt" record_saved
shot installed-solved
quit_by_menu
cmp -s "$shipped/MENsample.txt" "$data1/MENsample.txt" || fail "the solve rewrote the stage library"
[ "$(tree_state)" = "$installed" ] || fail "the install tree changed"
[ "$(ls -A "$data1" | tr '\n' ' ')" = "BESTsample.txt DATAsample.txt MENsample.txt SHIPPEDsample.txt " ] ||
  fail "the data directory holds more than the three files and the shipped library's record: $(ls -A "$data1")"
echo "passed: the first player's record is in $data1 and the install tree is unchanged"

# The record is there at the next start, and the start writes nothing.
records1=$(cd "$data1" && sha256sum ./*)
cp "$data1/DATAsample.txt" "$work/data1-before.txt"
play 1 "$home1"
wait_main
quit_by_menu
[ "$(cd "$data1" && sha256sum ./*)" = "$records1" ] || fail "the second start changed the first player's records"

# --- 2. a second player, with XDG_DATA_HOME set: fresh records ---------------
home2=$(new_home 2)
data2=$home2/data/veltrix
play 2 "$home2" XDG_DATA_HOME="$home2/data"
wait_main
for name in MENsample.txt BESTsample.txt DATAsample.txt; do
  cmp -s "$shipped/$name" "$data2/$name" || fail "the second player's $name is not the shipped file"
done
quit_by_menu
[ ! -e "$home2/.local" ] || fail "XDG_DATA_HOME was set, yet the game wrote into ~/.local"
[ "$(cd "$data1" && sha256sum ./*)" = "$records1" ] || fail "the second player changed the first one's records"
[ "$(tree_state)" = "$installed" ] || fail "the install tree changed"
echo "passed: a second player starts with fresh records in $data2"

# --- 3. a data directory that cannot be made: a report, status 1 -------------
home3=$(new_home 3)
printf 'in the way\n' >"$home3/.local"
[ "$(id -u)" != 0 ] || chown 65532:65532 "$home3/.local"
main=""  # an id of the last run's window may come back for the box
play 3 "$home3"
answer_box data-directory
expect_exit 1
grep -qF "$home3/.local/share/veltrix/" "$work/log.$runs" || fail "the report does not name $home3/.local/share/veltrix/: $(cat "$work/log.$runs")"
[ "$(cat "$home3/.local")" = "in the way" ] || fail "the file in the way was changed"
[ "$(tree_state)" = "$installed" ] || fail "the install tree changed"
# In English, the report too: it is written before the window is.
main=""
play 3 "$home3" LANGUAGE=en
answer_box data-directory-en
expect_exit 1
grep -qF "veltrix: Cannot make the records folder $home3/.local/share/veltrix/ (" "$work/log.$runs" ||
  fail "the report is not in English: $(cat "$work/log.$runs")"
echo "passed: a data directory that cannot be made ends the game with status 1, in either language"

# --- 4. an upgrade: a later package ships stage 1 changed ---------------------
# The first player has a record of stage 1 and draws nothing; the new stage
# 1 comes fresh, the other stages keep their records, the old files stay
# under the old version's names, and the player is told once.
sed -i '3s/.*/1,0,0,0\r/; 4s/.*/2,1,0,0\r/' "$shipped/MENsample.txt"
play 1 "$home1"
wait_main
answer_box upgrade
quit_by_menu
new_layout=$(sed -n '3,6p' "$data1/MENsample.txt" | tr -d ',\r\n')
[ "$new_layout" = "$(sed -n '3,6p' "$shipped/MENsample.txt" | tr -d ',\r\n')" ] || fail "stage 1 is not the new one: $new_layout"
[ "$(sed -n 2p "$data1/DATAsample.txt" | tr -d '\r')" = 99,99,0 ] || fail "the changed stage 1 kept the old record"
kept=$(cd "$data1" && ls DATAsample-*.txt)
[ -n "$kept" ] && cmp -s "$data1/$kept" "$work/data1-before.txt" || fail "the old DATAsample.txt was not kept: $(ls "$data1")"
upgraded=$(cd "$data1" && sha256sum ./*)
play 1 "$home1"
wait_main
quit_by_menu
[ "$(cd "$data1" && sha256sum ./*)" = "$upgraded" ] || fail "the start after the upgrade changed the files again"
echo "passed: an upgrade brings the new stage 1 and keeps the old files as $kept"
echo "all cases passed"
