#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The catalogue, po/*.po: msgfmt (the field's checker) accepts each file,
# each placeholder in both languages alike; every text is used, by the
# code (Txt::Name) or by the page (its key); and the generator refuses a
# catalogue with a fault, each kind of fault planted in a copy.
#
#   bash tests/texts/catalogue.sh SOURCE_DIR
set -uo pipefail
root=${1:?usage: catalogue.sh SOURCE_DIR}
make_texts="$root/src/shared/make-texts.py"
status=0
fail() { echo "FAILED: $*"; status=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for po in "$root"/po/*.po; do
  msgfmt --check -o /dev/null "$po" 2>"$scratch/msgfmt" || fail "msgfmt refuses ${po#"$root"/}: $(cat "$scratch/msgfmt")"
done

python3 "$make_texts" "$root/po" "$scratch/out" || fail "the generator refuses the catalogue"
[ -s "$scratch/out/shared/TextKeys.h" ] || fail "no keys generated"

# Used: the code names each key's Txt; the page's script each page.* key
# ('page.key'), or its files filled at build time ({{ja:page.key}}).
count=0
while read -r name key; do
  count=$((count + 1))
  if [[ $key == desktop.* ]]; then
    continue  # the desktop files, compared below
  elif [[ $key == page.* ]]; then
    grep -rqE "'$key'|:$key\}" "$root/src/web/page" "$root/src/web/main.cpp" || fail "$key: the page never uses it"
  else
    grep -rqE "Txt::$name\b" "$root/src" --include=*.h --include=*.cpp || fail "$key (Txt::$name) is never used"
  fi
done < <(sed -nE 's|^  ([A-Za-z0-9]+),  // (.*)$|\1 \2|p' "$scratch/out/shared/TextKeys.h")
[ "$count" -gt 100 ] || fail "only $count keys read from the generated header"

# The desktop entry and the AppStream file carry the catalogue's texts in
# both languages.
python3 - "$scratch/out/shared/TextKeys.h" "$root" <<'PY' || fail "the desktop files are out of step with the catalogue"
import re, sys
root = sys.argv[2]
import importlib.util
spec = importlib.util.spec_from_file_location("make_texts", root + "/src/shared/make-texts.py")
mt = importlib.util.module_from_spec(spec)
spec.loader.exec_module(mt)
ja, en = mt.parse(root + "/po/ja.po"), mt.parse(root + "/po/en.po")
def texts(key):
    return ja[key]["msgid"], en[key]["msgstr"]
entry = open(root + "/packaging/io.github.veltrix.Veltrix.desktop.in", encoding="utf-8").read()
info = open(root + "/packaging/io.github.veltrix.Veltrix.metainfo.xml.in", encoding="utf-8").read()
bad = False
for field, key in (("GenericName", "desktop.generic-name"), ("Comment", "desktop.comment"), ("Keywords", "desktop.keywords")):
    j, e = texts(key)
    for line in (f"{field}={e}", f"{field}[ja]={j}"):
        if line not in entry.splitlines():
            print(f"the desktop entry lacks {line}")
            bad = True
j, e = texts("desktop.comment")
for line in (f"<summary>{e}</summary>", f'<summary xml:lang="ja">{j}</summary>'):
    if line not in info:
        print(f"the AppStream file lacks {line}")
        bad = True
sys.exit(1 if bad else 0)
PY

# English shows no Japanese character but in the language item's caption,
# which names both languages (and wherever a text names that item).
python3 - "$root/po/en.po" <<'PY' || fail "a Japanese character in an English text"
import re, sys
japanese = re.compile("[\u3000-\u30ff\u4e00-\u9fff\uff00-\uffef]")
key, field, found = None, None, False
for line in open(sys.argv[1], encoding="utf-8"):
    if line.startswith("msgctxt "):
        key = line.split('"')[1]
    if line.startswith(("msgctxt", "msgid", "msgstr")):
        field = line.split()[0]
    if field == "msgstr" and japanese.search(line.replace("言語 / Language", "")):
        print(f"{key}: {line.strip()}")
        found = True
sys.exit(1 if found else 0)
PY

# Faults planted one at a time in a copy: each must stop the generator.
plant() {  # what, file, sed script
  rm -rf "$scratch/po" && cp -r "$root/po" "$scratch/po"
  sed -i -E "$3" "$scratch/po/$2"
  if cmp -s "$root/po/$2" "$scratch/po/$2"; then
    fail "$1: the plant changed nothing"
  elif python3 "$make_texts" "$scratch/po" "$scratch/planted" 2>"$scratch/err"; then
    fail "$1: the generator took it"
  elif ! grep -q "$2" "$scratch/err"; then
    fail "$1: the refusal does not name $2: $(cat "$scratch/err")"
  fi
}
plant "a key missing from English" en.po '/^msgctxt "msg.cannot-jump"$/,/^$/d'
plant "Japanese changed under its English" ja.po '/^msgctxt "msg.editor-full"$/,/^$/s/^msgid "(.*)"$/msgid "\1。"/'
plant "a placeholder lost in English" en.po '/^msgctxt "form2.prompt"$/,/^$/s/\{count\}/count/'
plant "an empty translation" en.po '/^msgctxt "result.cleared"$/,/^$/s/^msgstr .*/msgstr ""/'
plant "a key twice" ja.po 's/^msgctxt "form1.next"$/msgctxt "form1.back"/'
plant "a key only in English" en.po 's/^msgctxt "form4.set4"$/msgctxt "form4.set5"/'
plant "a placeholder without its flag" ja.po '/^#, python-brace-format$/{N;s/^#, python-brace-format\nmsgctxt "form2.prompt"$/msgctxt "form2.prompt"/}'

[ $status -eq 0 ] && echo "the catalogue: $count texts, each in both languages and used; each fault refused"
exit $status
