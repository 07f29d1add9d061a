#include "structure/model/structure_open_result.h"

#include <filesystem>

#include "base/file_utils.h"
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

TVekStructureRead VekReadStructureFile(TDomImplementation& impl, const std::string& fileName,
                                       const std::string& source) {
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
  return Checked(domStandardReadFile(impl, fileName), source);
}

TVekStructureRead VekReadStructureBytes(TDomImplementation& impl, std::string_view bytes,
                                        const std::u16string& uri, const std::string& source) {
  if (bytes.empty()) {
    TVekStructureRead out;
    out.Result = TVekOpenResult::Failure(sdProcessingError, source, source + ": empty document");
    return out;
  }
  return Checked(domStandardReadBytes(impl, bytes, uri), source);
}
