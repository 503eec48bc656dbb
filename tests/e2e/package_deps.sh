#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `scripts/install-deps package` is enough for `make package` on a minimal
# Debian (a container, debootstrap's minbase): every program the package
# build calls belongs to a package of that set, to one they depend on, or to
# the minimal system (priority required, essential, apt). The programs are
# those the configure step finds or runs and those cpack runs, each seen
# through a wrapper on PATH that notes its name.
#
#   bash tests/e2e/package_deps.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (a sanitizer build, no Debian tools).
set -euo pipefail

build=$(cd "${1:?usage: package_deps.sh BUILD_DIR}" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
for tool in cpack dpkg-query dpkg-deb; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps test)"
done
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
[ "$(cache VELTRIX_SANITIZE)" = ON ] && skip "a sanitizer build is no package to ship"
source_dir=$(cache CMAKE_HOME_DIRECTORY)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A wrapper for every program on PATH (the first of each name), noting
# the name it was called by. cmake and cpack are run by this test itself.
mkdir "$work/bin"
IFS=: read -r -a dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  [ -d "$dir" ] || continue
  for program in "$dir"/*; do
    name=${program##*/}
    [ -x "$program" ] && [ -f "$program" ] && [ ! -e "$work/bin/$name" ] || continue
    case $name in cmake | cpack | ctest) continue ;; esac
    printf '#!/bin/sh\necho "%s %s" >>"%s"\nexec "%s" "$@"\n' "$name" "$program" "$work/called" "$program" >"$work/bin/$name"
    chmod +x "$work/bin/$name"
  done
done
: >"$work/called"

# Configure as make package does, then pack the build under test.
PATH=$work/bin:$PATH cmake -S "$source_dir" -B "$work/tree" -DVELTRIX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" >"$work/configure.log" 2>&1 ||
  fail "configure: $(tail -5 "$work/configure.log")"
(cd "$build" && PATH=$work/bin:$PATH cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
# What configure found, the build calls: the compiler, binutils, gzip, git.
grep -E '^[A-Za-z_]+:FILEPATH=' "$work/tree/CMakeCache.txt" | sed 's/^[^=]*=//' | grep "^$work/bin/" |
  while read -r wrapper; do sed -n 's/^exec "\([^"]*\)".*/\1/p' "$wrapper" | sed "s|^|${wrapper##*/} |"; done >>"$work/called"
grep -q '^file ' "$work/called" || fail "cpack ran no file(1): the wrappers saw nothing (called: $(cut -d' ' -f1 "$work/called" | sort -u | tr '\n' ' '))"

scripts=$source_dir/scripts
"$scripts/install-deps" --list package >"$work/set"
/usr/bin/python3 - "$work/set" "$work/called" <<'PY' || exit 1
import os, subprocess, sys

# Every installed package: its files, what it needs and what it provides.
fields = "${Package}\t${Status}\t${Priority}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n"
out = subprocess.run(["dpkg-query", "-W", "-f", fields], capture_output=True, text=True, check=True).stdout
installed, depends, providers, minimal = set(), {}, {}, {"apt"}
for line in out.splitlines():
    name, status, priority, essential, provides, needs = line.split("\t")
    if not status.endswith(" installed"):
        continue
    installed.add(name)
    if priority == "required" or essential == "yes":
        minimal.add(name)
    for p in filter(None, (x.strip().split(" ")[0] for x in provides.split(","))):
        providers.setdefault(p, set()).add(name)
    depends[name] = [[a.strip().split(" ")[0].split(":")[0] for a in group.split("|")]
                     for group in needs.split(",") if group.strip()]

def closure(roots):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        for group in depends.get(name, []):
            # The alternative a system of these packages has: one installed,
            # by its name or as a provider of it.
            for alt in group:
                found = [alt] if alt in installed else sorted(providers.get(alt, ()))
                if found:
                    todo.extend(found)
                    break
    return seen

wanted = open(sys.argv[1]).read().split()
absent = [p for p in wanted if p not in installed]
if absent:
    sys.exit(f"FAILED: install-deps package names {' '.join(absent)}, which is not installed here")
allowed = closure(set(wanted) | minimal)

def owner(path):
    r = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    return r.stdout.split(":")[0].split(",")[0].strip() if r.returncode == 0 else None

bad = {}
for line in sorted(set(open(sys.argv[2]))):
    name, path = line.split(" ", 1)
    path = path.strip()
    # /usr/bin/c++ is an alternative's link, /bin/sh lies under the merged /usr.
    candidates = [path, os.path.realpath(path)]
    candidates += [p.replace("/usr/bin/", "/bin/", 1) for p in candidates if p.startswith("/usr/bin/")]
    owners = {o for o in map(owner, candidates) if o}
    # A program of this machine's own (a Python under the home, /usr/local)
    # stands for the system's program of that name.
    if not owners:
        owners = {o for d in ("/usr/bin", "/bin", "/usr/sbin", "/sbin")
                  if os.path.exists(f"{d}/{name}") for o in [owner(f"{d}/{name}")] if o}
    if not owners & allowed:
        bad[name] = ", ".join(sorted(owners)) or "no package"
if bad:
    sys.exit("FAILED: the package build calls programs that install-deps package does not bring: "
             + "; ".join(f"{n} (of {o})" for n, o in sorted(bad.items())))
PY
echo "passed: every program the package build calls comes with install-deps package ($(cut -d' ' -f1 "$work/called" | sort -u | wc -l) programs)"
