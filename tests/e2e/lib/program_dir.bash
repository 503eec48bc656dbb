# SPDX-License-Identifier: MIT
# Program directories for the end-to-end scripts: a copy of the built game
# with a small library of known records beside it. Sourced after lib/x11.bash
# and after setting `build`.

# Every entry of a program directory but the program: inode, size, mtime,
# type and content, so a rewrite with the same bytes shows as well.
state() {
  (cd "$1" && find . -mindepth 1 ! -name veltrix -printf '%P %i %s %T@ %y\n' | sort &&
    find . -type f ! -name veltrix -exec sha256sum {} + | sort)
}
new_dir() {
  local dir
  dir=$(mktemp -d "$work/prog.XXXX")
  cp "$build/veltrix" "$dir/"
  echo "$dir"
}
crlf() { printf '%s\r\n' "$@"; }
# A stage without a player record: 99,99,0 and 99 empty move-list lines.
fresh_block() {
  crlf 99,99,0
  local i
  for ((i = 0; i < 99; ++i)); do crlf '""'; done
}

# Stage 1: A (face-up) over B onto C, then on over G onto K: one move, two
# jumps, A-CK. D is no landing cell for A. Stage 2 is solved already.
write_library() {
  crlf 2 3 2,1,0,0 0,0,1,0 0,0,0,0 0,0,0,0 1 2,1,0,0 0,0,0,0 0,0,0,0 0,0,0,0 >"$1/MENsample.txt"
  crlf 2 2,3 5,9 >"$1/BESTsample.txt"
  { crlf 1; fresh_block; crlf 3,4,1 '"A-C"' '"B-D"' '"E-G"'; } >"$1/DATAsample.txt"
}
# The solving clicks, with the refused landing cell D on the way.
solve_stage_one() {
  click_cell A
  click_cell D
  answer_box refused-landing
  click_cell A
  click_cell C
  click_cell C
  click_cell K
}
