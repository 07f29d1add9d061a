#Input and output sources, locators and error records.
vek_xml_area(sources SOURCES code_page_cache.cpp dom_error.cpp error_messages.cpp input_source
                 .cpp locator.cpp output_source.cpp)
