# XML names and character classes, character references, lists and string
# buffers, URIs and file names, the ISO 639 table.
vek_xml_area(names SOURCES
  xml_chars.cpp)
