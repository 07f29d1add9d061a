#include "xml/io/dtd/dtd_to_as_parser.h"

#include "base/stream.h"
#include "unicode/utf16.h"
#include "xml/core/dom_error.h"
#include "xml/core/dom_exception.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/io/sources/input_source.h"

namespace {

// Little-endian units after a byte order mark, unless the text has one.
std::string wideBytes(std::u16string_view text) {
  return Utf16Bytes(text, false, text.empty() || text[0] != 0xFEFF);
}

}  // namespace

TXmlCustomDtdParser::TXmlCustomDtdParser() = default;
TXmlCustomDtdParser::~TXmlCustomDtdParser() = default;

void TXmlCustomDtdParser::SetDOMImpl(TDomImplementation* value) {
  TXmlCustomParser::SetDOMImpl(value);
  FDtdReader.SetDOMImpl(value);
}

void TXmlCustomDtdParser::SetBufferSize(int value) {
  if (value < 1024) throw ENot_Supported_Err("BufferSize must not be less than 1024.");
  FBufferSize = value;
}

bool TXmlCustomDtdParser::ReportParserError(int code) {
  TdomError error(static_cast<std::uint8_t>(code), u"", nullptr);
  if (DOMImpl()) return DOMImpl()->handleError(this, &error);
  return error.Severity() != SEVERITY_FATAL_ERROR;
}

bool TXmlCustomDtdParser::ParseStreamAs(TStream* stream, const std::u16string& publicId,
                                        const std::u16string& systemId, bool external,
                                        bool resolvePEs) {
  if (!stream) throw EAccessViolation("Stream not specified.");
  TXmlInputSource source(stream, publicId, systemId, FBufferSize, FTabWidth);
  if (source.HasMalformedDeclaration() || source.DeclarationType() == DT_XML_DECLARATION) {
    ReportParserError(ecInvalidTextDeclaration);
    return false;
  }
  if (source.HasEncodingConflict()) {
    ReportParserError(ecEncodingNotSupported);
    return false;
  }
  return external ? FDtdReader.ParseExternalSubset(&source)
                  : FDtdReader.ParseInternalSubset(&source, resolvePEs);
}

bool TXmlCustomDtdParser::ParseExtStream(TStream* stream, const std::u16string& publicId,
                                         const std::u16string& systemId) {
  return ParseStreamAs(stream, publicId, systemId, true, true);
}

bool TXmlCustomDtdParser::ParseIntStream(TStream* stream, const std::u16string& publicId,
                                         const std::u16string& systemId, bool resolvePEs) {
  return ParseStreamAs(stream, publicId, systemId, false, resolvePEs);
}

bool TXmlCustomDtdParser::ParseExtString(const std::string& text, const std::u16string& publicId,
                                         const std::u16string& systemId) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  TStringStream stream(text);
  return ParseExtStream(&stream, publicId, systemId);
}

bool TXmlCustomDtdParser::ParseIntString(const std::string& text, const std::u16string& publicId,
                                         const std::u16string& systemId, bool resolvePEs) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  TStringStream stream(text);
  return ParseIntStream(&stream, publicId, systemId, resolvePEs);
}

bool TXmlCustomDtdParser::ParseExtWideString(const std::u16string& text,
                                             const std::u16string& publicId,
                                             const std::u16string& systemId) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  TStringStream stream(wideBytes(text));
  return ParseExtStream(&stream, publicId, systemId);
}

bool TXmlCustomDtdParser::ParseIntWideString(const std::u16string& text,
                                             const std::u16string& publicId,
                                             const std::u16string& systemId, bool resolvePEs) {
  if (text.empty()) throw EAccessViolation("Empty string.");
  TStringStream stream(wideBytes(text));
  return ParseIntStream(&stream, publicId, systemId, resolvePEs);
}

// Source code is joined and read as the wide text it is; the system code
// page of this platform is UTF-8, which holds every character of it.
bool TXmlCustomDtdParser::ParseExtSourceCode(TXmlSourceCode* sourceCode,
                                             const std::u16string& publicId,
                                             const std::u16string& systemId) {
  if (!sourceCode) throw EAccessViolation("Stream not specified.");
  return ParseExtWideString(sourceCode->Text(), publicId, systemId);
}

bool TXmlCustomDtdParser::ParseIntSourceCode(TXmlSourceCode* sourceCode,
                                             const std::u16string& publicId,
                                             const std::u16string& systemId, bool resolvePEs) {
  if (!sourceCode) throw EAccessViolation("Stream not specified.");
  return ParseIntWideString(sourceCode->Text(), publicId, systemId, resolvePEs);
}

// ---------------------------------------------------------------------------

TDtdToASParser::TDtdToASParser() {
  DtdReader().SetNextHandler(&FWFTestHandler);
  FWFTestHandler.SetNextHandler(&FASBuilder);
}

template <class Parse>
void TDtdToASParser::ToAS(TdomASModel* model, bool clearParameterEntities, Parse parse) {
  FASBuilder.SetASModel(model);
  if (clearParameterEntities) FASBuilder.ClearParameterEntities();
  if (!parse()) {
    // A stopped parse leaves the chain inside a subset; reset it so the
    // parser can read the next one.
    DtdReader().Reset();
    throw EParserException("Parser error.");
  }
}

void TDtdToASParser::ExtSourceCodeToAS(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                       const std::u16string& systemId, TdomASModel* model,
                                       bool clearParameterEntities) {
  ToAS(model, clearParameterEntities,
       [&] { return ParseExtSourceCode(sourceCode, publicId, systemId); });
}
void TDtdToASParser::ExtStreamToAS(TStream* stream, const std::u16string& publicId,
                                   const std::u16string& systemId, TdomASModel* model,
                                   bool clearParameterEntities) {
  ToAS(model, clearParameterEntities, [&] { return ParseExtStream(stream, publicId, systemId); });
}
void TDtdToASParser::ExtStringToAS(const std::string& text, const std::u16string& publicId,
                                   const std::u16string& systemId, TdomASModel* model,
                                   bool clearParameterEntities) {
  ToAS(model, clearParameterEntities, [&] { return ParseExtString(text, publicId, systemId); });
}
void TDtdToASParser::ExtWideStringToAS(const std::u16string& text, const std::u16string& publicId,
                                       const std::u16string& systemId, TdomASModel* model,
                                       bool clearParameterEntities) {
  ToAS(model, clearParameterEntities, [&] { return ParseExtWideString(text, publicId, systemId); });
}
void TDtdToASParser::IntSourceCodeToAS(TXmlSourceCode* sourceCode, const std::u16string& publicId,
                                       const std::u16string& systemId, TdomASModel* model) {
  ToAS(model, true, [&] { return ParseIntSourceCode(sourceCode, publicId, systemId, true); });
}
void TDtdToASParser::IntStreamToAS(TStream* stream, const std::u16string& publicId,
                                   const std::u16string& systemId, TdomASModel* model) {
  ToAS(model, true, [&] { return ParseIntStream(stream, publicId, systemId, true); });
}
void TDtdToASParser::IntStringToAS(const std::string& text, const std::u16string& publicId,
                                   const std::u16string& systemId, TdomASModel* model) {
  ToAS(model, true, [&] { return ParseIntString(text, publicId, systemId, true); });
}
void TDtdToASParser::IntWideStringToAS(const std::u16string& text, const std::u16string& publicId,
                                       const std::u16string& systemId, TdomASModel* model) {
  ToAS(model, true, [&] { return ParseIntWideString(text, publicId, systemId, true); });
}
