// The schema layer's reads, done with the parsers of this layer.

#include "xml/schema/internal/schema_reader.h"

#include "base/stream.h"
#include "xml/io/dtd/dtd_to_as_parser.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/io/sources/input_source.h"

namespace {

class TXmlSchemaReader final : public TdomSchemaReader {
 public:
  bool parseContent(const std::u16string& text, TdomNode* node) override {
    if (!FContentParser) FContentParser = std::make_unique<TXmlToDomParser>();
    try {
      FContentParser->WideStringToNode(text, u"", u"", node);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

  bool readEntityText(TStream* stream, const std::u16string& publicId,
                      const std::u16string& systemId, std::u16string& text) override {
    try {
      TXmlInputSource source(stream, publicId, systemId, 4096, 1);
      if (source.HasMalformedDeclaration() || source.DeclarationType() == DT_XML_DECLARATION ||
          source.HasEncodingConflict())
        return false;
      source.GetContentText(text);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

  bool readInternalSubset(TDomImplementation& impl, const std::u16string& subset,
                          const std::u16string& systemId, TdomASModel* model) override {
    try {
      dtdParser(impl).IntWideStringToAS(subset, u"", systemId, model);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

  bool readExternalSubset(TDomImplementation& impl, TStream* stream, const std::u16string& publicId,
                          const std::u16string& systemId, TdomASModel* model) override {
    try {
      dtdParser(impl).ExtStreamToAS(stream, publicId, systemId, model, false);
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

 private:
  TDtdToASParser& dtdParser(TDomImplementation& impl) {
    if (!FDtdParser) {
      FDtdParser = std::make_unique<TDtdToASParser>();
      FDtdParser->SetDOMImpl(&impl);
      FDtdParser->SetBufferSize(4096);
      FDtdParser->SetTabWidth(1);
    }
    return *FDtdParser;
  }

  std::unique_ptr<TXmlToDomParser> FContentParser;
  std::unique_ptr<TDtdToASParser> FDtdParser;
};

std::unique_ptr<TdomSchemaReader> CreateReader() { return std::make_unique<TXmlSchemaReader>(); }

// Gives the schema layer this layer's reader at start-up, before the
// ordinary static objects of any other file. The build keeps this file in
// every program that links the library (vek_xml_io_link).
struct TReaderGiver {
  TReaderGiver() { domSetSchemaReaderFactory(&CreateReader); }
};
[[gnu::init_priority(1000)]] const TReaderGiver kReaderGiver;

}  // namespace

extern "C" void vek_xml_io_link() {}
