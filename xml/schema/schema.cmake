# Schema models and validity checking.
vek_xml_area(schema SOURCES
  schema_reader.cpp
  as_content_model.cpp
  as_declarations.cpp
  as_model.cpp
  schema_store.cpp
  validation_declarations.cpp
  validation_document.cpp
  validation_entities.cpp
  validation_parse.cpp
  validation_validator.cpp)

vek_xml_tests(xml_schema_tests SOURCES
  tests/schema_test_support.cpp
  tests/test_address_table.cpp
  tests/test_as_model.cpp
  tests/test_entity_bounds.cpp
  tests/test_external_entities.cpp
  tests/test_validation.cpp)
