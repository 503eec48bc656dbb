#!/bin/bash
# SPDX-License-Identifier: MIT
# The stage tool on the shipped library, on broken copies of it, and on
# single layouts. $1: the build directory.
set -u
tool="$1/veltrix-stages"
data="$(cd "$(dirname "$0")/../../data" && pwd)"
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
. "$(dirname "$0")/lib/expect.bash"
# The reader's reports in Japanese, as the game would speak here.
export LANGUAGE=ja

out="$("$tool" check "$data" --shipped)" || { echo "FAIL: check --shipped of the shipped data"; echo "$out" | tail; fail=1; }
grep -q '^30 stages: 0 unsolvable, 0 impossible' <<<"$out" || { echo "FAIL: the shipped data's count line"; fail=1; }
[ "$(grep -c '^stage [0-9]*: difficulty [1-5], face-down [0-9]*, face-up [0-9]*, solvable, optimum' <<<"$out")" -eq 30 ] ||
  { echo "FAIL: not one solvable line per stage"; fail=1; }

cp -r "$data" "$work/bad"
sed -i '3s/.*/0,x,0,0\r/' "$work/bad/MENsample.txt"
expect 1 'MENsample.txt の 3 行目 2 項目：1 面の 2 列 1 行のマス（整数）があるはずのところに「x」があります。' "a broken stage file is reported by file, line and item" -- "$tool" check "$work/bad"
# The same report follows the locale as the game does; the tool's own words
# stay English.
english='MENsample.txt, line 3, item 2: the cell in column 2, row 1 of stage 1 \(a whole number\) belongs here, but it reads "x"\.'
expect 1 "$english" "the report in English under LANGUAGE=en" -- env LANGUAGE=en "$tool" check "$work/bad"
expect 1 "$english" "the report in English under LANG=en_US.UTF-8" -- env -u LANGUAGE LANG=en_US.UTF-8 "$tool" check "$work/bad"
expect 1 "$english" "the report in English where the game speaks none of LANGUAGE" -- env LANGUAGE=fr:de "$tool" check "$work/bad"
expect 1 '1 面の 2 列 1 行のマス' "the report in Japanese under LANG=ja_JP.UTF-8" -- env -u LANGUAGE LC_ALL= LC_MESSAGES= LANG=ja_JP.UTF-8 "$tool" check "$work/bad"
expect 1 '1 面の 2 列 1 行のマス' "LANGUAGE before LANG" -- env LANGUAGE=de:ja LANG=en_US.UTF-8 "$tool" check "$work/bad"

# Values the game loads but no stage may hold: each is named by file, line
# and value, and the check fails.
cp -r "$data" "$work/range"
sed -i '2s/.*/7\r/; 10s/.*/0,0,3,0\r/' "$work/range/MENsample.txt"
expect 1 'MENsample.txt の 2 行目 1 項目：1 面の難易度が 7 になっています。難易度は 1 から 5 までです。' "a difficulty of 7" -- "$tool" check "$work/range"
expect 1 'MENsample.txt の 10 行目 3 項目：2 面の 3 列 3 行のマスが 3 になっています。マスは 0 から 2 までです。' "a cell code of 3" -- "$tool" check "$work/range"
sed -i '2s/.*/0\r/; 10s/.*/0,0,-1,0\r/' "$work/range/MENsample.txt"
expect 1 '1 面の難易度が 0 になっています' "a difficulty of 0" -- "$tool" check "$work/range"
expect 1 '2 面の 3 列 3 行のマスが -1 になっています' "a cell code of -1" -- "$tool" check "$work/range"

cp -r "$data" "$work/short"
head -c 20 "$data/BESTsample.txt" >"$work/short/BESTsample.txt"
expect 1 'BESTsample.txt' "a cut best-record file is reported" -- "$tool" check "$work/short"

# The broken copies keep seven stages, so that each check is quick: the
# best-record file's count decides how many load.
first_seven() { { printf '7\r\n'; sed -n '2,8p' "$1/BESTsample.txt"; } >"$1/best7" && mv "$1/best7" "$1/BESTsample.txt"; }
cp -r "$data" "$work/best"
first_seven "$work/best"
sed -i '2s/.*/0,0\r/' "$work/best/BESTsample.txt"
expect 1 '^stage 1: .*IMPOSSIBLE' "a best record better than the optimum" -- "$tool" check "$work/best"

cp -r "$data" "$work/worse"
first_seven "$work/worse"
sed -i '2s/.*/50,60\r/' "$work/worse/BESTsample.txt"
expect 0 '^stage 1: .*best 50 MOVEs 60 JUMPs improvable' "a best record worse than the optimum is improvable" -- "$tool" check "$work/worse"
out="$("$tool" check "$work/worse" --shipped)"
[ $? -eq 1 ] && grep -q '^RULE BROKEN: stage 1: BEST 50/60 is not the proven optimum 1/1$' <<<"$out" ||
  { echo "FAIL: a best record worse than the optimum breaks a rule of the shipped library"; fail=1; }

