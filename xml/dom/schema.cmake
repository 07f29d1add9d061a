# Schema models and validity checking.
vek_xml_area(schema SOURCES as_model.cpp)
