#!/usr/bin/env python3
"""Checks that the Debian packaging agrees with the tree it packages: every
file of data/ falls under the licence its README gives it in
debian/copyright, every licence named there has its text, and the upstream
version of CMakeLists.txt, the release of the AppStream data and the newest
entry of debian/changelog are one. The upstream tarball has no debian/: the
checks are skipped there."""

import fnmatch
import os
import re
import subprocess
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEBIAN = os.path.join(ROOT, "debian")

# How the READMEs of data/ name a licence, and its short name in debian/copyright.
LICENCES = [
    ("CC BY-SA 4.0", "CC-BY-SA-4.0"),
    ("see `agid/README`", "AGID"),
    ("WordNet 3.0 licence", "WordNet-3.0"),
    ("(the notice itself)", "WordNet-3.0"),
    ("the notices it holds", "AGID"),
]


def read(*parts):
    with open(os.path.join(ROOT, *parts), encoding="utf-8") as f:
        return f.read()


def paragraphs(text):
    """The paragraphs of a deb822 file, each a dict of its fields (a field's
    continuation lines joined to its first)."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip()):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and name:
                fields[name] += "\n" + line.strip()
            elif ":" in line and not line.startswith("#"):
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        result.append(fields)
    return result


def licence_of(path, stanzas):
    """The License of the last Files stanza whose pattern matches path (the
    rule of the copyright format), as its first line."""
    found = None
    for stanza in stanzas:
        patterns = stanza["Files"].split()
        if any(fnmatch.fnmatchcase(path, p) for p in patterns):
            found = stanza["License"].split("\n")[0]
    return found


@unittest.skipUnless(os.path.isdir(DEBIAN), "no debian/ (the upstream tarball)")
class Copyright(unittest.TestCase):
    def setUp(self):
        self.all = paragraphs(read("debian", "copyright"))
        self.stanzas = [p for p in self.all if "Files" in p]

    def test_header(self):
        header = self.all[0]
        for field in ("Format", "Upstream-Name", "Upstream-Contact", "Source"):
            self.assertTrue(header.get(field), field)

    def test_every_source_file_has_the_licence_its_readme_gives(self):
        rows = re.findall(r"^\| `([^`]+)` \|.*\| ([^|]+) \|$", read("data", "sources", "SOURCES.md"),
                          re.M)
        self.assertGreaterEqual(len(rows), 6)
        for cell, licence in rows:
            folder = cell.split("/")[0]
            names = [n.strip().lstrip("`") for n in re.split(r",\s*", cell)]
            for name in names:
                path = f"data/sources/{name if '/' in name else folder + '/' + name}"
                with self.subTest(path=path):
                    self.assertTrue(os.path.isfile(os.path.join(ROOT, path)), path)
                    wanted = [short for words, short in LICENCES if words in licence]
                    self.assertTrue(wanted, f"unknown licence {licence!r}")
                    self.assertEqual(licence_of(path, self.stanzas), wanted[0])

    def test_lists_samples_and_code(self):
        cases = [("data/BASEWRD1.txt", "CC-BY-SA-4.0"), ("data/BASEWRD3.txt", "CC-BY-SA-4.0"),
                 ("data/samples/carroll-alice.txt", "public-domain"),
                 ("src/base/paths.cpp", "Expat"), ("data/tools/make_baselists.py", "Expat")]
        # The READMEs say so too.
        self.assertIn("licensed under **CC BY-SA 4.0**", read("data", "README.md"))
        self.assertIn("public domain", read("data", "samples", "SOURCES.md"))
        self.assertIn("MIT License", read("LICENSE"))
        for path, short in cases:
            with self.subTest(path=path):
                self.assertTrue(licence_of(path, self.stanzas).startswith(short))

    def test_every_licence_named_has_its_text(self):
        texts = {p["License"].split("\n")[0] for p in self.all
                 if "License" in p and "Files" not in p}
        for stanza in self.stanzas:
            name, _, text = stanza["License"].partition("\n")
            if text:
                continue  # the text is in the stanza itself
            for short in re.split(r"\s+and\s+", name):
                with self.subTest(licence=short):
                    self.assertIn(short, texts)


@unittest.skipUnless(os.path.isdir(DEBIAN), "no debian/ (the upstream tarball)")
class Version(unittest.TestCase):
    def test_cmake_appstream_and_changelog_agree(self):
        cmake = re.search(r"^project\(tavix VERSION ([0-9.]+)", read("CMakeLists.txt"), re.M)
        self.assertIsNotNone(cmake)
        changelog = re.match(r"tavix \(([0-9.]+)-[^)]+\)", read("debian", "changelog"))
        self.assertIsNotNone(changelog)
        self.assertEqual(cmake.group(1), changelog.group(1))
        releases = re.findall(r'<release version="([^"]+)" date="([0-9-]+)"',
                              read("packaging", "io.github.tavix.Tavix.metainfo.xml.in"))
        self.assertTrue(releases)
        self.assertEqual(releases[0][0], cmake.group(1))
        # The release is no later than the first packaging of it.
        first = None
        for entry in re.finditer(r"^tavix \(([0-9.]+)-[^)]+\).*?^ -- .*?  (.+)$",
                                 read("debian", "changelog"), re.M | re.S):
            if entry.group(1) == cmake.group(1):
                first = entry.group(2)
        date = subprocess.run(["date", "-u", "-d", first, "+%Y-%m-%d"], capture_output=True,
                              text=True, check=True).stdout.strip()
        self.assertLessEqual(releases[0][1], date)


if __name__ == "__main__":
    unittest.main()
