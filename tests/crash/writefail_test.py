#!/usr/bin/env python3
"""A full disk at every write, and a crash at every step, of the commands
that rewrite lists (profile --update, move-copy): after each, every list is
its old or its new complete version, all of a command's lists alike, and a
failed command exits with status 1 and says why.

The library tests/crash/writefail.cpp, preloaded, makes the n-th write to a
file fail with ENOSPC, or kills the process (SIGKILL) before the n-th write,
rename or unlink. TAVIX_CLI names the program, TAVIX_WRITEFAIL the library."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crashcases  # noqa: E402


class WriteFailTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.state = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def each_point(self, case, count, env_of, expect_status):
        old, new, _, writes, steps = crashcases.reference(case, self.state)
        self.assertNotEqual(old, new)
        outcomes = {"old": 0, "new": 0}
        for n in range(1, (writes if count == "writes" else steps) + 1):
            with self.subTest(case=case.name, point=n), \
                    tempfile.TemporaryDirectory() as folder:
                case.make(folder)
                r = crashcases.run(case.args, folder,
                                   dict(env_of(n), XDG_STATE_HOME=self.state,
                                        LD_PRELOAD=crashcases.SHIM))
                expect_status(r)
                problem, which = crashcases.recover_and_check(case, folder, old, new, self.state)
                self.assertIsNone(problem)
                outcomes[which] += 1
        print("%s: %d %s, lists left %s" % (case.name, sum(outcomes.values()), count, outcomes),
              file=sys.stderr)
        return outcomes

    def test_a_full_disk_at_every_write(self):
        def failed(r):
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn(b"No space left on device", r.stderr)
        for case in crashcases.CASES:
            outcomes = self.each_point(case, "writes", lambda n: {"TAVIX_FAIL_WRITE": str(n)},
                                       failed)
            # A command that fails changes no list.
            self.assertEqual(outcomes["new"], 0, case.name)

    def test_a_crash_at_every_step(self):
        def killed(r):
            self.assertEqual(r.returncode, -9, r.stderr)
        for case in crashcases.CASES:
            outcomes = self.each_point(case, "steps", lambda n: {"TAVIX_KILL_AT": str(n)}, killed)
            # Early crashes leave the old lists, late ones the new.
            self.assertGreater(outcomes["old"], 0, case.name)
            self.assertGreater(outcomes["new"], 0, case.name)


if __name__ == "__main__":
    unittest.main()
