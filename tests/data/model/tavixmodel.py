#!/usr/bin/env python3
"""An executable model of a whole `tavix-cli profile` run, written in plain
Python.  run(workdir, argv, progdir) works on the files of workdir exactly as
the program does in its current directory: it writes the results file(s), the
marked texts and the rewritten base lists there, and returns the exit status.
progdir is the directory text printed in the log lines (it ends with "/")."""

import os
from fractions import Fraction

CRLF = b"\r\n"
CACHELIMIT = 179999


# ---------------------------------------------------------------- text helpers

def read_lines(data):
    """Lines of an 8-bit text: LF or CR LF end a line, a lone CR is dropped,
    a Ctrl-Z at the start of a line ends the text."""
    lines = []
    cur = bytearray()
    at_start = True
    i, n = 0, len(data)
    while i < n:
        b = data[i]
        if b == 26 and at_start:
            return lines
        if b == 10:
            lines.append(bytes(cur))
            cur = bytearray()
            at_start = True
        elif b == 13:
            if i + 1 < n and data[i + 1] == 10:
                lines.append(bytes(cur))
                cur = bytearray()
                at_start = True
                i += 1
        else:
            cur.append(b)
            at_start = False
        i += 1
    if cur:
        lines.append(bytes(cur))
    return lines


def tail_of(data):
    """The bytes from the start of the line whose Ctrl-Z ends the text (its lone
    CRs, the Ctrl-Z and all after it), empty without one: a rewritten list keeps
    them at its end."""
    start = 0
    at_start = True
    for i, b in enumerate(data):
        if b == 26 and at_start:
            return bytes(data[start:])
        if b == 10:
            at_start = True
            start = i + 1
        elif b != 13:
            at_start = False
    return b""


def _upper_table():
    t = bytearray(range(256))
    for c in range(256):
        ch = bytes([c]).decode("cp1252", errors="ignore")
        if len(ch) != 1:
            continue
        up = ch.upper()
        if len(up) == 1 and up != ch:
            try:
                t[c] = up.encode("cp1252")[0]
            except UnicodeEncodeError:
                pass
    return bytes(t)


UPPER = _upper_table()


def upper(b):
    return b.translate(UPPER)


def trim(b):
    s, e = 0, len(b)
    while s < e and b[s] <= 32:
        s += 1
    while e > s and b[e - 1] <= 32:
        e -= 1
    return b[s:e]


def num(v, w):
    return str(v).rjust(w).encode()


