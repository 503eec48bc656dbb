#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as a packager checks it: CPack builds it into a scratch
# directory; it must hold exactly what `cmake --install` installs, declare
# the right control fields, carry a valid desktop entry, AppStream file, man
# pages and icons, and pass lintian without errors or warnings.
#
#   bash tests/e2e/package_check.sh BUILD_DIR
#
# Exit 0 passed, 1 failed, 77 skipped (no Qt front end, or no Debian tools).
set -euo pipefail

build=$(cd "${1:?usage: package_check.sh BUILD_DIR}" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

source "$(dirname "${BASH_SOURCE[0]}")/lib/game.bash"
need_game
/usr/bin/python3 -c 'import debian.copyright' 2>/dev/null || skip "python3-debian is not installed (scripts/install-deps test)"
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian man; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps test)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache CMAKE_PROJECT_VERSION)
app_id=io.github.veltrix.Veltrix

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || fail "cpack: $(tail -20 "$work/cpack.log")"
deb=$(find "$work/out" -maxdepth 1 -name "veltrix_${version}_*.deb")
[ -n "$deb" ] || fail "no veltrix_${version}_*.deb: $(ls "$work/out")"

# --- the control fields ------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = veltrix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), not the project's $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
# The game draws its texts with the font it carries; the menus and message
# boxes want a Japanese Gothic of the system.
grep -qF 'fonts-ipafont-gothic | fonts-japanese-gothic' <<<"$depends" || fail "no Japanese Gothic in Depends: $depends"
grep -qE '(^|, )libqt6widgets6 ' <<<"$depends" || fail "Depends lacks the Qt libraries (shlibdeps): $depends"
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends: $(field Recommends)"
# The project's own home and address: the GitHub owner of the app id.
homepage=$(field Homepage)
owner=$(cut -d. -f3 <<<"$app_id")
[[ $homepage == "https://github.com/$owner/"* ]] || fail "Homepage $homepage is not under the app id's owner $owner"
maintainer=$(field Maintainer)
grep -qE '^VELTRIX developers <[^@ ]+@[^@ ]+\.[a-z]+>$' <<<"$maintainer" && ! grep -qiE '@(.*\.)?example\.|localhost' <<<"$maintainer" ||
  fail "Maintainer: $maintainer"

# --- the same tree as cmake --install ----------------------------------------
dpkg-deb -x "$deb" "$work/deb"
cmake --install "$build" --prefix "$work/inst/usr" >/dev/null
listing() { (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) | sort); }
[ "$(listing "$work/deb")" = "$(listing "$work/inst")" ] ||
  fail "the package and cmake --install differ: $(diff <(listing "$work/deb") <(listing "$work/inst") | head)"
usr=$work/deb/usr
for f in games/veltrix games/veltrix-stages share/veltrix/MENsample.txt share/veltrix/BESTsample.txt \
  share/veltrix/DATAsample.txt share/man/man6/veltrix.6.gz share/man/man6/veltrix-stages.6.gz \
  share/doc/veltrix/copyright share/doc/veltrix/changelog.gz; do
  [ -e "$usr/$f" ] || fail "the package lacks /usr/$f"
done
for name in MENsample.txt BESTsample.txt DATAsample.txt; do
  cmp -s "$usr/share/veltrix/$name" "$(dirname "$0")/../../data/$name" || fail "/usr/share/veltrix/$name is not the shipped file"
done
[ "$("$usr/games/veltrix" --version)" = "veltrix $version" ] || fail "veltrix --version: $("$usr/games/veltrix" --version)"
[ "$("$usr/games/veltrix-stages" --version)" = "veltrix-stages $version" ] ||
  fail "veltrix-stages --version: $("$usr/games/veltrix-stages" --version)"

# --- desktop entry, AppStream file, man pages, icons -------------------------
desktop=$usr/share/applications/$app_id.desktop
metainfo=$usr/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry's icon is not $app_id"
grep -qx "Exec=/usr/games/veltrix" "$desktop" && grep -qx "TryExec=/usr/games/veltrix" "$desktop" ||
  fail "the desktop entry does not name /usr/games/veltrix: $(grep Exec "$desktop")"
