# The DTD reader, its well-formedness test and the schema builder.
vek_xml_area(dtd SOURCES
  as_builder.cpp
  dtd_reader.cpp
  dtd_to_as_parser.cpp
  dtd_wf_handler.cpp
  schema_reader.cpp
  standard_read.cpp
  valid_document_reader.cpp)

vek_xml_tests(xml_dtd_tests SOURCES
  tests/dtd/test_dtd_reader.cpp
  tests/dtd/test_standard_read.cpp
  tests/dtd/test_valid_document_reader.cpp
  tests/dtd/test_namespace_conversion.cpp)