def fixed(frac, w):
    """A real with two decimals, a half rounded up on the exact value."""
    neg = frac < 0
    a = -frac if neg else frac
    q = (a * 100 + Fraction(1, 2)).__floor__()
    s = "%s%d.%02d" % ("-" if neg and q else "", q // 100, q % 100)
    return s.rjust(w).encode()


def replace_ext(name, ext):
    cut = max(name.rfind("\\"), name.rfind(":"), name.rfind("/"))
    dot = name.rfind(".")
    if dot > cut:
        return name[:dot] + ext
    return name + ext


def insert_tavix(name):
    cut = max(name.rfind("\\"), name.rfind(":"), name.rfind("/"))
    return name[:cut + 1] + name[cut + 1:].replace(".", "_tavix.")


def parse_int32(text):
    """Whole-number conversion: blanks, optional sign, decimal digits; or a
    hex number after $, x, X, 0x, 0X.  None when it fails."""
    i = 0
    while i < len(text) and text[i:i + 1] == b" ":
        i += 1
    t = text[i:]
    if not t:
        return None
    hexd = None
    for p in (b"0x", b"0X", b"$", b"x", b"X"):
        if t.startswith(p):
            hexd = t[len(p):]
            break
    if hexd is not None:
        if not hexd or any(chr(c) not in "0123456789abcdefABCDEF" for c in hexd):
            return None
        v = int(hexd, 16)
        if v > 0xFFFFFFFF:
            return None
        return v - (1 << 32) if v >= 1 << 31 else v
    sign = 1
    if t[:1] in (b"+", b"-"):
        sign = -1 if t[:1] == b"-" else 1
        t = t[1:]
    if not t or any(c < 48 or c > 57 for c in t):
        return None
    v = sign * int(t)
    if v < -(1 << 31) or v > (1 << 31) - 1:
        return None
    return v


# ---------------------------------------------------------------- node store

class Node:
    __slots__ = ("nodenum", "bal", "word", "freq", "famfreq", "lst", "ff",
                 "left", "right")

    def __init__(self):
        self.nodenum = -1
        self.bal = 0
        self.word = b""
        self.freq = 1
        self.famfreq = 0
        self.lst = 0
        self.ff = [0] * 65
        self.left = -1
        self.right = -1

    def copy(self):
        n = Node.__new__(Node)
        n.nodenum = self.nodenum
        n.bal = self.bal
        n.word = self.word
        n.freq = self.freq
        n.famfreq = self.famfreq
        n.lst = self.lst
        n.ff = self.ff[:]
        n.left = self.left
        n.right = self.right
        return n


class Store:
    def __init__(self):
        self.nodes = [None]
        self.nodecount = 0
        self.cr = self.cw = self.dr = self.dw = 0

    def write(self, n, node):
        c = node.copy()
        c.nodenum = n
        if n > CACHELIMIT:
            self.dw += 1
        else:
            self.cw += 1
        while len(self.nodes) <= n:
            self.nodes.append(None)
        self.nodes[n] = c

    def read(self, n):
        if n == -1 or n >= len(self.nodes) or self.nodes[n] is None:
            raise RuntimeError("model: read of node %d" % n)
        if n > CACHELIMIT:
            self.dr += 1
        else:
            self.cr += 1
        return self.nodes[n].copy()


# ---------------------------------------------------------------- the run

class Model:
    def __init__(self, workdir, argv, progdir):
        self.dir = workdir
        self.progdir = progdir
        self.parse(argv)
        self.resultsname = ""
        self.results = None      # bytearray while open
        self.resultsfile = None
        self.outputs = []

    # -- options
    def parse(self, argv):
        o = self
        o.files = []
        o.resultsopt = None
        o.numlists = 3
        o.on = {1: True, 2: True, 3: True}
        o.forms = o.numbers = o.others = True
        o.sort = "alpha"
        o.batch = o.stop = o.angle = o.update = o.zero = o.mark = False
        o.overwrite = False
        o.answer = False
        o.stopname = None
        i = 0
        while i < len(argv):
            a = argv[i]
            if a in ("-o", "--results"):
                o.resultsopt = argv[i + 1]; i += 1
            elif a in ("-n", "--lists"):
                o.numlists = int(argv[i + 1]); i += 1
            elif a in ("--no-list1", "--no-list2", "--no-list3"):
                o.on[int(a[-1])] = False
            elif a == "--no-forms":
                o.forms = False
            elif a == "--no-numbers":
                o.numbers = False
            elif a == "--no-others":
                o.others = False
            elif a == "--sort":
                o.sort = argv[i + 1]; i += 1
            elif a == "--batch":
                o.batch = True
            elif a == "--stop-list":
                o.stop = True; o.stopname = argv[i + 1]; i += 1
            elif a == "--ignore-angle":
                o.angle = True
            elif a == "--update":
                o.update = True
            elif a == "--zero":
                o.zero = True
            elif a == "--mark":
                o.mark = True
            elif a == "--overwrite":
                o.overwrite = True
            elif a in ("-y", "--yes"):
                o.answer = True
            elif a == "--no":
                o.answer = False
            elif a in ("-q", "--quiet"):
                pass
            else:
                o.files.append(a)
            i += 1
        o.baselistson = o.on[1] or o.on[2] or o.on[3]

    # -- files of the working directory
    def path(self, name):
        return os.path.join(self.dir, name)

    def exists(self, name):
        return os.path.isfile(self.path(name))

    def find_ci(self, name):
        """A file of the program directory, found whatever its letter case."""
        if self.exists(name):
            return name
        low = name.lower()
        for f in sorted(os.listdir(self.dir)):
            if f.lower() == low and os.path.isfile(self.path(f)):
                return f
        return None

    def readfile(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    # -- log
    def logline(self, prefix, text, count):
        prefix = prefix[:30]
        if self.results is not None:
            self.results += prefix + b" " + text
            if count != -1:
                self.results += CRLF
                for _ in range(max(count, 0)):
                    self.results += CRLF

    def rline(self, b=b""):
        self.results += b + CRLF

    # -- character classes
    def loadchartable(self):
        t = [0] * 256
        name = self.find_ci("tavix.txt")
        if name is not None:
            for line in read_lines(self.readfile(name)):
                if not line or line[0] == 35:
                    continue
                k = 0
                while k < len(line) and line[k] in (32, 9):
                    k += 1
                if k >= len(line):
                    continue
                c = line[k]
                v = parse_int32(line[k + 1:])
                if v is None:
                    continue
                t[c] = v & 0xFF
        else:
            t[45] = 1
            for c in range(48, 58):
                t[c] = 1
            for lo, hi in ((65, 90), (192, 207), (209, 214), (217, 221),
                           (224, 239), (241, 246), (249, 253)):
                for c in range(lo, hi + 1):
                    t[c] = 2
        t[0] = 0
        self.ct = t

    # -- scanner
    def getword(self, line, pos):
        """pos is 0-based here; returns (word or None, new pos, start)."""
        ct = self.ct
        n = len(line)
        if pos >= n:
            return None, pos, pos
        while ct[line[pos]] != 2:
            if self.angle and line[pos] == 60:
                g = line.find(b">", pos)
                pos = g if g >= 0 else n
            pos += 1
            if pos >= n:
                return None, pos, pos
        start = pos
        w = bytearray()
        while pos < n and len(w) < 30 and ct[line[pos]] != 0:
            w.append(line[pos])
            pos += 1
        return bytes(w), pos, start

    # -- word tree
    def addtowrdlist(self, root, word):
        st = self.st
        if root != -1:
            N = st.read(root)
        else:
            st.nodecount += 1
            root = st.nodecount
            N = Node()
            N.word = word
            N.lst = 66
            N.ff[1 if self.batch else self.filecount] = 1
            self.grown = True
            self.othertypes += 1
            st.write(root, N)
            self.uniquewords += 1
            return root
        if N.word > word:
            N.left = self.addtowrdlist(N.left, word)
            st.write(root, N)
            if self.grown:
                if N.bal == 1:
                    N.bal = 0; self.grown = False; st.write(root, N)
                elif N.bal == 0:
                    N.bal = -1; st.write(root, N)
                else:
                    root = self.rebal_left(root, N)
                    self.grown = False
        elif N.word < word:
            N.right = self.addtowrdlist(N.right, word)
            st.write(root, N)
            if self.grown:
                if N.bal == -1:
                    N.bal = 0; self.grown = False; st.write(root, N)
                elif N.bal == 0:
                    N.bal = 1; st.write(root, N)
                else:
                    root = self.rebal_right(root, N)
                    self.grown = False
        else:
            N.freq += 1
            N.ff[1 if self.batch else self.filecount] += 1
            st.write(root, N)
            self.grown = False
        return root

    def rebal_left(self, root, N):
        st = self.st
        p1 = N.left
        A = st.read(p1)
        if A.bal == -1:
            N.left = A.right; A.right = root; N.bal = 0
            st.write(root, N); root = p1; st.write(p1, A)
        else:
            p2 = A.right
            B = st.read(p2)
            A.right = B.left; B.left = p1; N.left = B.right; B.right = root
            N.bal = 1 if B.bal == -1 else 0
            A.bal = -1 if B.bal == 1 else 0
            st.write(root, N); st.write(p1, A); root = p2; st.write(p2, B)
        N = st.read(root)
        N.bal = 0
        st.write(root, N)
        return root

    def rebal_right(self, root, N):
        st = self.st
        p1 = N.right
        A = st.read(p1)
        if A.bal == 1:
            N.right = A.left; A.left = root; N.bal = 0
            st.write(root, N); root = p1; st.write(p1, A)
        else:
            p2 = A.left
            B = st.read(p2)
            A.left = B.right; B.right = p1; N.right = B.left; B.left = root
            N.bal = -1 if B.bal == 1 else 0
            A.bal = 1 if B.bal == -1 else 0
            st.write(root, N); st.write(p1, A); root = p2; st.write(p2, B)
        N = st.read(root)
        N.bal = 0
        st.write(root, N)
        return root

    # -- family tree (same insertion; its own grown flag)
    def addtofamlist(self, root, fam):
        st = self.st
        if root != -1:
            N = st.read(root)
        else:
            st.nodecount += 1
            root = st.nodecount
            N = fam.copy()
            N.bal = 0; N.left = -1; N.right = -1
            self.fgrown = True
            st.write(root, N)
            return root
        if N.word > fam.word:
            N.left = self.addtofamlist(N.left, fam)
            st.write(root, N)
            if self.fgrown:
                if N.bal == 1:
                    N.bal = 0; self.fgrown = False; st.write(root, N)
                elif N.bal == 0:
                    N.bal = -1; st.write(root, N)
                else:
                    root = self.rebal_left(root, N)
                    self.fgrown = False
        elif N.word < fam.word:
            N.right = self.addtofamlist(N.right, fam)
            st.write(root, N)
            if self.fgrown:
                if N.bal == -1:
                    N.bal = 0; self.fgrown = False; st.write(root, N)
                elif N.bal == 0:
                    N.bal = 1; st.write(root, N)
                else:
                    root = self.rebal_right(root, N)
                    self.fgrown = False
        else:
            self.logline(b"ERROR", b"Serious Error in Add to Fam List!", 1)
            self.fgrown = False
        return root

    # -- lookups
    def checklist(self, root, word):
        word = word[:30]
        while root != -1:
            N = self.st.read(root)
            if N.word > word:
                root = N.left
            elif N.word < word:
                root = N.right
            else:
                return N.lst != 66, N
        return False, None

    def lookup(self, root, word, field):
        word = word[:30]
        while root != -1:
            N = self.st.read(root)
            if N.word > word:
                root = N.left
            elif N.word < word:
                root = N.right
            else:
                return getattr(N, field)
        return 0

    # -- base lists
    def parseentry(self, line):
        """(word or None, count); gives the bad count message."""
        ct = self.ct
        n = len(line)
        k = 0
        while k < n and ct[line[k]] < 2:
            k += 1
        if k >= n:
            return None, 0
        s = k
        while k < n and ct[line[k]] != 0:
            k += 1
        word = line[s:min(k, s + 30)]
        last = -1
        for j in range(n - 1, -1, -1):
            if 48 <= line[j] <= 57:
                last = j
                break
        if last < 0:
            return word, 0
        first = -1
        for j in range(k, last + 1):
            if 48 <= line[j] <= 57:
                first = j
                break
        bad = False
        value = 0
        if first < 0:
            bad = True
        else:
            text = line[first:last + 1]
            if all(48 <= c <= 57 for c in text) and int(text) <= (1 << 31) - 1:
                value = int(text)
            else:
                bad = True
                # the digits taken before the conversion stopped: at the
                # first character that is no digit, or at the digit that
                # would carry the value past the 32-bit range
                value = 0
                for c in text:
                    if not 48 <= c <= 57 or value * 10 + c - 48 > (1 << 31) - 1:
                        break
                    value = value * 10 + c - 48
        if bad:
            self.logline(b"ERROR ", b"Entry: " + word + b"has bad count value: "
                         + str(value).encode() + b" resetting to zero", 1)
            return word, 0
        return word, value

    @staticmethod
    def kind(line):
        if not line:
            return "empty"
        if line[0] == 35 or (len(line) > 1 and line[1] == 35):
            return "comment"
        if line[0] in (9, 32, 42):
            return "member"
        return "head"

    def readheadword(self, lines, idx):
        while idx < len(lines):
            line = lines[idx]
            idx += 1
            k = self.kind(line)
            if k in ("empty", "comment"):
                continue
            if k == "member":
                self.logline(b"SKIPPING ", line, 1)
                self.logline(b"ERROR ", b"Member word in basewrd file has no associated headword! Skipping line: " + str(idx).encode(), 0)
                continue
            u = upper(line)
            w, c = self.parseentry(u)
            if w is not None:
                return True, idx, w
            self.logline(b"SKIPPING ", u, 1)
            self.logline(b"ERROR ", b"Invalid Headword in basewrd file! Skipping line: " + str(idx).encode(), 0)
        return False, idx, None

    def readmember(self, lines, idx):
        while idx < len(lines):
            line = lines[idx]
            idx += 1
            k = self.kind(line)
            if k in ("empty", "comment"):
                continue
            if k == "head":
                return False, idx - 1, None
            u = upper(line)
            w, c = self.parseentry(u)
            if w is not None:
                return True, idx, w
            self.logline(b"SKIPPING ", u, 1)
            self.logline(b"ERROR ", b"Invalid type in basewrd file! Skipping line: " + str(idx).encode(), 0)
        return False, idx, None

    def skipfamily(self, lines, idx):
        while idx < len(lines) and self.kind(lines[idx]) != "head":
            idx += 1
        return idx

    def loadbaselist(self, n, lines):
        st = self.st
        idx = 0
        while idx < len(lines):
            ok, idx, H = self.readheadword(lines, idx)
            if not ok:
                break
            hline = idx
            c = 65 if (self.stop and H in self.stoplist) else n
            found, node = self.checklist(self.wordroot.get(H[0], -1), H)
            if found:
                self.logline(b"ERROR", b"The headword " + H + b" at " + str(hline).encode()
                             + b" has already been used in basewrd" + str(node.lst).encode(), 1)
                idx = self.skipfamily(lines, idx)
                continue
            self.listheadwords[c] += 1
            if node is not None:
                node.lst = c
                st.write(node.nodenum, node)
                self.othertypes -= 1
                self.listtypes[c] += 1
                self.listtokens[c] += node.freq
                F = node.copy()
                F.famfreq = F.freq
                F.lst = 100 * c
            else:
                F = Node()
                F.word = H
                F.freq = 0
                F.lst = 100 * c
            while True:
                ok, idx, M = self.readmember(lines, idx)
                if not ok:
                    break
                self.listmembers[c] += 1
                found, node = self.checklist(self.wordroot.get(M[0], -1), M)
                if node is None:
                    continue
                if found:
                    self.logline(b"ERROR", b"The word " + M + b" at " + str(idx).encode()
                                 + b" has already been used in basewrd" + str(node.lst).encode(), 1)
                    self.listmembers[c] -= 1
                    continue
                node.lst = c
                st.write(node.nodenum, node)
                self.listtypes[c] += 1
                self.othertypes -= 1
                F.famfreq += node.freq
                self.listtokens[c] += node.freq
                for i in range(1, 65):
                    F.ff[i] += node.ff[i]
            if F.famfreq > 0:
                self.famroot[H[0]] = self.addtofamlist(self.famroot.get(H[0], -1), F)
                self.listfamilies[c] += 1

    def selected_lists(self):
        for i in range(1, self.numlists + 1):
            if i <= 3 and not self.on[i]:
                continue
            yield i

    def loadbaselists(self):
        for i in self.selected_lists():
            name = "BASEWRD%d.txt" % i
            self.logline(b"", b" Reading: " + (self.progdir + name).encode(), 0)
            real = self.find_ci(name)
            self.loadbaselist(i, read_lines(self.readfile(real)))

    def updatebaselists(self):
        for i in self.selected_lists():
            stem = "basewrd%d" % i
            self.logline(b"", b" Updating: " + (self.progdir + stem + ".txt").encode(), 0)
            real = self.find_ci(stem + ".txt")
            out = bytearray()
            data = self.readfile(real)
            for L in read_lines(data):
                # A comment by either rule (first or second character "#") stays.
                if not trim(L) or L[0] == 35 or (len(L) >= 2 and L[1] == 35):
                    out += L + CRLF
                    continue
                U = upper(L)
                W, count = self.parseentry(U)
                if W is None:
                    out += L + CRLF  # nothing to read on the line: kept as it is
                    continue
                run = self.lookup(self.famroot.get(W[0], -1), W, "famfreq")
                if run == 0:
                    run = self.lookup(self.wordroot.get(W[0], -1), W, "freq")
                new = run if self.zero else count + run
                if U[0] in (9, 32, 42):
                    out += b"\t"
                out += W + b" " + str(new).encode() + CRLF
            out += tail_of(data)
            with open(self.path(real), "wb") as f:
                f.write(out)

    # -- marking
    def marktexts(self):
        self.logline(b"", b"", 0)
        for name in self.filelist:
            data = self.readfile(name)
            out = replace_ext(name, ".mrk")
            if self.exists(out) and not self.overwrite and not self.answer:
                continue
            self.logline(b"", b"Marking file: " + name.encode(), 0)
            self.logline(b"", b"    as " + out.encode(), 0)
            o = bytearray()
            o += CRLF + b"Unmarked words are in Basewrd1.txt" + CRLF
            for n in range(2, self.numlists + 1):
                o += b"Words marked with <%d> are in Basewrd%d.txt" % (n, n) + CRLF
            o += b"Words marked with <!> are not in any of the lists" + CRLF + CRLF
            for line in read_lines(data):
                if not line or line[0] == 35:
                    o += line + CRLF
                    continue
                t = trim(line)
                u = upper(t)
                pos = 0
                prev = 0
                while True:
                    w, npos, start = self.getword(u, pos)
                    if w is None:
                        break
                    o += t[prev:start]
                    code = self.lookup(self.wordroot.get(w[0], -1), w, "lst")
                    if code == 66:
                        o += b"{!}"
                    elif code != 1:
                        o += b"{%d}" % code
                    o += w
                    prev = npos
                    pos = npos
                o += t[prev:] + CRLF
            with open(self.path(out), "wb") as f:
                f.write(o)

    # -- sort
    def rangeof(self, N):
        if self.batch:
            return 1 if N.ff[1] > 0 else 0
        return sum(1 for k in range(1, min(self.filecount, 64) + 1) if N.ff[k] > 0)

    def after(self, a, b):
        if self.sort == "range":
            ka, kb = self.rangeof(a), self.rangeof(b)
        else:
            ka, kb = a.freq, b.freq
        if ka != kb:
            return ka < kb
        return a.word > b.word

    def quicksort(self, lo, hi):
        st = self.st
        while hi > lo:
            P = st.read(lo)
            i, j = lo, hi
            while j > i:
                X = st.read(j)
                while self.after(X, P):
                    j -= 1
                    X = st.read(j)
                st.write(i, X)
                Y = st.read(i)
                while j > i and not self.after(Y, P):
                    i += 1
                    Y = st.read(i)
                st.write(j, Y)
            st.write(i, P)
            if i - lo <= 20:
                self.insertion_sort(lo, i - 1)
            else:
                self.quicksort(lo, i - 1)
            lo = i + 1

    def insertion_sort(self, lo, hi):
        st = self.st
        if hi - lo < 1:
            return
        for p in range(hi - 1, lo - 1, -1):
            A = st.read(p)
            k = p + 1
            while k <= hi:
                B = st.read(k)
                if not self.after(A, B):
                    break
                st.write(k - 1, B)
                k += 1
                st.write(k - 1, A)

    # -- list writers
    def headings(self):
        if self.batch:
            return b"\t    F1"
        return b"".join(b"\t    F%d" % k for k in range(1, self.filecount + 1))

    def treat(self, N, code, fam):
        if N.lst != code or not N.word:
            return
        if (N.famfreq if fam else N.freq) <= 0:
            return
        r = self.rangeof(N)
        if fam:
            self.rangefamilies[r] = self.rangefamilies.get(r, 0) + 1
        else:
            self.rangetypes[r] = self.rangetypes.get(r, 0) + 1
        s = self.scratch
        s += N.word
        if self.numbers:
            s += b" " * max(1, 30 - len(N.word))
            s += b"\t" + num(r, 6) + b"\t" + num(N.freq, 6)
            if fam:
                s += b"\t" + num(N.famfreq, 6)
            if self.batch:
                s += b"\t" + num(N.ff[1], 6)
            else:
                for k in range(1, self.filecount + 1):
                    s += b"\t" + num(N.ff[k] if k <= 64 else 0, 6)
        s += CRLF

    def walk(self, r, code, fam):
        if r == -1:
            return
        N = self.st.read(r)
        self.walk(N.left, code, fam)
        self.treat(N, code, fam)
        self.walk(N.right, code, fam)

    def entries(self, code, fam):
        if self.sort == "alpha":
            roots = self.famroot if fam else self.wordroot
            for c in range(65, 256):
                self.walk(roots.get(c, -1), code, fam)
        else:
            for n in range(1, self.st.nodecount + 1):
                self.treat(self.st.read(n), code, fam)

    def writetypesection(self, code):
        s = self.scratch
        s += CRLF
        s += b"TYPE" + b" " * 26 + b"\t" + b" RANGE" + b"\t" + b"  FREQ" + self.headings() + CRLF
        self.entries(code, False)
        s += CRLF

    def writefamsection(self, code):
        s = self.scratch
        s += b"\t" + b" RANGE" + b"\t" + b"TYFREQ" + b"\t" + b"FAFREQ" + self.headings() + CRLF
        self.entries(code, True)
        s += CRLF

    # -- report
    def writereport(self):
        st = self.st
        if self.baselistson:
            self.loadbaselists()
        if self.update:
            self.updatebaselists()
        if self.mark:
            self.marktexts()
        if self.sort in ("freq", "range"):
            st.nodecount += 1
            st.write(st.nodecount, Node())
            self.quicksort(1, st.nodecount)
        R = self.rline
        R(); R()
        R(b"WORD LIST" + b" " * 16 + b"TOKENS/%" + b" " * 13 + b"TYPES/%" + b" " * 13 + b"FAMILIES")
        R()
        if self.stop:
            for n in range(1, st.nodecount + 1):
                N = st.read(n)
                if N.lst == 66 and N.word in self.stoplist:
                    N.lst = 65
                    st.write(n, N)
                    self.othertypes -= 1
                    self.totaltokens -= sum(N.ff[1:65])
        NL = self.numlists
        lt = self.listtokens
        totalfamilies = sum(self.listfamilies[1:NL + 1])
        totaltypes = sum(self.listtypes[1:NL + 1]) + self.othertypes
        self.totaltokens -= lt[65]
        tt = self.totaltokens
        othertokens = tt - sum(lt[1:NL + 1])

        def pct(v, t):
            return fixed(Fraction(v * 100, t) if t else Fraction(0), 5)
        labels = {1: ("one", 20), 2: ("two", 20), 3: ("three", 18), 4: ("four", 19),
                  5: ("five", 19), 6: ("six", 20), 7: ("seven", 18), 8: ("eight", 18),
                  9: ("nine", 19), 10: ("ten", 18)}
        for n in range(1, NL + 1):
            lab, bl = labels.get(n, (str(n), 18))
            R(lab.encode() + b" " * bl + num(lt[n], 8) + b"/" + pct(lt[n], tt) + b" " * 8
              + num(self.listtypes[n], 8) + b"/" + pct(self.listtypes[n], totaltypes)
              + b" " * 8 + num(self.listfamilies[n], 8))
        R(b"not in the lists" + b" " * 7 + num(othertokens, 8) + b"/" + pct(othertokens, tt)
          + b" " * 8 + num(self.othertypes, 8) + b"/" + pct(self.othertypes, totaltypes)
          + b" " * 10 + b"?????")
        R()
        R(b"Total" + b" " * 18 + num(tt, 8) + b" " * 13 + num(totaltypes, 8) + b" " * 13
          + num(totalfamilies, 8))
        R(); R(); R()
        self.logline(b"", b"", 0)
        for n in range(1, NL + 1):
            self.logline(b"", b"Number of BASEWRD%d.txt types: %d  Number of BASEWRD%d.txt families: %d"
                         % (n, self.listmembers[n] + self.listheadwords[n], n, self.listheadwords[n]), 0)
        R()
        # list sections
        self.scratch = bytearray()
        s = self.scratch
        words = ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"]
        fams = {1: (b"BASE ONE FAMILIES", 13), 2: (b"BASE TWO FAMILIES", 13),
                3: (b"BASE THREE FAMILIES", 11), 4: (b"BASE FOUR FAMILIES", 12),
                5: (b"BASE FIVE FAMILIES", 12), 6: (b"BASE SIX FAMILIES", 13),
                7: (b"BASE SEVEN FAMILIES", 11), 8: (b"BASE EIGHT FAMILIES", 11),
                9: (b"BASE NINE FAMILIES", 12), 10: (b"BASE TEN FAMILIES", 13)}
        if self.baselistson:
            for n in [k for k in (1, 2, 3) if self.on[k] and self.forms] + \
                    (list(range(4, NL + 1)) if self.forms else []):
                s += b"Types Found In Base List " + (words[n - 1] if n <= 10 else str(n)).encode() + CRLF
                self.writetypesection(n)
            s += CRLF + b"LIST OF FAMILY GROUPS" + CRLF + CRLF
            for n in [k for k in (1, 2, 3) if self.on[k]] + list(range(4, NL + 1)):
                h, bl = fams.get(n, (b"BASE %dFAMILIES" % n, 15))
                s += h + b" " * bl
                self.writefamsection(100 * n)
        if self.others:
            s += CRLF + b"Types Not Found In Any List" + CRLF
            self.writetypesection(66)
            s += CRLF
        top = min(self.filecount, 64)
        if self.others or self.forms:
            R(b"Table of Ranges: Types"); R()
            for r in range(1, top + 1):
                if self.rangetypes.get(r, 0):
                    R(num(self.rangetypes[r], 6) + b"\tWords appear in " + num(r, 2) + b" input files")
            R()
        R(b"Table of Ranges: Families"); R()
        for r in range(1, top + 1):
            if self.rangefamilies.get(r, 0):
                R(num(self.rangefamilies[r], 6) + b"\tWords appear in " + num(r, 2) + b" input files")
        R(); R()
        self.results += bytes(self.scratch)
        R()
        self.logline(b"", b"time taken was : 1 Seconds", 0)
        R()
        el = 1
        stats = [
            (b"Number of cache nodes read: ", num(st.cr, 12)),
            (b"Number of cache nodes written: ", num(st.cw, 12)),
            (b"Number of disk nodes read: ", num(st.dr, 12)),
            (b"Number of disk nodes written: ", num(st.dw, 12)),
            (b"Number of nodes per second, ", num((st.dr + st.dw) // el, 12)),
            (b"Total Number of words, ", num(tt, 12)),
            (b"Number of words per second, ", num(tt // el, 12)),
            (b"Number of unique words in tree, ", num(self.uniquewords, 12)),
            (b"Number of unique words per second, ", num(self.uniquewords // el, 12)),
            (b"Memory used, ", fixed(Fraction(0), 12) + b" MB"),
            (b"Size of node, ", num(316, 12) + b" bytes"),
            (b"Memory used by nodes, ", fixed(Fraction(self.uniquewords * 316, 1048576), 12) + b" MB"),
        ]
        for lab, val in stats:
            R(lab.ljust(38) + val)
        self.logline(b"", b"", 1)
        self.logline(b"", b"...Finished", 0)
        self.close_results()

    def close_results(self):
        with open(self.path(self.resultsfile), "wb") as f:
            f.write(bytes(self.results))
        self.results = None

    # -- driver
    def initrun(self):
        cannot = False
        if self.baselistson:
            for n in range(1, self.numlists + 1):
                name = "BASEWRD%d.txt" % n
                if self.find_ci(name) is None:
                    if self.fixlistname(n):
                        cannot = True
        if cannot:
            return False
        self.st = Store()
        self.wordroot = {}
        self.famroot = {}
        self.grown = self.fgrown = False
        size = 67
        self.listtypes = [0] * size
        self.listtokens = [0] * size
        self.listfamilies = [0] * size
        self.listheadwords = [0] * size
        self.listmembers = [0] * size
        self.totaltokens = self.othertypes = self.uniquewords = 0
        self.rangetypes = {}
        self.rangefamilies = {}
        self.loadchartable()
        return True

    def fixlistname(self, n):
        stem = "basewrd%d." % n
        cands = [f for f in sorted(os.listdir(self.dir)) if f.lower().startswith(stem)]
        if not cands or not self.answer:
            return True
        os.rename(self.path(cands[0]), self.path("BASEWRD%d.txt" % n))
        return False

    def scanfile(self, name):
        data = self.readfile(name)
        if len(data) >= 2 and data[0] == 0xFF and data[1] in (0x57, 0x77):
            self.logline(b"ERROR ", b"File " + name.encode() + b" is a Word Perfect File, skipping!", 0)
            self.logline(b" ", b" ", 0)
            return
        self.logline(b"", b"Processing file: " + name.encode(), 1)
        lines = words = 0
        for raw in read_lines(data):
            line = upper(trim(raw))
            lines += 1
            if lines % 1000 == 0:
                self.logline(b"", str(lines).rjust(7, "0").encode() + b", ", -1)
            if lines % 5000 == 0:
                self.logline(b"", b"", 0)
            if not line or line[0] == 35:
                continue
            pos = 0
            while True:
                w, pos, _ = self.getword(line, pos)
                if w is None:
                    break
                self.totaltokens += 1
                words += 1
                self.wordroot[w[0]] = self.addtowrdlist(self.wordroot.get(w[0], -1), w)
        self.results += CRLF
        self.logline(b"", b" Number of lines: %d" % lines, 0)
        self.logline(b"", b" Number of words: %d" % words, 1)

    def run(self):
        if self.stop:
            self.stoplist = set()
            for line in read_lines(self.readfile(self.stopname)):
                self.stoplist.add(upper(line[:30]))
        if self.resultsopt is not None:
            name = replace_ext(self.resultsopt, ".txt")
            if "_tavix." not in name:
                name = insert_tavix(name)
            if not self.exists(name) or self.answer:
                self.resultsname = name
        self.filecount = 0
        ok = self.initrun()
        # file list check
        self.filelist = []
        for f in self.files:
            if f == "" or not self.exists(f):
                continue
            if f == self.resultsname:
                continue
            self.filelist.append(f)
        if not self.filelist or not ok:
            return 1
        if not self.batch and len(self.filelist) > 64:
            return 1
        while self.filecount < len(self.filelist):
            name = self.filelist[self.filecount]
            self.filecount += 1
            if self.batch:
                self.resultsname = insert_tavix(replace_ext(name, ".txt"))
            if not self.resultsname:
                return 1
            if self.results is None:
                self.results = bytearray()
                self.resultsfile = self.resultsname
                self.outputs.append(self.resultsname)
            self.scanfile(name)
            if self.batch:
                self.writereport()
                if not self.initrun():
                    return 1
        if not self.batch:
            self.writereport()
        # tavix-cli tells a run that left out an input it was given.
        return 4 if len(self.filelist) < len(self.files) else 0


def run(workdir, argv, progdir):
    """Runs `profile argv` in workdir; returns (exit status, results names)."""
    m = Model(workdir, argv, progdir)
    rc = m.run()
    return rc, m.outputs
