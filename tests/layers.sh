#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The folders of src/ depend one way: front ends (windows, web) -> play ->
# stages -> shared; the front ends also read design, the windows' look as
# plain data, which stands on shared alone; the solver stands on stages and
# shared, and play may use it, never the other way round. The build already refuses a header of a
# library not linked; this catches what the compiler would let through: an
# include that climbs out of its folder ("../play/Game.h"), one in angle
# brackets (<play/Game.h>), and one that does not name its folder.
#
#   bash tests/layers.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: layers.sh SOURCE_DIR}/src

# What each folder may include besides itself.
declare -A allowed=(
  [shared]=""
  [stages]="shared"
  [design]="shared"
  [solver]="stages shared"
  [play]="solver stages shared"
  [windows]="design play stages shared"
  [web]="design play stages shared"
)
ours=$(IFS='|'; echo "${!allowed[*]}")

status=0
fail() { echo "FAILED: $*"; status=1; }
for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in *" $target "*) continue ;; esac
    fail "${file#"$src"/}:$line includes $target/, which $folder/ may not use"
  done < <(grep -rnoE '#[[:space:]]*include[[:space:]]*"[a-z]+/[^"]+"' "$src/$folder" || true)
  while IFS=: read -r file line include; do
    fail "${file#"$src"/}:$line: $include climbs out of its folder; name the folder instead"
  done < <(grep -rnoE '#[[:space:]]*include[[:space:]]*"[^"]*\.\./[^"]*"' "$src/$folder" || true)
  while IFS=: read -r file line include; do
    fail "${file#"$src"/}:$line: $include is ours; write it in quotes"
  done < <(grep -rnoE "#[[:space:]]*include[[:space:]]*<($ours)/[^>]*>" "$src/$folder" || true)
  while IFS=: read -r file line include; do
    fail "${file#"$src"/}:$line: $include does not name its folder"
  done < <(grep -rnoE '#[[:space:]]*include[[:space:]]*"[^/"]+"' "$src/$folder" | grep -v '\.moc"' || true)
done
[ $status -eq 0 ] && echo "every include of src/ goes one way"
exit $status
