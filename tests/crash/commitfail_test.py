#!/usr/bin/env python3
"""A rename or a deletion that fails after the journal's commit record, in the
commands that rewrite lists (profile --update, move-copy): the command ends
with every list new (exit 0) or every list old (exit 1), or, when neither can
be reached, exit 5 with a message that names the lists that are new; the next
command then finishes the change, says so on standard error, and leaves
nothing behind.

The library tests/crash/writefail.cpp, preloaded, makes renames onto a chosen
list fail with EIO (once, or for good; optionally every rename after the
first failure too), or the deletion of a chosen file. TAVIX_CLI names the
program, TAVIX_WRITEFAIL the library."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crashcases  # noqa: E402

# (name, fault settings, exit status, lists afterwards); LIST stands for the
# list whose rename fails.
FAULTS = [
    ("fails once: retried", {"TAVIX_FAIL_RENAME_TO": "LIST", "TAVIX_FAIL_RENAME_TIMES": "1"},
     0, "new"),
    ("fails for good: the others put back", {"TAVIX_FAIL_RENAME_TO": "LIST"}, 1, "old"),
    ("fails, and so does the putback",
     {"TAVIX_FAIL_RENAME_TO": "LIST", "TAVIX_FAIL_RENAME_ALL": "1"}, 5, "partly"),
    ("the journal cannot be deleted", {"TAVIX_FAIL_UNLINK_TO": "/tavix.journal"}, 0, "new"),
    ("a scratch file cannot be deleted", {"TAVIX_FAIL_UNLINK_TO": ".dvp"}, 0, "new"),
]

# The list whose rename fails: the last one the command renames.
FAILING = {"profile --update": "BASEWRD3.txt", "move-copy": "BASEWRD1.txt"}


class CommitFailTest(unittest.TestCase):
    def test_a_failure_after_the_commit(self):
        with tempfile.TemporaryDirectory() as state:
            for case in crashcases.CASES:
                old, new, _, _, _ = crashcases.reference(case, state)
                for name, env, status, lists in FAULTS:
                    with self.subTest(case=case.name, fault=name), \
                            tempfile.TemporaryDirectory() as folder:
                        case.make(folder)
                        fault = {k: v.replace("LIST", "/" + FAILING[case.name])
                                 for k, v in env.items()}
                        r = crashcases.run(case.args, folder,
                                           dict(fault, XDG_STATE_HOME=state,
                                                LD_PRELOAD=crashcases.SHIM))
                        self.assertEqual(r.returncode, status, r.stderr)
                        now = crashcases.contents(case, folder)
                        if lists == "new":
                            self.assertEqual(now, new)
                        elif lists == "old":
                            self.assertEqual(now, old)
                            self.assertIn(b"is as it was", r.stderr)
                        else:
                            self.assertNotEqual(now, old)
                            self.assertNotEqual(now, new)
                            self.assertIn(b"The next Tavix command in this folder finishes it",
                                          r.stderr)
                            self.assertIn(b"still old: " + os.path.join(
                                folder, FAILING[case.name]).encode(), r.stderr)
                        nxt = crashcases.run(["profile"], folder, {"XDG_STATE_HOME": state})
                        if lists == "partly":
                            self.assertIn(b"Completed the interrupted rewrite of "
                                          + os.path.join(folder, FAILING[case.name]).encode(),
                                          nxt.stderr)
                            self.assertIn(b"Completed the interrupted rewrite", nxt.stdout)
                        else:
                            self.assertNotIn(b"interrupted", nxt.stderr)
                        problem, which = crashcases.recover_and_check(case, folder, old, new,
                                                                      state)
                        self.assertIsNone(problem)
                        self.assertEqual(which, "old" if lists == "old" else "new")


if __name__ == "__main__":
    unittest.main()
