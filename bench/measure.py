#!/usr/bin/env python3
"""Times tavix-cli beside its alternatives on a corpus and prints one Markdown table.

Called by bench/run.sh, which builds the Release tavix-cli first:

    measure.py --cli PATH --corpus DIR --lists DIR [--runs N] [--timeout S] [--callgrind]

Every case runs in a folder of its own holding the base lists, under /usr/bin/time -v
(for the peak resident memory) and timeout(1). The cases take turns: round 1 runs each
once, then round 2, and so on, so a burst of load elsewhere on the machine spreads over
all of them. A case that times out is not run again. The generated inputs live in a
temporary folder that is removed at the end.
"""
import argparse
import datetime
import glob
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BENCH = os.path.dirname(os.path.abspath(__file__))
EXTRA_WORDS = 250_000     # made-up words beside the corpus: the store spills to tree.dvp
LIST_WORDS = 300_000      # words of the alphabetical list, once each
REPEAT = 4                # copies of each book in the repeated corpus
BIG_LIST = 1_000_000      # words of the base list the list rewrites are measured on
MILLION_WORDS = 1_000_000  # made-up words beside the corpus for the memory of the summary


class Case:
    def __init__(self, name, inputs, cmd, role=None):
        self.name = name          # first column of the table
        self.inputs = inputs      # key into the input sets: the token count comes from there
        self.cmd = cmd
        self.role = role          # "default" (the base of the ratios), or another case the targets name
        self.folder = None
        self.times = []
        self.peak_kb = 0
        self.timed_out = False
        self.fresh = {}           # file name -> the file copied over it before every run
        self.gone = []            # files removed before every run


def rewrite_case(name, inputs, cmd, biglist, gone=()):
    """A case that rewrites list 1, made anew from the big list before every run."""
    case = Case(name, inputs, cmd, role="rewrite")
    case.fresh = {"BASEWRD1.txt": biglist}
    case.gone = list(gone)
    return case


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--cli", required=True, help="the tavix-cli to time")
    p.add_argument("--corpus", required=True, help="folder of .txt texts (at most 64)")
    p.add_argument("--lists", required=True, help="folder holding BASEWRD1.txt to BASEWRD3.txt")
    p.add_argument("--runs", type=int, default=3, help="runs of every case (default 3)")
    p.add_argument("--timeout", type=float, default=120, help="seconds before a run is stopped")
    p.add_argument("--callgrind", action="store_true",
                   help="instead of the table, count the default profile's instructions")
    args = p.parse_args()
    if args.runs < 1 or args.timeout <= 0:
        p.error("--runs and --timeout must be above 0")
    return args


def make_inputs(texts, work):
    """The input sets: name -> list of files."""
    extra = os.path.join(work, "extra-words.txt")
    gen(["text", str(EXTRA_WORDS), extra])
    wordlist = os.path.join(work, "wordlist.txt")
    gen(["sorted", str(LIST_WORDS), wordlist])
    million = os.path.join(work, "million-words.txt")
    gen(["text", str(MILLION_WORDS), million])
    biglist = os.path.join(work, "biglist.txt")
    gen(["list", str(BIG_LIST), biglist])
    # Each book REPEAT times over in one file, so that one profile takes all the words.
    repeated = []
    os.makedirs(os.path.join(work, "repeated"))
    for text in texts:
        with open(text, "rb") as f:
            data = f.read()
        copy = os.path.join(work, "repeated", os.path.basename(text))
        with open(copy, "wb") as f:
            f.write(data * REPEAT)
        repeated.append(copy)
    # After the corpus, the new words fill the memory nodes and spill; before it, they push
    # the books' words into the overflow file, where every later occurrence is looked up.
    return {"corpus": texts, "spill": texts + [extra], "spill-first": [extra] + texts,
            "repeated": repeated, "million": texts + [million],
            "wordlist": [wordlist], "biglist": [biglist], "onebook": texts[:1]}


