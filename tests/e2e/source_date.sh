#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the build's one time stamp (SOURCE_DATE_EPOCH) comes from: the
# environment's when given, else the checkout's last commit, else NEWS's
# release day, saying so with a warning when the tree is a checkout that
# git cannot read.
#
#   bash tests/e2e/source_date.sh
#
# Exit 0 passed, 1 failed, 77 skipped (no git).
set -euo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }
command -v git >/dev/null || { echo "SKIPPED: git is not installed"; exit 77; }
script=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging" && pwd)/SourceDate.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

release=$(TZ=UTC date -d 2026-12-20 +%s)
mkdir "$work/tarball" "$work/checkout" "$work/bin" "$work/nogit"
printf 'VELTRIX 1.0 (2026-12-20)\n\n  * First.\n' >"$work/tarball/NEWS"
cp "$work/tarball/NEWS" "$work/checkout/NEWS"
git -C "$work/checkout" init -q
git -C "$work/checkout" add NEWS
GIT_COMMITTER_DATE=@1700000000 GIT_AUTHOR_DATE=@1600000000 \
  git -C "$work/checkout" -c user.name=t -c user.email=t@veltrix.org commit -qm first
# git as it answers in a tree owned by another user.
cat >"$work/bin/git" <<'GIT'
#!/bin/sh
echo "fatal: detected dubious ownership in repository at '$2'" >&2
exit 128
GIT
chmod +x "$work/bin/git"
ln -s "$(command -v cmake)" "$work/nogit/cmake"

# name | environment | tree | PATH | the line printed | a warning saying
cases=(
  "given|SOURCE_DATE_EPOCH=1234567890|checkout|$PATH|SOURCE_DATE_EPOCH=1234567890 (the environment)|"
  "commit||checkout|$PATH|SOURCE_DATE_EPOCH=1700000000 (the last commit)|"
  "tarball||tarball|$PATH|SOURCE_DATE_EPOCH=$release (NEWS's release, outside git)|"
  "unreadable||checkout|$work/bin:$PATH|SOURCE_DATE_EPOCH=$release (NEWS's release: git cannot read the checkout)|fatal: detected dubious ownership"
  "no git||checkout|$work/nogit|SOURCE_DATE_EPOCH=$release (NEWS's release: git cannot read the checkout)|git is not installed"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name given tree path want warning <<<"$case"
  env ${given:+"$given"} PATH="$path" cmake -DSOURCE="$work/$tree" -DNEWS="$work/$tree/NEWS" -P "$script" \
    >"$work/out" 2>"$work/err" || fail "$name: $(cat "$work/err")"
  [ "$(cat "$work/out")" = "$want" ] || fail "$name: printed $(cat "$work/out"), not $want"
  err=$(tr -s ' \n' ' ' <"$work/err")
  if [ -n "$warning" ]; then
    [[ $err == *"CMake Warning"*"git cannot read the checkout $work/$tree ($warning"* ]] || fail "$name: no warning: $err"
    [[ $err == *"NEWS's release day instead of the last commit's time"* ]] || fail "$name: the warning says nothing of the time: $err"
  else
    [ -z "$err" ] || fail "$name: a warning where git was read: $err"
  fi
done

# A SOURCE_DATE_EPOCH that is no count of seconds is refused, not used.
if SOURCE_DATE_EPOCH=yesterday cmake -DSOURCE="$work/checkout" -DNEWS="$work/checkout/NEWS" -P "$script" \
  >"$work/out" 2>"$work/err"; then
  fail "SOURCE_DATE_EPOCH=yesterday was taken: $(cat "$work/out")"
fi
grep -qF 'SOURCE_DATE_EPOCH is "yesterday", not a count of seconds' "$work/err" || fail "the refusal: $(cat "$work/err")"
echo "passed: ${#cases[@]} sources of the time stamp and a bad SOURCE_DATE_EPOCH"
