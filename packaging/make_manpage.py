#!/usr/bin/env python3
"""Writes the manual page of a program from its --help and --version.

    make_manpage.py PROGRAM "SHORT DESCRIPTION" EXTRA.roff OUTPUT.1

The help text is read as it is printed: a "Usage:" line (and further
synopsis lines that start with the program's name), then paragraphs; an
indented line that starts with "-" is an option, its description after two
or more blanks. When the synopsis names commands ("prog COMMAND ..."), each
command's own help ("prog COMMAND --help") becomes a subsection of COMMANDS.
EXTRA.roff (sections such as FILES and SEE ALSO, in roff) is appended.
"""

import os
import re
import subprocess
import sys
import time

OPTION_TOKEN = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")


def run(args):
    result = subprocess.run(args, capture_output=True, text=True, check=True)
    return result.stdout


def escape(text):
    """Roff-safe text: backslashes, and options' dashes as real minus signs."""
    text = text.replace("\\", "\\e")
    text = OPTION_TOKEN.sub(lambda m: m.group(1).replace("-", "\\-"), text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def styled(words):
    """Options bold, placeholders (NAME, FILE...) italic, the rest plain."""
    out = []
    for word in re.split(r"(\s+|,|\|)", words):
        if not word or word.isspace() or word in (",", "|"):
            out.append(word)
        elif word.startswith("-"):
            out.append("\\fB" + escape(word) + "\\fR")
        elif re.fullmatch(r"\[?[A-Z][A-Z_ ]*(\.\.\.)?\]?", word):
            out.append("\\fI" + escape(word) + "\\fR")
        else:
            out.append(escape(word))
    return "".join(out)


def split_help(text, name):
    """(synopsis lines without "Usage:", paragraphs as lists of lines)."""
    lines = text.rstrip("\n").split("\n")
    synopsis = []
    if lines and lines[0].startswith("Usage:"):
        synopsis.append(lines.pop(0)[len("Usage:"):].strip())
        while lines and lines[0].strip().startswith(name + " "):
            synopsis.append(lines.pop(0).strip())
    paragraphs, current = [], []
    for line in lines:
        if line.strip():
            current.append(line)
        elif current:
            paragraphs.append(current)
            current = []
    if current:
        paragraphs.append(current)
    return synopsis, paragraphs


def is_option(line):
    return bool(re.match(r"\s+-", line))


def is_argument(line):
    """An indented "NAME  description" line, as under "Arguments:"."""
    return bool(re.match(r"\s+[A-Z][A-Z_]*(\.\.\.)?\s{2,}\S", line))


def render(paragraph):
    """Roff for one paragraph: its text lines and its options, in order."""
    items = []  # ["text", words] or ["option", term, description]
    for line in paragraph:
        if is_option(line) or is_argument(line):
            parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            items.append(["option", parts[0], parts[1] if len(parts) > 1 else ""])
        elif re.fullmatch(r"\w+( \w+){0,2}:", line):
            continue  # a heading such as "Options:"; the items speak for themselves
        elif items and items[-1][0] == "option" and line.startswith(" "):
            items[-1][2] += " " + line.strip()  # a description's next line
        elif items and items[-1][0] == "text":
            items[-1][1] += " " + line.strip()
        else:
            items.append(["text", line.strip()])
    roff = []
    for item in items:
        if item[0] == "option":
            roff += [".TP", styled(item[1]), escape(item[2])]
        else:
            roff += [".PP", escape(item[1])]
    return roff


def main():
    program, description, extra, output = sys.argv[1:5]
    name = os.path.basename(program)
    version = run([program, "--version"]).strip().split()[-1]
    synopsis, paragraphs = split_help(run([program, "--help"]), name)
    commands = [s.split()[1] for s in synopsis
                if len(s.split()) > 1 and re.fullmatch(r"[a-z][\w-]*", s.split()[1])]

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    date = time.strftime("%B %Y", time.gmtime(epoch))
    roff = [f'.TH {name.upper()} 1 "{date}" "{name} {version}" "User Commands"',
            ".SH NAME", f"{escape(name)} \\- {escape(description)}", ".SH SYNOPSIS"]
    for i, line in enumerate(synopsis):
        if i:
            roff.append(".br")
        program_name, _, rest = line.partition(" ")
        roff += [f".B {escape(program_name)}", styled(rest)]

    roff.append(".SH DESCRIPTION")
    if commands:
        # The program's own paragraphs, up to the first command's part.
        for paragraph in paragraphs:
            if any(is_option(l) for l in paragraph) or \
                    paragraph[0].split(":")[0] in commands:
                break
            roff += render(paragraph)
        roff.append(".SH COMMANDS")
        for command in commands:
            command_synopsis, command_paragraphs = split_help(
                run([program, command, "--help"]), name)
            roff += [f".SS {escape(command)}"]
            for line in command_synopsis:
                program_name, _, rest = line.partition(" ")
                roff += [".PP", f".B {escape(program_name)}", styled(rest)]
            for paragraph in command_paragraphs:
                # "command: what it does" reads as a sentence of its own.
                if paragraph[0].startswith(command + ": "):
                    first = paragraph[0][len(command) + 2:]
                    paragraph = [first[:1].upper() + first[1:]] + paragraph[1:]
                roff += render(paragraph)
    else:
        section = "DESCRIPTION"
        for paragraph in paragraphs:
            if section == "DESCRIPTION" and any(is_option(l) for l in paragraph):
                section = "OPTIONS"
                roff.append(".SH OPTIONS")
            roff += render(paragraph)

    with open(extra, encoding="utf-8") as f:
        roff.append(f.read().rstrip("\n"))
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(roff) + "\n")


if __name__ == "__main__":
    main()
