#include "mapping/mapping_file_read.h"

#include <filesystem>

#include "base/file_utils.h"
#include "mapping/mapping_fetcher.h"
#include "unicode/codecs.h"
#include "xml/core/dom_exception.h"
#include "xml/dom/document.h"
#include "xml/io/records/record_printer.h"

TVekMappingFileRead VekReadMappingFile(TDomImplementation& impl, std::u16string_view fileUrl,
                                       const std::u16string& documentUri) {
  TVekMappingFileRead file;
  if (!VekLocalFileOfUrl(fileUrl, file.FileName)) {
    std::string url;
    for (char16_t c : fileUrl) url += c < 0x80 ? static_cast<char>(c) : '?';
    file.Reason = url + ": not a local file URL";
    return file;
  }
  // Only regular files: a pipe or a device would never end.
  if (!FileExists(file.FileName)) {
    std::error_code ec;
    file.Reason =
        file.FileName +
        (std::filesystem::exists(file.FileName, ec) ? ": not a regular file" : ": no such file");
    return file;
  }
  file.Read = domStandardReadFile(impl, file.FileName);
  if (!file.Read.Ok()) {
    if (!file.Read.ReadFailure.empty()) {
      file.Reason = file.Read.ReadFailure;
      return file;
    }
    const TdomError* first = file.Read.Errors.empty() ? nullptr : &file.Read.Errors.front();
    for (const TdomError& record : file.Read.Errors) {
      if (record.Severity() != SEVERITY_WARNING) {
        first = &record;
        break;
      }
    }
    file.Reason = first ? domRecordLine(file.FileName, *first) : file.FileName + ": not valid";
    return file;
  }
  if (documentUri.empty()) return file;
  try {
    file.Read.Document->setDocumentURI(documentUri);
  } catch (const EDomException&) {
    // A catalog entry needs the address: without one the file is no use.
    file.Read.Document.reset();
    file.Reason = file.FileName + ": its address is not an absolute ASCII URI";
  }
  return file;
}
