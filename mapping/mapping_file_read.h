#pragma once
// A catalog, mapping or info file read by its "file" URL, as the workbench
// reads every XML file: only local files, through the standard read, with
// the document's URI set. Never raises; a failure says why in one line.

#include <string>
#include <string_view>

#include "xml/io/dtd/standard_read.h"

class TDomImplementation;

struct TVekMappingFileRead {
  // The valid, namespace-aware document and every record of the read.
  TdomReadResult Read;
  std::string FileName;
  // Why there is no document: not a local file URL, no such file, the read
  // failure, or the first record as FILE:LINE:COLUMN: message.
  std::string Reason;
  bool Ok() const { return Read.Ok(); }
};

// documentUri becomes the document's URI; empty leaves it unset.
TVekMappingFileRead VekReadMappingFile(TDomImplementation& impl, std::u16string_view fileUrl,
                                       const std::u16string& documentUri);
