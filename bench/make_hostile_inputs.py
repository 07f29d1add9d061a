#!/usr/bin/env python3
"""Generates the large inputs that vekcorpus must handle in linear time.

  bench/make_hostile_inputs.py catalog DIR N [files|shared]
      a profile in DIR whose resolve catalog has N entries: "files" lists N
      map files under one source (what resolve reads too for a URN under
      it), "shared" lists one map file under N sources
  bench/make_hostile_inputs.py deep FILE LEVELS
      a structure document whose items nest LEVELS deep

Then, for instance:
  vekcorpus check DIR            vekcorpus resolve DIR urn:gen:1:1
  vekcorpus outline FILE         vekcorpus find FILE -- L1
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
TESTDATA = os.path.join(ROOT, "mapping", "testdata", "profile")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def catalog(directory, count, shape):
    os.makedirs(os.path.join(directory, "catalogs"), exist_ok=True)
    os.makedirs(os.path.join(directory, "maps"), exist_ok=True)
    directory = os.path.abspath(directory)
    head = "".join(read(os.path.join(TESTDATA, "catalogs", "resolve_maps.xml"))
                   .splitlines(True)[:2])
    resolve_map = read(os.path.join(TESTDATA, "maps", "caesar_resolve.xml"))

    def write_map(name, source):
        with open(os.path.join(directory, "maps", name), "w", encoding="utf-8") as f:
            f.write(resolve_map.replace('vek:source="urn:vek:caesar:"', f'vek:source="{source}"')
                    .replace('vek:target="caesar-text"', 'vek:target="gen-text"')
                    .replace("urn:vek:caesar:bg:", source))

    def target(name):
        return (f'    <vek:target vek:href="file://{directory}/maps/{name}">'
                f'<vek:title>{name}</vek:title><vek:role vek:href="gen-text">'
                f'<vek:title>{name}</vek:title></vek:role></vek:target>\n')

    parts = [head, "<vek:catalog>\n"]
    if shape == "files":
        parts.append('  <vek:source vek:href="urn:gen:1:">\n')
        for k in range(count):
            name = f"gen_{k:06d}.xml"
            write_map(name, "urn:gen:1:")
            parts.append(target(name))
        parts.append("  </vek:source>\n")
    else:
        write_map("gen.xml", "urn:gen:1:")
        for k in range(count):
            parts.append(f'  <vek:source vek:href="urn:gen:{k + 1}:">\n{target("gen.xml")}'
                         "  </vek:source>\n")
    parts.append("</vek:catalog>\n")
    with open(os.path.join(directory, "catalogs", "resolve_maps.xml"), "w",
              encoding="utf-8") as f:
        f.write("".join(parts))
    for name in ("display_maps.xml", "info_files.xml"):
        with open(os.path.join(directory, "catalogs", name), "w", encoding="utf-8") as f:
            f.write(head + "<vek:catalog/>\n")


def deep(file_name, levels):
    text = read(os.path.join(ROOT, "structure", "search", "testdata", "latina.xml"))
    parts = [text[:text.index("<vek:body>")], '<vek:body><vek:list vek:type="seq">']
    for i in range(levels):
        parts.append(f"<vek:item><vek:caption>L{i}</vek:caption><vek:comment/><vek:resourceMap/>")
        if i + 1 < levels:
            parts.append('<vek:list vek:type="seq">')
    parts.append("</vek:item>" + "</vek:list></vek:item>" * (levels - 1))
    parts.append("</vek:list></vek:body></vek:structureTable>\n")
    with open(file_name, "w", encoding="utf-8") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    if len(sys.argv) >= 4 and sys.argv[1] == "catalog":
        catalog(sys.argv[2], int(sys.argv[3]), sys.argv[4] if len(sys.argv) > 4 else "files")
    elif len(sys.argv) == 4 and sys.argv[1] == "deep":
        deep(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)