# A player's own library: a record on stage 1 and ten stages drawn in the
# editor (A-CK, no best record yet) after the shipped thirty. Nothing is
# wrong with it; only the shipped library's rules refuse it.
draw() { # DIR LAYOUT: stage LAYOUT added as the editor adds it
  local n
  n=$(($(head -1 "$1/BESTsample.txt" | tr -d '\r') + 1))
  sed -i "1s/.*/$n\r/" "$1/MENsample.txt" "$1/BESTsample.txt"
  { printf '2\r\n'; sed 's/\(.\)\(.\)\(.\)\(.\)/\1,\2,\3,\4\r\n/g' <<<"$2" | head -c 36; } >>"$1/MENsample.txt"
  printf '99,99\r\n' >>"$1/BESTsample.txt"
  { printf '99,99,0\r\n'; for _ in $(seq 99); do printf '""\r\n'; done; } >>"$1/DATAsample.txt"
}
cp -r "$data" "$work/player"
{ printf '1\r\n1,1,1\r\n"K-I"\r\n'; tail -n +102 "$data/DATAsample.txt"; } >"$work/player/DATAsample.txt"
for _ in $(seq 10); do draw "$work/player" 2100001000000000; done
expect 0 '^40 stages: 0 unsolvable, 0 impossible best records, 10 improvable, 0 with bad cells, 0 values out of range$' \
  "a player's library of forty stages with a record checks clean" -- "$tool" check "$work/player"
out="$("$tool" check "$work/player" --shipped)"
[ $? -eq 1 ] && grep -q '^RULE BROKEN: stage 1 holds a player record$' <<<"$out" &&
  grep -q '^RULE BROKEN: the library holds 40 stages, not 30$' <<<"$out" ||
  { echo "FAIL: the player's library is not the shipped one by its rules"; echo "$out" | grep RULE; fail=1; }
draw "$work/player" 1000000000000000
expect 1 '^stage 41: .*UNSOLVABLE' "an unsolvable drawn stage" -- "$tool" check "$work/player"
expect 2 'usage: veltrix-stages check' "check with an option it does not know" -- "$tool" check "$data" --rules

cp -r "$data" "$work/stuck"
# Stage 1 becomes a lone face-down piece.
printf '1\r\n1,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n0,0,0,0\r\n' >"$work/stuck/head"
tail -n +7 "$data/MENsample.txt" >>"$work/stuck/head"
{ printf '30\r\n'; cat "$work/stuck/head"; } >"$work/stuck/MENsample.txt"
first_seven "$work/stuck"
expect 1 '^stage 1: .*UNSOLVABLE' "an unsolvable stage" -- "$tool" check "$work/stuck"

expect 0 '^optimum 1 MOVEs 2 JUMPs: A-CK$' "solve of a known layout" -- "$tool" solve 2100001000000000 --search
expect 1 '^unsolvable' "solve of a layout without a solution" -- "$tool" solve 0100000000002002 --search
expect 2 'usage' "solve of a malformed layout" -- "$tool" solve 01000000000020
expect 2 'cannot open' "solve with a missing table" -- "$tool" solve 2100001000000000 --atlas "$work/none.bin"
expect 0 'usage: veltrix-stages check' "check --help" -- "$tool" check --help
expect 0 'usage: veltrix-stages solve' "solve --help" -- "$tool" solve --help
expect 0 'usage: veltrix-stages generate' "generate --help" -- "$tool" generate --help
expect 0 'usage: veltrix-stages atlas' "atlas --help" -- "$tool" atlas --help
expect 2 'cannot open' "generate with a missing table" -- "$tool" generate --atlas "$work/none.bin" --count 1
# A folder the library cannot go into is refused first: the missing table
# would otherwise be the complaint.
touch "$work/a-file"
expect 1 "^generate: cannot write the library into $work/missing: No such file or directory\$" \
  "generate --library into a missing folder" -- "$tool" generate --library "$work/missing" --atlas "$work/none.bin"
expect 1 "^generate: cannot write the library into $work/a-file/: Not a directory\$" \
  "generate --library into a file" -- "$tool" generate --library "$work/a-file/" --atlas "$work/none.bin"
# A number option takes a whole number in its range and nothing after it
# (atlas with --check, so that no slip starts a whole build).
for bad in "generate --count 5x" "generate --count 0" "generate --pieces 3-2" "generate --optimum 5/8x" \
  "atlas --check 1 --threads 2x" "atlas --check 1.5" "atlas --check 1 --seed -1"; do
  # shellcheck disable=SC2086  # the words of one case
  expect 2 "bad option --" "$bad is refused" -- "$tool" $bad --atlas "$work/none.bin"
done

# The tool on the whole atlas: stages_atlas_solve.sh and
# stages_atlas_generate.sh, over the table of the fixture atlas.
exit $fail