def gen(args):
    subprocess.run([sys.executable, os.path.join(BENCH, "gen_words.py")] + args, check=True)


def tavix(cli, files, *options):
    return [cli, "profile", "-q", "-y", "-o", "results", *options, *files]


def make_cases(cli, inputs):
    corpus = inputs["corpus"]
    return [
        Case("`wc -w`", "corpus", ["wc", "-w", *corpus], role="wc"),
        Case("`tr -cs A-Za-z '\\n' \\| tr a-z A-Z \\| sort \\| uniq -c`", "corpus",
             ["sh", "-c", "cat \"$@\" | tr -cs 'A-Za-z' '\\n' | tr a-z A-Z | sort | uniq -c",
              "sh", *corpus]),
        Case("`bench/profile.py`", "corpus",
             [sys.executable, os.path.join(BENCH, "profile.py"), *corpus], role="script"),
        Case("**`tavix-cli profile`**", "corpus", tavix(cli, corpus), role="default"),
        Case("`tavix-cli profile --sort freq`", "corpus", tavix(cli, corpus, "--sort", "freq")),
        Case("`tavix-cli profile --export` JSON", "corpus",
             tavix(cli, corpus, "--force", "--export", "one.json"), role="export-json"),
        Case("`tavix-cli profile --export` CSV", "corpus",
             tavix(cli, corpus, "--force", "--export", "one.csv"), role="export-csv"),
        Case("`tavix-cli profile --export` XLSX", "corpus",
             tavix(cli, corpus, "--force", "--export", "one.xlsx"), role="export-xlsx"),
        Case("`tavix-cli profile --export` JSON, CSV and XLSX", "corpus",
             tavix(cli, corpus, "--force", "--export", "all.json", "--export", "all.csv",
                   "--export", "all.xlsx"), role="export"),
        Case(f"`tavix-cli profile`, the corpus, then {EXTRA_WORDS:,} new words", "spill",
             tavix(cli, inputs["spill"]), role="spill"),
        Case(f"`tavix-cli profile`, {EXTRA_WORDS:,} new words, then the corpus", "spill-first",
             tavix(cli, inputs["spill-first"]), role="spill-first"),
        Case(f"`tavix-cli profile` and its summary (no `-q`), the corpus then "
             f"{MILLION_WORDS:,} new words", "million",
             [a for a in tavix(cli, inputs["million"]) if a != "-q"], role="summary-million"),
        Case(f"`tavix-cli profile -q`, the corpus then {MILLION_WORDS:,} new words", "million",
             tavix(cli, inputs["million"]), role="quiet-million"),
        Case(f"`tavix-cli profile`, every book {REPEAT} times", "repeated",
             tavix(cli, inputs["repeated"]), role="repeated"),
        Case(f"`tavix-cli profile --sort alpha`, list of {LIST_WORDS:,} words A-Z",
             "wordlist", tavix(cli, inputs["wordlist"], "--sort", "alpha"), role="list-alpha"),
        Case(f"`tavix-cli profile --sort freq`, list of {LIST_WORDS:,} words A-Z",
             "wordlist", tavix(cli, inputs["wordlist"], "--sort", "freq"), role="list-freq"),
        rewrite_case(f"`tavix-cli profile --update`, one book, list 1 of {BIG_LIST:,} words",
                     "onebook", tavix(cli, inputs["onebook"], "--update"), inputs["biglist"][0]),
        rewrite_case(f"`tavix-cli move-copy --family-totals --less --limit 250`, "
                     f"list 1 of {BIG_LIST:,} words",
                     "biglist", [cli, "move-copy", "--family-totals", "--less", "--limit", "250"],
                     inputs["biglist"][0], gone=["basewrd4.txt"]),
        rewrite_case(f"`tavix-cli headwords`, list 1 of {BIG_LIST:,} words",
                     "biglist", [cli, "headwords"], inputs["biglist"][0], gone=["headwords.txt"]),
    ]


def role(cases, name):
    return next(c for c in cases if c.role == name)


