# Schema models and validity checking.
vek_xml_area(schema SOURCES
  as_content_model.cpp
  as_declarations.cpp
  as_model.cpp
  validation_declarations.cpp
  validation_document.cpp
  validation_entities.cpp
  validation_parse.cpp
  validation_validator.cpp)
