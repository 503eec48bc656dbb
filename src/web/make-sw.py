#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the service worker of the built site: the list of its files, each
with the hash of its content (a fetch's integrity), and a version made from
their content, so that any change to any file is a new version that the
browsers fetch and swap in whole.

    make-sw.py SITE_DIR TEMPLATE
"""
import base64
import hashlib
import pathlib
import sys

site = pathlib.Path(sys.argv[1])
template = pathlib.Path(sys.argv[2]).read_text(encoding="utf-8")
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b"\0" + (site / name).read_bytes())


def integrity(name):
    return "sha256-" + base64.b64encode(hashlib.sha256((site / name).read_bytes()).digest()).decode()


entries = [("./", integrity("index.html"))] + [(f"./{name}", integrity(name)) for name in files]
listing = ",\n".join(f"  ['{name}', '{hash_}']" for name, hash_ in entries)
out = template.replace("@VERSION@", digest.hexdigest()[:16]).replace("'@FILES@'", "\n" + listing + "\n")
(site / "sw.js").write_text(out, encoding="utf-8")
