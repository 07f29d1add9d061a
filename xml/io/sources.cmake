# Input and output sources, locators and error records.
vek_xml_area(sources SOURCES
  byte_decoder.cpp
  dom_error.cpp
  error_messages.cpp
  input_source.cpp
  locator.cpp
  output_source.cpp)

vek_xml_tests(xml_sources_tests SOURCES
  tests/sources/test_dom_error.cpp
  tests/sources/test_encoding_round_trip.cpp
  tests/sources/test_input_source.cpp
  tests/sources/test_output_source.cpp)
