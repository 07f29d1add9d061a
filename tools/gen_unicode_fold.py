#!/usr/bin/env python3
"""Generates unicode/unicode_fold_table.cpp, the table behind the
accent- and case-blind matching of the find bar and of vekcorpus find.

Every code point is folded to a sequence of code points, repeated until the
result no longer changes:

  1. compatibility decomposition (NFKD), so that precomposed letters lose
     their accents and ligatures (U+FB01) and the long s (U+017F) become the
     plain letters;
  2. nonspacing and enclosing marks (Mn, Me) are dropped: accents, breathings,
     iota subscript, cedillas, niqqud, harakat. Spacing marks (Mc) stay, as
     in the Indic scripts they are vowels;
  3. full case folding (CaseFolding.txt, status C and F), which also folds
     the final sigma to sigma and sharp s to ss.

Besides: a spacing accent (a character whose decomposition is a space and
marks, U+00B4 or U+1FBF) folds to nothing, as the mark it stands for does;
every white-space character folds to U+0020 (the matcher collapses runs);
format characters (Cf: soft hyphen, zero-width joiners, direction marks)
fold to nothing. Hangul syllables are kept whole.

The input is the Unicode Character Database as Debian's unicode-data package
installs it. The output is committed, so building VEK never needs Python:

    python3 tools/gen_unicode_fold.py > unicode/unicode_fold_table.cpp
"""

import os
import sys

UCD = os.environ.get("UCD_DIR", "/usr/share/unicode")
BLOCK_BITS = 7
BLOCK = 1 << BLOCK_BITS
MAX_CP = 0x110000


def read_unicode_data():
    categories = {}
    decompositions = {}
    with open(os.path.join(UCD, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            cp = int(fields[0], 16)
            categories[cp] = fields[2]
            decomposition = fields[5]
            if decomposition:
                parts = decomposition.split()
                if parts[0].startswith("<"):
                    parts = parts[1:]
                decompositions[cp] = [int(p, 16) for p in parts]
    return categories, decompositions


def read_case_folding():
    folding = {}
    with open(os.path.join(UCD, "CaseFolding.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code, status, mapping = [x.strip() for x in line.split(";")[:3]]
            if status in ("C", "F"):
                folding[int(code, 16)] = [int(p, 16) for p in mapping.split()]
    return folding


def read_white_space():
    spaces = set()
    with open(os.path.join(UCD, "PropList.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            codes, prop = [x.strip() for x in line.split(";")[:2]]
            if prop != "White_Space":
                continue
            if ".." in codes:
                first, last = [int(x, 16) for x in codes.split("..")]
            else:
                first = last = int(codes, 16)
            spaces.update(range(first, last + 1))
    return spaces


def main():
    categories, decompositions = read_unicode_data()
    folding = read_case_folding()
    spaces = read_white_space()

    def is_mark(cp):
        return categories.get(cp, "Cn") in ("Mn", "Me")

    def nfkd(cp):
        out, stack = [], [cp]
        while stack:
            c = stack.pop()
            if c in decompositions:
                stack.extend(reversed(decompositions[c]))
            else:
                out.append(c)
        return out

    def fold_once(seq):
        out = []
        for c in seq:
            if c in spaces:
                out.append(0x20)
                continue
            if categories.get(c) == "Cf":
                continue
            for d in nfkd(c):
                if is_mark(d) or categories.get(d) == "Cf":
                    continue
                out.extend(folding.get(d, [d]))
        return out

    def fold(cp):
        if cp in spaces:
            return [0x20]
        decomposed = nfkd(cp)
        if len(decomposed) > 1 and decomposed[0] == 0x20 and all(is_mark(c) for c in decomposed[1:]):
            return []
        seq = [cp]
        for _ in range(8):
            nxt = fold_once(seq)
            if nxt == seq:
                return seq
            seq = nxt
        raise SystemExit("fold of U+%04X does not settle" % cp)

    candidates = set(categories) | set(folding) | set(decompositions) | spaces
    mappings = {}
    for cp in sorted(candidates):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        result = fold(cp)
        if result != [cp]:
            mappings[cp] = result

    # Checks on the letters the matcher is known for.
    assert mappings[0x03C2] == [0x03C3], "final sigma"
    assert mappings[0x1FF6] == [0x03C9], "omega with perispomeni"
    assert mappings[0x1FB3] == [0x03B1], "alpha with ypogegrammeni"
    assert mappings[0x017F] == [0x0073], "long s"
    assert mappings[0xFB01] == [0x66, 0x69], "fi ligature"
    assert mappings[0x00DF] == [0x73, 0x73], "sharp s"
    assert mappings[0x1FBF] == [], "spacing psili"

    # The pool holds the folded texts in UTF-16; entry 0 is "unchanged".
    pool = []
    entries = [(0, 0)]
    entry_of_text = {}
    entry_of_cp = {}
    for cp, result in mappings.items():
        units = []
        for c in result:
            if c >= 0x10000:
                c -= 0x10000
                units += [0xD800 + (c >> 10), 0xDC00 + (c & 0x3FF)]
            else:
                units.append(c)
        key = tuple(units)
        if key not in entry_of_text:
            entry_of_text[key] = len(entries)
            entries.append((len(pool), len(units)))
            pool.extend(units)
        entry_of_cp[cp] = entry_of_text[key]
    assert len(entries) < 0x10000 and len(pool) < 0x10000
    assert max(length for _, length in entries) < 256

    # Two stages: code point >> BLOCK_BITS picks a block of entry indexes;
    # equal blocks are stored once.
    blocks = []
    block_of = {}
    stage1 = []
    for start in range(0, MAX_CP, BLOCK):
        block = tuple(entry_of_cp.get(cp, 0) for cp in range(start, start + BLOCK))
        if block not in block_of:
            block_of[block] = len(blocks)
            blocks.append(block)
        stage1.append(block_of[block])
    assert len(blocks) < 0x10000

    w = sys.stdout.write
    w("// Generated by tools/gen_unicode_fold.py from the Unicode Character Database; do not edit.\n")
    w("// %d code points fold to something else; %d distinct folded texts.\n"
      % (len(mappings), len(entries) - 1))
    w('#include "unicode/unicode_fold_table.h"\n\n')

    def array(ctype, name, values, per_line=16):
        w("const %s %s[%d] = {\n" % (ctype, name, len(values)))
        for i in range(0, len(values), per_line):
            w("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",\n")
        w("};\n\n")

    array("std::uint16_t", "VekFoldStage1", stage1)
    array("std::uint16_t", "VekFoldStage2", [e for block in blocks for e in block])
    w("const TVekFoldEntry VekFoldEntries[%d] = {\n" % len(entries))
    for i in range(0, len(entries), 8):
        w("    " + ", ".join("{%d, %d}" % e for e in entries[i:i + 8]) + ",\n")
    w("};\n\n")
    array("char16_t", "VekFoldPool", pool if pool else [0])


if __name__ == "__main__":
    main()
