#!/bin/bash
# The stage tool on the shipped library, on broken copies of it, and on
# single layouts. $1: the build directory.
set -u
tool="$1/veltrix-stages"
data="$(cd "$(dirname "$0")/../../data" && pwd)"
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect() {  # expect STATUS PATTERN DESCRIPTION -- COMMAND...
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

out="$("$tool" check "$data")" || { echo "FAIL: check of the shipped data"; echo "$out" | tail; fail=1; }
grep -q '^30 stages: 0 unsolvable, 0 impossible' <<<"$out" || { echo "FAIL: the shipped data's count line"; fail=1; }
[ "$(grep -c '^stage [0-9]*: difficulty [1-5], face-down [0-9]*, face-up [0-9]*, solvable, optimum' <<<"$out")" -eq 30 ] ||
  { echo "FAIL: not one solvable line per stage"; fail=1; }

cp -r "$data" "$work/bad"
sed -i '3s/.*/0,x,0,0\r/' "$work/bad/MENsample.txt"
expect 1 'MENsample.txt の 3 行目 2 項目：1 面の 2 列 1 行のマス（整数）があるはずのところに「x」があります。' "a broken stage file is reported by file, line and item" -- "$tool" check "$work/bad"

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
out="$("$tool" check "$work/worse")"
[ $? -eq 1 ] && grep -q '^stage 1: .*best 50 MOVEs 60 JUMPs improvable' <<<"$out" &&
  grep -q '^RULE BROKEN: stage 1: BEST 50/60 is not the proven optimum 1/1$' <<<"$out" ||
  { echo "FAIL: a best record worse than the optimum is improvable, and breaks a rule of a shipped library"; fail=1; }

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

# The whole atlas is cheap only in an optimised build without sanitizers.
if grep -q 'VELTRIX_SANITIZE:BOOL=ON' "$1/CMakeCache.txt" 2>/dev/null; then
  echo "sanitizer build: the whole atlas is left to the plain build"
  exit $fail
fi
# The atlas fixture's table and report, or one of our own when run by hand.
atlas="$1/test-atlas.bin"
if [ ! -f "$atlas" ] || [ ! -f "$1/test-atlas.out" ]; then
  atlas="$work/atlas.bin"
  "$tool" atlas --out "$atlas" >"$work/atlas.out" 2>&1 || { echo "FAIL: atlas"; cat "$work/atlas.out"; exit 1; }
else
  cp "$1/test-atlas.out" "$work/atlas.out"
fi
grep -q '^all: layouts 43046721,' "$work/atlas.out" || { echo "FAIL: atlas figures"; fail=1; }
[ "$(grep -c '^pieces [0-9]*: layouts' "$work/atlas.out")" -eq 17 ] || { echo "FAIL: not one line per piece count"; fail=1; }
grep -q "the stage tool's star bands agree" "$work/atlas.out" || { echo "FAIL: the star bands are not the measured ones"; fail=1; }
[ "$(stat -c %s "$atlas")" -le $((43046721 + 1024)) ] || { echo "FAIL: the table takes more than a byte a layout"; fail=1; }
expect 0 ' 0 different$' "the atlas against the search on random layouts" -- "$tool" atlas --check 150 --atlas "$atlas"

# Every shipped stage: the table's optimum is the search's, its move list replays.
for layout in $(tr -d '\r' <"$data/MENsample.txt" | awk 'NR > 1 && (NR - 2) % 5 != 0' | tr -d ',' | paste -d '' - - - -); do
  expect 0 'the search agrees' "stage $layout from the table" -- "$tool" solve "$layout" --atlas "$atlas" --check
done
expect 1 '^unsolvable' "an unsolvable layout from the table" -- "$tool" solve 0100000000002002 --atlas "$atlas" --check
expect 0 'the search agrees' "a layout solved at the start from the table" -- "$tool" solve 2200000000000000 --atlas "$atlas" --check
cp "$atlas" "$work/broken.bin"
printf '\x07' | dd of="$work/broken.bin" bs=1 seek=1000000 conv=notrunc 2>/dev/null
expect 2 'checksum' "a damaged table" -- "$tool" solve 2100001000000000 --atlas "$work/broken.bin"

# The last stage is one of the very hardest layouts there are.
hardest="$("$tool" generate --atlas "$atlas" --hardest --count 1 | cut -d' ' -f1)"
last="$(tr -d '\r' <"$data/MENsample.txt" | tail -4 | tr -d ',\n')"
optimum() { "$tool" solve "$1" --atlas "$atlas" | grep '^optimum' | cut -d: -f1; }
[ -n "$hardest" ] && [ "$(optimum "$last")" = "$(optimum "$hardest")" ] ||
  { echo "FAIL: the last stage $last is not as hard as $hardest"; fail=1; }
expect 0 'difficulty 3' "generate of layouts of one difficulty" -- "$tool" generate --atlas "$atlas" --count 2 --stars 3 --seed 5
expect 0 '^[0-2]{16} .* optimum 5/8 ' "generate of layouts of one optimum" -- "$tool" generate --atlas "$atlas" --optimum 5/8 --count 3
expect 1 'only 0 such' "generate of an optimum no layout has" -- "$tool" generate --atlas "$atlas" --optimum 30/30

mkdir "$work/made"
expect 0 '^30 ' "generate of a library" -- "$tool" generate --atlas "$atlas" --library "$work/made" --seed 9
expect 0 '^30 stages: 0 unsolvable, 0 impossible' "check of the made library" -- "$tool" check "$work/made"
exit $fail
