#!/usr/bin/env python3
"""Generates unicode/codepage_tables.inc, the constant tables of the 68
single-byte codecs.

The base tables come from Python's standard codecs, which are built from the
mapping tables the Unicode consortium publishes (ISO 8859, the Microsoft
Windows, DOS, EBCDIC and Macintosh tables, and the vendor tables of KOI8-R,
cp424, cp856 and cp1006). Where VEK's code pages differ from those tables the
differences are applied below, each one named. The output is committed, so
building VEK never needs Python:

    python3 tools/gen_codepages.py > unicode/codepage_tables.inc
"""

import codecs
import sys

UNDEFINED = 0xFFFE

# The NextStep upper half, bytes 80 to FF.
NEXTSTEP_HIGH = """
00A0 00C0 00C1 00C2 00C3 00C4 00C5 00C7 00C8 00C9 00CA 00CB 00CC 00CD 00CE 00CF
00D0 00D1 00D2 00D3 00D4 00D5 00D6 00D9 00DA 00DB 00DC 00DD 00DE 00B5 00D7 00F7
00A9 00A1 00A2 00A3 2044 00A5 0192 00A7 00A4 2019 201C 00AB 2039 203A FB01 FB02
00AE 2013 2020 2021 00B7 00A6 00B6 2022 201A 201E 201D 00BB 2026 2030 00AC 00BF
00B9 02CB 00B4 02C6 02DC 00AF 02D8 02D9 00A8 00B2 02DA 00B8 00B3 02DD 02DB 02C7
2014 00B1 00BC 00BD 00BE 00E0 00E1 00E2 00E3 00E4 00E5 00E7 00E8 00E9 00EA 00EB
00EC 00C6 00ED 00AA 00EE 00EF 00F0 00F1 0141 00D8 0152 00BA 00F2 00F3 00F4 00F5
00F6 00E6 00F9 00FA 00FB 0131 00FC 00FD 0142 00F8 0153 00DF 00FE 00FF FFFD FFFD
"""


def python_table(codec):
    table = []
    for byte in range(256):
        try:
            text = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            table.append(None)
            continue
        assert len(text) == 1, (codec, byte)
        table.append(ord(text))
    return table


def ascii_table():
    return list(range(0x80)) + [None] * 0x80


def jis_x0201_table():
    table = [None] * 256
    for byte in range(0x20, 0x7F):
        table[byte] = byte
    table[0x5C] = 0x00A5
    table[0x7E] = 0x203E
    for byte in range(0xA1, 0xE0):
        table[byte] = 0xFF61 + byte - 0xA1
    return table


def nextstep_table():
    return list(range(0x80)) + [int(x, 16) for x in NEXTSTEP_HIGH.split()]


def ibm_controls(table):
    # IBM's own tables exchange three control characters of Microsoft's.
    table[0x1A], table[0x1C], table[0x7F] = 0x001C, 0x007F, 0x001A
    return table


class CodePage:
    def __init__(self, member, decoder_name, table, encoder_name=None, changes=None,
                 not_written=(), written_as=None, ibm=False):
        self.member = member
        self.decoder_name = decoder_name
        self.encoder_name = encoder_name or decoder_name
        self.table = list(table)
        if ibm:
            ibm_controls(self.table)
        for byte, unit in (changes or {}).items():
            self.table[byte] = unit
        # Code points that can be read but are never written.
        self.not_written = set(not_written)
        # For code points read from several bytes: the byte that writes them.
        self.written_as = dict(written_as or {})

    def reverse(self):
        result = {}
        for byte, unit in enumerate(self.table):
            if unit is None or unit in self.not_written:
                continue
            if unit in result:
                if self.written_as.get(unit) is None:
                    sys.exit("%s: U+%04X is read from bytes %02X and %02X and has no chosen byte"
                             % (self.member, unit, result[unit], byte))
                continue
            result[unit] = byte
        for unit, byte in self.written_as.items():
            assert self.table[byte] == unit, (self.member, unit, byte)
            result[unit] = byte
        return result


def py(codec):
    return python_table(codec)


def dos(number, suffix, **kw):
    return CodePage("etDOS_%d" % number, "cp%d_%s" % (number, suffix), py("cp%d" % number), **kw)


