#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's own texts look the same whatever fonts the machine has: every
# window, at scale 1, 1.5 and 2, rendered with one font directory at a time
# as the only fonts fontconfig knows (IPA Gothic alone, DejaVu alone, Noto
# CJK or VL Gothic alone where installed, no font at all) and under the
# ja_JP, C and zh_CN locales, gives the same pixels each time.
#
#   bash tests/e2e/fonts_alone.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no Qt front end).
set -euo pipefail

build=$(cd "${1:?usage: fonts_alone.sh BUILD_DIR}" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
look=$build/tests/veltrix-look
[ -x "$look" ] || { echo "FAILED: no $look" >&2; exit 1; }
data=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data"/*.txt "$work/"

# name:directory for each font family found; "none" is an empty directory.
fonts=(none:"$work/empty")
mkdir "$work/empty"
for candidate in ipa:/usr/share/fonts/opentype/ipafont-gothic dejavu:/usr/share/fonts/truetype/dejavu \
  noto:/usr/share/fonts/opentype/noto vl:/usr/share/fonts/truetype/vlgothic; do
  [ -d "${candidate#*:}" ] && fonts+=("$candidate")
done
[ ${#fonts[@]} -ge 3 ] || { echo "FAILED: neither IPA Gothic nor DejaVu is installed (scripts/install-deps)" >&2; exit 1; }

# render NAME DIR LOCALE: the windows with DIR as the only fonts.
render() {
  local out=$work/look-$1-$3
  cat >"$work/fonts-$1.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$2</dir><cachedir>$work/cache-$1</cachedir></fontconfig>
CONF
  FONTCONFIG_FILE=$work/fonts-$1.conf LANG=$3 LC_ALL=$3 QT_QPA_PLATFORM=offscreen \
    "$look" "$out" "$work" >"$out.log" 2>&1 || { echo "FAILED: veltrix-look with $1 under $3: $(tail -3 "$out.log")" >&2; exit 1; }
  echo "$out"
}

reference=""
runs=0
for entry in "${fonts[@]}"; do
  for locale in ja_JP.UTF-8 C zh_CN.UTF-8; do
    # Every font under ja_JP; the locales with IPA Gothic and with no font.
    case ${entry%%:*}:$locale in ipa:* | none:* | *:ja_JP.UTF-8) ;; *) continue ;; esac
    shot=$(render "${entry%%:*}" "${entry#*:}" "$locale")
    runs=$((runs + 1))
    [ "$(find "$shot" -name '*.png' | wc -l)" = 24 ] || { echo "FAILED: not 24 pictures in $shot" >&2; exit 1; }
    if [ -z "$reference" ]; then
      reference=$shot
      continue
    fi
    for png in "$reference"/*.png; do
      cmp -s "$png" "$shot/$(basename "$png")" ||
        { echo "FAILED: $(basename "$png") differs with ${entry%%:*} alone under $locale from $(basename "$reference")" >&2; exit 1; }
    done
  done
done
echo "passed: 24 pictures the same in $runs runs (${fonts[*]%%:*})"
