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

vek_xml_tests(xml_names_tests SOURCES
  tests/names/test_iso639.cpp
  tests/names/test_no_allocation.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/allocation_counter.cpp
  tests/names/test_name_value_tree.cpp
  tests/names/test_owner_named_node_map.cpp
  tests/names/test_string_buffers.cpp
  tests/names/test_uri.cpp
  tests/names/test_wide_string_list.cpp
  tests/names/test_xml_char_refs.cpp
  tests/names/test_xml_chars.cpp
  tests/names/test_xml_names.cpp)