def ibm(number, **kw):
    return CodePage("etIBM%d" % number, "cp%d" % number, py("cp%d" % number), ibm=True, **kw)


MAC_ROMAN_FIXES = {0xBD: 0x2126, 0xDB: 0x00A4, 0xF0: None}

CODE_PAGES = [
    CodePage("etUS_ASCII", "US-ASCII", ascii_table()),
    CodePage("etIso_8859_1", "ISO-8859-1", range(256)),
    CodePage("etIso_8859_2", "ISO-8859-2", py("iso8859_2")),
    CodePage("etIso_8859_3", "ISO-8859-3", py("iso8859_3")),
    CodePage("etIso_8859_4", "ISO-8859-4", py("iso8859_4")),
    CodePage("etIso_8859_5", "ISO-8859-5", py("iso8859_5")),
    CodePage("etIso_8859_6", "ISO-8859-6", py("iso8859_6")),
    # Reads the older Greek ISO-8859-7 signs, writes none of them.
    CodePage("etIso_8859_7", "ISO-8859-7", py("iso8859_7"),
             changes={0xA4: 0x0374, 0xA5: 0x0375, 0xAE: 0x037E},
             not_written={0x0374, 0x0375, 0x037A, 0x037E, 0x20AC, 0x20AF}),
    CodePage("etIso_8859_8", "ISO-8859-8", py("iso8859_8"),
             changes={0xAF: 0x203E, 0xFD: None, 0xFE: None}),
    CodePage("etIso_8859_9", "ISO-8859-9", py("iso8859_9")),
    CodePage("etIso_8859_10", "ISO-8859-10", py("iso8859_10")),
    CodePage("etIso_8859_13", "ISO-8859-13", py("iso8859_13")),
    CodePage("etIso_8859_14", "ISO-8859-14", py("iso8859_14")),
    CodePage("etIso_8859_15", "ISO-8859-15", py("iso8859_15")),
    CodePage("etKOI8_R", "KOI8-R", py("koi8_r")),
    CodePage("etJIS_X0201", "JIS_X0201", jis_x0201_table()),
    CodePage("etNextStep", "NextStep", nextstep_table(), written_as={0xFFFD: 0xFE}),
    # Microsoft's Macintosh tables, against Apple's current ones.
    CodePage("etCp10000_MacRoman", "cp10000_MacRoman", py("mac_roman"), changes=MAC_ROMAN_FIXES),
    CodePage("etCp10006_MacGreek", "cp10006_MacGreek", py("mac_greek"),
             changes={0x9C: 0x00AD, 0xAF: 0x0387, 0xFF: None}),
    CodePage("etCp10007_MacCyrillic", "cp10007_MacCyrillic", py("mac_cyrillic"),
             changes={0xA2: 0x00A2, 0xB6: 0x2202, 0xFF: 0x00A4}),
    CodePage("etCp10029_MacLatin2", "cp10029_MacLatin2", py("mac_latin2")),
    CodePage("etCp10079_MacIcelandic", "cp10079_MacIcelandic", py("mac_iceland"),
             changes=MAC_ROMAN_FIXES),
    CodePage("etCp10081_MacTurkish", "cp10081_MacTurkish", py("mac_turkish"),
             changes={0xBD: 0x2126, 0xF0: None, 0xF5: None}),
    CodePage("etIBM037", "cp037", py("cp037")),
    CodePage("etIBM424", "cp424", py("cp424")),
    ibm(437),
    dos(437, "DOSLatinUS"),
    CodePage("etIBM500", "cp500", py("cp500")),
    dos(737, "DOSGreek"),
    dos(775, "DOSBaltRim"),
    ibm(850),
    dos(850, "DOSLatin1"),
    ibm(852, changes={0xAA: None}),
    dos(852, "DOSLatin2"),
    ibm(855),
    dos(855, "DOSCyrillic"),
    CodePage("etPC_856", "cp856_Hebrew_PC", py("cp856")),
    ibm(857),
    dos(857, "DOSTurkish"),
    ibm(860),
    dos(860, "DOSPortuguese"),
    ibm(861),
    dos(861, "DOSIcelandic"),
    ibm(862),
    dos(862, "DOSHebrew"),
    ibm(863),
    dos(863, "DOSCanadaF"),
    ibm(864, changes={0x9F: 0x200C, 0xD7: 0xFEC3, 0xD8: 0xFEC7, 0xF1: 0xFE7C}),
    dos(864, "DOSArabic",
        changes={0x9B: 0x009B, 0x9C: 0x009C, 0x9F: 0x009F, 0xA6: 0xF8BE, 0xA7: 0xF8BF}),
    ibm(865),
    dos(865, "DOSNordic"),
    ibm(866),
    dos(866, "DOSCyrillicRussian"),
    ibm(869, changes={0x88: 0x0387, 0xEF: 0x00B4}),
    dos(869, "DOSGreek2"),
    CodePage("etCp874", "Windows-874", py("cp874")),
    CodePage("etCp875", "Windows-875", py("cp875"), written_as={0x001A: 0x3F}),
    CodePage("etCp1006", "cp1006", py("cp1006"), written_as={0xFE8E: 0xB1}),
    CodePage("etIBM1026", "cp1026", py("cp1026")),
] + [
    CodePage("etWindows_%d" % n, "cp1251" if n == 1251 else "Windows-%d" % n, py("cp%d" % n),
             encoder_name="Windows-%d" % n)
    for n in range(1250, 1259)
]


