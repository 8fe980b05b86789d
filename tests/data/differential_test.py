#!/usr/bin/env python3
"""Differential test of `tavix-cli profile`: random small cases, generated
from fixed seeds, are run through the built program and through the Python
model in tests/data/model/tavixmodel.py, each in a fresh directory; the two
directories must then hold the same files with the same bytes (results
files, marked texts, rewritten base lists).  Only the elapsed-time line, the
per-second figures and the allocator's "Memory used" figure are masked.

TAVIX_CLI names the program (default build/cli/tavix-cli);
TAVIX_DIFF_CASES sets the number of cases (default 300);
TAVIX_DIFF_SEED sets the first seed (default 1)."""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "model"))
import tavixmodel  # noqa: E402

CLI = os.environ.get("TAVIX_CLI") or os.path.join(ROOT, "build", "cli", "tavix-cli")
CASES = int(os.environ.get("TAVIX_DIFF_CASES", "300"))
FIRST_SEED = int(os.environ.get("TAVIX_DIFF_SEED", "1"))

# ------------------------------------------------------------------ inputs

WORDS = [
    "the", "The", "THE", "cat", "cats", "sat", "sit", "sits", "dog", "dogs",
    "run", "runs", "ran", "running", "able", "ably", "ability", "house",
    "houses", "a", "an", "and", "of", "to", "in", "is", "it", "re-enter",
    "x-ray", "don't", "4x4", "mp3", "42nd", "1999", "--", "-abc", "t",
    "caf\xe9", "\xe9t\xe9", "na\xefve", "\xfcber", "se\xf1or", "\xc9COLE",
    "\xe0la", "\xf8re", "stra\xdfe", "\xffes", "\x9aum", "\x9cuvre", "\xb5m",
    "<b>", "<tag", "x>", "a<b", "c>d", "<", ">", "word'", "'quote'",
    "abcdefghijklmnopqrstuvwxyzabcdefghij", "Supercalifragilisticexpialidocious",
    "antidisestablishmentarianism", "abcdefghijklmnopqrstuvwxyzabcd",
    "abcdefghijklmnopqrstuvwxyzabc", "zebra", "yak", "apple", "apples",
    "ZZ", "zz-top", "i", "me", "my", "you", "ok", "#hash", "C#", "qu\xe9",
]
SEPS = [" ", " ", " ", ", ", ". ", "\t", "; ", "'", " - ", "!", "  ", "(", ")"]

BASE_WORDS = [w for w in WORDS if re.match(r"^[A-Za-z\xc0-\xff]", w)]


def enc(s):
    return s.encode("cp1252", errors="replace")


def gen_text(r):
    n = r.choice([0, 1, 2, 3, 5, 8, 12, 20])
    if r.random() < 0.03:
        n = r.choice([1000, 1500, 5000, 5003])
    eol = r.choice([b"\r\n", b"\n"])
    lines = []
    for _ in range(n):
        k = r.random()
        if k < 0.08:
            lines.append(b"")
        elif k < 0.13:
            lines.append(b"# " + enc(" ".join(r.choice(WORDS) for _ in range(3))))
        elif k < 0.17:
            lines.append(b"  #" + enc(r.choice(WORDS)))
        elif k < 0.20:
            lines.append(b"   \t ")
        else:
            parts = []
            for _ in range(r.randint(1, 7)):
                parts.append(r.choice(WORDS))
                parts.append(r.choice(SEPS))
            s = "".join(parts)
            if r.random() < 0.2:
                s = "  " + s + " \t"
            b = enc(s)
            if r.random() < 0.03:
                b = b[:2] + b"\r" + b[2:]
            lines.append(b)
    data = eol.join(lines)
    if lines and r.random() < 0.7:
        data += eol
    if r.random() < 0.03:
        data += b"\x1a" + b"hidden words after ctrl z" + eol
    if r.random() < 0.04:
        data = b"\xff" + r.choice([b"W", b"w", b"X"]) + b"PC junk " + data
    return data


def gen_count(r):
    k = r.random()
    if k < 0.45:
        return ""
    if k < 0.75:
        return r.choice([" ", "\t", "  "]) + str(r.randint(0, 50))
    return r.choice([" (12)", " 1,000", " 1 2", " 12a", " -3", " x7", " 007", " 3.5", " 0"])


