# Reading and writing XML: the handler chain, the document and DOM readers,
# the well-formedness test, the XML-to-DOM parser and the serializer.
vek_xml_area(parser SOURCES
  parser/xml_handler.cpp
  parser/xml_reader.cpp
  parser/document_reader.cpp
  parser/wellformedness_handler.cpp
  parser/dom_builder.cpp
  parser/xml_custom_parser.cpp
  parser/xml_to_dom_parser.cpp
  parser/dom_reader.cpp
  parser/stream_builder.cpp
  parser/dom_to_xml_parser.cpp)

vek_xml_tests(xml_parser_tests SOURCES
  tests/parser/parser_test_support.cpp
  tests/parser/test_document_reader.cpp
  tests/parser/test_wellformedness.cpp
  tests/parser/test_xml_to_dom_parser.cpp
  tests/parser/test_serializer.cpp
  tests/parser/test_parser_cases.cpp
  tests/parser/test_malformed_input.cpp
  tests/parser/test_handler_chain.cpp)
