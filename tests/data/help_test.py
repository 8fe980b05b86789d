#!/usr/bin/env python3
"""Checks that docs/user-guide.html, the window's help, is the page generated
from docs/user-guide.md, that the guide is one for users whose pictures show
on GitHub and installed alike, and the converter of scripts/make_help.py on
the Markdown the guide uses."""

import importlib.util
import os
import re
import struct
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ANCHOR = '<a name="TApplication_HelpJump" id="TApplication_HelpJump"></a>'
DOCS = os.path.join(ROOT, "docs")


def load_converter():
    found = importlib.util.spec_from_file_location(
        "make_help", os.path.join(ROOT, "scripts", "make_help.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


make_help = load_converter()


def body(markdown):
    """The converted page between <body> and </body>."""
    page = make_help.convert(markdown)
    return page.split("<body>\n" + ANCHOR + "\n", 1)[1].rsplit("</body>", 1)[0].strip()


class HelpFileTest(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(DOCS, "user-guide.html"), "rb") as f:
            self.help = f.read()
        with open(os.path.join(DOCS, "user-guide.md"), encoding="utf-8") as f:
            self.guide = f.read()

    def test_help_is_generated_from_readme(self):
        expected = make_help.render(os.path.join(DOCS, "user-guide.md")).encode("ascii")
        self.assertTrue(
            self.help == expected,
            "docs/user-guide.html differs from the page made from docs/user-guide.md; "
            "run python3 scripts/make_help.py")

    def test_topic_anchor_opens_the_body(self):
        text = self.help.decode("ascii")
        self.assertTrue(text.startswith("<!DOCTYPE html>\n<html>\n"), text[:80])
        self.assertIn("<body>\n" + ANCHOR + "\n", text)
        self.assertEqual(text.count('name="TApplication_HelpJump"'), 1)

    def test_help_opens_at_the_user_guide_without_the_developer_parts(self):
        text = self.help.decode("ascii")
        start = text.index(ANCHOR) + len(ANCHOR) + 1
        self.assertTrue(text[start:].startswith('<h1><a name="user-guide"'), text[start:start + 80])
        # Nothing of building, testing or the source tree: the guide is read
        # where Tavix is installed.
        for developer in ("./run.sh", "./test.sh", "build/cli", "cmake", "work-demo",
                          'name="architecture"', 'name="fuzzing"', 'name="benchmark"',
                          'name="building-and-installing"'):
            with self.subTest(part=developer):
                self.assertNotIn(developer, text)
                self.assertNotIn(developer, self.guide)

    def test_help_is_ascii_html_without_scripts(self):
        text = self.help.decode("ascii")  # raises on any byte above 127
        self.assertNotIn("<script", text.lower())
        self.assertIn("</html>", text)
        self.assertIn("Process Files", text)

    def test_every_image_is_a_png_beside_the_guide(self):
        # Relative to docs/, where GitHub shows the Markdown and where the
        # page lies; both are installed with images/ beside them.
        images = re.findall(r'<img src="([^"]+)"', self.help.decode("ascii"))
        self.assertEqual(images, re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", self.guide))
        self.assertTrue(images)
        for image in images:
            with self.subTest(image=image):
                self.assertTrue(image.startswith("images/"))
                self.assertIsNotNone(make_help.png_width(os.path.join(DOCS, image)))

    def test_no_markdown_marks_are_left_in_the_text(self):
        text = re.sub(rb"<pre>.*?</pre>|<code>.*?</code>", b"", self.help, flags=re.S)
        self.assertNotIn(b"**", text)

    def test_every_link_to_a_heading_has_its_anchor(self):
        text = self.help.decode("ascii")
        anchors = set(re.findall(r'<a name="([^"]+)"', text))
        targets = set(re.findall(r'<a href="#([^"]+)"', text))
        self.assertTrue(targets, "the guide links to its own sections")
        self.assertEqual(targets - anchors, set())


class ConverterTest(unittest.TestCase):
    def test_blocks(self):
        cases = [
            ("# Tavix", '<h1><a name="tavix" id="tavix"></a>Tavix</h1>'),
            ("### Ignore '<>'",
             '<h3><a name="ignore-" id="ignore-"></a>Ignore &#x27;&lt;&gt;&#x27;</h3>'),
            ("one\ntwo\n\nthree", "<p>one\ntwo</p>\n<p>three</p>"),
            ("```sh\na < b && c\n\tTAB\n```", "<pre>a &lt; b &amp;&amp; c\n\tTAB</pre>"),
            ("- a\n- b\n  more", "<ul>\n<li>a</li>\n<li>b\nmore</li>\n</ul>"),
            ("1. a\n2. b", "<ol>\n<li>a</li>\n<li>b</li>\n</ol>"),
            ("- a\n  - b", "<ul>\n<li>a\n<ul>\n<li>b</li>\n</ul></li>\n</ul>"),
            ("| x | y |\n|---|---|\n| `a\\|b` | **c** |",
             '<table border="1" cellspacing="0" cellpadding="3">\n'
             "<tr><th>x</th><th>y</th></tr>\n"
             "<tr><td><code>a|b</code></td><td><b>c</b></td></tr>\n</table>"),
        ]
        for markdown, html in cases:
            with self.subTest(markdown=markdown):
                self.assertEqual(body(markdown), html)

    def test_inline(self):
        cases = [
            ("`temp$$$.dvp` and `<b>`", "<code>temp$$$.dvp</code> and <code>&lt;b&gt;</code>"),
            ("**File > Open**", "<b>File &gt; Open</b>"),
            ("[web](https://example.org/a?b=1&c=2)",
             '<a href="https://example.org/a?b=1&amp;c=2">web</a>'),
            ("[part](#the-window)", '<a href="#the-window">part</a>'),
            ("[a file](data/README.md)", "a file"),  # not beside the help
            ("**not `code`**", "<b>not <code>code</code></b>"),
            ("**File >\nExport...** and", "<b>File &gt;\nExport...</b> and"),
            ("*Copy* [basewrd1] *words*", "<i>Copy</i> [basewrd1] <i>words</i>"),
            ("`*ABLY 3` and a * b * c", "<code>*ABLY 3</code> and a * b * c"),
            ("\u00c9t\u00e9 \u2014 x", "&#201;t&#233; &#8212; x"),
            ("![The *view*](docs/none.png)", '<img src="docs/none.png" alt="The *view*">'),
        ]
        for markdown, html in cases:
            with self.subTest(markdown=markdown):
                self.assertEqual(body(markdown), "<p>%s</p>" % html)

    def test_wide_images_are_scaled_to_the_help_window(self):
        with tempfile.TemporaryDirectory() as root:
            for name, width in (("wide.png", 1100), ("narrow.png", 300)):
                with open(os.path.join(root, name), "wb") as f:
                    f.write(b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR"
                            + struct.pack(">II", width, 200) + b"\x08\x02\x00\x00\x00")
            saved = make_help.IMAGE_ROOT
            make_help.IMAGE_ROOT = root
            try:
                self.assertEqual(body("![a](wide.png) ![b](narrow.png)"),
                                 '<p><img src="wide.png" alt="a" width="%d"> '
                                 '<img src="narrow.png" alt="b"></p>' % make_help.MAX_IMAGE_WIDTH)
            finally:
                make_help.IMAGE_ROOT = saved

    def test_the_help_starts_at_the_user_guide_heading(self):
        cases = [
            ("# Tool\n```\n# User guide\n```\nset up\n# User guide\nuse it",
             '<h1><a name="user-guide" id="user-guide"></a>User guide</h1>\n<p>use it</p>'),
            ("# Tool\nno guide", '<h1><a name="tool" id="tool"></a>Tool</h1>\n<p>no guide</p>'),
        ]
        for markdown, html in cases:
            with self.subTest(markdown=markdown):
                self.assertEqual(body(markdown), html)

    def test_heading_anchors_are_unique_and_follow_github(self):
        page = body("## The window\n## The window\n## tavix-cli, the command line\n"
                    "## Character classes: tavix.txt")
        self.assertEqual(re.findall(r'<a name="([^"]+)"', page),
                         ["the-window", "the-window-1", "tavix-cli-the-command-line",
                          "character-classes-tavixtxt"])


if __name__ == "__main__":
    unittest.main()
