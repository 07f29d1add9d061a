# Error records printed as the command-line tools print them.
vek_xml_area(records SOURCES
  records/record_printer.cpp)

vek_xml_tests(xml_record_tests SOURCES
  tests/records/test_record_printer.cpp)
