#pragma once
// The name of an element or attribute, interned once per document so that
// nodes of the same name share one record.

#include <string>

struct TdomQualifiedName {
  std::u16string qualifiedName;
  // The three below stay empty for names created without a namespace URI.
  std::u16string namespaceURI;
  std::u16string prefix;
  std::u16string localName;
};
