#!/usr/bin/env python3
"""The installed tree: cmake --install into a fresh DESTDIR holds every file a
desktop system expects where it expects it, and the installed programs run
there with the installed starter lists, with HOME an empty folder: the
window's first start makes its work folder there, tavix-cli runs in it, and
a later start keeps the lists the user changed.

    install_test.py CMAKE BUILD_DIR DATA_RELDIR WITH_GUI(0|1)
    install_test.py - ROOT DATA_RELDIR WITH_GUI(0|1)

The second form installs nothing: it checks the tree installed under ROOT
(/ after the Debian packages were installed).
"""

import filecmp
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CMAKE = BUILD = DATA_RELDIR = None
WITH_GUI = False


class InstallTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        if CMAKE == "-":
            cls.destdir = BUILD
        else:
            cls.destdir = os.path.join(cls.tmp.name, "root")
            env = dict(os.environ, DESTDIR=cls.destdir)
            subprocess.run([CMAKE, "--install", BUILD, "--prefix", "/usr"], env=env, check=True,
                           stdout=subprocess.DEVNULL)
        cls.usr = os.path.join(cls.destdir, "usr")
        cls.home = os.path.join(cls.tmp.name, "home")
        os.mkdir(cls.home)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def path(self, relative):
        return os.path.join(self.usr, relative)

    def session(self, home):
        # A desktop session's start: no display, home an empty folder.
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
               and not k.startswith("XDG_")}
        env["HOME"] = home
        return env

    def run_installed(self, program, *args, cwd, home=None):
        return subprocess.run([self.path("bin/" + program), *args], cwd=cwd,
                              env=self.session(home or self.home), capture_output=True)

    def start_window(self, home):
        """Starts the installed window from the menu (in home, with Qt's
        offscreen platform for a screen), waits until it has entered its work
        folder, ends it, and returns that folder."""
        env = dict(self.session(home), QT_QPA_PLATFORM="offscreen")
        window = subprocess.Popen([self.path("bin/tavix")], cwd=home, env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + 120  # against a hang only
            while os.readlink(f"/proc/{window.pid}/cwd") == home:
                if window.poll() is not None:
                    self.fail("the window ended: " + window.stderr.read().decode())
                self.assertLess(time.monotonic(), deadline, "the window never left its start folder")
                time.sleep(0.05)
            return os.readlink(f"/proc/{window.pid}/cwd")
        finally:
            window.terminate()
            window.communicate()

    def test_every_file_is_in_its_place(self):
        expected = ["bin/tavix-cli", "share/man/man1/tavix-cli.1.gz",
                    "share/bash-completion/completions/tavix-cli",
                    "share/tavix/help/user-guide.html"]
        # The licences: from the tree, or the Debian packages' copyright file.
        expected += (["share/doc/tavix/copyright"] if CMAKE == "-" else
                     ["share/doc/tavix/LICENSE", "share/doc/tavix/lists/LICENSES.md",
                      "share/doc/tavix/lists/AGID-README", "share/doc/tavix/lists/WordNet-LICENSE"])
        if WITH_GUI:
            expected += ["bin/tavix", "share/man/man1/tavix.1.gz",
                         "share/applications/io.github.tavix.Tavix.desktop",
                         "share/icons/hicolor/scalable/apps/tavix.svg",
                         "share/metainfo/io.github.tavix.Tavix.metainfo.xml"]
        for relative in expected:
            with self.subTest(file=relative):
                self.assertTrue(os.path.isfile(self.path(relative)))
        # Nothing but the programs in bin/ (in a tree of our own).
        if CMAKE != "-":
            self.assertEqual(sorted(os.listdir(self.path("bin"))),
                             ["tavix", "tavix-cli"] if WITH_GUI else ["tavix-cli"])

    def test_data_folder_holds_the_lists_samples_and_guide_unchanged(self):
        data = os.path.join(self.path("bin"), DATA_RELDIR)
        pairs = [(f"data/BASEWRD{n}.txt", f"{data}/BASEWRD{n}.txt") for n in (1, 2, 3)]
        pairs += [(os.path.relpath(p, ROOT), f"{data}/samples/" + os.path.basename(p))
                  for p in glob.glob(os.path.join(ROOT, "data/samples/*.txt"))]
        # The guide, where the window's Help finds it, with its pictures beside
        # it: in the data folder, not in share/doc, which minimal systems drop.
        doc = f"{data}/help"
        pairs.append(("docs/user-guide.html", f"{doc}/user-guide.html"))
        pairs += [(os.path.relpath(p, ROOT), f"{doc}/images/" + os.path.basename(p))
                  for p in glob.glob(os.path.join(ROOT, "docs/images/*.png"))]
        self.assertGreater(len(pairs), 9)
        for source, installed in pairs:
            with self.subTest(file=installed):
                self.assertTrue(filecmp.cmp(os.path.join(ROOT, source), installed, shallow=False))
        # Nothing of the old help format is left in the data folder.
        self.assertFalse(os.path.exists(os.path.join(data, "tavix.hlp")))

    def test_installed_cli_profiles_with_the_installed_lists(self):
        work = os.path.join(self.tmp.name, "work")
        os.mkdir(work)
        data = os.path.join(self.path("bin"), DATA_RELDIR)
        for n in (1, 2, 3):
            with open(os.path.join(data, f"BASEWRD{n}.txt"), "rb") as src, \
                    open(os.path.join(work, f"BASEWRD{n}.txt"), "wb") as dst:
                dst.write(src.read())
        sample = os.path.join(data, "samples", "carroll-alice.txt")
        result = self.run_installed("tavix-cli", "profile", "--quiet", "--yes", "-o", "results",
                                    sample, cwd=work)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(work, "results_tavix.txt"), "rb") as f:
            report = f.read()
        for part in (b"WORD LIST", b"BASEWRD1.txt", b"BASEWRD3.txt", b"Total"):
            self.assertIn(part, report)

    def test_first_start_makes_the_work_folder_and_a_later_start_keeps_the_lists(self):
        if not WITH_GUI or not os.path.isdir("/proc/self/cwd"):
            self.skipTest("no window, or no /proc to see its folder")
        home = tempfile.mkdtemp(dir=self.tmp.name)
        data = os.path.join(self.path("bin"), DATA_RELDIR)
        folder = self.start_window(home)
        self.assertEqual(folder, os.path.join(home, ".local", "share", "tavix"))
        lists = [f"BASEWRD{n}.txt" for n in (1, 2, 3)]
        self.assertEqual(sorted(os.listdir(folder)), lists)
        for name in lists:
            self.assertTrue(filecmp.cmp(os.path.join(data, name), os.path.join(folder, name),
                                        shallow=False), name)

        # A run there, one that rewrites the lists with its counts.
        sample = os.path.join(data, "samples", "carroll-alice.txt")
        result = self.run_installed("tavix-cli", "profile", "-q", "-y", "--update",
                                    "-C", folder, "-o", "results", sample, cwd=home, home=home)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(folder, "results_tavix.txt"), "rb") as f:
            self.assertIn(b"BASEWRD3.txt", f.read())
        changed = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                changed[name] = f.read()
        with open(os.path.join(data, "BASEWRD1.txt"), "rb") as f:
            self.assertNotIn(f.read(), changed.values())  # the run's counts are in list 1

        self.assertEqual(self.start_window(home), folder)
        self.assertEqual(sorted(os.listdir(folder)), sorted(changed))
        for name, content in changed.items():
            with open(os.path.join(folder, name), "rb") as f:
                self.assertTrue(f.read() == content, name + " changed")

    def test_programs_answer_version_and_help_without_a_display(self):
        programs = ["tavix-cli"] + (["tavix"] if WITH_GUI else [])
        versions = set()
        for program in programs:
            with self.subTest(program=program):
                version = self.run_installed(program, "--version", cwd=self.home)
                self.assertEqual(version.returncode, 0, version.stderr)
                self.assertRegex(version.stdout.decode(), rf"^{program} \d+\.\d+\n$")
                versions.add(version.stdout.decode().split()[1])
                usage = self.run_installed(program, "--help", cwd=self.home)
                self.assertEqual(usage.returncode, 0, usage.stderr)
                self.assertTrue(usage.stdout.startswith(b"Usage: " + program.encode()))
                for line in usage.stdout.decode().split("\n"):
                    self.assertLessEqual(len(line), 80, line)
                # The manual page is the help's, with its name and version.
                with gzip.open(self.path(f"share/man/man1/{program}.1.gz"), "rt") as f:
                    page = f.read()
                self.assertTrue(page.startswith(f".TH {program.upper()} 1 "), page[:80])
                self.assertIn(f'"{version.stdout.decode().strip()}"', page.split("\n")[0])
                self.assertIn("\\-\\-version", page)
        # One version everywhere: both programs, the AppStream release and,
        # in a tree with the packaging, the newest entry of debian/changelog
        # (without its revision).
        changelog = os.path.join(ROOT, "debian", "changelog")
        if os.path.isfile(changelog):
            with open(changelog, encoding="utf-8") as f:
                versions.add(re.match(r"tavix \((\d+(?:\.\d+)+)-", f.read()).group(1))
        if WITH_GUI:
            with open(self.path("share/metainfo/io.github.tavix.Tavix.metainfo.xml")) as f:
                releases = re.findall(r'<release version="([^"]+)" date="([^"]+)"', f.read())
            self.assertEqual(len(releases), 1, releases)
            versions.add(releases[0][0])
        self.assertEqual(len(versions), 1, versions)

    def test_cli_manual_page_names_every_option_of_every_command(self):
        with gzip.open(self.path("share/man/man1/tavix-cli.1.gz"), "rt") as f:
            page = f.read()
        for command in ("profile", "move-copy", "headwords"):
            usage = self.run_installed("tavix-cli", command, "--help", cwd=self.home)
            options = set()
            for line in usage.stdout.decode().split("\n"):
                if re.match(r"\s+-", line):
                    options.update(re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", line))
            self.assertIn("--help", options)
            for line in usage.stdout.decode().split("\n"):
                self.assertLessEqual(len(line), 80, line)
            for option in options:
                with self.subTest(command=command, option=option):
                    escaped = re.escape(option.replace("-", "\\-"))
                    self.assertRegex(page, rf"(?<!\\-){escaped}(?!\w|\\-)")


if __name__ == "__main__":
    CMAKE, BUILD, DATA_RELDIR, gui = sys.argv[1:5]
    WITH_GUI = gui == "1"
    del sys.argv[1:5]
    unittest.main()
