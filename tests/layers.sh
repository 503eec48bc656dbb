#!/usr/bin/env bash
# The folders of src/ depend one way: windows -> play -> stages -> shared;
# the solver stands on stages and shared, and play uses it for the hint. An include that points back up fails here.
#
#   bash tests/layers.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: layers.sh SOURCE_DIR}/src

# What each folder may include besides itself.
declare -A allowed=(
  [shared]=""
  [stages]="shared"
  [play]="stages shared solver"
  [windows]="play stages shared"
  [solver]="stages shared"
)

status=0
for folder in "${!allowed[@]}"; do
  [ -d "$src/$folder" ] || continue
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    [ "$target" = "$folder" ] && continue
    case " ${allowed[$folder]} " in *" $target "*) continue ;; esac
    echo "FAILED: ${file#"$src"/}:$line includes $target/, which $folder/ may not use"
    status=1
  done < <(grep -rnoE '#include "[a-z]+/[^"]+"' "$src/$folder" || true)
  # An include without a folder hides the arrow it draws.
  if grep -rnE '#include "[^/"]+"' "$src/$folder" | grep -v '\.moc"' ; then
    echo "FAILED: includes above in $folder/ do not name their folder"
    status=1
  fi
done
[ $status -eq 0 ] && echo "every include of src/ goes one way"
exit $status
