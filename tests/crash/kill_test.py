#!/usr/bin/env python3
"""kill -9 at random moments of the commands that rewrite lists (profile
--update, move-copy): once the next command in the folder has run, every
list is its old or its new complete version, all of a command's lists
alike, no family is in two lists or in none, and nothing is left behind.
The next command is of any kind (a profile that stops at once, Make Head Word
List, a Move/Copy of other lists): after it no journal, temporary or scratch
file is left, and it named on standard error every list it completed.

TAVIX_KILL_TRIALS sets the number of trials (default 20), TAVIX_KILL_SEED
the first seed (default 1); TAVIX_CLI names the program."""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crashcases  # noqa: E402

TRIALS = int(os.environ.get("TAVIX_KILL_TRIALS", "20"))

# The next commands, in turn, and what they make.
NEXT = [["profile"], ["headwords", "--to", "heads"], ["move-copy", "--copy", "--to", "basewrd9"]]
NEXT_MADE = {"heads.txt", "basewrd9.txt", "r_tavix.txt"}
SEED = int(os.environ.get("TAVIX_KILL_SEED", "1"))


class KillTest(unittest.TestCase):
    def test_kill_at_random_moments(self):
        with tempfile.TemporaryDirectory() as state:
            refs = {c.name: crashcases.reference(c, state) for c in crashcases.CASES}
            r = random.Random(SEED)
            seen = {}
            for trial in range(TRIALS):
                case = crashcases.CASES[trial % len(crashcases.CASES)]
                old, new, seconds, _, _ = refs[case.name]
                with self.subTest(trial=trial, case=case.name), \
                        tempfile.TemporaryDirectory() as folder:
                    case.make(folder)
                    p = subprocess.Popen([crashcases.CLI, *case.args], cwd=folder,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         env=dict(os.environ, XDG_STATE_HOME=state))
                    time.sleep(r.uniform(0, seconds * 1.1))
                    p.send_signal(signal.SIGKILL)
                    p.wait()
                    before = crashcases.contents(case, folder)
                    nxt = crashcases.run(NEXT[(trial // len(crashcases.CASES)) % len(NEXT)],
                                         folder, {"XDG_STATE_HOME": state})
                    after = crashcases.contents(case, folder)
                    for n in case.lists:
                        if before[n] != after[n]:
                            self.assertIn(("interrupted rewrite of " + os.path.join(folder, n))
                                          .encode(), nxt.stderr)
                    left = (set(os.listdir(folder)) - {"text.txt"} - set(case.lists)
                            - NEXT_MADE)
                    self.assertEqual(left, set(), nxt.stderr)
                    for made in NEXT_MADE - {"r_tavix.txt"}:
                        if os.path.exists(os.path.join(folder, made)):
                            os.remove(os.path.join(folder, made))
                    problem, which = crashcases.recover_and_check(case, folder, old, new, state)
                    self.assertIsNone(problem)
                    key = (case.name, which if p.returncode == -9 else which + " (finished)")
                    seen[key] = seen.get(key, 0) + 1
            for (name, which), n in sorted(seen.items()):
                print("%-18s %-14s %d" % (name, which, n))


if __name__ == "__main__":
    unittest.main()
