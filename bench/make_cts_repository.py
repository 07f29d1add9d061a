#!/usr/bin/env python3
"""Writes a CTS repository of generated works, for timing `vekcorpus import`
against the number of works: data/tgNNN/wNNN/ with the text group's and the
work's __cts__.xml, a Latin edition cited by book.chapter.section and an
English translation cited by book.chapter.

    bench/make_cts_repository.py OUT_DIR WORKS [BOOKS] [CHAPTERS] [SECTIONS]

The same arguments give the same bytes."""
import os
import sys

CTS = "http://chs.harvard.edu/xmlns/cts"
WORDS = ("gallia est omnis divisa in partes tres quarum unam incolunt belgae aliam "
         "aquitani tertiam qui ipsorum lingua celtae nostra galli appellantur").split()


def text(n, length=40):
    return " ".join(WORDS[(n * 7 + i) % len(WORDS)] for i in range(length))


def pattern(levels, names):
    patterns = []
    for depth in range(levels, 0, -1):
        steps = "".join(f"/tei:div[@n='${k}']" for k in range(1, depth + 1))
        match = ".".join([r"(\w+)"] * depth)
        patterns.append(f'<cRefPattern n="{names[depth - 1]}" matchPattern="{match}" '
                        f'replacementPattern="#xpath(/tei:TEI/tei:text/tei:body/tei:div{steps})"/>')
    return "\n".join(patterns)


def tei(urn, lang, books, chapters, sections, levels):
    out = [f'<?xml version="1.0" encoding="UTF-8"?>\n<TEI xmlns="http://www.tei-c.org/ns/1.0">',
           "<teiHeader><fileDesc><titleStmt><title>Generated</title></titleStmt>",
           "<publicationStmt><availability><licence target=\"https://creativecommons.org/"
           "licenses/by-sa/4.0/\">CC BY-SA 4.0</licence></availability></publicationStmt>",
           "<sourceDesc><p>generated</p></sourceDesc></fileDesc>",
           '<encodingDesc><refsDecl n="CTS">',
           pattern(levels, ["book", "chapter", "section"]),
           "</refsDecl></encodingDesc></teiHeader>",
           f'<text xml:lang="{lang}"><body><div type="edition" n="{urn}">']
    n = 0
    for b in range(1, books + 1):
        out.append(f'<div type="textpart" subtype="book" n="{b}"><head>Liber {b}</head>')
        for c in range(1, chapters + 1):
            out.append(f'<div type="textpart" subtype="chapter" n="{c}">')
            for s in range(1, sections + 1):
                n += 1
                if levels == 3:
                    out.append(f'<div type="textpart" subtype="section" n="{s}"><p>{text(n)}</p></div>')
                else:
                    out.append(f"<p>{text(n)}</p>")
            out.append("</div>")
        out.append("</div>")
    out.append("</div></body></text></TEI>\n")
    return "\n".join(out)


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out, works = sys.argv[1], int(sys.argv[2])
    books, chapters, sections = (int(a) for a in (sys.argv[3:] + ["2", "10", "5"][len(sys.argv) - 3:])[:3])
    for i in range(works):
        group, work = f"tg{i // 10:03d}", f"w{i:04d}"
        base = f"urn:cts:latinLit:{group}.{work}"
        folder = os.path.join(out, "data", group, work)
        write(os.path.join(out, "data", group, "__cts__.xml"),
              f'<ti:textgroup xmlns:ti="{CTS}" urn="urn:cts:latinLit:{group}">'
              f'<ti:groupname xml:lang="eng">Author {group}</ti:groupname></ti:textgroup>\n')
        write(os.path.join(folder, "__cts__.xml"),
              f'<ti:work xmlns:ti="{CTS}" urn="{base}" xml:lang="lat">\n'
              f'<ti:title xml:lang="eng">Work {i}</ti:title>\n'
              f'<ti:edition urn="{base}.gen-lat1" xml:lang="lat"><ti:label xml:lang="lat">Opus {i}'
              f'</ti:label><ti:description xml:lang="eng">Generated edition</ti:description></ti:edition>\n'
              f'<ti:translation urn="{base}.gen-eng1" xml:lang="eng"><ti:label xml:lang="eng">Work {i}'
              f'</ti:label><ti:description xml:lang="eng">Generated translation</ti:description>'
              f'</ti:translation>\n</ti:work>\n')
        write(os.path.join(folder, f"{group}.{work}.gen-lat1.xml"),
              tei(f"{base}.gen-lat1", "lat", books, chapters, sections, 3))
        write(os.path.join(folder, f"{group}.{work}.gen-eng1.xml"),
              tei(f"{base}.gen-eng1", "eng", books, chapters, sections, 2))


if __name__ == "__main__":
    main()
