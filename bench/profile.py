#!/usr/bin/env python3
"""Vocabulary profile of some texts against the base lists, the plain way.

    cd FOLDER_WITH_BASEWRD1-3.txt && python3 profile.py TEXT...

Words as Tavix cuts them by default: a letter, then letters, digits or
hyphens, at most 30 characters; lines starting with '#' are skipped. A text
that decodes as UTF-8 is read as UTF-8 (a byte-order mark dropped), any
other as Latin-1.
"""
import io
import re
import sys
from collections import Counter

LETTERS = "A-Za-z\xc0-\xcf\xd1-\xd6\xd9-\xdd\xe0-\xef\xf1-\xf6\xf9-\xfd"
WORD = re.compile(f"[{LETTERS}][{LETTERS}0-9-]{{0,29}}")

freq = Counter()   # word -> occurrences in all texts
rng = Counter()    # word -> number of texts it occurs in

def readtext(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        return data.decode("utf-8-sig")
    except UnicodeDecodeError:
        return data.decode("latin-1")


for path in sys.argv[1:]:
    counts = Counter()
    with io.StringIO(readtext(path), newline=None) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                counts.update(w.upper() for w in WORD.findall(line))
    freq.update(counts)
    rng.update(counts.keys())

family = {}        # word -> (list number, headword); the first list to name a word keeps it
for n in (1, 2, 3):
    head = None
    with open(f"BASEWRD{n}.txt", encoding="latin-1") as f:
        for line in f:
            word = WORD.search(line)
            if not word or line.startswith("#") or line[1:2] == "#":
                continue
            word = word.group().upper()
            if line[0] not in "\t *":
                head = word
            if head:
                family.setdefault(word, (n, head))

rows = {name: [0, 0, set()] for name in ("one", "two", "three", "not in the lists")}
for word, count in freq.items():
    n, head = family.get(word, (4, None))
    row = rows[("one", "two", "three", "not in the lists")[n - 1]]
    row[0] += count
    row[1] += 1
    if head:
        row[2].add(head)

tokens, types = sum(freq.values()), len(freq)
print(f"{'WORD LIST':<20}{'TOKENS':>10}{'%':>7}{'TYPES':>8}{'%':>7}{'FAMILIES':>10}")
for name, (tok, typ, fams) in rows.items():
    print(f"{name:<20}{tok:>10}{100 * tok / tokens:>7.2f}{typ:>8}{100 * typ / types:>7.2f}{len(fams):>10}")
print(f"{'Total':<20}{tokens:>10}{'':>7}{types:>8}{'':>7}{sum(len(r[2]) for r in rows.values()):>10}")
print()
for r, typ in sorted(Counter(rng.values()).items()):
    print(f"{typ:>7} types occur in {r:>2} texts")
