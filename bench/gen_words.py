#!/usr/bin/env python3
"""Writes texts of made-up words for the benchmark, the same on every run.

    gen_words.py text COUNT FILE    COUNT different words of 6-12 small letters, ten a line
    gen_words.py sorted COUNT FILE  COUNT different words of 6-12 capitals, one a line,
                                    in the word order of Tavix (byte order, shorter first)
    gen_words.py list COUNT FILE    a base list of COUNT different words of 6-12 capitals in
                                    families of five (a headword, four members after a tab),
                                    each with a count from 0 to 99
    gen_words.py zipf TOKENS TYPES FILE
                                    TOKENS words of 3-12 small letters, ten a line, TYPES of
                                    them different: every word once, the rest drawn with
                                    Zipf's law (the word of rank r with weight 1/r), shuffled
"""
import random
import string
import sys


def different_words(count, letters, seed=12, shortest=6):
    rand = random.Random(seed)
    words = set()
    while len(words) < count:
        words.add("".join(rand.choices(letters, k=rand.randint(shortest, 12))))
    return sorted(words)   # a set's own order differs between Python runs


def zipf_words(tokens, types):
    words = different_words(types, string.ascii_lowercase, seed=21, shortest=3)
    rand = random.Random(43)
    rand.shuffle(words)    # the rank of a word has nothing to do with its letters
    weights, total = [], 0.0
    for r in range(1, types + 1):
        total += 1.0 / r
        weights.append(total)
    drawn = rand.choices(words, cum_weights=weights, k=max(tokens - types, 0))
    drawn.extend(words[:tokens])
    rand.shuffle(drawn)
    return drawn


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "zipf":
        words = zipf_words(int(sys.argv[2]), int(sys.argv[3]))
        with open(sys.argv[4], "w", encoding="ascii", newline="\r\n") as f:
            for i in range(0, len(words), 10):
                f.write(" ".join(words[i:i + 10]) + "\n")
        return
    if len(sys.argv) != 4 or sys.argv[1] not in ("text", "sorted", "list"):
        sys.exit(__doc__)
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if kind == "text":
        words = different_words(count, string.ascii_lowercase)
        random.Random(34).shuffle(words)
        lines = [" ".join(words[i:i + 10]) for i in range(0, len(words), 10)]
    elif kind == "list":
        words = different_words(count, string.ascii_uppercase, seed=56)
        random.Random(78).shuffle(words)
        counts = random.Random(90)
        lines = [("" if i % 5 == 0 else "\t") + f"{w} {counts.randint(0, 99)}"
                 for i, w in enumerate(words)]
    else:
        lines = different_words(count, string.ascii_uppercase)
    with open(path, "w", encoding="ascii", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
