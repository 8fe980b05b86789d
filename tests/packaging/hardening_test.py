#!/usr/bin/env python3
"""The hardening flags: a build without flags of its own gets ours; a build
given a distribution's flags (dpkg-buildflags) gets those alone, so that
nothing of ours comes after them and lowers them (fortify level 3 stays 3).

    hardening_test.py CMAKE SOURCE_DIR
"""

import os
import subprocess
import sys
import tempfile
import unittest

CMAKE = SOURCE = None


def configure(env_flags):
    """Configures the command line alone in a fresh folder with env_flags
    added to the environment; returns the compile and link lines."""
    with tempfile.TemporaryDirectory() as build:
        env = {k: v for k, v in os.environ.items()
               if k not in ("CFLAGS", "CXXFLAGS", "CPPFLAGS", "LDFLAGS")}
        env.update(env_flags)
        subprocess.run([CMAKE, "-S", SOURCE, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTAVIX_GUI=OFF", "-DTAVIX_TESTS=OFF",
                        "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
            ninja = f.read()
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            return f.read(), ninja


class Hardening(unittest.TestCase):
    def test_a_plain_build_is_hardened(self):
        compiles, ninja = configure({})
        self.assertIn("-D_FORTIFY_SOURCE=2", compiles)
        self.assertIn("-fstack-protector-strong", compiles)
        self.assertIn("-Wl,-z,relro,-z,now", ninja)

    def test_a_distributions_flags_decide_alone(self):
        compiles, ninja = configure({
            "CXXFLAGS": "-O2 -fstack-protector-strong -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3",
            "LDFLAGS": "-Wl,-z,relro -Wl,-z,now"})
        self.assertIn("-D_FORTIFY_SOURCE=3", compiles)
        self.assertNotIn("-D_FORTIFY_SOURCE=2", compiles)
        self.assertNotIn("-Wl,-z,relro,-z,now", ninja)


if __name__ == "__main__":
    CMAKE, SOURCE = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main()
