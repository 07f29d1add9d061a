# The object model: nodes, documents, traversal and the DOM implementation.
vek_xml_area(dom SOURCES
  attr.cpp
  character_data.cpp
  document.cpp
  document_factory.cpp
  document_type.cpp
  dom_base_component.cpp
  dom_implementation.cpp
  element.cpp
  named_node_map.cpp
  node.cpp
  node_arena.cpp
  node_list.cpp
  traversal.cpp)
vek_xml_tests(xml_dom_tests SOURCES
  tests/dom/test_attr.cpp
  tests/dom/test_base_component.cpp
  tests/dom/test_character_data.cpp
  tests/dom/test_document.cpp
  tests/dom/test_large_named_node_map.cpp
  tests/dom/test_node.cpp
  tests/dom/test_node_arena.cpp
  tests/dom/test_traversal.cpp)
