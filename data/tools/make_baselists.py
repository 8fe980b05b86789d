#!/usr/bin/env python3
"""Build the starter base word lists data/BASEWRD1.txt, BASEWRD2.txt, BASEWRD3.txt.

Inputs are the openly licensed word lists kept in data/sources/ (see
data/sources/SOURCES.md):

  list 1  NGSL 1.2 headwords of rank 1-1000, with the member forms of the
          NGSL "lemmatized for teaching" file and the headword's irregular
          forms from the WordNet 3.0 lists (see irregular_forms);
  list 2  NGSL 1.2 headwords of rank 1001-2809 (forms as for list 1), then
          the NGSL supplementary words (days, months, numbers);
  list 3  NAWL 1.2 headwords, with forms from AGID infl.txt and the
          WordNet 3.0 irregular-form lists (*.exc).

Output format, as the Tavix list loader reads it: Windows-1252 bytes, CR LF
after every line, a block of "#" comment lines at the top, then one family
after another: the headword in upper case alone on its line (no count), and
each member as a tab followed by the member in upper case. Families are in
rank order (the supplementary words follow the NGSL words of list 2 in the
order of their source file).

Every word written is one the loader cuts whole, with the default character
classes and without any message: a letter first, then letters or single
inner hyphens, no digits, at most 30 characters. A word appears once in all
three lists together: the lists are filled in order 1, 2, 3 and each list
family by family in file order, and a word already taken is left out. A
family whose headword is already taken is left out whole.

Usage:
  make_baselists.py              write the three lists into data/
  make_baselists.py --out DIR    write them into DIR instead
  make_baselists.py --check      rebuild in memory and compare byte for byte
                                 with the files in data/ (or --out DIR);
                                 exit 0 when equal, 1 otherwise

Standard library only; the output depends on the input files alone.
"""

import argparse
import csv
import os
import re
import sys

TOOLS_DIR = os.path.dirname(os.path.abspath(__file__))
DATA_DIR = os.path.dirname(TOOLS_DIR)
SOURCES_DIR = os.path.join(DATA_DIR, "sources")

LIST_NAMES = ("BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt")
MAX_WORD = 30  # the loader keeps only the first 30 characters of a word

LICENCE_URL = "https://creativecommons.org/licenses/by-sa/4.0/"

# ---------------------------------------------------------------------------
# Words as the list loader sees them
# ---------------------------------------------------------------------------

# Upper-casing in Windows-1252: a-z, the accented small letters (not the
# division sign) and y-diaeresis go to their capitals; nothing else changes.
_UPPER = {chr(c): chr(c - 32) for c in range(ord("a"), ord("z") + 1)}
_UPPER.update({chr(c): chr(c - 32) for c in range(0xE0, 0xFF) if c != 0xF7})
_UPPER.update({"\u00ff": "\u0178", "\u0161": "\u0160", "\u0153": "\u0152",
               "\u017e": "\u017d"})

# Capitals that the default character classes let start a word (class 2):
# A-Z, and in Windows-1252 the codes C0-CF, D1-D6 and D9-DD.
_WORD_LETTERS = ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                 + "".join(chr(c) for c in range(0xC0, 0xD0))
                 + "".join(chr(c) for c in range(0xD1, 0xD7))
                 + "".join(chr(c) for c in range(0xD9, 0xDE)))
_LETTER = "[" + re.escape(_WORD_LETTERS) + "]"
# Letters, with single hyphens only between letters.  Digits are left out on
# purpose: the loader reads any digit on a line as the start of a count.
_WORD_RE = re.compile(_LETTER + "+(?:-" + _LETTER + "+)*")


def upper(word):
    """Return `word` upper-cased the way the list loader upper-cases a line."""
    return "".join(_UPPER.get(ch, ch) for ch in word)


def is_list_word(word):
    """True when the upper-case `word` is read back whole, with no message."""
    return len(word) <= MAX_WORD and _WORD_RE.fullmatch(word) is not None


# ---------------------------------------------------------------------------
# Readers of the source files
# ---------------------------------------------------------------------------

def source(*parts):
    return os.path.join(SOURCES_DIR, *parts)


def read_ranked(path, word_column, rank_column):
    """(rank, word) pairs of a ranked CSV (header row first), in rank order."""
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], rows[1:]
    w, r = header.index(word_column), header.index(rank_column)
    return sorted((int(row[r]), row[w].strip()) for row in rows if row)


def read_flemmas(path):
    """Families of an NGSL "headword,form,form,..." file, in file order.

    Lines starting with "#" and blank lines are skipped.  Returns a list of
    (headword, [forms]) pairs as written in the file.
    """
    families = []
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [x.strip() for x in line.split(",")]
            families.append((fields[0], [x for x in fields[1:] if x]))
    return families


