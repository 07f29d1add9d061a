# XML names and character classes, character references, lists and string
# buffers, URIs and file names, the ISO 639 table.
vek_xml_area(names SOURCES
  custom_str.cpp
  iso639.cpp
  name_value_list.cpp
  name_value_tree.cpp
  wide_string_list.cpp
  wide_string_stream.cpp
  xml_char_refs.cpp
  owner_named_node_map.cpp
  uri.cpp
  xml_chars.cpp
  xml_names.cpp)
