# Conformance to XML 1.0 and Namespaces in XML: tables of small documents
# per category, each with the record it must give, and the expansion bounds.
vek_xml_tests(xml_conformance_tests SOURCES
  tests/conformance/conformance_support.cpp
  tests/conformance/test_encodings_and_round_trip.cpp
  tests/conformance/test_expansion_bounds.cpp
  tests/conformance/test_namespace_table.cpp
  tests/conformance/test_validity_table.cpp
  tests/conformance/test_wellformedness_table.cpp)
