#include "xml/io/dtd/standard_read.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "base/stream.h"
#include "xml/core/locator.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/node.h"
#include "xml/io/dtd/valid_document_reader.h"
#include "xml/io/parser/dom_builder.h"
#include "xml/io/parser/internal/xml_handler.h"
#include "xml/io/parser/xml_to_dom_parser.h"

TdomDocumentHandle& TdomDocumentHandle::operator=(TdomDocumentHandle&& other) noexcept {
  if (this != &other) {
    reset();
    FImpl = other.FImpl;
    FDocument = other.release();
  }
  return *this;
}

void TdomDocumentHandle::reset() {
  if (FDocument && FImpl) FImpl->freeDocument(FDocument);
  FDocument = nullptr;
}

namespace {

// Collects the records while it lives and passes each on to the handler
// that was set before.
class TRecordCollector {
 public:
  TRecordCollector(TDomImplementation& impl, std::vector<TdomError>& records)
      : FImpl(impl), FPrevious(impl.OnError) {
    FImpl.OnError = [this, &records](TDomImplementation* sender, TdomError* error, bool& go) {
      records.push_back(*error);
      if (FPrevious) FPrevious(sender, error, go);
    };
  }
  ~TRecordCollector() { FImpl.OnError = FPrevious; }
  TRecordCollector(const TRecordCollector&) = delete;
  TRecordCollector& operator=(const TRecordCollector&) = delete;

 private:
  TDomImplementation& FImpl;
  TdomErrorEvent FPrevious;
};

// Why fileName cannot be read at all, or empty when it can: the one
// wording of every read of a file.
std::string ReadFailureOf(const std::string& fileName) {
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) return fileName + " is a directory";
  if (!std::ifstream(fileName, std::ios::binary)) return "cannot read " + fileName;
  return {};
}

// Follows the builder and notes where each node it made began.
class TPositionRecorder : public TXmlCustomHandler {
 public:
  TPositionRecorder(const TXmlDocBuilder& builder, TdomNodePositions& positions)
      : FBuilder(builder), FPositions(positions) {}
  bool StartElement(TXmlCustomReader*, const TdomLocator* locator, std::u16string&,
                    const TdomNameValueList*) override {
    return Note(FBuilder.ReferenceNode(), locator);
  }
  bool Comment(TXmlCustomReader*, const TdomLocator* locator, std::u16string&) override {
    return NoteLast(locator);
  }
  bool ProcessingInstruction(TXmlCustomReader*, const TdomLocator* locator, std::u16string&,
                             std::u16string&) override {
    return NoteLast(locator);
  }
  bool CDATA(TXmlCustomReader*, const TdomLocator* locator, std::u16string&) override {
    return NoteLast(locator);
  }
  bool Doctype(TXmlCustomReader*, const TdomLocator* locator, std::u16string&, std::u16string&,
               std::u16string&, std::u16string&) override {
    return NoteLast(locator);
  }

 private:
  bool NoteLast(const TdomLocator* locator) {
    TdomNode* parent = FBuilder.ReferenceNode();
    return Note(parent ? parent->lastChild() : nullptr, locator);
  }
  bool Note(const TdomNode* node, const TdomLocator* locator) {
    if (node && locator) FPositions.Add(node, locator->StartLine(), locator->StartColumn());
    return true;
  }
  const TXmlDocBuilder& FBuilder;
  TdomNodePositions& FPositions;
};

// Builds references to the predefined entities below elements as text,
// unless the internal subset may declare them.
class TPredefinedRefsAsText : public TXmlCustomHandler {
 public:
  explicit TPredefinedRefsAsText(TXmlDocBuilder& builder) : FBuilder(builder) {
    FBuilder.SetPredefinedRefsAsText(true);
  }
  bool Doctype(TXmlCustomReader*, const TdomLocator*, std::u16string&, std::u16string&,
               std::u16string&, std::u16string& data) override {
    FBuilder.SetPredefinedRefsAsText(!domSubsetMayRedeclarePredefined(data));
    return true;
  }

 private:
  TXmlDocBuilder& FBuilder;
};

// A parse without validation; parse does it on the parser it is given.
// With refsAsText, the check's tree (see domWellFormedCheckFile).
template <class Parse>
TdomReadResult WellFormedRead(TDomImplementation& impl, Parse parse,
                              TdomNodePositions* positions = nullptr, bool refsAsText = false) {
  TdomReadResult result;
  TRecordCollector collector(impl, result.Errors);
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  std::optional<TPositionRecorder> recorder;
  std::optional<TPredefinedRefsAsText> asText;
  if (positions) {
    recorder.emplace(parser.DocBuilder(), *positions);
    parser.DocBuilder().SetNextHandler(&*recorder);
  } else if (refsAsText) {
    asText.emplace(parser.DocBuilder());
    parser.DocBuilder().SetNextHandler(&*asText);
  }
  try {
    result.Document = TdomDocumentHandle(&impl, parse(parser));
  } catch (const Exception&) {
    // Reported through the records; the parser frees what it had built.
  }
  return result;
}

