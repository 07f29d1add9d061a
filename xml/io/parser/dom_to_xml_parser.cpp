// The serializer: a DOM reader feeding the stream builder (through the
// well-formedness test when errors are checked strictly) over an output
// source that exists for one run.

#include "xml/io/parser/dom_to_xml_parser.h"

#include "base/stream.h"
#include "unicode/encoding_registry.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/wide_string_stream.h"
#include "xml/io/parser/dom_reader.h"
#include "xml/io/parser/stream_builder.h"
#include "xml/io/parser/wellformedness_handler.h"
#include "xml/io/sources/output_source.h"

TDomToXmlParser::TDomToXmlParser()
    : FDomReader(std::make_unique<TXmlStandardDomReader>()),
      FStreamBuilder(std::make_unique<TXmlStreamBuilder>()),
      FWFTestHandler(std::make_unique<TXmlWFTestContentHandler>()) {
  FDomReader->SetPrefixMapping(false);
  FDomReader->SetSuppressXmlns(false);
  FWFTestHandler->SetNextHandler(FStreamBuilder.get());
  FDomReader->SetNextHandler(FStreamBuilder.get());
}

TDomToXmlParser::~TDomToXmlParser() = default;

bool TDomToXmlParser::UseByteOrderMark() const { return FStreamBuilder->UseByteOrderMark(); }

void TDomToXmlParser::SetUseByteOrderMark(bool value) {
  FStreamBuilder->SetUseByteOrderMark(value);
}

TXmlStandardDomReader& TDomToXmlParser::DomReader() { return *FDomReader; }

TXmlStreamBuilder& TDomToXmlParser::StreamBuilder() { return *FStreamBuilder; }

void TDomToXmlParser::SetBufferSize(int value) {
  if (value < 1024) throw ENot_Supported_Err("BufferSize must not be less than 1024.");
  FBufferSize = value;
}

bool TDomToXmlParser::StrictErrorChecking() const {
  return FDomReader->NextHandler() == FWFTestHandler.get();
}

void TDomToXmlParser::SetStrictErrorChecking(bool value) {
  if (value) {
    FDomReader->SetNextHandler(FWFTestHandler.get());
  } else {
    FDomReader->SetNextHandler(FStreamBuilder.get());
  }
}

bool TDomToXmlParser::DomToStream(TdomNode* node, const std::u16string& encodingName,
                                  TStream* stream) {
  if (!DOMImpl()) throw EAccessViolation("DOMImplementation not specified.");
  if (!stream) throw EAccessViolation("Destination stream not specified.");
  if (!node) throw EAccessViolation("Source node not specified.");
  FDomReader->SetDOMImpl(DOMImpl());
  if (UseActiveCodePage()) {
    std::string name = SystemEncodingName();
    FStreamBuilder->SetEncoding(std::u16string(name.begin(), name.end()));
  } else {
    FStreamBuilder->SetEncoding(encodingName);
  }
  TXmlOutputSource output(stream, FBufferSize);
  output.SetNewLine(FNewLine);
  FStreamBuilder->SetOutputSource(&output);
  bool result;
  try {
    result = FDomReader->Parse(node);
    // Flushed here, where a failing stream can still be reported.
    output.Flush();
  } catch (const EStreamError&) {
    // The stream refused the last bytes: an error record like any other
    // writing failure.
    FStreamBuilder->SetOutputSource(nullptr);
    FDomReader->ReportError(ecInvalidCharacter, nullptr, u"");
    return false;
  } catch (...) {
    FStreamBuilder->SetOutputSource(nullptr);
    throw;
  }
  FStreamBuilder->SetOutputSource(nullptr);
  return result;
}

bool TDomToXmlParser::DomToString(TdomNode* node, const std::u16string& encodingName,
                                  std::string& text) {
  // Encoding names are ASCII; any other name resolves to nothing here.
  std::string ascii;
  for (char16_t c : encodingName) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  TdomEncodingType e = EncodingTypeOfName(ascii);
  if (e == etUTF_16BE || e == etUTF_16LE || e == etISO_10646_UCS_2) {
    throw ENot_Supported_Err("Encoding not supported error.");
  }
  TStringStream stream;
  bool result = DomToStream(node, encodingName, &stream);
  text = stream.DataString();
  return result;
}

bool TDomToXmlParser::DomToWideString(TdomNode* node, std::u16string& text) {
  TdomWideStringStream stream;
  // The byte order of wide strings in memory: least significant byte first.
  bool result = DomToStream(node, u"UTF-16LE", &stream);
  text = stream.DataString();
  return result;
}
