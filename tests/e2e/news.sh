#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A NEWS note comes whole into the Debian changelog and the AppStream
# releases, whatever its punctuation: CMake's list separator and the
# characters that change where a list splits, quotes, XML's own
# characters, what looks like a variable, and notes that CMake reads as
# false.
#
#   bash tests/e2e/news.sh
#
# Exit 0 passed, 1 failed.
set -euo pipefail

fail() { echo "FAILED: $*" >&2; exit 1; }
news_cmake=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../packaging" && pwd)/News.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/NEWS" <<'NEWS'
VELTRIX 1.1 (2027-01-05)

  * Notes with any punctuation; a semicolon, a comma, "double" and
    'single' quotes, [brackets], a back\slash at the end\
  * <tags> & ampersands, 100% and $HOME, ${VERSION} and @VERSION@.
  * No

VELTRIX 1.0 (2026-12-20)

  * Off
NEWS
cmake -DNEWS="$work/NEWS" -DVERSION=1.1 -DMAINTAINER="A Packager <packager@veltrix.org>" -DOUT="$work" \
  -P "$news_cmake" >"$work/news.log" 2>&1 || fail "News.cmake: $(cat "$work/news.log")"

cat >"$work/changelog.want" <<'WANT'
veltrix (1.1) unstable; urgency=medium

  * Notes with any punctuation; a semicolon, a comma, "double" and
    'single' quotes, [brackets], a back\slash at the end\
  * <tags> & ampersands, 100% and $HOME, ${VERSION} and @VERSION@.
  * No

 -- A Packager <packager@veltrix.org>  Tue, 05 Jan 2027 00:00:00 +0000

veltrix (1.0) unstable; urgency=medium

  * Off

 -- A Packager <packager@veltrix.org>  Sun, 20 Dec 2026 00:00:00 +0000
WANT
diff "$work/changelog.want" "$work/changelog" >"$work/diff" || fail "the changelog: $(cat "$work/diff")"

cat >"$work/releases.want" <<'WANT'
    <release version="1.1" date="2027-01-05">
      <description>
        <ul>
          <li>Notes with any punctuation; a semicolon, a comma, "double" and 'single' quotes, [brackets], a back\slash at the end\</li>
          <li>&lt;tags&gt; &amp; ampersands, 100% and $HOME, ${VERSION} and @VERSION@.</li>
          <li>No</li>
        </ul>
      </description>
    </release>
    <release version="1.0" date="2026-12-20">
      <description>
        <ul>
          <li>Off</li>
        </ul>
      </description>
    </release>
WANT
diff "$work/releases.want" "$work/releases.xml" >"$work/diff" || fail "the AppStream releases: $(cat "$work/diff")"

# dpkg's own reader takes the changelog as written.
if command -v dpkg-parsechangelog >/dev/null; then
  [ "$(dpkg-parsechangelog -l "$work/changelog" --count 1 -S Version)" = 1.1 ] ||
    fail "dpkg-parsechangelog: $(dpkg-parsechangelog -l "$work/changelog" 2>&1)"
fi
echo "passed: every note whole in the changelog and the AppStream releases"