grep -qx 'Categories=Game;LogicGame;' "$desktop" || fail "the desktop entry's categories"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" || fail "the launchable"
# The whole game plays by mouse and by keyboard alike.
[ "$(sed -n '/<supports>/,/<\/supports>/s/ *<control>\(.*\)<\/control>/\1/p' "$metainfo" | sort | tr '\n' ' ')" = "keyboard pointing " ] ||
  fail "the AppStream controls: $(sed -n '/<supports>/,/<\/supports>/p' "$metainfo")"
# --- one version everywhere ---------------------------------------------------
# The newest release of NEWS, the changelog, the AppStream file and the man
# pages all carry the project's version.
source_dir=$(cache CMAKE_HOME_DIRECTORY)
[ "$(head -1 "$source_dir/NEWS")" = "VELTRIX $version ($(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' "$metainfo" | head -1))" ] ||
  fail "NEWS begins with $(head -1 "$source_dir/NEWS"), not the release $version of the AppStream file"
[ "$(grep -o '<release version="[^"]*"' "$metainfo" | head -1)" = "<release version=\"$version\"" ] ||
  fail "the AppStream file's newest release is not $version: $(grep -o '<release version="[^"]*"' "$metainfo" | head -1)"
[ "$(zcat "$usr/share/doc/veltrix/changelog.gz" | head -1)" = "veltrix ($version) unstable; urgency=medium" ] ||
  fail "the changelog's newest entry is not $version: $(zcat "$usr/share/doc/veltrix/changelog.gz" | head -1)"
for page in veltrix veltrix-stages; do
  zcat "$usr/share/man/man6/$page.6.gz" | grep "^\.TH" | grep -qF "\"veltrix $version\"" || fail "man page $page is not of version $version"
done
# A version in CMake without its release in NEWS does not configure.
if cmake -DNEWS="$source_dir/NEWS" -DVERSION="$version.1" -DMAINTAINER=x -DOUT="$work" \
  -P "$source_dir/packaging/News.cmake" >"$work/news.log" 2>&1; then
  fail "version $version.1 configured though NEWS does not list it"
fi
tr -s ' \n' ' ' <"$work/news.log" | grep -qF "not the project's version $version.1" || fail "the refusal of $version.1: $(cat "$work/news.log")"

# --- the AppStream file's licences and addresses -------------------------------
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the AppStream file's project_license"
grep -q '<metadata_license>MIT</metadata_license>' "$metainfo" || fail "the AppStream file's metadata_license"
grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the AppStream homepage is not $homepage"
grep -qF "<url type=\"bugtracker\">$homepage/issues</url>" "$metainfo" || fail "the AppStream bug tracker"

# --- the copyright file ----------------------------------------------------------
# Machine-readable, every licence named has its text, and it covers the
# code and pictures (MIT, called Expat in this format) and the built-in font.
/usr/bin/python3 - "$usr/share/doc/veltrix/copyright" >"$work/copyright.log" 2>&1 <<'PY' || fail "copyright: $(cat "$work/copyright.log")"
import sys
from debian import copyright

with open(sys.argv[1], encoding="utf-8") as f:
    c = copyright.Copyright(f, strict=True)
assert c.header.format == copyright._CURRENT_FORMAT, c.header.format
assert c.header.upstream_name == "VELTRIX", c.header.upstream_name
texts = {p.license.synopsis for p in c.all_license_paragraphs()}
for files in c.all_files_paragraphs():
    assert files.copyright, files.files
    synopsis = files.license.synopsis
    assert files.license.text or synopsis in texts, f"no text of the licence {synopsis}"
assert c.find_files_paragraph("src/windows/Form1.cpp").license.synopsis == "Expat"
assert c.find_files_paragraph("assets/pieces/01.xpm").license.synopsis == "Expat"
assert c.find_files_paragraph("assets/fonts/veltrix-gothic.ttf").license.synopsis == "IPA"
PY
for page in veltrix veltrix-stages; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$usr/share/man/man6/$page.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
# Width and height from the PNG header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done

# --- lintian -----------------------------------------------------------------
# A sanitizer build is no package to ship: its binaries lack the hardening
# flags on purpose.
if [ "$(cache VELTRIX_SANITIZE)" = ON ]; then
  echo "passed (lintian left out: a sanitizer build)"
  exit 0
fi
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
echo "passed: $(basename "$deb"), lintian clean"
