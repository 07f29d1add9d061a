#include "xml/io/standard_read.h"

#include <filesystem>
#include <fstream>

#include "base/stream.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/valid_document_reader.h"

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

}  // namespace

TdomReadResult domStandardReadFile(TDomImplementation& impl, const std::string& fileName) {
  TdomReadResult result;
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) {
    result.ReadFailure = fileName + " is a directory";
    return result;
  }
  if (!std::ifstream(fileName, std::ios::binary)) {
    result.ReadFailure = "cannot read " + fileName;
    return result;
  }
  TRecordCollector collector(impl, result.Errors);
  result.Document = TdomDocumentHandle(&impl, domReadValidDocument(impl, fileName));
  return result;
}

TdomReadResult domStandardReadStream(TDomImplementation& impl, TStream& stream,
                                     const std::u16string& systemId) {
  TdomReadResult result;
  TRecordCollector collector(impl, result.Errors);
  result.Document = TdomDocumentHandle(&impl, domReadValidDocument(impl, stream, systemId));
  return result;
}

TdomReadResult domStandardReadBytes(TDomImplementation& impl, std::string_view bytes,
                                    const std::u16string& systemId) {
  TStringStream stream{std::string(bytes)};
  return domStandardReadStream(impl, stream, systemId);
}
