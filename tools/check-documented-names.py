#!/usr/bin/env python3
"""Lists the code names of the design documents that the sources do not hold.

The documents (markdown files) write the code's names in backticks. Every
backticked name with one of the code's prefixes (oC, oI, oS, oE, K, CK, IK,
Gfx, followed by a capital letter) that a span holds alone is looked up among
the identifiers of the sources (Src). The names come from the documents
(--docs DIR) or from a list written from them earlier (--names FILE, one name
a line; --docs DIR --write FILE writes that list), so that the test command
can check the sources without the documents at hand.

A file given with --explained lists names that are not names of the code (a
family prefix, another document's word for a thing named otherwise), one a
line as "<name> <reason>": those are left out. A file given with --pending
lists, the same way, names not built yet: they are left out too, but a
pending name that the sources now hold is printed (take it off the list).

The names found nowhere are printed, one a line (with the first document line
that writes them when the documents are read). The exit status is 1 when a
name is printed, 0 otherwise.

Usage: check-documented-names.py (--docs DIR | --names FILE) [--root .]
       [--explained FILE] [--pending FILE] [--write FILE]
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


def listed_names(path):
    """The first word of every line that is neither empty nor a comment."""
    names = {}
    if path:
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                words = line.split(None, 1)
                if words and not words[0].startswith("#"):
                    names[words[0]] = ""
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--docs")
    group.add_argument("--names")
    parser.add_argument("--root", default=".")
    parser.add_argument("--explained")
    parser.add_argument("--pending")
    parser.add_argument("--write")
    args = parser.parse_args()
    names = documented_names(args.docs) if args.docs else listed_names(args.names)
    if args.write:
        if not args.docs:
            parser.error("--write needs --docs")
        with open(args.write, "w", encoding="utf-8") as handle:
            handle.write("# The code names the design documents write (check-documented-names.py --write).\n")
            for name in sorted(names):
                handle.write(name + "\n")
    held = source_identifiers(args.root)
    explained = listed_names(args.explained)
    pending = listed_names(args.pending)
    missing = sorted(n for n in names if n not in held and n not in explained and n not in pending)
    built = sorted(n for n in pending if n in held)
    for name in missing:
        print(("%s %s" % (name, names[name])).rstrip())
    for name in built:
        print("%s is in the sources: take it off the pending list" % name)
    print("documented names: %d, not in the sources: %d, pending: %d" %
          (len(names), len(missing), len(pending) - len(built)), file=sys.stderr)
    return 1 if missing or built else 0


if __name__ == "__main__":
    sys.exit(main())
