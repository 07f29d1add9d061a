#include "xml/schema/validation_parse.h"

#include "base/stream.h"
#include "xml/dom/document.h"
#include "xml/dom/document_type.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/input_source.h"
#include "xml/io/xml_to_dom_parser.h"

TdomContentParser::TdomContentParser() : FParser(std::make_unique<TXmlToDomParser>()) {}

TdomContentParser::~TdomContentParser() = default;

bool TdomContentParser::parseInto(const std::u16string& text, TdomNode* node) {
  try {
    FParser->WideStringToNode(text, u"", u"", node);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool domIsWellFormedContent(TDomImplementation*, const std::u16string& text) {
  // A scratch document of its own, freed afterwards; no implementation, so
  // the parse reports to nobody.
  TdomDocument scratch(nullptr);
  TdomNode* fragment = scratch.createDocumentFragment();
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
  try {
    TXmlInputSource source(stream, pub, sys, 4096, 1);
    if (source.HasMalformedDeclaration() || source.DeclarationType() == DT_XML_DECLARATION ||
        source.HasEncodingConflict())
      return false;
    source.GetContentText(text);
    return true;
  } catch (const Exception&) {
    return false;
  }
}
