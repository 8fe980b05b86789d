#!/usr/bin/env python3
"""The bash completion of tavix-cli: it offers exactly the commands and
options that the program's --help names, and the right values after the
options that take one.

    completion_test.py TAVIX_CLI
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COMPLETION = os.path.join(ROOT, "packaging", "tavix-cli.bash")
CLI = None  # set from the command line


def complete(words, cwd, env=None):
    """What the completion offers when the cursor ends words[-1]."""
    script = f"""
source {COMPLETION!r}
COMP_WORDS=("$@")
COMP_CWORD=$(( $# - 1 ))
COMP_LINE="$*"
COMP_POINT=${{#COMP_LINE}}
_tavix_cli
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    result = subprocess.run(["bash", "-c", script, "bash", *words], cwd=cwd,
                            capture_output=True, text=True, check=True,
                            env=dict(os.environ, **(env or {})))
    return sorted(line for line in result.stdout.split("\n") if line)


def help_of(*command):
    return subprocess.run([CLI, *command, "--help"], capture_output=True, text=True,
                          check=True).stdout


def options_in(help_text):
    """Every option named on the option lines of a help text."""
    found = set()
    for line in help_text.split("\n"):
        if re.match(r"\s+-", line):
            found.update(re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", line))
    return sorted(found)


class CompletionTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def touch(self, *names):
        for name in names:
            open(os.path.join(self.dir, name), "w").close()

    def test_commands_and_options_are_those_of_the_help(self):
        usage = help_of()
        commands = re.findall(r"^(?:Usage:)?\s+tavix-cli ([a-z][\w-]*)", usage, re.M)
        self.assertEqual(sorted(commands), ["headwords", "move-copy", "profile", "restore"])
        self.assertEqual(complete(["tavix-cli", ""], self.dir),
                         sorted(commands + ["--help", "--version"]))
        for command in commands:
            with self.subTest(command=command):
                expected = options_in(help_of(command))
                self.assertIn("--help", expected)
                self.assertEqual(complete(["tavix-cli", command, "-"], self.dir), expected)

    def test_values_after_options(self):
        self.touch("BASEWRD1.txt", "basewrd4.TXT", "notes.md", "results.txt", "-odd.txt")
        os.mkdir(os.path.join(self.dir, "samples"))
        self.touch("samples/list.txt", "samples/story.dos")
        sorts = re.search(r"--sort \S+\s+.*?(\w+(?:\|\w+)+)", help_of("profile")).group(1)
        rows = [
            (["profile", "--sort", ""], sorts.split("|")),
            (["profile", "--sort", "=", "f"], ["freq"]),  # --sort=f
            (["profile", "--sort", "="], sorts.split("|")),  # --sort=
            (["profile", "-o", "res"], ["results.txt"]),
            (["profile", "--stop-list", "n"], ["notes.md"]),
            (["profile", "--lists", ""], []),
            (["profile", "sa"], ["samples"]),
            (["profile", "--quiet", "--", "-o"], ["-odd.txt"]),
            (["move-copy", "--from", ""], ["-odd", "BASEWRD1", "basewrd4", "results"]),
            (["move-copy", "--to", "=", "b"], ["basewrd4"]),
            (["headwords", "--to", "B"], ["BASEWRD1"]),
            (["move-copy", "--limit", ""], []),
            (["profile", "--encoding", ""], ["auto", "utf-8", "windows-1252"]),
            (["profile", "--output-encoding", "=", "u"], ["utf-8"]),
            (["headwords", "--encoding", "w"], ["windows-1252"]),
            (["no-such-command", ""], []),
            # Folders after -C; names and files from the folder -C names.
            (["profile", "-C", ""], ["samples"]),
            (["headwords", "--directory", "=", "s"], ["samples"]),
            (["move-copy", "-C", "samples", "--from", ""], ["list"]),
            (["headwords", "-Csamples", "--to", "l"], ["list"]),
            (["profile", "--directory", "=", "samples", "s"], ["story.dos"]),
            (["profile", "-C", "samples", "-C", "..", "--stop-list", "n"], ["notes.md"]),
            (["profile", "-C", "nowhere", "-o", ""], []),
        ]
        for words, expected in rows:
            with self.subTest(words=words):
                self.assertEqual(complete(["tavix-cli", *words], self.dir), sorted(expected))

    def test_restore_offers_the_backups(self):
        state = os.path.join(self.dir, "state")
        for name in ("2026-01-02_03-04-05", "2026-01-02_03-04-05_2", "2026-02-01_00-00-00"):
            os.makedirs(os.path.join(state, "tavix", "backups", name))
            open(os.path.join(state, "tavix", "backups", name, "manifest"), "w").close()
        os.makedirs(os.path.join(state, "tavix", "backups", "no-manifest"))
        env = {"XDG_STATE_HOME": state}
        self.assertEqual(complete(["tavix-cli", "restore", "2026-01"], self.dir, env),
                         ["2026-01-02_03-04-05", "2026-01-02_03-04-05_2"])
        self.assertEqual(complete(["tavix-cli", "restore", ""], self.dir, env),
                         ["2026-01-02_03-04-05", "2026-01-02_03-04-05_2", "2026-02-01_00-00-00"])


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    unittest.main()