// A validating read, read() doing it, with its records collected.
template <class Read>
TdomReadResult CollectedRead(TDomImplementation& impl, Read read) {
  TdomReadResult result;
  TRecordCollector collector(impl, result.Errors);
  result.Document = TdomDocumentHandle(&impl, read());
  return result;
}

// The same over a file, which is not parsed at all when it is missing or
// cannot be read.
template <class Read>
TdomReadResult CollectedFileRead(TDomImplementation& impl, const std::string& fileName, Read read) {
  if (std::string failure = ReadFailureOf(fileName); !failure.empty()) {
    TdomReadResult result;
    result.ReadFailure = std::move(failure);
    return result;
  }
  return CollectedRead(impl, read);
}

}  // namespace

TdomReadResult domStandardReadFile(TDomImplementation& impl, const std::string& fileName) {
  return CollectedFileRead(impl, fileName, [&] { return domReadValidDocument(impl, fileName); });
}

TdomReadResult domStandardReadStream(TDomImplementation& impl, TStream& stream,
                                     const std::u16string& systemId) {
  return CollectedRead(impl, [&] { return domReadValidDocument(impl, stream, systemId); });
}

TdomReadResult domStandardReadBytes(TDomImplementation& impl, std::string_view bytes,
                                    const std::u16string& systemId) {
  TByteViewStream stream(bytes);
  return domStandardReadStream(impl, stream, systemId);
}

TdomReadResult domWellFormedReadFile(TDomImplementation& impl, const std::string& fileName,
                                     TdomNodePositions* positions) {
  if (std::string failure = ReadFailureOf(fileName); !failure.empty()) {
    TdomReadResult result;
    result.ReadFailure = std::move(failure);
    return result;
  }
  return WellFormedRead(
      impl, [&](TXmlToDomParser& parser) { return parser.FileToDocument(fileName); }, positions);
}

TdomReadResult domWellFormedCheckFile(TDomImplementation& impl, const std::string& fileName) {
  if (std::string failure = ReadFailureOf(fileName); !failure.empty()) {
    TdomReadResult result;
    result.ReadFailure = std::move(failure);
    return result;
  }
  return WellFormedRead(
      impl, [&](TXmlToDomParser& parser) { return parser.FileToDocument(fileName); }, nullptr,
      true);
}

TdomReadResult domWellFormedCheckBytes(TDomImplementation& impl, std::string_view bytes,
                                       const std::u16string& systemId) {
  return WellFormedRead(
      impl,
      [&](TXmlToDomParser& parser) {
        TByteViewStream stream(bytes);
        TdomDocument* document = parser.StreamToDocument(&stream);
        document->setSystemId(systemId);
        return document;
      },
      nullptr, true);
}

TdomReadResult domNamespaceCheckFile(TDomImplementation& impl, const std::string& fileName) {
  return CollectedFileRead(impl, fileName,
                           [&] { return domCheckNamespaceDocument(impl, fileName); });
}

TdomReadResult domNamespaceCheckBytes(TDomImplementation& impl, std::string_view bytes,
                                      const std::u16string& systemId) {
  TByteViewStream stream(bytes);
  return CollectedRead(impl, [&] { return domCheckNamespaceDocument(impl, stream, systemId); });
}

TdomReadResult domNamespaceReadFile(TDomImplementation& impl, const std::string& fileName) {
  return CollectedFileRead(impl, fileName,
                           [&] { return domReadNamespaceDocument(impl, fileName); });
}

TdomReadResult domNamespaceReadBytes(TDomImplementation& impl, std::string_view bytes,
                                     const std::u16string& systemId) {
  TByteViewStream stream(bytes);
  return CollectedRead(impl, [&] { return domReadNamespaceDocument(impl, stream, systemId); });
}

TdomReadResult domWellFormedReadBytes(TDomImplementation& impl, std::string_view bytes,
                                      const std::u16string& systemId) {
  return WellFormedRead(impl, [&](TXmlToDomParser& parser) {
    TByteViewStream stream(bytes);
    TdomDocument* document = parser.StreamToDocument(&stream);
    document->setSystemId(systemId);
    return document;
  });
}
