#include "xml/schema/internal/validation_parse.h"

#include "base/stream.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/internal/document_type.h"
#include "xml/schema/internal/schema_reader.h"

TdomContentParser::TdomContentParser() : FReader(domCreateSchemaReader()) {}

TdomContentParser::~TdomContentParser() = default;

bool TdomContentParser::parseInto(const std::u16string& text, TdomNode* node) {
  return FReader->parseContent(text, node);
}

bool domIsWellFormedContent(TDomImplementation*, const std::u16string& text) {
  // A scratch document of its own implementation, freed afterwards; that
  // implementation has no handler, so the parse reports to nobody.
  TDomImplementation scratch;
  TdomNode* fragment = scratch.createEmptyDocument(u"")->createDocumentFragment();
  TdomContentParser parser;
  return parser.parseInto(text, fragment);
}

bool domLoadExternalEntity(TDomImplementation* impl, const std::u16string& parentSystemId,
                           const std::u16string& publicId, const std::u16string& systemId,
                           std::u16string& text) {
  if (!impl) return false;
  std::u16string pub = publicId;
  std::u16string sys = systemId;
  TStream* stream = nullptr;
  TXmlParserAction action = impl->requestExternalEntity(parentSystemId, pub, sys, stream);
  std::unique_ptr<TStream> owned(stream);
  if (action != paOK || !stream) return false;
  return domCreateSchemaReader()->readEntityText(stream, pub, sys, text);
}