def gen_baselist(r, pool):
    lines = []
    if r.random() < 0.3:
        lines.append("# base list comment 12")
    if r.random() < 0.1:
        lines.append("\tORPHAN 2")
    for _ in range(r.randint(0, 7)):
        k = r.random()
        if k < 0.05:
            lines.append("123")
        elif k < 0.08:
            lines.append("C# note")
        else:
            lines.append(r.choice(pool).upper() if r.random() < 0.7 else r.choice(pool)
                         + gen_count(r))
            if r.random() < 0.5:
                lines[-1] = lines[-1] + gen_count(r)
        for _ in range(r.choice([0, 0, 1, 2, 3])):
            k = r.random()
            mark = r.choice(["\t", "\t", " ", "*"])
            if k < 0.05:
                lines.append(" ")
            elif k < 0.08:
                lines.append("\t# member comment")
            elif k < 0.1:
                lines.append("\t99")
            elif k < 0.13:
                lines.append("")
            else:
                lines.append(mark + r.choice(pool) + gen_count(r))
    eol = r.choice(["\r\n", "\n"])
    return enc(eol.join(lines) + (eol if lines and r.random() < 0.8 else ""))


def gen_tavix(r):
    lines = ["# character classes"]
    for c in range(65, 91):
        if r.random() < 0.93:
            lines.append(chr(c) + " 2")
    for c in "-0123456789":
        if r.random() < 0.8:
            lines.append(c + r.choice([" 1", "1", "  +1", " $1", " 0x01"]))
    extras = [("'", " 1"), ("<", " 1"), ("\xe9", " 2"), ("\xc9", " 2"), ("#", " 1"),
              ("Z", " -1"), ("Q", " 258"), ("E", " 3"), ("a", " 2")]
    for ch, v in extras:
        if r.random() < 0.25:
            if ch == "#":
                lines.append("  # 1")
            else:
                lines.append(ch + v)
    bad = ["B\t2", "C 2 ", "D 2x", "F", "   ", "", "G +", "H $", "I 99999999999"]
    for b in bad:
        if r.random() < 0.2:
            lines.append(b)
    r.shuffle(lines)
    return enc("\r\n".join(lines) + "\r\n")


def gen_stop(r):
    words = [r.choice(WORDS) for _ in range(r.randint(0, 5))]
    if r.random() < 0.3:
        words.append("the ")
    if r.random() < 0.2:
        words.append("")
    if r.random() < 0.2:
        words.append("abcdefghijklmnopqrstuvwxyzabcdefghijklmn")
    return enc("\r\n".join(words) + "\r\n")


LIST_NAMES = ["BASEWRD%d.txt", "BASEWRD%d.txt", "basewrd%d.txt", "Basewrd%d.TXT"]


def gen_case(seed):
    """(files: name -> bytes, argv for profile)."""
    r = random.Random(seed)
    files = {}
    argv = ["--yes" if r.random() < 0.85 else "--no", "-q"]
    nlists = r.choice([0, 1, 2, 3, 3, 3, 4, 5])
    if r.random() < 0.03:
        nlists = r.choice([10, 11, 12])
    if nlists != 3:
        argv += ["-n", str(nlists)]
    pool = r.sample(BASE_WORDS, min(len(BASE_WORDS), r.randint(8, 30)))
    for n in range(1, max(nlists, 3) + 1):
        if n > nlists and r.random() < 0.5:
            continue
        if r.random() < 0.03:
            if r.random() < 0.5:
                files["BASEWRD%d.doc" % n] = gen_baselist(r, pool)
            continue
        files[r.choice(LIST_NAMES) % n] = gen_baselist(r, pool)
    if r.random() < 0.25:
        files["tavix.txt"] = gen_tavix(r)
    nfiles = r.choice([1, 1, 2, 2, 3, 4])
    if r.random() < 0.01:
        nfiles = 65
    names = []
    for i in range(nfiles):
        name = r.choice(["t%d.txt", "text%d.dos", "f%d", "a.b%d.txt"]) % i
        files[name] = gen_text(r)
        names.append(name)
    if r.random() < 0.1:
        names.insert(r.randint(0, len(names)), "missing.txt")
    if r.random() < 0.08:
        names.append(names[0])
    batch = r.random() < 0.25
    if batch:
        argv.append("--batch")
    if not batch or r.random() < 0.3:
        if r.random() < 0.98:
            argv += ["-o", r.choice(["res", "out.txt", "r_tavix.txt", "my.results.txt"])]
    for opt, p in (("--no-list1", 0.12), ("--no-list2", 0.12), ("--no-list3", 0.12),
                   ("--no-forms", 0.15), ("--no-numbers", 0.15), ("--no-others", 0.15),
                   ("--ignore-angle", 0.3), ("--mark", 0.3), ("--overwrite", 0.3)):
        if r.random() < p:
            argv.append(opt)
    if r.random() < 0.3:
        argv.append("--update")
        if r.random() < 0.4:
            argv.append("--zero")
    sort = r.choice(["alpha", "alpha", "freq", "range", "none"])
    if sort != "alpha" or r.random() < 0.2:
        argv += ["--sort", sort]
    if r.random() < 0.25:
        files["stop.txt"] = gen_stop(r)
        argv += ["--stop-list", "stop.txt"]
    if "--mark" in argv and r.random() < 0.3:
        files[tavixmodel.replace_ext(names[0], ".mrk")] = b"old marked copy\r\n"
    r.shuffle(names)
    return files, argv + names


