# The object model: nodes, documents, traversal and the DOM implementation.
vek_xml_area(dom SOURCES
  attr.cpp
  character_data.cpp
  document.cpp
  document_factory.cpp
  document_type.cpp
  dom_implementation.cpp
  element.cpp
  named_node_map.cpp
  node.cpp
  node_arena.cpp
  node_list.cpp
  owner_named_node_map.cpp
  traversal.cpp)
vek_xml_tests(xml_dom_tests SOURCES
  tests/test_attr.cpp
  tests/test_base_component.cpp
  tests/test_character_data.cpp
  tests/test_document.cpp
  tests/test_large_named_node_map.cpp
  tests/test_node.cpp
  tests/test_node_arena.cpp
  tests/test_owner_named_node_map.cpp
  tests/test_traversal.cpp)
