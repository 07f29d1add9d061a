// Feeds arbitrary bytes through the whole standard read of a file: parse,
// schema preparation from the internal subset, validation with entity
// expansion, and the rebuild with namespaces.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/stream.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/valid_document_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDomImplementation impl;
  TStringStream stream(std::string(reinterpret_cast<const char*>(data), size));
  domReadValidDocument(impl, stream, u"fuzz.xml");
  return 0;
}
