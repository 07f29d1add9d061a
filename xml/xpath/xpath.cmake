# The XPath subset over the object model.
vek_xml_area(xpath SOURCES
  xpath.cpp)
vek_xml_tests(xml_xpath_tests SOURCES
  tests/test_xpath.cpp)
