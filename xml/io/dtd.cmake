# The DTD reader, its well-formedness test and the schema builder.
vek_xml_area(dtd SOURCES
  dtd/as_builder.cpp
  dtd/dtd_reader.cpp
  dtd/dtd_to_as_parser.cpp
  dtd/dtd_wf_handler.cpp
  dtd/schema_reader.cpp
  dtd/standard_read.cpp
  dtd/valid_document_reader.cpp)

vek_xml_tests(xml_dtd_tests SOURCES
  tests/dtd/test_dtd_reader.cpp
  tests/dtd/test_standard_read.cpp
  tests/dtd/test_valid_document_reader.cpp
  tests/dtd/test_namespace_conversion.cpp)
