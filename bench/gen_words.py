#!/usr/bin/env python3
"""Writes texts of made-up words for the benchmark, the same on every run.

    gen_words.py text COUNT FILE    COUNT different words of 6-12 small letters, ten a line
    gen_words.py sorted COUNT FILE  COUNT different words of 6-12 capitals, one a line,
                                    in the word order of Tavix (byte order, shorter first)
"""
import random
import string
import sys


def different_words(count, letters, seed=12):
    rand = random.Random(seed)
    words = set()
    while len(words) < count:
        words.add("".join(rand.choices(letters, k=rand.randint(6, 12))))
    return sorted(words)   # a set's own order differs between Python runs


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("text", "sorted"):
        sys.exit(__doc__)
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "text":
        words = different_words(count, string.ascii_lowercase)
        random.Random(34).shuffle(words)
        lines = [" ".join(words[i:i + 10]) for i in range(0, len(words), 10)]
    else:
        lines = different_words(count, string.ascii_uppercase)
    with open(path, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
