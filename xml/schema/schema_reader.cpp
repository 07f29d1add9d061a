#include "xml/schema/internal/schema_reader.h"

#include "base/exception.h"

namespace {
TdomSchemaReaderFactory gSchemaReaderFactory = nullptr;
}  // namespace

void domSetSchemaReaderFactory(TdomSchemaReaderFactory factory) { gSchemaReaderFactory = factory; }

std::unique_ptr<TdomSchemaReader> domCreateSchemaReader() {
  if (!gSchemaReaderFactory) {
    throw EInvalidOperation("No reading layer: link the XML library through vek_xml.");
  }
  return gSchemaReaderFactory();
}
