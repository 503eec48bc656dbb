#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# docs/ARCHITECTURE.md's table "Where each thing lives" against the tree:
# every place it names exists, and every name it says lives there is found
# there; and its list of the layers' libraries against the build's. A name without a folder ("Form3.*") is in the folder of the one
# before it in the same row; places are under src/ or the top of the tree.
#
#   bash tests/architecture_doc.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: architecture_doc.sh SOURCE_DIR}
doc="$root/docs/ARCHITECTURE.md"
status=0
rows=0
fail() { echo "FAILED: $*"; status=1; }

while IFS= read -r row; do
  what=$(cut -d'|' -f2 <<<"$row")
  where=$(cut -d'|' -f3 <<<"$row")
  files=()
  folder=""
  while IFS= read -r place; do
    [ -n "$place" ] || continue
    case "$place" in */*) folder=${place%/*} ;; *) place="$folder/$place" ;; esac
    found=()
    for base in "$root/src" "$root"; do
      # shellcheck disable=SC2206  # the glob is the point
      matches=($base/$place)
      [ -e "${matches[0]}" ] && { found=("${matches[@]}"); break; }
    done
    if [ ${#found[@]} -eq 0 ]; then
      fail "\"$place\" (row: $what) is no file or folder of the tree"
    else
      files+=("${found[@]}")
    fi
  done < <(grep -oE '`[^`]+`' <<<"$where" | tr -d '`' | grep -E '/|\.' || true)
  [ ${#files[@]} -gt 0 ] || continue
  rows=$((rows + 1))
  while IFS= read -r name; do
    grep -rqF -- "$name" "${files[@]}" || fail "\`$name\` is not in ${where//\`/} (row: $what)"
  # Names only: no "Show…", no "A-CK".
  done < <(grep -oE '`[^`]+`' <<<"$what" | tr -d '`' | LC_ALL=C grep -vE '[] [/.*(),:=-]' | grep -vF '…' || true)
done < <(sed -n '/^## Where each thing lives/,/^## /p' "$doc" | grep -E '^\| [^-]' | tail -n +2)

[ $rows -gt 0 ] || fail "no table \"Where each thing lives\" in $doc"

# The layers' libraries it names are the build's: each folder a library
# made by veltrix_layer.
named=$(tr '\n' ' ' <"$doc" | grep -oE 'each folder is a library of its own \([^)]*\)' |
  grep -oE 'veltrix_[a-z]+' | sort -u)
built=$(grep -rhoE --include=CMakeLists.txt 'veltrix_layer\(veltrix_[a-z]+' "$root/src" | sed 's/.*(//' | sort -u)
[ -n "$named" ] || fail "no list of the layers' libraries (\"each folder is a library of its own (...)\") in $doc"
[ "$named" = "$built" ] ||
  fail "the layers' libraries named ($(echo $named)) are not the build's ($(echo $built))"
[ $status -eq 0 ] && echo "$rows rows of the map point at what is there"
exit $status
