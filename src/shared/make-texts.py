#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the catalogue, po/ja.po and po/en.po, into the table both front ends read.

    make-texts.py PO_DIR OUT_DIR [--apart]
    make-texts.py PO_DIR --fill TEMPLATE OUT

Japanese is the catalogue's first language: in ja.po each entry's msgid is
its text (msgstr stays empty, as gettext leaves a source text); every other
language's file holds the same entries with the same msgid and its own
msgstr. An entry's msgctxt is its stable key ("msg.cannot-jump"); the code
names it Txt::MsgCannotJump. Placeholders are {name}, flagged
python-brace-format so that msgfmt --check holds both languages to the same
set. Writes, only where they change:

  OUT_DIR/shared/TextKeys.h   the keys, in ja.po's order
  OUT_DIR/TextTable.cpp       every text of every language, as UTF-8
  OUT_DIR/texts.js            the page's own texts (keys page.*), by language,
                              as an ES module with text(key, args)

With --apart (the browser edition), the table holds no text: each
language's goes to OUT_DIR/texts-<language>.txt, the texts in the keys'
order, each ended by U+001E, which the page fetches for the language it
speaks and hands to the game (LoadTexts); texts the page's game never asks
for (the page's own, the desktop's files, the terminal's help) are left
empty there.

With --fill, writes TEMPLATE to OUT with each {{ja:key}} or {{en:key}} put
by that language's text, escaped for OUT's kind (HTML, or a JSON string in
a .webmanifest): for what the page shows before its script runs.

Any fault of the catalogue (a key missing from a language, a Japanese text
changed under its translation, a placeholder not in both, an empty
translation) stops the build with the file and line.
"""
import html
import json
import os
import re
import sys

LANGUAGES = ["ja", "en"]  # Language::Japanese, Language::English
KEY = re.compile(r"^[a-z][a-z0-9]*(-[a-z0-9]+)*(\.[a-z0-9]+(-[a-z0-9]+)*)+$")
PLACEHOLDER = re.compile(r"\{([a-z][a-z0-9-]*)\}")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


class Fault(Exception):
    pass


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise Fault(f"{where}: a string in double quotes belongs here")
    out, i, body = [], 0, text[1:-1]
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body) or body[i + 1] not in ESCAPES:
                raise Fault(f"{where}: unknown escape in {text}")
            out.append(ESCAPES[body[i + 1]])
            i += 2
        elif c == '"':
            raise Fault(f"{where}: a bare double quote in {text}")
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse(path):
    """The entries of a PO file, in order: dicts of key, text, flags, comment, line."""
    entries, entry, field = [], None, None

    def close():
        if entry is not None and "msgid" in entry:
            entries.append(entry)

    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        line = line.rstrip("\r")
        if not line.strip():
            close()
            entry, field = None, None
            continue
        if entry is None:
            entry = {"line": number, "flags": set(), "comment": []}
        if line.startswith("#,"):
            entry["flags"] |= {f.strip() for f in line[2:].split(",")}
        elif line.startswith("#."):
            entry["comment"].append(line[2:].strip())
        elif line.startswith("#"):
            pass
        elif line.startswith('"'):
            if field is None:
                raise Fault(f"{where}: a string continues no field")
            entry[field] += unquote(line.strip(), where)
        else:
            name, _, rest = line.partition(" ")
            if name not in ("msgctxt", "msgid", "msgstr"):
                raise Fault(f"{where}: {name} has no place in this catalogue")
            if name in entry:
                raise Fault(f"{where}: {name} twice in one entry")
            field = name
            entry[name] = unquote(rest.strip(), where)
    close()
    if not entries or entries[0].get("msgid") != "" or "msgctxt" in entries[0]:
        raise Fault(f"{path}:1: the catalogue opens with its header (msgid \"\")")
    header, body = entries[0], entries[1:]
    if "charset=UTF-8" not in header.get("msgstr", ""):
        raise Fault(f"{path}:{header['line']}: the header says charset=UTF-8")
    keys = {}
    for e in body:
        where = f"{path}:{e['line']}"
        key = e.get("msgctxt")
        if key is None:
            raise Fault(f"{where}: every entry has its key as msgctxt")
        if not KEY.match(key):
            raise Fault(f"{where}: key {key!r} is not lower-case words joined by dots and dashes")
        if key in keys:
            raise Fault(f"{where}: key {key} again (first at line {keys[key]['line']})")
        if "msgstr" not in e:
            raise Fault(f"{where}: {key} has no msgstr")
        keys[key] = e
    return keys


def identifier(key):
    return "".join(part[:1].upper() + part[1:] for part in re.split(r"[.-]", key))


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text)))


def check(catalogues, po_dir):
    source = catalogues["ja"]
    for key, e in source.items():
        where = f"{po_dir}/ja.po:{e['line']}"
        if e["msgstr"] != "":
            raise Fault(f"{where}: {key}: Japanese is the first language, its text is the msgid (msgstr stays empty)")
        if e["msgid"] == "":
            raise Fault(f"{where}: {key} has no text")
        if not e["comment"]:
            raise Fault(f"{where}: {key} has no comment for the translator (#. where it shows, what fits)")
        brace = "python-brace-format" in e["flags"]
        if bool(placeholders(e["msgid"])) != brace:
            raise Fault(f"{where}: {key}: flag python-brace-format exactly where the text has {{placeholders}}")
    for language in LANGUAGES[1:]:
        path = f"{po_dir}/{language}.po"
        other = catalogues[language]
        for key, e in source.items():
            if key not in other:
                raise Fault(f"{path}: {key} is missing (ja.po:{e['line']})")
            t = other[key]
            where = f"{path}:{t['line']}"
            if t["msgid"] != e["msgid"]:
                raise Fault(f"{where}: {key}: the Japanese changed in ja.po:{e['line']}; translate it again")
            if t["msgstr"] == "":
                raise Fault(f"{where}: {key} is not translated")
            if placeholders(t["msgstr"]) != placeholders(e["msgid"]):
                raise Fault(f"{where}: {key}: placeholders {placeholders(t['msgstr'])}, "
                            f"the Japanese has {placeholders(e['msgid'])}")
            if "fuzzy" in t["flags"]:
                raise Fault(f"{where}: {key} is marked fuzzy")
        for key, t in other.items():
            if key not in source:
                raise Fault(f"{path}:{t['line']}: {key} is not in ja.po")


def cpp_string(text):
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c == "\\" or c == '"':
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7F and c != "?":
            out.append(c)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


PAGE_JS = """// Generated by src/shared/make-texts.py from po/*.po: do not edit.
// The page's own texts, by language; text() answers in the language of
// <html lang>, which the game sets, with each {name} put by args[name].
export const TEXTS = %s;
export function text(key, args = {}) {
  const texts = TEXTS[document.documentElement.lang] || TEXTS.ja;
  return texts[key].replace(/\\{([a-z][a-z0-9-]*)\\}/g, (whole, name) => name in args ? String(args[name]) : whole);
}
"""


def fill(catalogues, template, out):
    escape = (lambda t: json.dumps(t, ensure_ascii=False)[1:-1]) if out.endswith(".webmanifest") else html.escape

    def one(m):
        language, key = m.group(1), m.group(2)
        if language not in catalogues or key not in catalogues[language]:
            raise Fault(f"{template}: no text {language}:{key}")
        e = catalogues[language][key]
        return escape(e["msgid"] if language == "ja" else e["msgstr"])

    with open(template, encoding="utf-8") as f:
        text = re.sub(r"\{\{([a-z]+):([a-z0-9.-]+)\}\}", one, f.read())
    write_if_changed(out, text)


def main():
    apart = sys.argv[3:] == ["--apart"]
    if apart:
        del sys.argv[3]
    if len(sys.argv) not in (3, 5) or (len(sys.argv) == 5 and sys.argv[2] != "--fill"):
        sys.exit("usage: make-texts.py PO_DIR OUT_DIR [--apart] | make-texts.py PO_DIR --fill TEMPLATE OUT")
    po_dir = sys.argv[1]
    try:
        catalogues = {language: parse(f"{po_dir}/{language}.po") for language in LANGUAGES}
        check(catalogues, po_dir)
        if len(sys.argv) == 5:
            fill(catalogues, sys.argv[3], sys.argv[4])
            return
    except (Fault, OSError) as fault:
        sys.exit(f"make-texts: {fault}")
    out_dir = sys.argv[2]

    keys = list(catalogues["ja"])
    names = [identifier(k) for k in keys]
    if len(set(names)) != len(names):
        sys.exit("make-texts: two keys give the same name in the code")

    def text(language, key):
        e = catalogues[language][key]
        return e["msgid"] if language == "ja" else e["msgstr"]

    header = ["// Generated by src/shared/make-texts.py from po/ja.po: do not edit.",
              "#pragma once", "#include <cstdint>", "", "namespace veltrix {", "",
              "// Every text a player meets, by its key in the catalogue.",
              "enum class Txt : std::uint16_t {"]
    header += [f"  {name},  // {key}" for name, key in zip(names, keys)]
    header += ["};", f"inline constexpr int kTextCount = {len(keys)};", "", "}  // namespace veltrix", ""]
    write_if_changed(f"{out_dir}/shared/TextKeys.h", "\n".join(header))

    table = ["// Generated by src/shared/make-texts.py from po/*.po: do not edit.",
             '#include "shared/Texts.h"', "", "namespace veltrix::texts {", "",
             f"extern const char* const kTable[{len(LANGUAGES)}][kTextCount];",
             f"const char* const kTable[{len(LANGUAGES)}][kTextCount] = {{"]
    for language in LANGUAGES:
        table.append("    {")
        table += [f"        {'nullptr' if apart else cpp_string(text(language, key))}," for key in keys]
        table.append("    },")
    if apart:
        for language in LANGUAGES:
            blob = "".join(("" if key.startswith(("page.", "desktop.", "cli.")) else text(language, key)) + "\x1e"
                           for key in keys)
            write_if_changed(f"{out_dir}/texts-{language}.txt", blob)
    table += ["};", "", "}  // namespace veltrix::texts", ""]
    write_if_changed(f"{out_dir}/TextTable.cpp", "\n".join(table))

    page = {language: {k: text(language, k) for k in keys if k.startswith("page.")} for language in LANGUAGES}
    write_if_changed(f"{out_dir}/texts.js", PAGE_JS % json.dumps(page, ensure_ascii=False, indent=1, sort_keys=True))


if __name__ == "__main__":
    main()
