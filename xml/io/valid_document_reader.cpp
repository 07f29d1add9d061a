#include "xml/io/valid_document_reader.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "base/stream.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dom_builder.h"
#include "xml/io/dom_error.h"
#include "xml/io/dom_reader.h"
#include "xml/io/xml_to_dom_parser.h"

namespace {

// Counts the records of severity error and above while it lives, passing
// each on to the handler that was there before.
class TErrorCounter {
 public:
  explicit TErrorCounter(TDomImplementation& impl) : FImpl(impl), FPrevious(impl.OnError) {
    FImpl.OnError = [this](TDomImplementation* sender, TdomError* error, bool& go) {
      if (error->Severity() != SEVERITY_WARNING) ++FCount;
      if (FPrevious) FPrevious(sender, error, go);
    };
  }
  ~TErrorCounter() { FImpl.OnError = FPrevious; }
  TErrorCounter(const TErrorCounter&) = delete;
  TErrorCounter& operator=(const TErrorCounter&) = delete;

  int count() const { return FCount; }

 private:
  TDomImplementation& FImpl;
  TdomErrorEvent FPrevious;
  int FCount = 0;
};

}  // namespace

TdomDocument* domRebuildWithNamespaces(TDomImplementation& impl, TdomDocument* plain) {
  TdomDocument* result = impl.createDocument(u"dummy", nullptr);
  result->clearChildren();
  TXmlStandardDomReader reader;
  TXmlDocBuilder builder;
  reader.SetDOMImpl(&impl);
  reader.SetPrefixMapping(true);
  reader.SetNextHandler(&builder);
  builder.SetBuildNamespaceTree(true);
  builder.SetReferenceNode(result);
  try {
    if (!reader.Parse(plain)) impl.freeDocument(result);
  } catch (...) {
    impl.freeDocument(result);
    throw;
  }
  if (result) result->setSystemId(plain->systemId());
  return result;
}

namespace {

// Steps 2 to 4 on a freshly parsed document, which is freed in every case.
TdomDocument* validateAndRebuild(TDomImplementation& impl, TdomDocument* parsed,
                                 const TErrorCounter& errors) {
  TdomDocument* result = nullptr;
  try {
    bool valid = parsed->prepareSchema() && parsed->validateDocument(0) && errors.count() == 0;
    if (valid) {
      result = domRebuildWithNamespaces(impl, parsed);
      if (result && errors.count() != 0) impl.freeDocument(result);
    }
  } catch (const Exception&) {
    if (result) impl.freeDocument(result);
  }
  impl.freeDocument(parsed);
  impl.freeOrphanedASModels();
  return result;
}

}  // namespace

TdomDocument* domReadValidDocument(TDomImplementation& impl, const std::string& fileName) {
  TErrorCounter errors(impl);
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TdomDocument* parsed = nullptr;
  try {
    parsed = parser.FileToDocument(fileName);
  } catch (const Exception&) {
    return nullptr;
  }
  return validateAndRebuild(impl, parsed, errors);
}

TdomDocument* domReadValidDocument(TDomImplementation& impl, TStream& stream,
                                   const std::u16string& systemId) {
  TErrorCounter errors(impl);
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TdomDocument* parsed = nullptr;
  try {
    parsed = parser.StreamToDocument(&stream);
  } catch (const Exception&) {
    return nullptr;
  }
  parsed->setSystemId(systemId);
  return validateAndRebuild(impl, parsed, errors);
}

int vekxmlValid(const std::vector<std::string>& files, const TValidErrorPrinter& printError,
                std::ostream& err) {
  if (files.empty()) {
    err << "usage: vekxml valid FILE...\n";
    return 2;
  }
  int status = 0;
  for (const std::string& file : files) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec) || !std::ifstream(file, std::ios::binary)) {
      err << "vekxml: cannot read " << file << "\n";
      status = 2;
      continue;
    }
    TDomImplementation impl;
    impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) {
      if (printError) printError(file, *error);
    };
    TdomDocument* document = domReadValidDocument(impl, file);
    if (!document && status == 0) status = 1;
  }
  return status;
}