def run_once(case, timeout):
    """One timed run of the case; records its wall time and peak memory, or the timeout."""
    timefile = os.path.join(case.folder, "time.txt")
    for name, source in case.fresh.items():
        shutil.copy(source, os.path.join(case.folder, name))
    for name in case.gone:
        if os.path.exists(os.path.join(case.folder, name)):
            os.remove(os.path.join(case.folder, name))
    cmd = ["/usr/bin/time", "-v", "-o", timefile, "timeout", str(timeout)] + case.cmd
    with open(os.path.join(case.folder, "stdout.txt"), "wb") as out:
        start = time.perf_counter()
        proc = subprocess.run(cmd, cwd=case.folder, stdout=out, stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
    if proc.returncode == 124:
        case.timed_out = True
        for scratch in glob.glob(os.path.join(case.folder, "*.dvp")):
            os.remove(scratch)
        return "timeout"
    if proc.returncode != 0:
        sys.exit(f"bench: {case.name} failed with status {proc.returncode}:\n"
                 + proc.stderr.decode(errors="replace"))
    with open(timefile) as f:
        kb = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
    case.peak_kb = max(case.peak_kb, int(kb.group(1)))
    case.times.append(seconds)
    return f"{seconds:.2f} s"


def tokens_of(case):
    """'Total Number of words' from a tavix-cli results file, or None."""
    path = os.path.join(case.folder, "results_tavix.txt")
    if not os.path.exists(path):
        return None
    with open(path, encoding="latin-1") as f:
        m = re.search(r"^Total Number of words,\s+(\d+)", f.read(), re.M)
    return int(m.group(1)) if m else None


def table_rows(text, header):
    """Rows of a profile table: name -> its whole numbers (percentages left out)."""
    rows, inside = {}, False
    for line in text.splitlines():
        if line.startswith(header):
            inside = True
        elif inside and line.strip():
            name = re.match(r"\S+(?: \S+)*", line).group()
            rows[name] = [int(n) for n in re.findall(r"(?<![\d.])\d+(?![\d.])", line[len(name):])]
            if name == "Total":
                break
    return rows


def agreement(script, tavix):
    """One line: do profile.py and tavix-cli give the same tokens and types in every row?"""
    with open(os.path.join(script.folder, "stdout.txt"), encoding="latin-1") as f:
        ours = table_rows(f.read(), "WORD LIST")
    with open(os.path.join(tavix.folder, "results_tavix.txt"), encoding="latin-1") as f:
        theirs = table_rows(f.read(), "WORD LIST")
    same = ours.keys() == theirs.keys() and all(ours[k][:2] == theirs[k][:2] for k in ours)
    if same:
        return "`bench/profile.py` and `tavix-cli profile` agree on the tokens and types of every row."
    return f"WARNING: `bench/profile.py` and `tavix-cli profile` differ: {ours} against {theirs}"


def spill_note(cases):
    """One line: did the runs with new words use the overflow file, as they are meant to?"""
    notes = []
    for case in (role(cases, "spill"), role(cases, "spill-first")):
        if case.timed_out:
            notes.append(f"WARNING: {case.name} timed out.")
            continue
        with open(os.path.join(case.folder, "results_tavix.txt"), encoding="latin-1") as f:
            text = f.read()
        reads, writes = (int(re.search(rf"^Number of disk nodes {w}:\s+(\d+)", text, re.M).group(1))
                         for w in ("read", "written"))
        note = f"{case.name} read {reads:,} and wrote {writes:,} nodes of tree.dvp."
        notes.append(note if writes else "WARNING: " + note)
    return "\n".join(notes)


def targets(cases, tokens):
    """The targets of the benchmark, each with its figure from the table."""
    rewrites = [c for c in cases if c.role == "rewrite"]

    def median(name):
        case = role(cases, name)
        return None if case.timed_out else statistics.median(case.times)

    def per_token(name):
        t = median(name)
        n = tokens[role(cases, name).inputs]
        return None if t is None or not n else t / n

    def show(x):
        return "timeout" if x is None else f"{x:.2f}"

    def ratio(a, b):
        return None if a is None or b is None else a / b

    default = median("default")
    lines = [
        f"- `bench/profile.py` / `tavix-cli profile`: {show(ratio(median('script'), default))}"
        " (at least 3)",
        f"- `tavix-cli profile` / `wc -w`: {show(ratio(default, median('wc')))} (at most 5)",
        f"- time per token, the corpus then new words / the corpus: "
        f"{show(ratio(per_token('spill'), per_token('default')))} (at most 3); new words first: "
        f"{show(ratio(per_token('spill-first'), per_token('default')))}",
        f"- time per token, every book {REPEAT} times / once: "
        f"{show(ratio(per_token('repeated'), per_token('default')))} (linear: about 1)",
        f"- the word list with `--sort freq`: {show(median('list-freq'))} s (within seconds)",
        f"- `tavix-cli profile` exporting JSON / `tavix-cli profile`: "
        f"{show(ratio(median('export-json'), default))} (at most 1.25); CSV: "
        f"{show(ratio(median('export-csv'), default))} (at most 1.25); XLSX: "
        f"{show(ratio(median('export-xlsx'), default))}",
        f"- `tavix-cli profile` exporting JSON, CSV and XLSX / `tavix-cli profile`: "
        f"{show(ratio(median('export'), default))} (at most 1.25)",
        f"- the most peak memory of a `tavix-cli` run: "
        f"{max(c.peak_kb for c in cases if c.cmd[0].endswith('tavix-cli')) / 1024:.1f} MB"
        " (at most 80)",
        f"- peak memory of the corpus then {MILLION_WORDS:,} new words, with the terminal "
        f"summary / with `-q`: {role(cases, 'summary-million').peak_kb / 1024:.1f} / "
        f"{role(cases, 'quiet-million').peak_kb / 1024:.1f} MB (each at most 80)",
        f"- the most peak memory of a rewrite of a list of {BIG_LIST:,} words (update, "
        f"Move/Copy, Make Head Word List): {max(c.peak_kb for c in rewrites) / 1024:.1f} MB"
        " (at most 80)",
    ]
    return "Targets:\n" + "\n".join(lines)


def machine(runs, texts):
    size = sum(os.path.getsize(t) for t in texts) / 1e6
    corpus = os.path.dirname(texts[0])
    cpu = "unknown CPU"
    with open("/proc/cpuinfo") as f:
        m = re.search(r"^model name\s*:\s*(.*)$", f.read(), re.M)
        if m:
            cpu = m.group(1).strip()
    when = datetime.datetime.now().strftime("%Y-%m-%d %H:%M")
    commit = subprocess.run(["git", "-C", BENCH, "rev-parse", "--short", "HEAD"],
                            capture_output=True, text=True).stdout.strip() or "?"
    return (f"Machine: {cpu}, {os.cpu_count()} cores, Linux {platform.release()}; "
            f"{when}; commit {commit}; median of {runs} runs, taking turns.\n"
            f"Corpus: {len(texts)} texts, {size:.1f} MB, {corpus}.")


def fmt(x, digits=2):
    return f"{x:,.{digits}f}"


def print_table(cases, tokens, timeout, runs, texts):
    ref = role(cases, "default")
    if ref.timed_out or not tokens[ref.inputs]:
        sys.exit("bench: the default tavix-cli profile gave no time or no token count")
    ref_time = statistics.median(ref.times)
    ref_cost = ref_time / tokens[ref.inputs]
    print(machine(runs, texts))
    print()
    print("| case | tokens | median time (s) | tokens/s | peak memory (MB) "
          "| time / default | time per token / default |")
    print("|---|--:|--:|--:|--:|--:|--:|")
    for c in cases:
        n = tokens[c.inputs]
        if c.timed_out:
            cells = [f"timeout (> {timeout:g} s)", "-", "-", "-", "-"]
        else:
            t = statistics.median(c.times)
            cells = [fmt(t), fmt(n / t, 0) if n else "?", fmt(c.peak_kb / 1024, 1),
                     fmt(t / ref_time), fmt(t / n / ref_cost) if n else "?"]
        print(f"| {c.name} | {fmt(n, 0) if n else '?'} | " + " | ".join(cells) + " |")


def give_folder(case, folder, lists):
    """A folder of the case's own, holding the three base lists."""
    case.folder = folder
    os.makedirs(folder)
    for n in (1, 2, 3):
        shutil.copy(os.path.join(lists, f"BASEWRD{n}.txt"), folder)


def short_name(name):
    """A function name of callgrind_annotate without its file, parameters and long templates."""
    name = re.sub(r" \[/[^\]]*\]$", "", name)                  # the binary
    name = re.sub(r"^(\?\?\?|\S+?\.\w+):(?!:)", "", name)       # the source file
    name = name.replace("(anonymous namespace)", "{anon}").replace(
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
        "std::string")
    name = re.sub(r"::\{lambda\([^{}]*\)#\d+\}", "", name)
    count = 1
    while count:               # parameter lists, innermost first
        name, count = re.subn(r"\((?:[^()]|\(\))+\)", "()", name)
    while len(name) > 110 and re.search(r"<(?:[^<>]|<>)+>", name):
        name = re.sub(r"<(?:[^<>]|<>)+>", "<>", name)          # template arguments
    return name


def callgrind(case, work, top=25):
    """Counts the instructions of the case and prints the total and the top functions."""
    out = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + case.cmd,
                   cwd=case.folder, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    annotate = subprocess.run(["callgrind_annotate", out], check=True, capture_output=True,
                              text=True).stdout
    rows = re.findall(r"^\s*([\d,]+) \(\s*([\d.]+)%\)\s+(.*)$", annotate, re.M)
    print("Instructions of `tavix-cli profile` on the corpus (valgrind --tool=callgrind):")
    for count, share, name in rows[:top + 1]:
        print(f"{count:>15} {share:>6}%  {short_name(name)}")


def main():
    args = parse_args()
    texts = sorted(os.path.abspath(p) for p in glob.glob(os.path.join(args.corpus, "*.txt")))
    if not texts:
        sys.exit(f"bench: no .txt files in {args.corpus}")
    if len(texts) > 64:
        sys.exit(f"bench: {len(texts)} texts in {args.corpus}; one profile takes at most 64")
    os.environ["LC_ALL"] = "C"
    work = tempfile.mkdtemp(prefix="tavix-bench-")
    os.environ["XDG_STATE_HOME"] = os.path.join(work, "state")  # the backups of the rewrites
    try:
        cli = os.path.abspath(args.cli)
        if args.callgrind:
            case = Case("default", "corpus", tavix(cli, texts))
            give_folder(case, os.path.join(work, "callgrind"), args.lists)
            callgrind(case, work)
            return
        inputs = make_inputs(texts, work)
        cases = make_cases(cli, inputs)
        for i, case in enumerate(cases):
            give_folder(case, os.path.join(work, f"case{i + 1}"), args.lists)
        for files in inputs.values():      # warm the page cache before the first round
            for path in files:
                with open(path, "rb") as f:
                    while f.read(1 << 20):
                        pass
        for r in range(args.runs):
            for case in cases:
                if not case.timed_out:
                    print(f"round {r + 1}/{args.runs}: {case.name}: "
                          f"{run_once(case, args.timeout)}", file=sys.stderr, flush=True)
        tokens = {}
        for case in cases:
            if tokens.get(case.inputs) is None:
                tokens[case.inputs] = tokens_of(case)
        print_table(cases, tokens, args.timeout, args.runs, texts)
        print()
        print(agreement(role(cases, "script"), role(cases, "default")))
        print(spill_note(cases))
        print()
        print(targets(cases, tokens))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
