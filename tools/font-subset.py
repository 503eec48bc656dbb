#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes the game's font, assets/fonts/veltrix-gothic.woff2: the glyphs of
IPAPGothic (Debian's fonts-ipafont-gothic) for the characters the game's
texts use, renamed "Veltrix Gothic" because the IPA Font License forbids a
derived font to carry the original's name.

    tools/font-subset.py            write the font from the installed IPAPGothic
    tools/font-subset.py --check    list every character of a text that the
                                    shipped font lacks; exit 1 if there is one

The texts are those of the catalogue (po/*.po, every language) and the
string literals of the sources under src/ (C++ and the browser edition's
script and pages), together with all of printable ASCII
for numbers, move lists and typed input. Needs fontTools and brotli
(Debian: fonttools, python3-brotli).
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE = pathlib.Path("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf")
FONT = ROOT / "assets" / "fonts" / "veltrix-gothic.woff2"
FAMILY = "Veltrix Gothic"
POSTSCRIPT = "VeltrixGothic"
SUFFIXES = {".cpp", ".h", ".js", ".mjs", ".html", ".css"}

# A comment or a quoted literal, whichever starts first: quotes inside a
# comment are not texts, and // inside a literal is not a comment.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|`(?:\\.|[^`\\])*`', re.S)
ESCAPE = re.compile(r"\\(u\{[0-9a-fA-F]+\}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{2}|.)", re.S)


def unescape(body):
    def one(m):
        e = m.group(1)
        if e.startswith("u{"):
            return chr(int(e[2:-1], 16))
        if e[0] in "uUx" and len(e) > 1:
            return chr(int(e[1:], 16))
        return {"n": "\n", "r": "\r", "t": "\t"}.get(e, e)

    return ESCAPE.sub(one, body)


def game_characters():
    """Every character the game can draw from its sources, by code point."""
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted((ROOT / "src").rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        for m in TOKEN.finditer(path.read_text(encoding="utf-8")):
            token = m.group(0)
            if token[0] in "\"'`":
                chars.update(c for c in unescape(token[1:-1]) if c >= " " and c != "\x7f")
    for path in sorted((ROOT / "po").glob("*.po")):
        for line in path.read_text(encoding="utf-8").splitlines():
            if re.match(r'(msgid|msgstr) "|"', line):
                body = line[line.index('"') + 1 : line.rindex('"')]
                chars.update(c for c in unescape(body) if c >= " " and c != "\x7f")
    return sorted(chars)


def rename(font):
    name = font["name"]
    original = name.getDebugName(0)
    for record in list(name.names):
        if record.nameID in (1, 3, 4, 6, 16, 17, 18, 21, 22):
            name.removeNames(nameID=record.nameID)
    for platform in ((1, 0, 0), (3, 1, 0x409)):
        name.setName(FAMILY, 1, *platform)
        name.setName(f"{FAMILY} {font['head'].fontRevision:.2f}", 3, *platform)
        name.setName(FAMILY, 4, *platform)
        name.setName(POSTSCRIPT, 6, *platform)
        name.setName(original + " Subset of IPAPGothic 003.03 made by tools/font-subset.py of VELTRIX; "
                     "distributed under the IPA Font License Agreement v1.0.", 0, *platform)
        name.setName("The characters of VELTRIX's texts, from IPAPGothic 003.03.", 10, *platform)


def make():
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.flavor = "woff2"
    font = TTFont(str(SOURCE), recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in game_characters()])
    subsetter.subset(font)
    rename(font)
    FONT.parent.mkdir(parents=True, exist_ok=True)
    font.flavor = "woff2"
    font.save(str(FONT), reorderTables=True)
    print(f"{FONT.relative_to(ROOT)}: {len(game_characters())} characters, {FONT.stat().st_size} bytes")


def check(path):
    from fontTools.ttLib import TTFont

    font = TTFont(str(path))
    covered = set(font.getBestCmap())
    missing = [c for c in game_characters() if ord(c) not in covered]
    for c in missing:
        print(f"{path.name} lacks U+{ord(c):04X} {c}: run tools/font-subset.py", file=sys.stderr)
    families = {record.toUnicode() for record in font["name"].names if record.nameID in (1, 4, 6, 16)}
    if families - {FAMILY, POSTSCRIPT}:
        print(f"{path.name} is named {sorted(families)}, not only {FAMILY}", file=sys.stderr)
        return 1
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", nargs="?", const=FONT, type=pathlib.Path, metavar="FONT",
                        help="check FONT (the shipped font by default) instead of writing it")
    args = parser.parse_args()
    if args.check:
        return check(args.check)
    make()
    return 0


if __name__ == "__main__":
    sys.exit(main())
