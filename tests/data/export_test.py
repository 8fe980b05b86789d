#!/usr/bin/env python3
"""The tables tavix-cli profile exports (--export), checked against the
results file it writes beside them:

- every table adds up to the profile table of the results file (or of every
  results file of a batch), on small fixtures and on the corpus beside the
  repository (../shared/data/corpus or TAVIX_CORPUS; skipped when absent);
- hand-checked coverage, a 95% that falls exactly on a list boundary, the
  known words;
- the JSON document validates against docs/tavix-export.schema.json;
- the XLSX workbook read back equals the CSV files, cell for cell;
- CSV quoting of commas, quotes and non-ASCII characters round-trips;
- an export name that is an input, a base list or another file of the run
  is refused (exit status 2) and nothing is written.

TAVIX_CLI names the program."""

import csv
import glob
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

try:
    import jsonschema
    import openpyxl
except ImportError:
    # Debian's python3-jsonschema and python3-openpyxl, for a python3 of
    # another installation.
    sys.path.append("/usr/lib/python3/dist-packages")
    import jsonschema
    import openpyxl

CLI = os.path.abspath(os.environ.get("TAVIX_CLI", "build/cli/tavix-cli"))
# The library that makes a write fail (tests/crash), built beside the program.
WRITEFAIL = os.path.join(os.path.dirname(os.path.dirname(CLI)), "tests", "libwritefail.so")
WRITEFAIL = WRITEFAIL if os.path.exists(WRITEFAIL) else None
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "run")
SCHEMA = os.path.join(ROOT, "docs", "tavix-export.schema.json")
CORPUS = os.environ.get("TAVIX_CORPUS", os.path.join(ROOT, "..", "shared", "data", "corpus"))
TABLES = ("profile", "texts", "words", "families", "coverage", "beyond", "methods")

LABELS = {"one": 1, "two": 2, "three": 3, "four": 4, "five": 5, "six": 6, "seven": 7,
          "eight": 8, "nine": 9, "ten": 10}
ROW = re.compile(rb"^(\S+|not in the lists)\s+(\d+)/\s*\d+\.\d\d\s+(\d+)/\s*\d+\.\d\d\s+(\d+|\?{5})$")
TOTAL = re.compile(rb"^Total\s+(\d+)\s+(\d+)\s+(\d+)$")


def profiletable(path):
    """The profile table of a results file: {list: (tokens, types, families)},
    list "none" for the words in no list and "total"."""
    rows = {}
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(b"WORD LIST"))
    for line in lines[start + 1:]:
        m = TOTAL.match(line)
        if m:
            rows["total"] = tuple(int(g) for g in m.groups())
            return rows
        m = ROW.match(line)
        if m:
            label = m.group(1).decode()
            key = "none" if label == "not in the lists" else str(LABELS.get(label) or int(label))
            fam = m.group(4)
            rows[key] = (int(m.group(2)), int(m.group(3)), None if fam.startswith(b"?") else int(fam))
    raise AssertionError(f"no Total row in {path}")


def run(folder, *args, check=True):
    proc = subprocess.run([CLI, "profile", "-y", *args], cwd=folder, capture_output=True)
    if check and proc.returncode != 0:
        raise AssertionError(f"tavix-cli {args} failed ({proc.returncode}): {proc.stderr!r}")
    return proc


