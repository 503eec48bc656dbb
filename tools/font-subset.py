#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Makes the game's font, assets/fonts/veltrix-gothic.ttf: the glyphs of
IPAPGothic (Debian's fonts-ipafont-gothic) for the characters the game's
texts use, renamed "Veltrix Gothic" because the IPA Font License forbids a
derived font to carry the original's name.

    tools/font-subset.py            write the fonts from the installed IPAPGothic
    tools/font-subset.py --check    list every character of a text that the
                                    shipped font lacks; exit 1 if there is one

The texts are those of the catalogue (po/*.po, every language, but the
help a terminal prints and the desktop entry's) and the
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
# The desktop's copy, built into the program, is plain TrueType: a woff2
# would be decoded (brotli) at every start, each time the face is opened.
FONT = ROOT / "assets" / "fonts" / "veltrix-gothic.ttf"
# The page's font in two parts, one family: what the first board shows,
# fetched with the page, and the rest, which a browser fetches only when a
# text shows one of its characters (CSS unicode-range, in FACES).
BOARD_FONT = ROOT / "assets" / "fonts" / "veltrix-gothic-board.woff2"
REST_FONT = ROOT / "assets" / "fonts" / "veltrix-gothic-rest.woff2"
FACES = ROOT / "assets" / "fonts" / "veltrix-gothic-faces.css"
# The catalogue's keys whose texts the first board shows: the main window
# and the menu bar's titles. The menus' items are drawn only when a menu
# opens, after the board, which the service worker has then fetched the
# rest for.
BOARD_KEYS = ("caption.", "form1.", "play.")
BOARD_MENU_TITLES = ("menu.puzzle", "menu.options", "menu.help")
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


def catalogue_texts():
    """(key, text) of every entry of every language the game draws."""
    # Not the help a terminal shows (cli.*) nor the desktop entry's (desktop.*).
    for path in sorted((ROOT / "po").glob("*.po")):
        key, text = "", None
        for line in path.read_text(encoding="utf-8").splitlines() + [""]:
            if line.startswith("msgctxt "):
                key = line[len('msgctxt "') : -1]
            elif re.match(r'(msgid|msgstr) "|"', line):
                yield key, unescape(line[line.index('"') + 1 : line.rindex('"')])
            elif not line.strip():
                key = ""


def drawn(text):
    return {c for c in text if c >= " " and c != "\x7f"}


def board_characters():
    """What the first board of the page can show: printable ASCII, the star
    of the difficulty, and the texts of the BOARD_KEYS."""
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"★"}
    for key, text in catalogue_texts():
        if key.startswith(BOARD_KEYS) or key in BOARD_MENU_TITLES:
            chars |= drawn(text)
    return sorted(chars)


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
    for key, text in catalogue_texts():
        if not key.startswith(("cli.", "desktop.")):
            chars |= drawn(text)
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


def ranges(chars):
    """CSS unicode-range of the code points: U+20-7E, U+3042, …"""
    points, out = sorted(ord(c) for c in chars), []
    start = prev = points[0]
    for p in points[1:] + [None]:
        if p is not None and p == prev + 1:
            prev = p
            continue
        out.append(f"U+{start:X}" if start == prev else f"U+{start:X}-{prev:X}")
        if p is not None:
            start = prev = p
    return ", ".join(out)


def make_one(path, chars):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    flavor = "woff2" if path.suffix == ".woff2" else None
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.flavor = flavor
    font = TTFont(str(SOURCE), recalcTimestamp=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    rename(font)
    path.parent.mkdir(parents=True, exist_ok=True)
    font.flavor = flavor
    font.save(str(path), reorderTables=True)
    print(f"{path.relative_to(ROOT)}: {len(chars)} characters, {path.stat().st_size} bytes")


def faces(board, rest):
    face = """@font-face {{
  font-family: "{family}";
  src: url("fonts/{file}") format("woff2");
  font-weight: normal;
  unicode-range: {range};
}}
"""
    return ("/* SPDX-License-Identifier: MIT */\n"
            "/* Made by tools/font-subset.py: the page's font, the first board's characters and the rest. */\n" +
            face.format(family=FAMILY, file=BOARD_FONT.name, range=ranges(board)) +
            face.format(family=FAMILY, file=REST_FONT.name, range=ranges(rest)))


def make():
    everything = game_characters()
    board = board_characters()
    rest = sorted(set(everything) - set(board))
    make_one(FONT, everything)
    make_one(BOARD_FONT, board)
    make_one(REST_FONT, rest)
    FACES.write_text(faces(board, rest), encoding="utf-8")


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
    if path == FONT:
        # The page's two parts hold the same and say so in their ranges.
        board, rest = board_characters(), sorted(set(game_characters()) - set(board_characters()))
        for part, chars in ((BOARD_FONT, board), (REST_FONT, rest)):
            have = set(TTFont(str(part)).getBestCmap())
            lacking = [c for c in chars if ord(c) not in have]
            for c in lacking:
                print(f"{part.name} lacks U+{ord(c):04X} {c}: run tools/font-subset.py", file=sys.stderr)
            missing += lacking
        if not FACES.exists() or FACES.read_text(encoding="utf-8") != faces(board, rest):
            print(f"{FACES.name} does not say the parts' ranges: run tools/font-subset.py", file=sys.stderr)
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
