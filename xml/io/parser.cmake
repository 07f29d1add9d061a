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
