# The DTD reader, its well-formedness test and the schema builder.
vek_xml_area(dtd SOURCES
  as_builder.cpp
  dtd_reader.cpp
  dtd_to_as_parser.cpp
  dtd_wf_handler.cpp)

vek_xml_tests(xml_dtd_tests SOURCES tests/dtd/test_dtd_reader.cpp)
