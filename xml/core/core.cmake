# The library's base: XML names and character classes, character references,
# URIs and file names, lists and string buffers, the ISO 639 table, the DOM
# exceptions and the error records with their messages.
vek_xml_area(core SOURCES
  custom_str.cpp
  dom_base_component.cpp
  dom_error.cpp
  error_messages.cpp
  iso639.cpp
  locator.cpp
  name_value_list.cpp
  name_value_tree.cpp
  uri.cpp
  wide_string_list.cpp
  wide_string_stream.cpp
  xml_char_refs.cpp
  xml_chars.cpp
  xml_names.cpp)

vek_xml_tests(xml_core_tests SOURCES
  tests/test_dom_error.cpp
  tests/test_entity_references.cpp
  tests/test_iso639.cpp
  tests/test_no_allocation.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/allocation_counter.cpp
  tests/test_name_value_tree.cpp
  tests/test_string_buffers.cpp
  tests/test_uri.cpp
  tests/test_wide_string_list.cpp
  tests/test_xml_char_refs.cpp
  tests/test_xml_chars.cpp
  tests/test_xml_names.cpp)
