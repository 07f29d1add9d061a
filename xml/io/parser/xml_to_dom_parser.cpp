// The XML-to-DOM parser: sets up an input source over the caller's bytes and
// runs the reader, the well-formedness test and the builder over it.

#include "xml/io/parser/xml_to_dom_parser.h"

#include <memory>

#include "base/stream.h"
#include "unicode/codecs.h"
#include "unicode/encoding_registry.h"
#include "unicode/utf16.h"
#include "xml/core/dom_error.h"
#include "xml/core/dom_exception.h"
#include "xml/core/locator.h"
#include "xml/core/wide_string_stream.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/sources/input_source.h"

namespace {

// An 8-bit string in the system's active code page.
std::string ToSystemCodePage(const std::u16string& text) {
  TdomEncodingType encoding = SystemEncodingType();
  if (encoding == etUTF_8) return WideToUTF8(text);
  TSingleByteEncoder encoder = EncoderOf(encoding);
  if (!encoder) return WideToUTF8(text);
  return EncodeSingleByte(text, encoder);
}

// A file name (UTF-8 bytes on this platform) as the document's system
// identifier; a byte that is not UTF-8 is taken as Latin-1.
std::u16string FileNameToWide(const std::string& name) {
  std::u16string out;
  std::size_t i = 0;
  while (i < name.size()) {
    auto b = static_cast<unsigned char>(name[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= name.size()) {
        ok = false;
        break;
      }
      auto cb = static_cast<unsigned char>(name[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out.push_back(b);
      ++i;
      continue;
    }
    if (c > 0xFFFF) {
      out.push_back(HighSurrogateOf(c));
      out.push_back(LowSurrogateOf(c));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace

std::u16string TXmlSourceCode::Text() const {
  std::u16string text;
  for (const auto& piece : FPieces) text += piece;
  return text;
}

TXmlToDomParser::TXmlToDomParser() {
  FDocReader.SetPrefixMapping(false);
  FDocReader.SetSuppressXmlns(false);
  FDocReader.SetNextHandler(&FWFTestHandler);
  FWFTestHandler.SetNextHandler(&FDocBuilder);
  FDocBuilder.OnStartDocument = [this](TXmlCustomReader* reader, const TdomLocator* locator,
                                       std::u16string& version, std::u16string& encoding,
                                       TdomStandalone& standalone) {
    CreateDocumentOnStart(reader, locator, version, encoding, standalone);
  };
}

TXmlToDomParser::~TXmlToDomParser() {
  try {
    FreeDocumentUnderConstruction();
  } catch (...) {
  }
}

void TXmlToDomParser::SetDOMImpl(TDomImplementation* value) {
  TXmlCustomParser::SetDOMImpl(value);
  FDocReader.SetDOMImpl(value);
}

void TXmlToDomParser::SetBufferSize(int value) {
  if (value < 1024) throw ENot_Supported_Err("BufferSize must not be less than 1024.");
  FBufferSize = value;
}

void TXmlToDomParser::SetTabWidth(int value) { FTabWidth = value; }

void TXmlToDomParser::CreateDocumentOnStart(TXmlCustomReader*, const TdomLocator* locator,
                                            std::u16string&, std::u16string&, TdomStandalone&) {
  // Only the whole-document operations build a new document; the other
  // parses build into the ReferenceNode the caller set.
  if (!FBuildingDocument) return;
  if (FDocument) throw EParserException("Internal Parser error.");
  TdomDocument* doc = DOMImpl()->createEmptyDocument(locator ? locator->Uri() : std::u16string());
  try {
    doc->freeAllNodes();
  } catch (...) {
    DOMImpl()->freeDocument(doc);
    throw;
  }
  FDocument = doc;
  FDocBuilder.SetReferenceNode(doc);
}

bool TXmlToDomParser::ReportParserError(int code) {
  TdomError error(static_cast<std::uint8_t>(code), u"", nullptr);
  if (DOMImpl()) {
    DOMImpl()->handleError(this, &error);
  }
  return false;
}

bool TXmlToDomParser::ParseStreamAs(TStream* stream, const std::u16string& publicId,
                                    const std::u16string& systemId, bool fragment) {
  if (!stream) throw EAccessViolation("Stream not specified.");
  TXmlInputSource source(stream, publicId, systemId, FBufferSize, FTabWidth);
  // Both concern the declaration, which stands at the start of the text;
  // an encoding refused is named.
  auto reportAtDeclaration = [&](TdomErrorCode code, const std::u16string& related) {
    TdomError error(static_cast<std::uint8_t>(code), related, 1, 1, 1, 1, 0, nullptr, systemId);
    if (DOMImpl()) DOMImpl()->handleError(this, &error);
    return false;
  };
  if (source.HasMalformedDeclaration() || source.DeclarationType() == DT_TEXT_DECLARATION) {
    return reportAtDeclaration(ecInvalidXMLDeclaration, u"");
  }
  if (source.HasEncodingConflict())
    return reportAtDeclaration(ecEncodingNotSupported, source.EncodingName());
  return fragment ? FDocReader.ParseFragment(&source) : FDocReader.ParseDocument(&source);
}

bool TXmlToDomParser::ParseFile(const std::u16string& publicId, const std::u16string& systemId) {
  if (systemId.empty()) throw EAccessViolation("Filename not specified.");
  TFileStream stream(WideToUTF8(systemId), fmOpenRead | fmShareDenyWrite);
  return ParseStream(&stream, publicId, systemId);
}

bool TXmlToDomParser::ParseStream(TStream* stream, const std::u16string& publicId,
                                  const std::u16string& systemId) {
  return ParseStreamAs(stream, publicId, systemId, false);
}

bool TXmlToDomParser::ParseStreamFragment(TStream* stream, const std::u16string& publicId,
                                          const std::u16string& systemId) {
  return ParseStreamAs(stream, publicId, systemId, true);
}

bool TXmlToDomParser::ParseString(const std::string& text, const std::u16string& publicId,
                                  const std::u16string& systemId) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  TStringStream stream(text);
  return ParseStreamAs(&stream, publicId, systemId, false);
}

bool TXmlToDomParser::ParseStringFragment(const std::string& text, const std::u16string& publicId,
                                          const std::u16string& systemId) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  TStringStream stream(text);
  return ParseStreamAs(&stream, publicId, systemId, true);
}

namespace {

// The wide string as least-significant-byte-first UTF-16 behind a byte
// order mark, which is how the input source recognizes it.
std::unique_ptr<TdomWideStringStream> WideStream(const std::u16string& text) {
  if (!text.empty() && text[0] == u'\uFEFF') return std::make_unique<TdomWideStringStream>(text);
  return std::make_unique<TdomWideStringStream>(u"\uFEFF" + text);
}

}  // namespace

bool TXmlToDomParser::ParseWideString(const std::u16string& text, const std::u16string& publicId,
                                      const std::u16string& systemId) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  auto stream = WideStream(text);
  return ParseStreamAs(stream.get(), publicId, systemId, false);
}

bool TXmlToDomParser::ParseWideStringFragment(const std::u16string& text,
                                              const std::u16string& publicId,
                                              const std::u16string& systemId) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  auto stream = WideStream(text);
  return ParseStreamAs(stream.get(), publicId, systemId, true);
}

bool TXmlToDomParser::ParseSourceCode(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                      const std::u16string& systemId) {
  if (!sourceCode) throw EAccessViolation("Stream not specified.");
  return ParseString(ToSystemCodePage(sourceCode->Text()), publicId, systemId);
}

bool TXmlToDomParser::ParseSourceCodeFragment(TXmlSourceCode* sourceCode,
                                              const std::u16string& publicId,
                                              const std::u16string& systemId) {
  if (!sourceCode) throw EAccessViolation("Stream not specified.");
  return ParseStringFragment(ToSystemCodePage(sourceCode->Text()), publicId, systemId);
}

namespace {

// Parses a fragment into node; the builder's reference is cleared after.
template <class Parse>
void IntoNode(TXmlDocBuilder& builder, TdomNode* node, Parse parse) {
  builder.SetReferenceNode(node);
  bool ok;
  try {
    ok = parse();
  } catch (...) {
    builder.SetReferenceNode(nullptr);
    throw;
  }
  builder.SetReferenceNode(nullptr);
  if (!ok) throw EParserException("Parser error.");
}

}  // namespace

void TXmlToDomParser::SourceCodeToNode(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                       const std::u16string& systemId, TdomNode* node) {
  IntoNode(FDocBuilder, node,
           [&] { return ParseSourceCodeFragment(sourceCode, publicId, systemId); });
}

void TXmlToDomParser::StreamToNode(TStream* stream, const std::u16string& publicId,
                                   const std::u16string& systemId, TdomNode* node) {
  IntoNode(FDocBuilder, node, [&] { return ParseStreamFragment(stream, publicId, systemId); });
}

void TXmlToDomParser::StringToNode(const std::string& text, const std::u16string& publicId,
                                   const std::u16string& systemId, TdomNode* node) {
  IntoNode(FDocBuilder, node, [&] { return ParseStringFragment(text, publicId, systemId); });
}

void TXmlToDomParser::WideStringToNode(const std::u16string& text, const std::u16string& publicId,
                                       const std::u16string& systemId, TdomNode* node) {
  IntoNode(FDocBuilder, node, [&] { return ParseWideStringFragment(text, publicId, systemId); });
}

void TXmlToDomParser::FreeDocumentUnderConstruction() {
  if (FDocument) {
    TdomDocument* doc = FDocument;
    FDocument = nullptr;
    FDocBuilder.SetReferenceNode(nullptr);
    if (DOMImpl()) DOMImpl()->freeDocument(doc);
  }
}

template <class Parse>
TdomDocument* TXmlToDomParser::ToDocument(Parse parse) {
  FDocBuilder.SetReferenceNode(nullptr);
  FBuildingDocument = true;
  TdomDocument* result = nullptr;
  try {
    if (!parse()) throw EParserException("Parser error.");
    result = FDocument;
    // A source with no start event at all (never the case for a document
    // parse) would leave nothing to return.
    if (!result) throw EParserException("Parser error.");
  } catch (...) {
    FBuildingDocument = false;
    FreeDocumentUnderConstruction();
    throw;
  }
  FBuildingDocument = false;
  FDocument = nullptr;
  FDocBuilder.SetReferenceNode(nullptr);
  return result;
}

TdomDocument* TXmlToDomParser::FileToDocument(const std::string& fileName) {
  if (!DOMImpl()) throw EAccessViolation("DOMImplementation not specified.");
  if (fileName.empty()) throw EAccessViolation("Filename not specified.");
  return ToDocument([&] {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    return ParseStream(&stream, u"", FileNameToWide(fileName));
  });
}

TdomDocument* TXmlToDomParser::SourceCodeToDocument(TXmlSourceCode* sourceCode) {
  if (!DOMImpl()) throw EAccessViolation("DOMImplementation not specified.");
  if (!sourceCode) throw EAccessViolation("TXmlSourceCode not specified.");
  std::u16string text = sourceCode->Text();
  return ToDocument([&] { return ParseWideString(text, u"", u""); });
}

TdomDocument* TXmlToDomParser::StreamToDocument(TStream* stream) {
  if (!DOMImpl()) throw EAccessViolation("DOMImplementation not specified.");
  if (!stream) throw EAccessViolation("Stream not specified.");
  return ToDocument([&] { return ParseStream(stream, u"", u""); });
}

TdomDocument* TXmlToDomParser::StringToDocument(const std::string& text) {
  if (!DOMImpl()) throw EAccessViolation("DOMImplementation not specified.");
  return ToDocument([&] { return ParseString(text, u"", u""); });
}

TdomDocument* TXmlToDomParser::WideStringToDocument(const std::u16string& text) {
  if (!DOMImpl()) throw EAccessViolation("DOMImplementation not specified.");
  return ToDocument([&] { return ParseWideString(text, u"", u""); });
}
