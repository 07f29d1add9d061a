# Input and output sources, locators and error records.
vek_xml_area(sources SOURCES
  locator.cpp)
