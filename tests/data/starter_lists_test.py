#!/usr/bin/env python3
"""Checks of the starter base word lists data/BASEWRD1-3.txt.

The committed lists must be what data/tools/make_baselists.py builds from
data/sources/, and every line must be one the base-list loader reads without
a message: CR LF line ends, Windows-1252 text, "#" comments only at the top,
headword lines holding one word, member lines a tab and one word, and no word
claimed twice.

Run from any directory:  python3 tests/data/starter_lists_test.py
"""

import csv
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "data")
GENERATOR = os.path.join(DATA, "tools", "make_baselists.py")
LISTS = ("BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt")

# Word letters of the default character classes: A-Z and the Windows-1252
# capitals C0-CF, D1-D6, D9-DD.
_ACCENTED = bytes(list(range(0xC0, 0xD0)) + list(range(0xD1, 0xD7))
                  + list(range(0xD9, 0xDE))).decode("cp1252")
_L = "A-Z" + _ACCENTED
WORD = re.compile("[%s][%s-]{0,29}" % (_L, _L))


def run_generator(*args):
    # A foreign working directory: the tool must find data/ by itself.
    with tempfile.TemporaryDirectory() as cwd:
        return subprocess.run([sys.executable, GENERATOR] + list(args),
                              cwd=cwd, capture_output=True, text=True)


def read_list(name):
    """(comment lines, [(headword, [members])]) of one list; checks layout."""
    with open(os.path.join(DATA, name), "rb") as f:
        raw = f.read()
    if not raw.endswith(b"\r\n"):
        raise AssertionError("%s: last line does not end with CR LF" % name)
    lines = raw[:-2].split(b"\r\n")
    comments, families = [], []
    for number, line in enumerate(lines, 1):
        where = "%s line %d: %r" % (name, number, line)
        if b"\r" in line or b"\n" in line:
            raise AssertionError("bare CR or LF, " + where)
        text = line.decode("cp1252")  # raises on bytes cp1252 lacks
        if text.startswith("#"):
            if families:
                raise AssertionError("comment after the entries, " + where)
            comments.append(text)
        elif text.startswith("\t"):
            if not families or not WORD.fullmatch(text[1:]):
                raise AssertionError("bad member line, " + where)
            families[-1][1].append(text[1:])
        elif WORD.fullmatch(text):
            families.append((text, []))
        else:
            raise AssertionError("bad headword line, " + where)
    return comments, families


def source_words(path, column, keep=lambda row: True):
    with open(os.path.join(DATA, "sources", path), encoding="utf-8-sig",
              newline="") as f:
        return {row[column].upper() for row in csv.DictReader(f) if keep(row)}


class StarterListsTest(unittest.TestCase):

    def test_committed_lists_match_a_fresh_build(self):
        result = run_generator("--check")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_check_names_the_list_that_differs(self):
        with tempfile.TemporaryDirectory() as out:
            built = run_generator("--out", out)
            self.assertEqual(built.returncode, 0, built.stderr)
            path = os.path.join(out, "BASEWRD2.txt")
            with open(path, "rb") as f:
                lines = f.read().split(b"\r\n")
            member = next(i for i, x in enumerate(lines) if x[:1] == b"\t")
            del lines[member]
            with open(path, "wb") as f:
                f.write(b"\r\n".join(lines))
            result = run_generator("--check", "--out", out)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("BASEWRD2.txt", result.stderr)
        self.assertNotIn("BASEWRD1.txt", result.stderr)

    def test_every_line_is_a_clean_entry(self):
        for name in LISTS:
            with self.subTest(name):
                comments, families = read_list(name)
                self.assertTrue(families)
                header = "\n".join(comments)
                for credit in ("Browne", "Culligan", "Phillips",
                               "CC BY-SA 4.0",
                               "creativecommons.org/licenses/by-sa/4.0"):
                    self.assertIn(credit, header)

    def test_no_word_is_claimed_twice(self):
        owner = {}
        for name in LISTS:
            for head, members in read_list(name)[1]:
                for word in [head] + members:
                    if word in owner:
                        self.fail("%s in %s family %s, already in %s"
                                  % (word, name, head, owner[word]))
                    owner[word] = (name, head)

    def test_lists_hold_the_source_headwords(self):
        ngsl_1k = source_words("ngsl/NGSL_1.2_stats.csv", "Lemma",
                               lambda row: int(row["SFI Rank"]) <= 1000)
        ngsl_rest = source_words("ngsl/NGSL_1.2_stats.csv", "Lemma",
                                 lambda row: int(row["SFI Rank"]) > 1000)
        nawl = source_words("nawl/NAWL_1.2_stats.csv", "Word")
        lists = [dict(read_list(name)[1]) for name in LISTS]

        self.assertEqual(set(lists[0]), ngsl_1k)
        self.assertLessEqual(ngsl_rest, set(lists[1]))
        self.assertLessEqual({"MONDAY", "JANUARY", "TWENTY", "HUNDRED"},
                             set(lists[1]))
        self.assertLessEqual(set(lists[2]), nawl)
        self.assertGreater(len(lists[2]), 950)
        # Forms reach the right families: NGSL, supplementary, AGID, WordNet.
        self.assertIn("WAS", lists[0]["BE"])
        self.assertIn("TWENTIES", lists[1]["TWENTY"])
        self.assertIn("HYPOTHESES", lists[1]["HYPOTHESIS"])
        self.assertIn("ABSORBED", lists[2]["ABSORB"])
        self.assertIn("STIMULI", lists[2]["STIMULUS"])
        self.assertIn("CO-ORDINATED", lists[2]["COORDINATE"])

    def test_irregular_forms_join_lists_1_and_2_without_moving_words(self):
        lists = [dict(read_list(name)[1]) for name in LISTS]
        # WordNet's irregular forms reach the first family that claims them:
        # BETTER and BEST are forms of both GOOD and WELL.
        self.assertLessEqual({"BETTER", "BEST"}, set(lists[0]["GOOD"]))
        self.assertNotIn("BETTER", lists[0]["WELL"])
        self.assertIn("WENT", lists[0]["GO"])
        self.assertIn("WORSE", lists[0]["BAD"])
        self.assertIn("WROUGHT", lists[0]["WORK"])
        # They never take a later headword (FOUND, LEFT: WordNet forms of
        # FIND and LEAVE) nor an NGSL form of another family (LIVES: LIVE).
        self.assertIn("FOUND", lists[1])
        self.assertIn("LEFT", lists[1])
        self.assertNotIn("FOUND", lists[0]["FIND"])
        self.assertIn("LIVES", lists[0]["LIVE"])
        # Regular spellings WordNet lists for rare uses stay out (CAT, JOB).
        self.assertNotIn("CATTED", lists[1]["CAT"])
        self.assertNotIn("JOBBED", lists[0]["JOB"])


if __name__ == "__main__":
    unittest.main()
