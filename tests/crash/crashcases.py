"""What the crash tests share: the commands that rewrite lists, each in a
fresh folder, and the check that a folder holds every list either old or
new, all of a command's lists in the same state, with nothing left over.

A case is made in a folder by make(folder); its command is run there; its
lists are the files that must change together. reference() runs the command
once, untouched, and gives the new contents, the time it took and (with the
write-failure library preloaded) how many writes and steps of file work it
made."""

import os
import random
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "data")
CLI = os.environ.get("TAVIX_CLI") or os.path.join(ROOT, "build", "cli", "tavix-cli")
SHIM = os.environ.get("TAVIX_WRITEFAIL") or os.path.join(ROOT, "build", "tests", "libwritefail.so")

# What a recovered folder may hold besides the case's own files: the results file.
ALLOWED_EXTRA = {"r_tavix.txt"}


def family_list(seed, families, moving):
    """A base list of families with counts; `moving` of them have a count above 5."""
    r = random.Random(seed)
    lines = ["# a list with counts"]
    chosen = set(r.sample(range(families), moving))
    for i in range(families):
        count = r.randint(6, 40) if i in chosen else r.randint(0, 5)
        lines.append("FAM%d %d" % (i, count))
        for k in range(r.randint(0, 3)):
            lines.append("\tFAM%dX%d %d" % (i, k, r.randint(0, 5)))
    return ("\r\n".join(lines) + "\r\n").encode()


def families_of(data):
    """The headwords of a list, in order (a line that does not start with a
    tab, a blank, '#' or '*' and is not empty)."""
    heads = []
    for line in data.split(b"\r\n"):
        if line and line[:1] not in (b"\t", b" ", b"#", b"*"):
            heads.append(line.split(b" ")[0])
    return heads


class UpdateCase:
    name = "profile --update"
    lists = ["BASEWRD1.txt", "BASEWRD2.txt", "BASEWRD3.txt"]
    args = ["profile", "-q", "-y", "--update", "-o", "r", "text.txt"]

    def make(self, folder):
        for name in self.lists:
            shutil.copy(os.path.join(DATA, name), os.path.join(folder, name))
        shutil.copy(os.path.join(DATA, "samples", "wilde-earnest.txt"),
                    os.path.join(folder, "text.txt"))

    def check_families(self, old, now):
        return None  # an update changes counts only; old-or-new says it all


class MoveCase:
    name = "move-copy"
    lists = ["BASEWRD1.txt", "basewrd4.txt"]
    args = ["move-copy", "--greater", "--limit", "5"]

    def make(self, folder):
        with open(os.path.join(folder, "BASEWRD1.txt"), "wb") as f:
            f.write(family_list(7, 4000, 900))
        with open(os.path.join(folder, "basewrd4.txt"), "wb") as f:
            f.write(b"OLD 1\r\n\tOLDER 2\r\n")

    def check_families(self, old, now):
        """Every family of the two lists before is in exactly one of them now."""
        before = families_of(old["BASEWRD1.txt"]) + families_of(old["basewrd4.txt"])
        after = families_of(now["BASEWRD1.txt"]) + families_of(now["basewrd4.txt"])
        if sorted(before) != sorted(after):
            lost = set(before) - set(after)
            twice = {f for f in after if after.count(f) > 1}
            return "families lost: %d, in both lists: %d" % (len(lost), len(twice))
        return None


CASES = [UpdateCase(), MoveCase()]


def run(args, cwd, env=None, **kw):
    return subprocess.run([CLI, *args], cwd=cwd, capture_output=True,
                          env=dict(os.environ, **(env or {})), **kw)


def contents(case, folder):
    out = {}
    for name in case.lists:
        path = os.path.join(folder, name)
        if os.path.exists(path):
            with open(path, "rb") as f:
                out[name] = f.read()
        else:
            out[name] = None
    return out


def reference(case, state):
    """(old contents, new contents, seconds, writes, steps) of an untouched run."""
    with tempfile.TemporaryDirectory() as folder:
        case.make(folder)
        old = contents(case, folder)
        count = os.path.join(state, "count")
        start = time.monotonic()
        r = run(case.args, folder, {"XDG_STATE_HOME": state, "LD_PRELOAD": SHIM,
                                    "TAVIX_COUNT_FILE": count})
        seconds = time.monotonic() - start
        if r.returncode != 0:
            raise AssertionError("%s failed: %s" % (case.name, r.stderr.decode()))
        new = contents(case, folder)
        with open(count) as f:
            words = f.read().split()
        return old, new, seconds, int(words[1]), int(words[3])


def recover_and_check(case, folder, old, new, state):
    """Runs the next command in the folder (which finishes or undoes a
    command cut short), then checks the lists. Returns (problem or None,
    "old" or "new")."""
    nxt = run(["profile", "-q"], folder, {"XDG_STATE_HOME": state})
    if nxt.returncode != 1 or b"No files selected" not in nxt.stderr:
        return "the next command failed: %r" % nxt.stderr.decode(), None
    now = contents(case, folder)
    if now == old:
        which = "old"
    elif now == new:
        which = "new"
    else:
        mixed = {n: ("old" if now[n] == old[n] else "new" if now[n] == new[n] else "neither")
                 for n in case.lists}
        return "lists not all old or all new: %s" % mixed, None
    problem = case.check_families(old, now)
    if problem:
        return problem, which
    made = {"text.txt"} | set(n for n in case.lists if now[n] is not None)
    extra = set(os.listdir(folder)) - made - ALLOWED_EXTRA
    if extra:
        return "left behind: %s" % sorted(extra), which
    return None, which
