# Input and output sources.
vek_xml_area(sources SOURCES
  sources/byte_decoder.cpp
  sources/input_source.cpp
  sources/output_source.cpp)

vek_xml_tests(xml_sources_tests SOURCES
  tests/sources/test_encoding_round_trip.cpp
  tests/sources/test_input_source.cpp
  tests/sources/test_output_source.cpp)
