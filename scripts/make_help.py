#!/usr/bin/env python3
"""Builds docs/user-guide.html, the user guide in HTML, from docs/user-guide.md.
It is installed as /usr/share/doc/tavix/user-guide.html, and the window's Help
command shows it.

    python3 scripts/make_help.py          # rewrites docs/user-guide.html
    python3 scripts/make_help.py --check  # exit 0 if it is current, else 1

The converter knows the small part of Markdown that the guide uses: ATX
headings, paragraphs, bullet and numbered lists (nested by indentation),
fenced code blocks, pipe tables, inline code, **bold**, *italics*, links and
images.

The page is the guide from its heading "# User guide" on (anything before it
is left out). The page starts with the anchor TApplication_HelpJump, the topic
the Help command asks for, so the help opens at the start of the guide.
Every character outside ASCII is written as a numeric character
reference, so the file reads the same in any 8-bit code page; lines end
with LF. Links to files of the repository become plain text (the help is
shown without the repository); web links and links to headings stay links
(so the guide links only to its own headings).
An image keeps its path, relative to the guide (images/, which is installed
beside the page too), and is scaled down to at most MAX_IMAGE_WIDTH
pixels across so that it fits the help window.
"""

import argparse
import html
import os
import re
import struct
import sys

TOPIC = "TApplication_HelpJump"
TITLE = "Tavix Help"
GUIDE = "# User guide"  # the heading the help starts at

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
README = os.path.join(ROOT, "docs", "user-guide.md")
HELPFILE = os.path.join(ROOT, "docs", "user-guide.html")
IMAGE_ROOT = os.path.join(ROOT, "docs")  # the folder that image paths are relative to
MAX_IMAGE_WIDTH = 640

_HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
_FENCE = re.compile(r"^(\s*)(```+|~~~+)\s*([\w+-]*)\s*$")
_BULLET = re.compile(r"^( *)([-*+])\s+(.*)$")
_NUMBERED = re.compile(r"^( *)(\d+)[.)]\s+(.*)$")
_TABLE_RULE = re.compile(r"^\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$")
_CODE_SPAN = re.compile(r"(`+)(.+?)\1", re.S)
_IMAGE = re.compile(r"!\[([^\]]*)\]\(([^)\s]+)\)")
_LINK = re.compile(r"\[([^\]]+)\]\(([^)\s]+)\)")
# Bold may run over a line break within its paragraph.
_BOLD = re.compile(r"\*\*(.+?)\*\*", re.S)
_ITALIC = re.compile(r"(?<![\w*])\*(?![\s*])([^*]+?)(?<!\s)\*(?![\w*])")


def slug(text, used):
    """The anchor name of a heading, as GitHub forms it, unique within used."""
    plain = _CODE_SPAN.sub(lambda m: m.group(2), text)
    plain = _LINK.sub(lambda m: m.group(1), plain)
    plain = plain.replace("**", "")
    base = re.sub(r"[^\w\- ]", "", plain.lower()).replace(" ", "-")
    name, n = base, 0
    while name in used:
        n += 1
        name = "%s-%d" % (base, n)
    used.add(name)
    return name


def escape(text):
    return html.escape(text, quote=True)


def png_width(path):
    """The width in pixels of the PNG file path; None when it is no PNG file."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">I", head[16:20])[0]


def image(alt, target):
    """The <img> of a Markdown image: at most MAX_IMAGE_WIDTH wide."""
    tag = '<img src="%s" alt="%s"' % (escape(target), escape(alt))
    width = png_width(os.path.join(IMAGE_ROOT, target))
    if width is not None and width > MAX_IMAGE_WIDTH:
        tag += ' width="%d"' % MAX_IMAGE_WIDTH
    return tag + ">"


def inline(text):
    """HTML of one run of Markdown text: code spans, images, links, bold,
    italics."""
    codes = []

    def keep(m):
        codes.append("<code>%s</code>" % escape(m.group(2)))
        return "\0%d\0" % (len(codes) - 1)

    def keepimage(m):
        codes.append(image(m.group(1), m.group(2)))
        return "\0%d\0" % (len(codes) - 1)

    def link(m):
        label, target = m.group(1), m.group(2)
        if re.match(r"^(https?:|mailto:|#)", target):
            return '<a href="%s">%s</a>' % (target, label)
        return label

    out = escape(_IMAGE.sub(keepimage, _CODE_SPAN.sub(keep, text)))
    out = _LINK.sub(link, out)
    out = _BOLD.sub(r"<b>\1</b>", out)
    out = _ITALIC.sub(r"<i>\1</i>", out)
    return re.sub("\0(\\d+)\0", lambda m: codes[int(m.group(1))], out)


def _cells(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|") and not line.endswith("\\|"):
        line = line[:-1]
    cells, cur, incode = [], "", False
    i = 0
    while i < len(line):
        c = line[i]
        if c == "\\" and i + 1 < len(line) and line[i + 1] == "|":
            cur += "|"
            i += 2
            continue
        if c == "`":
            incode = not incode
        if c == "|" and not incode:
            cells.append(cur.strip())
            cur = ""
        else:
            cur += c
        i += 1
    cells.append(cur.strip())
    return cells


def _starts_block(lines, i):
    line = lines[i]
    if _HEADING.match(line) or _FENCE.match(line):
        return True
    if _BULLET.match(line) or _NUMBERED.match(line):
        return True
    return _is_table(lines, i)


def _is_table(lines, i):
    return (lines[i].lstrip().startswith("|") and i + 1 < len(lines)
            and _TABLE_RULE.match(lines[i + 1]) is not None)


def _list_item_lines(lines, i, indent):
    """The lines of the list item starting at i (marker stripped), dedented,
    and the index after the item. indent: the column of the item's text."""
    m = _BULLET.match(lines[i]) or _NUMBERED.match(lines[i])
    body = [m.group(3)]
    i += 1
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            # A blank line ends the item unless indented text follows.
            j = i + 1
            if j < len(lines) and lines[j].strip() and _indent(lines[j]) >= indent:
                body.append("")
                i += 1
                continue
            break
        if _indent(line) >= indent:
            body.append(line[indent:])
        elif _BULLET.match(line) or _NUMBERED.match(line) or _starts_block(lines, i):
            break
        elif body and body[-1].strip():
            body.append(line.strip())  # lazy continuation of the paragraph
        else:
            break
        i += 1
    return body, i