def identity_limit(reverse):
    limit = 0
    while limit < 256 and reverse.get(limit) == limit:
        limit += 1
    return limit


def emit(out):
    assert len(CODE_PAGES) == 68
    # The encoders look a code point up through its 256-unit page: a per-code-
    # page index of pages into one pool of byte pages shared by all code pages.
    # Page 0 is empty; a byte found there or anywhere is confirmed against the
    # decoder's table, so an unset entry never passes for byte 0.
    pool = [tuple([0] * 256)]
    pool_index = {pool[0]: 0}
    indexes = []
    for page in CODE_PAGES:
        pages = {}
        for unit, byte in page.reverse().items():
            pages.setdefault(unit >> 8, [0] * 256)[unit & 0xFF] = byte
        index = [0] * 256
        for high, entries in pages.items():
            entries = tuple(entries)
            if entries not in pool_index:
                pool_index[entries] = len(pool)
                pool.append(entries)
            index[high] = pool_index[entries]
        indexes.append(index)
    assert len(pool) <= 256, len(pool)

    out.write("// Generated by tools/gen_codepages.py; do not edit.\n")
    out.write("// The tables of the single-byte codecs, in the order of TdomEncodingType\n")
    out.write("// from etUS_ASCII. FFFE marks a byte that the code page leaves undefined.\n\n")
    out.write("constexpr std::uint8_t kBytePages[%d][256] = {\n" % len(pool))
    for entries in pool:
        out.write("    {\n")
        for row in range(0, 256, 32):
            out.write("        " + " ".join("%d," % b for b in entries[row:row + 32]) + "\n")
        out.write("    },\n")
    out.write("};\n\n")
    for number, page in enumerate(CODE_PAGES):
        out.write("// %s\n" % page.member)
        out.write("constexpr char16_t kDecode%d[256] = {\n" % number)
        units = [UNDEFINED if u is None else u for u in page.table]
        for row in range(0, 256, 8):
            out.write("    " + " ".join("0x%04X," % u for u in units[row:row + 8]) + "\n")
        out.write("};\n")
        out.write("constexpr std::uint8_t kPages%d[256] = {\n" % number)
        for row in range(0, 256, 16):
            out.write("    " + " ".join("%d," % i for i in indexes[number][row:row + 16]) + "\n")
        out.write("};\n\n")
    out.write("constexpr TCodePageTable kCodePages[68] = {\n")
    for number, page in enumerate(CODE_PAGES):
        out.write('    {kDecode%d, kPages%d, %d, "%s", "%s"},  // %s\n'
                  % (number, number, identity_limit(page.reverse()), page.decoder_name,
                     page.encoder_name, page.member))
    out.write("};\n")


if __name__ == "__main__":
    emit(sys.stdout)