# One AGID form: the word, its tags, then optionally a variant level and a
# {note}.  Tags: "~" slight chance, "<" good chance, "!" probably a form of
# a similar word, "?" not in the word list.
_AGID_FORM_RE = re.compile(
    r"([A-Za-z']+)([~<!?]*)(?: ([0-9.]+))?(?: \{[^}]*\})?")


class Agid:
    """Kevin Atkinson's inflection database (agid/infl.txt).

    Only the reliable part is used: entries whose part of speech is
    confirmed (no "?" after V, N or A), forms with no tag at all (even "<",
    a good chance, gives wrong pairs such as MOTIF -> MOTIVES), and variant
    levels below 2 (level 2 marks archaic or doubtful forms; level 1, a less
    preferred spelling such as FOCUSSED, is kept).
    """

    def __init__(self, path):
        self.entries = {}   # word -> [(pos, [[forms of slot 1], ...])]
        self.known = set()  # every word of a reliable entry, lower case
        with open(path, encoding="ascii") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line:
                    continue
                word, rest = line.split(" ", 1)
                pos, forms = rest.split(": ", 1)
                if pos.endswith("?"):
                    continue
                slots = [self._reliable(slot) for slot in forms.split(" | ")]
                self.entries.setdefault(word, []).append((pos, slots))
                self.known.add(word.lower())
                for slot in slots:
                    self.known.update(x.lower() for x in slot)

    @staticmethod
    def _reliable(slot):
        out = []
        for item in slot.split(", "):
            m = _AGID_FORM_RE.fullmatch(item.strip())
            if m is None:
                raise ValueError("unexpected AGID form: %r" % item)
            form, tags, level = m.group(1), m.group(2), m.group(3)
            if tags:
                continue
            if level is not None and float(level) >= 2:
                continue
            out.append(form)
        return out

    def forms(self, word, parts="VNA"):
        """Reliable inflected forms of `word` for the parts of speech given.

        Comparative and superlative (A) are taken only when the entry gives
        both: a lone "-er" is most often another word (MULTIPLY -> MULTIPLIER,
        BARGAIN -> BARGAINER), not a comparative.
        """
        out = []
        for pos, slots in self.entries.get(word, []):
            if pos not in parts:
                continue
            if pos == "A" and not all(slots):
                continue
            for slot in slots:
                out.extend(slot)
        return out


class WordNetExceptions:
    """Princeton WordNet irregular forms (*.exc): base word -> forms."""

    FILES = ("noun.exc", "verb.exc", "adj.exc", "adv.exc")

    def __init__(self, folder):
        self.by_base = {}
        for name in self.FILES:
            with open(os.path.join(folder, name), encoding="ascii") as f:
                for line in f:
                    fields = line.split()
                    if len(fields) < 2:
                        continue
                    for base in fields[1:]:
                        self.by_base.setdefault(base, []).append(fields[0])

    def forms(self, base):
        return self.by_base.get(base, [])


def regular_inflections(base):
    """Spellings that the regular English endings give `base` (lower case).

    The endings -s, -es, -ed, -ing, -er, -est (and -ings), with a final "e"
    dropped or taking -d, -r, -st, a final "y" turned into "i", "ie" into
    "y" before -ing, and a final consonant doubled.  The set over-generates;
    it only serves to tell regular forms from irregular ones.
    """
    b = base.lower()
    out = {b + x for x in ("s", "es", "ed", "ing", "er", "est")}
    if b.endswith("e"):
        out |= {b + x for x in ("d", "r", "st")}
        out |= {b[:-1] + x for x in ("ed", "ing", "er", "est")}
    if b.endswith("y"):
        out |= {b[:-1] + x for x in ("ies", "ied", "ier", "iest")}
    if b.endswith("ie"):
        out.add(b[:-2] + "ying")
    if b[-1:] not in ("", "a", "e", "i", "o", "u"):
        out |= {b + b[-1] + x for x in ("es", "ed", "ing", "er", "est")}
    out |= {x + "s" for x in out if x.endswith("ing")}
    return out


# WordNet forms that belong to a homograph of the NGSL headword, not to the
# NGSL word itself: plurals of the Romanian, Portuguese and Spanish monies
# BAN and REAL, and of the Latin CAMERA (a chamber).
NOT_IRREGULAR_FORMS = {("ban", "bani"), ("real", "reis"), ("real", "reales"),
                       ("camera", "camerae")}