def _indent(line):
    return len(line) - len(line.lstrip(" "))


def blocks(lines, used, out):
    """Appends the HTML of the Markdown lines to out."""
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        m = _FENCE.match(line)
        if m:
            fence, lead = m.group(2), len(m.group(1))
            code = []
            i += 1
            while i < len(lines) and not lines[i].strip().startswith(fence):
                code.append(lines[i][lead:] if lines[i][:lead].strip() == "" else lines[i])
                i += 1
            i += 1
            out.append("<pre>%s</pre>" % escape("\n".join(code)))
            continue
        m = _HEADING.match(line)
        if m:
            level, text = len(m.group(1)), m.group(2)
            name = slug(text, used)
            out.append('<h%d><a name="%s" id="%s"></a>%s</h%d>'
                       % (level, name, name, inline(text), level))
            i += 1
            continue
        if _is_table(lines, i):
            head = _cells(lines[i])
            i += 2
            rows = []
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                rows.append(_cells(lines[i]))
                i += 1
            out.append('<table border="1" cellspacing="0" cellpadding="3">')
            out.append("<tr>%s</tr>" % "".join("<th>%s</th>" % inline(c) for c in head))
            for row in rows:
                row = (row + [""] * len(head))[:len(head)]
                out.append("<tr>%s</tr>" % "".join("<td>%s</td>" % inline(c) for c in row))
            out.append("</table>")
            continue
        bullet, numbered = _BULLET.match(line), _NUMBERED.match(line)
        if bullet or numbered:
            tag = "ul" if bullet else "ol"
            pattern = _BULLET if bullet else _NUMBERED
            base = len((bullet or numbered).group(1))
            start = int(numbered.group(2)) if numbered else 1
            out.append("<ol>" if tag == "ol" and start == 1 else
                       '<ol start="%d">' % start if tag == "ol" else "<ul>")
            while i < len(lines):
                m = pattern.match(lines[i])
                if not m or len(m.group(1)) != base:
                    break
                indent = len(lines[i]) - len(m.group(3))
                body, i = _list_item_lines(lines, i, indent)
                inner = []
                blocks(body, used, inner)
                if len(inner) == 1 and inner[0].startswith("<p>"):
                    inner = [inner[0][3:-4]]
                elif inner and inner[0].startswith("<p>"):
                    inner[0] = inner[0][3:-4]
                out.append("<li>%s</li>" % "\n".join(inner))
                # Blank lines between items of one list.
                j = i
                while j < len(lines) and not lines[j].strip():
                    j += 1
                if j < len(lines) and j > i:
                    m2 = pattern.match(lines[j])
                    if m2 and len(m2.group(1)) == base:
                        i = j
            out.append("</%s>" % tag)
            continue
        para = [line.strip()]
        i += 1
        while i < len(lines) and lines[i].strip() and not _starts_block(lines, i):
            para.append(lines[i].strip())
            i += 1
        out.append("<p>%s</p>" % inline("\n".join(para)))


def to_ascii(text):
    """text with every character outside ASCII as a numeric reference."""
    return text.encode("ascii", "xmlcharrefreplace").decode("ascii")


def guide(lines):
    """The lines from the heading GUIDE on (outside code blocks); all of
    them when there is no such heading."""
    fence = None
    for i, line in enumerate(lines):
        m = _FENCE.match(line)
        if m and (fence is None or m.group(2).startswith(fence)):
            fence = m.group(2) if fence is None else None
        elif fence is None and line.rstrip() == GUIDE:
            return lines[i:]
    return lines



def convert(markdown):
    """The whole help page for the Markdown text, as a str of ASCII."""
    lines = guide(markdown.replace("\r\n", "\n").split("\n"))
    body = []
    blocks(lines, {TOPIC.lower()}, body)
    page = ["<!DOCTYPE html>",
            "<html>",
            "<head>",
            '<meta http-equiv="Content-Type" content="text/html; charset=us-ascii">',
            "<title>%s</title>" % TITLE,
            "</head>",
            "<body>",
            '<a name="%s" id="%s"></a>' % (TOPIC, TOPIC)]
    page.extend(body)
    page.extend(["</body>", "</html>", ""])
    return to_ascii("\n".join(page))


def render(readme=README):
    """The help page built from the README file."""
    with open(readme, encoding="utf-8") as f:
        return convert(f.read())


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Build docs/user-guide.html from docs/user-guide.md.")
    parser.add_argument("--check", action="store_true",
                        help="only check that the HTML is current")
    parser.add_argument("--readme", default=README, help="the Markdown source")
    parser.add_argument("--out", default=HELPFILE, help="the help file to write")
    args = parser.parse_args(argv)
    page = render(args.readme)
    if args.check:
        try:
            with open(args.out, "rb") as f:
                current = f.read() == page.encode("ascii")
        except OSError:
            current = False
        if not current:
            print("%s is not current; run python3 scripts/make_help.py" % args.out,
                  file=sys.stderr)
        return 0 if current else 1
    with open(args.out, "wb") as f:
        f.write(page.encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