def readjson(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def readcsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


class Checks(unittest.TestCase):
    """What every export must satisfy."""

    schema = None

    @classmethod
    def setUpClass(cls):
        with open(SCHEMA, encoding="utf-8") as f:
            cls.schema = json.load(f)

    def validate(self, doc):
        # The long tables of a large run cut to their first rows: the
        # validator takes minutes over the corpus's 70,000 words.
        doc = dict(doc)
        for table in ("words", "families"):
            doc[table] = doc[table][:500]
        doc["beyond"] = dict(doc["beyond"], words=doc["beyond"]["words"][:500])
        jsonschema.validate(doc, self.schema, format_checker=jsonschema.FormatChecker())

    def assertAddsUp(self, doc, results):
        """doc's tables against the profile tables of the results files
        (one per file in batch mode, in the order of the texts)."""
        self.validate(doc)
        tables = [profiletable(r) for r in results]
        lists = len(doc["methods"]["lists"]) if doc["methods"]["lists"] else 0
        keys = [str(n) for n in range(1, lists + 1)]
        profile = {row["list"]: row for row in doc["profile"]}
        # The profile table: that of the results file, or the sums of a batch.
        for key in keys + ["none", "total"]:
            tokens = sum(t[key][0] for t in tables)
            self.assertEqual(profile[key]["tokens"], tokens, key)
            if len(tables) == 1:
                self.assertEqual(profile[key]["types"], tables[0][key][1], key)
                if key != "none":
                    self.assertEqual(profile[key]["families"], tables[0][key][2], key)
        total = profile["total"]["tokens"]
        # Words and families add up to the profile rows.
        counted = [w for w in doc["words"] if w["list"] != "stop"]
        for key in keys + ["none"]:
            mine = [w for w in counted if w["list"] == key]
            self.assertEqual(sum(w["frequency"] for w in mine), profile[key]["tokens"], key)
            self.assertEqual(len(mine), profile[key]["types"], key)
            if key != "none":
                fams = [f for f in doc["families"] if f["list"] == key]
                self.assertEqual(len(fams), profile[key]["families"], key)
        for w in doc["words"]:
            self.assertEqual(sum(w["per_file"]), w["frequency"], w["word"])
            self.assertEqual(sum(1 for f in w["per_file"] if f), w["range"], w["word"])
        # The text rows add up to the profile, and in a batch each is its
        # results file's table.
        rows = doc["texts"]["rows"]
        self.assertTrue(doc["texts"]["complete"])
        self.assertEqual(len(rows), len(doc["files"]))
        self.assertEqual(sum(r["tokens"] for r in rows), total)
        self.assertEqual(sum(r["none_tokens"] for r in rows), profile["none"]["tokens"])
        for key in keys:
            self.assertEqual(sum(r[f"list_{key}_tokens"] for r in rows), profile[key]["tokens"])
        if len(tables) > 1:
            for row, table in zip(rows, tables):
                self.assertEqual((row["tokens"], row["types"]), table["total"][:2], row["text"])
        if rows:
            summary = {s["kind"]: s for s in doc["texts"]["summary"]}
            self.assertEqual(summary["min"]["tokens"], min(r["tokens"] for r in rows))
            self.assertEqual(summary["max"]["tokens"], max(r["tokens"] for r in rows))
            self.assertAlmostEqual(summary["mean"]["tokens"],
                                   sum(r["tokens"] for r in rows) / len(rows), places=2)
        # Coverage: the running sums, and the first list to reach each threshold.
        cov = doc["coverage"]
        self.assertEqual(cov["total_tokens"], total)
        cum = 0
        for step, key in zip(cov["steps"], keys):
            cum += profile[key]["tokens"]
            self.assertEqual(step["cumulative_tokens"], cum)
        for reach in cov["thresholds"]:
            first = next((s["list"] for s in cov["steps"]
                          if total and s["cumulative_tokens"] * 100 >= reach["percent"] * total),
                         None)
            self.assertEqual(reach["list"], first, reach["percent"])
        # Beyond the level: every counted word of a later list or none, with its context.
        level = doc["beyond"]["level"]
        beyond = {w["word"]: w for w in doc["beyond"]["words"]}
        expected = {w["word"] for w in counted if w["list"] == "none" or int(w["list"]) > level}
        self.assertEqual(set(beyond), expected)
        for w in beyond.values():
            self.assertIsNotNone(w["line"], w["word"])
            self.assertIn(w["word"], w["context"].upper(), w["word"])
            self.assertLessEqual(len(w["context"]), 90)

    def assertCsvIsXlsx(self, stem, xlsx):
        """Every sheet of the workbook equals its CSV file; numbers are numbers."""
        book = openpyxl.load_workbook(xlsx)
        self.assertEqual(book.sheetnames, list(TABLES))
        for table in TABLES:
            if table == "methods":
                continue  # made at another moment: its date differs
            rows = readcsv(f"{stem}-{table}.csv")
            sheet = list(book[table].iter_rows(values_only=True))
            self.assertEqual(len(sheet), len(rows), table)
            header = rows[0] if rows else []
            for got, want in zip(sheet, rows):
                got = list(got) + [None] * (len(want) - len(got))
                for column, g, w in zip(header, got, want):
                    if re.fullmatch(r"F\d+", column) and w == "0":
                        self.assertIsNone(g, table)  # a zero count is an empty cell
                    elif w[:2] in ("'=", "'+", "'-", "'@", "'\t", "'\r"):
                        self.assertEqual(g, w[1:], table)  # the CSV's mark of a text
                    elif w == "":
                        self.assertIsNone(g, table)
                    elif isinstance(g, (int, float)):
                        self.assertEqual(g, float(w), table)
                    else:
                        self.assertEqual(g, w, table)
            self.assertEqual(book[table].freeze_panes, "A2")
        book.close()


def fixture(folder, *texts):
    for name in ("BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt", "stop.txt", *texts):
        shutil.copy(os.path.join(FIXTURES, name), folder)


class Fixtures(Checks):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        fixture(self.dir, "text1.txt", "text2.txt", "text3.txt")

    def tearDown(self):
        self.tmp.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def files(self):
        """Every file of the folder with its bytes."""
        found = {}
        for name in os.listdir(self.dir):
            if os.path.isfile(self.path(name)):
                with open(self.path(name), "rb") as f:
                    found[name] = f.read()
        return found

    def test_tables_add_up(self):
        texts = ["text1.txt", "text2.txt", "text3.txt"]
        for name, options, results in (
                ("three_texts", ["-o", "r"], ["r_tavix.txt"]),
                ("one_text", ["-o", "r", "--beyond", "1"], ["r_tavix.txt"]),
                ("stop_list", ["-o", "r", "--stop-list", "stop.txt"], ["r_tavix.txt"]),
                ("batch", ["--batch"], ["text1_tavix.txt", "text2_tavix.txt", "text3_tavix.txt"]),
                ("lists_off", ["-o", "r", "--no-list2", "--ignore-angle"], ["r_tavix.txt"])):
            with self.subTest(name):
                inputs = texts[:1] if name == "one_text" else texts
                run(self.dir, "-q", *options, "--export", "e.json", *inputs)
                self.assertAddsUp(readjson(self.path("e.json")), [self.path(r) for r in results])

    def test_batch_rows_are_the_rows_of_one_run(self):
        texts = ["text1.txt", "text2.txt", "text3.txt"]
        run(self.dir, "-q", "-o", "r", "--export", "one.json", *texts)
        run(self.dir, "-q", "--batch", "--export", "batch.json", *texts)
        one, batch = readjson(self.path("one.json")), readjson(self.path("batch.json"))
        self.assertEqual(one["texts"], batch["texts"])
        self.assertEqual(one["profile"], batch["profile"])
        self.assertEqual(one["words"], batch["words"])
        # The summary of a batch is the profile of its texts taken together.
        summary = run(self.dir, "--batch", *texts).stdout.decode()
        with open(self.path("r_tavix.txt"), "rb") as f:
            total = next(line for line in f.read().decode().split("\r\n")
                         if line.startswith("Total"))
        self.assertIn("\n" + total + "\n", summary)
        for text in texts:
            self.assertIn("\n  " + self.path(text.replace(".txt", "_tavix.txt")) + "\n", summary)

    def test_sixty_four_texts(self):
        names = []
        for n in range(64):
            name = f"t{n:02}.txt"
            with open(self.path(name), "w") as f:
                f.write("the cat sat " * (n % 5 + 1) + f"word{chr(65 + n % 26)} house\n")
            names.append(name)
        run(self.dir, "-q", "-o", "r", "--export", "e.json", *names)
        doc = readjson(self.path("e.json"))
        self.assertEqual(len(doc["texts"]["rows"]), 64)
        self.assertAddsUp(doc, [self.path("r_tavix.txt")])

    def test_hand_checked_coverage_on_a_list_boundary(self):
        # 19 tokens of list 1 and 1 of list 2 in 20: list 1 covers 95.00%.
        for n, words in ((1, ["THE", "A"]), (2, ["HOUSE"]), (3, ["DATA"])):
            with open(self.path(f"BASEWRD{n}.txt"), "w") as f:
                f.write("\r\n".join(words) + "\r\n")
        with open(self.path("t.txt"), "w") as f:
            f.write("the a " * 9 + "the house\n")
        with open(self.path("known.txt"), "w") as f:
            f.write("house\n")
        proc = run(self.dir, "-o", "r", "--coverage", "94,95,96,100", "--known", "known.txt",
                   "--export", "e.json", "t.txt")
        doc = readjson(self.path("e.json"))
        self.assertAddsUp(doc, [self.path("r_tavix.txt")])
        cov = doc["coverage"]
        self.assertEqual([s["cumulative_percent"] for s in cov["steps"]], [95.0, 100.0, 100.0])
        self.assertEqual([t["list"] for t in cov["thresholds"]], [1, 1, 2, 2])
        self.assertEqual([t["known_list"] for t in cov["thresholds"]], [1, 1, 1, 1])
        self.assertEqual(cov["known"], {"tokens": 1, "types": 1, "none_tokens": 0, "none_types": 0})
        self.assertEqual(doc["texts"]["rows"][0]["reach_95"], 1)
        out = proc.stdout.decode()
        self.assertIn("Coverage: 94%: list 1, 95%: list 1, 96%: list 2, 100%: list 2; "
                      "with known words 94%: list 1", out)
        self.assertIn("\n  " + self.path("r_tavix.txt") + "\n", out)
        self.assertIn("\n  " + self.path("e.json") + "\n", out)

    def test_known_words_and_stop_list(self):
        with open(self.path("known.txt"), "w") as f:
            f.write("# names and the like\nON\n\tTO\nhouse 3\nnowhere\n")
        run(self.dir, "-q", "-o", "r", "--stop-list", "stop.txt", "--known", "known.txt",
            "--export", "e.json", "text1.txt", "text2.txt", "text3.txt")
        doc = readjson(self.path("e.json"))
        self.assertAddsUp(doc, [self.path("r_tavix.txt")])
        stop = {w["word"] for w in doc["words"] if w["list"] == "stop"}
        self.assertIn("ON", stop)  # in the stop list: stays out of the known words too
        known = [w for w in doc["words"] if w["word"] in ("TO", "HOUSE")]
        cov = doc["coverage"]
        self.assertEqual(cov["known"]["tokens"], sum(w["frequency"] for w in known))
        self.assertEqual(cov["known"]["types"], 2)
        for step in cov["steps"]:
            later = sum(w["frequency"] for w in known
                        if w["list"] == "none" or int(w["list"]) > step["list"])
            self.assertEqual(step["known_cumulative_tokens"], step["cumulative_tokens"] + later)

    def test_csv_equals_xlsx_and_quotes_round_trip(self):
        # A UTF-8 text whose file name and lines hold commas, quotes and
        # characters beyond ASCII.
        name = 'caf\u00e9, "noir".txt'
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write('Na\u00efve caf\u00e9s, "quoted" words; the cat\n'
                    "\u00c5ngstr\u00f6m \u00e9t\u00e9, then more\n")
        texts = ["text1.txt", "text2.txt", name]
        run(self.dir, "-q", "-o", "r", "--export", "e.csv", "--export", "e.xlsx",
            "--export", "e.json", *texts)
        self.assertCsvIsXlsx(self.path("e"), self.path("e.xlsx"))
        doc = readjson(self.path("e.json"))
        self.assertAddsUp(doc, [self.path("r_tavix.txt")])
        words = readcsv(self.path("e-words.csv"))
        self.assertEqual(words[0][:5], ["word", "list", "family", "frequency", "range"])
        self.assertEqual([r[0] for r in words[1:]], [w["word"] for w in doc["words"]])
        self.assertIn("\u00c5NGSTR\u00d6M", [r[0] for r in words[1:]])
        beyond = readcsv(self.path("e-beyond.csv"))
        header = beyond[0]
        rows = [dict(zip(header, r)) for r in beyond[1:]]
        self.assertEqual([r["context"] for r in rows], [w["context"] for w in doc["beyond"]["words"]])
        naive = next(r for r in rows if r["word"] == "NA\u00cfVE")
        self.assertEqual(naive["context"], 'Na\u00efve caf\u00e9s, "quoted" words; the cat')
        self.assertEqual(naive["text"], name)
        texts_rows = readcsv(self.path("e-texts.csv"))
        self.assertEqual(texts_rows[3][1], name)
        with open(self.path("e-beyond.csv"), "rb") as f:
            raw = f.read()
        self.assertIn(b'"Na\xc3\xafve caf\xc3\xa9s, ""quoted"" words; the cat"\r\n', raw)

    def test_refused_names_write_nothing(self):
        os.symlink("BASEWRD1.txt", self.path("list.json"))
        shutil.copy(self.path("text1.txt"), self.path("notes.json"))
        shutil.copy(self.path("text1.txt"), self.path("e-words.csv"))
        shutil.copy(self.path("stop.txt"), self.path("stop.xlsx"))
        cases = (
            ("an_input", ["--export", "notes.json", "notes.json"], "notes.json"),
            ("a_csv_table_over_an_input", ["--export", "e.csv", "e-words.csv"], "e-words.csv"),
            ("a_base_list", ["--export", "list.json", "text1.txt"], "BASEWRD1.txt"),
            ("the_stop_list", ["--stop-list", "stop.xlsx", "--export", "stop.xlsx", "text1.txt"],
             "stop.xlsx"),
            ("two_names_for_one_file", ["--export", "x.json", "--export", "./x.json",
                                        "text1.txt"], "x.json"),
            ("no_format", ["--export", "e.txt", "text1.txt"], None),
        )
        for name, args, guarded in cases:
            with self.subTest(name):
                before = self.files()
                proc = run(self.dir, "-o", "r", *args, check=False)
                self.assertEqual(proc.returncode, 2, proc.stderr)
                err = proc.stderr.decode()
                self.assertRegex(err, "would replace|must end with|named twice")
                if guarded:
                    self.assertIn(guarded, err)
                self.assertEqual(self.files(), before)
                self.assertFalse(glob.glob(self.path("*.tmp*")))

    def test_inputs_checked_before_the_run_touch_nothing(self):
        os.mkfifo(self.path("fifo"))
        os.mkdir(self.path("folder"))
        os.mkdir(self.path("readonly"))
        os.chmod(self.path("readonly"), 0o555)
        with open(self.path("empty.txt"), "w"):
            pass
        with open(self.path("big.txt"), "wb") as f:  # sparse: larger than a stop list may be
            f.truncate((64 << 20) + 1)
        with open(self.path("keep.json"), "w") as f:
            f.write("mine")
        rootly = os.access(self.path("readonly"), os.W_OK)
        # (name, options, exit status, what the message names)
        cases = [
            ("coverage_twice", ["--coverage", "95,95"], 2, "given twice"),
            ("coverage_inexact", ["--coverage", "97.5004"], 2, "three decimals"),
            ("beyond_past_the_lists", ["--beyond", "5"], 2, "has 3 lists"),
            ("export_folder_missing", ["--export", "nodir/e.json"], 2, "'nodir' does not exist"),
            ("known_fifo", ["--known", "fifo", "--export", "e.json"], 1, "'fifo'"),
            ("known_device", ["--known", "/dev/null", "--export", "e.json"], 1, "'/dev/null'"),
            ("known_folder", ["--known", "folder", "--export", "e.json"], 1, "'folder'"),
            ("known_empty", ["--known", "empty.txt", "--export", "e.json"], 1, "holds no words"),
            ("known_too_large", ["--known", "big.txt", "--export", "e.json"], 1, "MB"),
            ("export_exists", ["--no", "--export", "keep.json"], 1, "keep.json"),
            ("export_exists_with_update", ["--no", "--update", "--export", "keep.json"], 1,
             "keep.json"),
        ]
        if not rootly:
            cases.append(("export_folder_readonly", ["--export", "readonly/e.json"], 2,
                          "may not be written to"))
        for name, args, status, named in cases:
            with self.subTest(name):
                before = self.files()
                proc = subprocess.run([CLI, "profile", "-q", "-o", "r", *args, "text1.txt"],
                                      cwd=self.dir, capture_output=True)
                self.assertEqual(proc.returncode, status, proc.stderr)
                err = proc.stderr.decode()
                self.assertIn(named, err)
                self.assertNotIn(".tmp", err)
                self.assertEqual(self.files(), before)
        # --force replaces without asking.
        proc = subprocess.run([CLI, "profile", "-q", "--no", "--force", "-o", "r", "--export",
                               "keep.json", "text1.txt"], cwd=self.dir, capture_output=True)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.validate(readjson(self.path("keep.json")))

    def test_known_words_of_one_line_each_count_with_a_warning(self):
        with open(self.path("names.txt"), "w") as f:
            f.write("cat\nthe dog\n")
        proc = run(self.dir, "-q", "-o", "r", "--known", "names.txt", "--export", "e.json",
                   "text1.txt")
        self.assertIn("1 line holds more than one word (line 2)", proc.stderr.decode())
        doc = readjson(self.path("e.json"))
        self.assertEqual(doc["methods"]["known_words"]["name"], "names.txt")
        with open(self.path("names.txt"), "rb") as f:
            import hashlib
            self.assertEqual(doc["methods"]["known_words"]["sha256"],
                             hashlib.sha256(f.read()).hexdigest())

    def test_provenance_is_of_the_lists_the_run_read(self):
        import hashlib
        def digest(name):
            with open(self.path(name), "rb") as f:
                return hashlib.sha256(f.read()).hexdigest()
        before = [digest(f"BASEWRD{n}.txt") for n in (1, 2, 3)]
        run(self.dir, "-q", "-o", "r", "--update", "--export", "u.json", "text1.txt")
        doc = readjson(self.path("u.json"))
        self.validate(doc)
        lists = doc["methods"]["lists"]
        self.assertEqual([l["sha256"] for l in lists], before)
        self.assertTrue(all(l["changed_since_run"] for l in lists))
        self.assertEqual([l["name"] for l in lists], ["BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"])
        self.assertRegex(doc["methods"]["date"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$")
        self.assertEqual(doc["methods"]["text_encodings"],
                         [{"text": "text1.txt", "encoding": "windows-1252"}])

    @unittest.skipUnless(WRITEFAIL, "the fault library is not built")
    def test_a_failure_after_the_update_never_reads_as_no_list_changed(self):
        """A full disk at every write of a run with --update and an export: the
        status always tells the lists' state."""
        with open(self.path("BASEWRD1.txt"), "rb") as f:
            old = f.read()
        count = self.path("count")
        env = dict(os.environ, LD_PRELOAD=WRITEFAIL, TAVIX_COUNT_FILE=count)
        work = tempfile.mkdtemp(dir=self.dir)
        fixture(work, "text1.txt")
        subprocess.run([CLI, "profile", "-q", "-y", "-o", "r", "--update", "--export", "u.json",
                        "--export", "u.xlsx", "text1.txt"], cwd=work, env=env, check=True)
        with open(count) as f:
            writes = int(f.read().split()[1])
        seen = set()
        for n in range(1, writes + 1):
            with self.subTest(write=n):
                shutil.rmtree(work)
                os.mkdir(work)
                fixture(work, "text1.txt")
                env = dict(os.environ, LD_PRELOAD=WRITEFAIL, TAVIX_FAIL_WRITE=str(n))
                proc = subprocess.run([CLI, "profile", "-q", "-y", "-o", "r", "--update",
                                       "--export", "u.json", "--export", "u.xlsx", "text1.txt"],
                                      cwd=work, env=env, capture_output=True)
                with open(os.path.join(work, "BASEWRD1.txt"), "rb") as f:
                    updated = f.read() != old
                seen.add(proc.returncode)
                self.assertIn(proc.returncode, (0, 1, 6), proc.stderr)
                self.assertEqual(updated, proc.returncode in (0, 6), proc.stderr)
                if proc.returncode == 6:
                    self.assertIn("the base lists were updated", proc.stderr.decode())
                # No export file half-written, no temporary left.
                if os.path.exists(os.path.join(work, "u.xlsx")):
                    openpyxl.load_workbook(os.path.join(work, "u.xlsx"), read_only=True).close()
                if os.path.exists(os.path.join(work, "u.json")):
                    readjson(os.path.join(work, "u.json"))
                self.assertFalse(glob.glob(os.path.join(work, "*.tmp*")))
        self.assertIn(6, seen)

def corpusbooks():
    if not os.path.isdir(CORPUS):
        return []
    return sorted(os.path.abspath(p) for p in glob.glob(os.path.join(CORPUS, "*.txt")))[:64]


@unittest.skipUnless(corpusbooks(), "the corpus is not beside the repository")
class Corpus(Checks):
    def test_corpus_tables_add_up(self):
        with tempfile.TemporaryDirectory() as tmp:
            for n in (1, 2, 3):
                shutil.copy(os.path.join(ROOT, "data", f"BASEWRD{n}.txt"), tmp)
            run(tmp, "-q", "-o", "r", "--export", "e.json", *corpusbooks())
            self.assertAddsUp(readjson(os.path.join(tmp, "e.json")), [os.path.join(tmp, "r_tavix.txt")])


if __name__ == "__main__":
    unittest.main()
