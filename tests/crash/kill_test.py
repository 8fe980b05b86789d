#!/usr/bin/env python3
"""kill -9 at random moments of the commands that rewrite lists (profile
--update, move-copy): once the next command in the folder has run, every
list is its old or its new complete version, all of a command's lists
alike, no family is in two lists or in none, and nothing is left behind.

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
                    problem, which = crashcases.recover_and_check(case, folder, old, new, state)
                    self.assertIsNone(problem)
                    key = (case.name, which if p.returncode == -9 else which + " (finished)")
                    seen[key] = seen.get(key, 0) + 1
            for (name, which), n in sorted(seen.items()):
                print("%-18s %-14s %d" % (name, which, n))


if __name__ == "__main__":
    unittest.main()
