# Reading and writing XML: the handler chain, the document and DOM readers,
# the well-formedness test, the XML-to-DOM parser and the serializer.
vek_xml_area(parser SOURCES
  xml_handler.cpp
  xml_reader.cpp
  document_reader.cpp
  wellformedness_handler.cpp
  dom_builder.cpp
  xml_custom_parser.cpp
  xml_to_dom_parser.cpp
  dom_reader.cpp
  stream_builder.cpp
  dom_to_xml_parser.cpp)

vek_xml_tests(xml_parser_tests SOURCES
  tests/parser/parser_test_support.cpp
  tests/parser/test_document_reader.cpp
  tests/parser/test_wellformedness.cpp
  tests/parser/test_xml_to_dom_parser.cpp
  tests/parser/test_serializer.cpp
  tests/parser/test_parser_cases.cpp
  tests/parser/test_malformed_input.cpp
  tests/parser/test_handler_chain.cpp)
