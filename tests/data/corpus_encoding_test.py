#!/usr/bin/env python3
"""The books of the corpus beside the repository (../shared/data/corpus, or
TAVIX_CORPUS), read with the default text encoding, auto:

- a UTF-8 book gives the results of the same book converted to Windows-1252
  (byte-order mark dropped, each character the code page lacks replaced by
  a blank), apart from the line that says it was read as UTF-8;
- the Windows-1252 and plain ASCII books give the very bytes they give read
  as Windows-1252.

Skipped when the corpus is not there. TAVIX_CLI names the program."""

import os
import shutil
import subprocess
import tempfile
import unittest

CLI = os.path.abspath(os.environ.get("TAVIX_CLI", "build/cli/tavix-cli"))
CORPUS = os.environ.get("TAVIX_CORPUS", os.path.join("..", "shared", "data", "corpus"))
LISTS = os.path.abspath("data")
BOM = b"\xef\xbb\xbf"
# Lines that differ from run to run (clocks, rates, memory) or that only say
# how a file was read.
MASKED = (b"time taken", b"per second", b"Memory used", b"Read as UTF-8")


def books():
    if not os.path.isdir(CORPUS):
        return []
    return sorted(os.path.join(CORPUS, n) for n in os.listdir(CORPUS) if n.endswith(".txt"))


def isutf8(data):
    """What auto takes for UTF-8: a byte-order mark, or valid UTF-8 with a
    character beyond ASCII."""
    if data.startswith(BOM):
        return True
    try:
        data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return any(b >= 0x80 for b in data)


def as1252(data):
    out = bytearray()
    for ch in data.decode("utf-8-sig"):
        try:
            out += ch.encode("cp1252")
        except UnicodeEncodeError:
            out += b" "
    return bytes(out)


def profile(tmp, texts, *options):
    """The lines of the results file of a profile of texts (name: bytes),
    run in the folder tmp/run made anew, so that every run names the same
    paths."""
    folder = os.path.join(tmp, "run")
    shutil.rmtree(folder, ignore_errors=True)
    os.mkdir(folder)
    for n in (1, 2, 3):
        shutil.copy(os.path.join(LISTS, f"BASEWRD{n}.txt"), folder)
    for name, data in texts.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    subprocess.run([CLI, "profile", "-q", "-y", "-o", "results", *options, *texts],
                   cwd=folder, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "results_tavix.txt"), "rb") as f:
        return f.read().split(b"\r\n")


def masked(lines):
    return [line for line in lines if not any(m in line for m in MASKED)]


def words(results):
    """The first field of every line that looks like a word entry."""
    return {line.split(b" ")[0].split(b"\t")[0] for line in results if line[:1].isalpha()}


@unittest.skipUnless(books(), "the corpus is not beside the repository")
class CorpusEncoding(unittest.TestCase):
    def setUp(self):
        self.utf8, self.ansi = {}, {}
        for path in books():
            with open(path, "rb") as f:
                data = f.read()
            (self.utf8 if isutf8(data) else self.ansi)[os.path.basename(path)] = data

    def test_utf8_books_read_as_their_windows_1252_form(self):
        self.assertTrue(self.utf8)
        for name, data in self.utf8.items():
            with self.subTest(book=name), tempfile.TemporaryDirectory() as tmp:
                got = profile(tmp, {name: data})
                self.assertTrue(any(b"Read as UTF-8" in line for line in got))
                self.assertEqual(masked(got), masked(profile(tmp, {name: as1252(data)})))
                # Read byte by byte, the curly quotes and dashes glue letters
                # such as \u00c2 onto words; read as UTF-8 they do not.
                misread = profile(tmp, {name: data}, "--encoding", "windows-1252")
                junk = {w for w in words(misread) if any(c in w for c in b"\xc2\xe2\xc3")}
                self.assertGreater(len(junk), 10)
                self.assertFalse(junk & words(got))

    def test_other_books_give_the_same_bytes_with_auto(self):
        self.assertTrue(self.ansi)
        with tempfile.TemporaryDirectory() as tmp:
            auto = profile(tmp, self.ansi)
            self.assertFalse(any(b"Read as UTF-8" in line for line in auto))
            self.assertEqual(masked(auto),
                             masked(profile(tmp, self.ansi, "--encoding", "windows-1252")))


if __name__ == "__main__":
    unittest.main()