# ------------------------------------------------------------------ comparison

MASKED = (b"Number of nodes per second, ", b"Number of words per second, ",
          b"Number of unique words per second, ", b"Memory used, ")


def mask(data):
    out = []
    for line in data.split(b"\r\n"):
        if line.startswith(b" time taken was : "):
            line = b" time taken was : <masked>"
        for m in MASKED:
            if line.startswith(m):
                line = m + b"<masked>"
        out.append(line)
    return b"\r\n".join(out)


def snapshot(d):
    res = {}
    for f in sorted(os.listdir(d)):
        with open(os.path.join(d, f), "rb") as fh:
            data = fh.read()
        res[f] = mask(data) if f.endswith("_tavix.txt") else data
    return res


def first_difference(a, b):
    la, lb = a.split(b"\r\n"), b.split(b"\r\n")
    for i in range(max(len(la), len(lb))):
        x = la[i] if i < len(la) else None
        y = lb[i] if i < len(lb) else None
        if x != y:
            return "line %d:\n  model:   %r\n  program: %r" % (i + 1, x, y)
    return "same lines"


def run_case(seed, tmp):
    files, argv = gen_case(seed)
    dirs = []
    for side in ("model", "program"):
        d = os.path.realpath(os.path.join(tmp, "%d-%s" % (seed, side)))
        os.makedirs(d)
        for name, data in files.items():
            with open(os.path.join(d, name), "wb") as fh:
                fh.write(data)
        dirs.append(d)
    mdir, pdir = dirs
    rc_model, _ = tavixmodel.run(mdir, argv, pdir + "/")
    proc = subprocess.run([CLI, "profile"] + argv, cwd=pdir, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    problems = []
    if proc.returncode != rc_model:
        problems.append("exit status: model %d, program %d (%s)"
                        % (rc_model, proc.returncode, proc.stderr.decode(errors="replace")[:300]))
    a, b = snapshot(mdir), snapshot(pdir)
    if sorted(a) != sorted(b):
        problems.append("files: model %s, program %s" % (sorted(a), sorted(b)))
    for name in sorted(set(a) & set(b)):
        if a[name] != b[name]:
            problems.append("%s differs, %s" % (name, first_difference(a[name], b[name])))
    shutil.rmtree(mdir)
    shutil.rmtree(pdir)
    return argv, problems


@unittest.skipUnless(os.path.isfile(CLI) and os.access(CLI, os.X_OK),
                     "tavix-cli is not built (looked for %s); set TAVIX_CLI" % CLI)
class DifferentialTest(unittest.TestCase):
    def test_random_cases_match_the_model(self):
        failures = []
        with tempfile.TemporaryDirectory() as tmp:
            for seed in range(FIRST_SEED, FIRST_SEED + CASES):
                argv, problems = run_case(seed, tmp)
                if problems:
                    failures.append("seed %d, profile %s\n%s"
                                    % (seed, " ".join(argv), "\n".join(problems)))
        self.assertEqual(failures, [], "\n\n".join(failures[:5])
                         + ("\n\n(%d failing cases)" % len(failures)))

    def test_model_reproduces_a_known_report(self):
        """A hand-checked case: counts, percentages and the AVL transfer counts."""
        with tempfile.TemporaryDirectory() as tmp:
            d = os.path.realpath(tmp)
            with open(os.path.join(d, "a.txt"), "wb") as fh:
                fh.write(b"The cat sat.\r\nRe-enter don't 4x4\n")
            for n in (1, 2, 3):
                with open(os.path.join(d, "BASEWRD%d.txt" % n), "wb") as fh:
                    fh.write(b"THE\n\tCAT 3\nSAT x\n")
            rc, outs = tavixmodel.run(d, ["--yes", "-q", "-o", "out", "a.txt"], "/p/")
            self.assertEqual((rc, outs), (0, ["out_tavix.txt"]))
            with open(os.path.join(d, "out_tavix.txt"), "rb") as fh:
                text = fh.read()
            self.assertIn(b"\r\none                           3/42.86               3/42.86"
                          b"               2\r\n", text)
            self.assertIn(b"\r\nNumber of cache nodes read:                     42\r\n", text)
            self.assertIn(b"\r\nNumber of cache nodes written:                  14\r\n", text)
            self.assertIn(b"ERROR The headword SAT at 3 has already been used in basewrd1", text)


if __name__ == "__main__":
    unittest.main()
