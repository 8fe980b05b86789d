#!/usr/bin/env python3
"""The figures the user guide shows for its reports are those the program
gives: the example command of tavix-cli profile (--known, --coverage,
--export) is run on the demo folder (the lists and samples of data/), and
its terminal summary, the coverage, texts and beyond tables quoted in the
chapter "Coverage, texts and the words beyond a level" are compared with
what it printed and wrote, row by row.

TAVIX_CLI names the program."""

import csv
import os
import re
import shutil
import subprocess
import tempfile
import unittest

CLI = os.path.abspath(os.environ.get("TAVIX_CLI", "build/cli/tavix-cli"))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GUIDE = os.path.join(ROOT, "docs", "user-guide.md")


def guide():
    with open(GUIDE, encoding="utf-8") as f:
        return f.read()


def block_after(text, marker):
    """The fenced block that follows marker."""
    at = text.index(marker)
    start = text.index("```", at)
    start = text.index("\n", start) + 1
    return text[start:text.index("```", start)]


def table_after(text, marker):
    """The pipe table that follows marker: header and rows as lists of cells."""
    lines = text[text.index(marker):].splitlines()
    first = next(i for i, line in enumerate(lines) if line.startswith("|"))
    rows = []
    for line in lines[first:]:
        if not line.startswith("|"):
            break
        rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows[0], [r for r in rows[2:]]


class GuideExamples(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        for n in (1, 2, 3):
            shutil.copy(os.path.join(ROOT, "data", f"BASEWRD{n}.txt"), cls.dir)
        shutil.copytree(os.path.join(ROOT, "data", "samples"), os.path.join(cls.dir, "samples"))
        cls.text = guide()
        command = next(line for line in cls.text.splitlines()
                       if line.startswith("printf 'ALICE") and "tavix-cli profile" in line)
        # The command as the guide gives it, then again with the CSV files the
        # chapter quotes.
        cls.out = cls.runshell(command)
        cls.runshell(command.replace("--export demo.xlsx", "--export demo.csv --force"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def runshell(cls, command):
        shell = command.replace("tavix-cli", CLI)
        proc = subprocess.run(["sh", "-c", shell], cwd=cls.dir, capture_output=True)
        if proc.returncode != 0:
            raise AssertionError(f"{command} failed ({proc.returncode}): {proc.stderr!r}")
        return proc.stdout.decode("utf-8")

    def csvrows(self, name):
        with open(os.path.join(self.dir, name), encoding="utf-8", newline="") as f:
            return list(csv.DictReader(f))

    def test_terminal_summary(self):
        shown = block_after(self.text, "\nends with\n")
        printed = self.out[self.out.index("WORD LIST"):]
        printed = printed.replace(self.dir + "/", "/home/you/tavix-demo/")
        self.assertEqual(printed, shown)

    def assertTableIsCsv(self, marker, name, key):
        header, rows = table_after(self.text, marker)
        written = {r[key]: r for r in self.csvrows(name)}
        self.assertTrue(rows)
        for row in rows:
            with self.subTest(table=name, row=row[0]):
                found = written[dict(zip(header, row))[key]]
                for column, cell in zip(header, row):
                    self.assertEqual(found[column], cell, column)

    def test_coverage_table(self):
        self.assertTableIsCsv("(`demo-coverage.csv`, shortened)", "demo-coverage.csv", "row")

    def test_texts_table(self):
        header, rows = table_after(self.text, "From `demo-texts.csv` (shortened)")
        written = self.csvrows("demo-texts.csv")
        for row in rows:
            with self.subTest(row=row[:2]):
                shown = dict(zip(header, row))
                found = next(r for r in written
                             if r["kind"] == shown["kind"] and r["text"] == shown["text"])
                for column, cell in shown.items():
                    self.assertEqual(found[column], cell, column)

    def test_beyond_lines(self):
        shown = block_after(self.text, "`demo-beyond.csv`:").splitlines()
        with open(os.path.join(self.dir, "demo-beyond.csv"), encoding="utf-8", newline="") as f:
            written = f.read().split("\r\n")
        self.assertEqual(written[:len(shown)], shown)

    def test_known_words_figures_in_the_prose(self):
        # The figures the prose names are those of the coverage table.
        rows = {r["row"]: r for r in self.csvrows("demo-coverage.csv")}
        prose = re.search(r"Lists 1 and 2 cover ([\d.]+) per cent", self.text)
        self.assertEqual(prose.group(1), rows["lists 1-2"]["cumulative_percent"])


if __name__ == "__main__":
    unittest.main()