def irregular_forms(head, wordnet, agid, listed):
    """Irregular forms that WordNet gives `head`, safe to add to its family.

    Left out: a word that `listed` holds (the headwords and source forms of
    all three lists: a WordNet form never moves a word from the family the
    NGSL or NAWL gives it, nor takes a later family's headword, as FOUND of
    FIND or LEFT of LEAVE would); a regular spelling (WordNet lists doubled
    consonants such as JOBBED and CATTED, regular forms of rare uses, which
    lists 1 and 2 take only from the NGSL); a word AGID does not know
    (archaic ADDREST, SLIDDEN); the homograph forms of NOT_IRREGULAR_FORMS.
    """
    base = head.lower()
    regular = regular_inflections(base)
    return [x for x in wordnet.forms(base)
            if x not in listed and x not in regular and x in agid.known
            and (base, x) not in NOT_IRREGULAR_FORMS]


def with_irregular_forms(lists, wordnet, agid):
    """Lists 1 and 2 of `lists` with irregular forms added to each family.

    Returns the new lists and the set of (HEADWORD, FORM) pairs added.
    """
    listed = set()
    for families in lists:
        for head, forms in families:
            listed.add(head.lower())
            listed.update(x.lower() for x in forms)
    added = set()
    out = []
    for number, families in enumerate(lists, 1):
        if number > 2:
            out.append(families)
            continue
        grown = []
        for head, forms in families:
            extra = irregular_forms(head, wordnet, agid, listed)
            added.update((upper(head), upper(x)) for x in extra)
            grown.append((head, forms + extra))
        out.append(grown)
    return out, added


# ---------------------------------------------------------------------------
# Building the families
# ---------------------------------------------------------------------------

def ngsl_families():
    """NGSL families (headword, forms) in rank order, split at rank 1000."""
    ranked = read_ranked(source("ngsl", "NGSL_1.2_stats.csv"),
                         "Lemma", "SFI Rank")
    forms = {h.lower(): f for h, f in read_flemmas(
        source("ngsl", "NGSL_1.2_lemmatized_for_teaching.csv"))}
    families = [(rank, h, forms.get(h.lower(), [])) for rank, h in ranked]
    return ([(h, f) for rank, h, f in families if rank <= 1000],
            [(h, f) for rank, h, f in families if rank > 1000])


def supplementary_families(agid):
    """The NGSL supplementary words with forms that are real words.

    The supplementary file over-generates plurals (SIXS, TWENTYS): a form is
    kept only when AGID knows it as a word.  The headword's AGID noun plurals
    are added (SIXES).
    """
    families = []
    for head, forms in read_flemmas(source("ngsl", "SUP_lemmatized.csv")):
        kept = [x for x in forms if x.lower() in agid.known]
        kept += agid.forms(head, "N") or agid.forms(head.lower(), "N")
        families.append((head, kept))
    return families


def nawl_families(agid, wordnet):
    """NAWL families in rank order, forms from AGID then WordNet."""
    ranked = read_ranked(source("nawl", "NAWL_1.2_stats.csv"), "Word", "Rank")
    return [(h, agid.forms(h) + wordnet.forms(h)) for _, h in ranked]


class ListStats:
    def __init__(self):
        self.families = 0
        self.members = 0
        self.dropped_families = []   # (headword, reason)
        self.dropped_forms = 0
        self.irregular = 0           # members added by with_irregular_forms


def claim(lists):
    """Keep every word once: first list and first family that claims it.

    `lists` holds, per list, its (headword, forms) pairs in file order.
    Returns, per list, the families as (HEADWORD, [MEMBERS]) and a ListStats.
    """
    used = set()
    result = []
    for families in lists:
        stats = ListStats()
        kept = []
        for head, forms in families:
            h = upper(head)
            if not is_list_word(h):
                stats.dropped_families.append((head, "not a list word"))
                continue
            if h in used:
                stats.dropped_families.append((head, "already used"))
                continue
            used.add(h)
            members = []
            for form in forms:
                m = upper(form)
                if is_list_word(m) and m not in used:
                    used.add(m)
                    members.append(m)
                elif m != h:
                    stats.dropped_forms += 1
            kept.append((h, members))
            stats.families += 1
            stats.members += len(members)
        result.append((kept, stats))
    return result


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

NGSL_CREDIT = [
    "Headwords and forms: New General Service List (NGSL) 1.2 by Charles "
    "Browne, Brent Culligan and Joseph Phillips",
    "(Browne, C., Culligan, B. & Phillips, J. (2013). The New General "
    "Service List), licensed CC BY-SA 4.0:",
    LICENCE_URL,
]
NAWL_CREDIT = [
    "Headwords: New Academic Word List (NAWL) 1.2 by Charles Browne, Brent "
    "Culligan and Joseph Phillips",
    "(Browne, C., Culligan, B. & Phillips, J. (2013). The New Academic "
    "Word List), licensed CC BY-SA 4.0:",
    LICENCE_URL,
]
AGID_CREDIT = ("AGID inflection database, Copyright 2000-2014 by Kevin "
               "Atkinson (notice: data/sources/agid/README)")
