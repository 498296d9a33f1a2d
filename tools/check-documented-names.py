#!/usr/bin/env python3
"""Lists the code names of the design documents that the sources do not hold.

The documents (markdown files) write the code's names in backticks. Every
backticked name with one of the code's prefixes (oC, oI, oS, oE, K, CK, IK,
Gfx, followed by a capital letter) that a span holds alone is looked up among
the identifiers of the sources (Src);
the names found nowhere are printed, one a line, with the first document line
that writes them. A file given with --explained lists names that are not
names of the code (a family prefix, an example), one a line as
"<name> <reason>": those are left out. The exit status is 1 when a name is
left, 0 otherwise.

Usage: check-documented-names.py --docs DIR [--root .] [--explained FILE]
"""

import argparse
import os
import re
import sys

CODE_NAME = re.compile(r"(?:o[CISE]|CK|IK|K|Gfx)[A-Z][A-Za-z0-9_]*")
BACKTICKED = re.compile(r"`([^`\n]+)`")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
SOURCE_FOLDERS = ("Src",)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl", ".c")


def documented_names(docs):
    """name -> "file:line" of its first use, over the markdown files of docs."""
    names = {}
    for entry in sorted(os.listdir(docs)):
        if not entry.endswith(".md"):
            continue
        with open(os.path.join(docs, entry), encoding="utf-8") as handle:
            for number, line in enumerate(handle, 1):
                for span in BACKTICKED.findall(line):
                    if CODE_NAME.fullmatch(span.strip()):
                        names.setdefault(span.strip(), "%s:%d" % (entry, number))
    return names


def source_identifiers(root):
    found = set()
    for folder in SOURCE_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    with open(os.path.join(base, name), encoding="utf-8", errors="replace") as handle:
                        found.update(IDENTIFIER.findall(handle.read()))
    return found


def explained_names(path):
    names = set()
    if path:
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                words = line.split(None, 1)
                if words and not words[0].startswith("#"):
                    names.add(words[0])
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--docs", required=True)
    parser.add_argument("--root", default=".")
    parser.add_argument("--explained")
    args = parser.parse_args()
    names = documented_names(args.docs)
    held = source_identifiers(args.root)
    explained = explained_names(args.explained)
    missing = sorted(name for name in names if name not in held and name not in explained)
    for name in missing:
        print("%s %s" % (name, names[name]))
    print("documented names: %d, not in the sources: %d" % (len(names), len(missing)), file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
