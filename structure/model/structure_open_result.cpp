#include "structure/model/structure_open_result.h"

#include <filesystem>

#include "base/file_utils.h"
#include "base/stream.h"
#include "structure/model/structure_vocabulary.h"
#include "unicode/codecs.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/io/records/record_printer.h"

std::vector<std::string> TVekOpenResult::ProblemLines() const {
  std::vector<std::string> lines;
  if (!Detail.empty() && (Records.empty() || Detail != domRecordLine(Source, Records.front())))
    lines.push_back(Detail);
  for (const TdomError& record : Records) lines.push_back(domRecordLine(Source, record));
  return lines;
}

TVekOpenResult TVekOpenResult::Success() {
  TVekOpenResult result;
  result.Ok = true;
  return result;
}

TVekOpenResult TVekOpenResult::Failure(TStructureDisplayError kind, std::string source,
                                       std::string detail) {
  TVekOpenResult result;
  result.Kind = kind;
  result.Source = std::move(source);
  result.Detail = std::move(detail);
  return result;
}

std::string VekNotStructureReason(const TdomDocument& document) {
  const TdomElement* root = document.documentElement();
  if (!root) return "not a structure document: it has no root element";
  if (root->namespaceURI() == VEK_NAMESPACE && root->localName() == u"structureTable") return {};
  const std::u16string& ns = root->namespaceURI();
  return "not a structure document: its root element is " + WideToUTF8(root->nodeName()) +
         (ns.empty() ? std::string(" in no namespace") : " in namespace " + WideToUTF8(ns));
}

TVekOpenResult VekReadFailure(const TdomReadResult& read, const std::string& source) {
  TVekOpenResult result = TVekOpenResult::Failure(sdProcessingError, source);
  result.Records = read.Errors;
  if (!read.ReadFailure.empty()) {
    result.Detail = read.ReadFailure;
  } else {
    // The first record that is not a warning says why; a warning only when
    // there is nothing else.
    const TdomError* first = read.Errors.empty() ? nullptr : &read.Errors.front();
    for (const TdomError& record : read.Errors) {
      if (record.Severity() != SEVERITY_WARNING) {
        first = &record;
        break;
      }
    }
    if (first) result.Detail = domRecordLine(source, *first);
  }
  return result;
}

namespace {

TVekStructureRead Checked(TdomReadResult read, const std::string& source) {
  TVekStructureRead out;
  if (!read.Ok()) {
    out.Result = VekReadFailure(read, source);
    return out;
  }
  const std::string reason = VekNotStructureReason(*read.Document);
  if (!reason.empty()) {
    out.Result = TVekOpenResult::Failure(sdProcessingError, source, source + ": " + reason);
    out.Result.Records = std::move(read.Errors);
    return out;
  }
  out.Result = TVekOpenResult::Success();
  out.Result.Source = source;
  out.Result.Records = std::move(read.Errors);
  out.Document = std::move(read.Document);
  return out;
}

}  // namespace

namespace {

// Passes the reads of a stream through, keeping progress at the position
// reached; once a stop is asked the input ends there.
class TProgressStream : public TStream {
 public:
  TProgressStream(TStream& inner, TVekReadProgress& progress) : FInner(inner), FProgress(progress) {
    FProgress.SetTotal(FInner.Size());
    FPosition = FInner.Seek(0, soFromCurrent);
  }
  int64 Read(void* buffer, int64 count) override {
    if (FProgress.Stopped()) return 0;
    const int64 n = FInner.Read(buffer, count);
    if (n > 0) Moved(FPosition + n);
    return n;
  }
  int64 Write(const void*, int64) override { throw EWriteError("Stream write error"); }
  int64 Seek(int64 offset, TSeekOrigin origin) override {
    const int64 position = FInner.Seek(offset, origin);
    Moved(position);
    return position;
  }
  int64 Size() override { return FInner.Size(); }

 private:
  void Moved(int64 position) {
    // The reader steps back over what it buffered and did not use; only
    // the furthest point counts as done.
    if (position > FDone) {
      FProgress.Add(position - FDone);
      FDone = position;
    }
    FPosition = position;
  }
  TStream& FInner;
  TVekReadProgress& FProgress;
  int64 FPosition = 0;
  int64 FDone = 0;
};

// A file name as the reader names its file in the records: UTF-8, a byte
// that is not UTF-8 taken as Latin-1.
std::u16string RecordName(const std::string& fileName) {
  std::u16string out;
  std::size_t i = 0;
  while (i < fileName.size()) {
    const auto b = static_cast<unsigned char>(fileName[i]);
    const int extra = b < 0x80           ? 0
                      : (b >> 5) == 0x06 ? 1
                      : (b >> 4) == 0x0E ? 2
                      : (b >> 3) == 0x1E ? 3
                                         : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < fileName.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(fileName[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        ok = false;
      } else {
        c = (c << 6) | (next & 0x3F);
      }
    }
    if (!ok) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// A read of a stream names no file in the records it makes while parsing;
// a read of the file itself does. The same records either way.
void NameFileInRecords(std::vector<TdomError>& records, const std::u16string& name) {
  for (TdomError& record : records) {
    const TdomLocator& at = record.Location();
    if (!at.Uri().empty()) continue;
    TdomError named(record.Code(), record.RelatedText(), at.StartLine(), at.StartColumn(),
                    at.EndLine(), at.EndColumn(), at.ByteNumber(), at.RelatedNode(), name);
    named.SetLanguage(record.Language());
    record = std::move(named);
  }
}

// The standard read of a file with its progress counted.
TdomReadResult CountedReadFile(TDomImplementation& impl, const std::string& fileName,
                               TVekReadProgress& progress) {
  std::unique_ptr<TFileStream> file;
  try {
    file = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
  } catch (const Exception&) {
    // The plain read says why in its own words.
    return domStandardReadFile(impl, fileName);
  }
  TProgressStream counted(*file, progress);
  const std::u16string name = RecordName(fileName);
  TdomReadResult read = domStandardReadStream(impl, counted, name);
  NameFileInRecords(read.Errors, name);
  return read;
}

}  // namespace

TVekStructureRead VekReadStructureFile(TDomImplementation& impl, const std::string& fileName,
                                       const std::string& source, TVekReadProgress* progress) {
  // Only regular files: a pipe or a device would never end.
  if (!FileExists(fileName)) {
    std::error_code ec;
    TVekStructureRead out;
    out.Result = TVekOpenResult::Failure(
        sdProcessingError, source,
        source + (!std::filesystem::exists(fileName, ec)        ? ": no such file"
                  : std::filesystem::is_directory(fileName, ec) ? ": a folder, not a file"
                                                                : ": not a regular file"));
    return out;
  }
  if (progress) return Checked(CountedReadFile(impl, fileName, *progress), source);
  return Checked(domStandardReadFile(impl, fileName), source);
}

TVekStructureRead VekReadStructureBytes(TDomImplementation& impl, std::string_view bytes,
                                        const std::u16string& uri, const std::string& source,
                                        TVekReadProgress* progress) {
  if (bytes.empty()) {
    TVekStructureRead out;
    out.Result = TVekOpenResult::Failure(sdProcessingError, source, source + ": empty document");
    return out;
  }
  if (progress) {
    TByteViewStream view(bytes);
    TProgressStream counted(view, *progress);
    return Checked(domStandardReadStream(impl, counted, uri), source);
  }
  return Checked(domStandardReadBytes(impl, bytes, uri), source);
}