WORDNET_CREDIT = ("Princeton WordNet 3.0 irregular forms, WordNet 3.0 "
                  "Copyright 2006 by Princeton University")
WORDNET_NOTICE = ("(notice: data/sources/wordnet/LICENSE-debian-copyright)")

HEADERS = {
    "BASEWRD1.txt": (
        ["Tavix starter base word list 1: general English, NGSL ranks "
         "1-1000."]
        + NGSL_CREDIT
        + ["Member forms: the NGSL 1.2 \"lemmatized for teaching\" list, "
           "and the headword's forms in the",
           WORDNET_CREDIT,
           WORDNET_NOTICE + "."]),
    "BASEWRD2.txt": (
        ["Tavix starter base word list 2: general English, NGSL ranks "
         "1001-2809, then the NGSL",
         "supplementary words (days, months, numbers)."]
        + NGSL_CREDIT
        + ["Member forms: the NGSL 1.2 \"lemmatized for teaching\" list, "
           "and the headword's forms in the",
           WORDNET_CREDIT,
           WORDNET_NOTICE + ";",
           "for the supplementary words, their NGSL forms that are attested "
           "in the " + AGID_CREDIT + ",",
           "plus the noun plurals AGID gives."]),
    "BASEWRD3.txt": (
        ["Tavix starter base word list 3: academic English, NAWL 1.2."]
        + NAWL_CREDIT
        + ["Member forms: " + AGID_CREDIT + ",",
           "and " + WORDNET_CREDIT,
           WORDNET_NOTICE + "."]),
}

COMMON_FOOTER = [
    "This list is licensed under CC BY-SA 4.0 (" + LICENCE_URL + ").",
    "Families are in rank order. A headword line holds the word alone; a "
    "member line is a tab and the word.",
    "No word appears twice in BASEWRD1-3.txt: a word already taken by an "
    "earlier family or list is left out.",
    "Generated by data/tools/make_baselists.py from data/sources/; rerun "
    "the script instead of editing by hand.",
]


def render(name, families):
    """The bytes of one list file."""
    lines = ["# " + text for text in HEADERS[name] + COMMON_FOOTER]
    for head, members in families:
        lines.append(head)
        lines.extend("\t" + m for m in members)
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def build():
    """Return [(file name, bytes, ListStats)] for the three lists."""
    agid = Agid(source("agid", "infl.txt"))
    wordnet = WordNetExceptions(source("wordnet"))
    first, rest = ngsl_families()
    lists, added = with_irregular_forms(
        [first, rest + supplementary_families(agid),
         nawl_families(agid, wordnet)], wordnet, agid)
    out = []
    for name, (families, stats) in zip(LIST_NAMES, claim(lists)):
        stats.irregular = sum((h, m) in added
                              for h, members in families for m in members)
        out.append((name, render(name, families), stats))
    return out


def first_difference(a, b):
    """1-based number of the first line where byte strings a and b differ."""
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return i + 1
    return min(len(la), len(lb)) + 1


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="make_baselists.py",
        description="Build the Tavix starter base word lists BASEWRD1-3.txt "
                    "from data/sources/.")
    parser.add_argument("--out", metavar="DIR", default=DATA_DIR,
                        help="folder of the lists (default: data/)")
    parser.add_argument("--check", action="store_true",
                        help="compare the lists in the folder with a fresh "
                             "build instead of writing them")
    args = parser.parse_args(argv)
    prog = parser.prog

    built = build()
    if args.check:
        for name, data, _ in built:
            path = os.path.join(args.out, name)
            if not os.path.exists(path):
                print("%s: %s is missing" % (prog, path), file=sys.stderr)
                return 1
            with open(path, "rb") as f:
                old = f.read()
            if old != data:
                print("%s: %s differs from a fresh build (first at line %d); "
                      "rerun %s" % (prog, path, first_difference(old, data),
                                    prog), file=sys.stderr)
                return 1
        print("%s: %s are up to date" % (prog, ", ".join(LIST_NAMES)))
        return 0

    os.makedirs(args.out, exist_ok=True)
    for name, data, stats in built:
        path = os.path.join(args.out, name)
        tmp = path + ".tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, path)
        print("%s: %d families, %d members" % (name, stats.families,
                                                stats.members))
        if stats.irregular:
            print("  %d of them irregular forms from WordNet"
                  % stats.irregular)
        for head, reason in stats.dropped_families:
            print("  family %s left out: %s" % (head, reason))
        if stats.dropped_forms:
            print("  %d forms left out (already used or not list words)"
                  % stats.dropped_forms)
    return 0


if __name__ == "__main__":
    sys.exit(main())
