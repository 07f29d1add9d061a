#pragma once
// Tables of small documents, each with the record it must give: the code
// of the first fatal (or, for validity, error) record and the line and
// column of its cause.

#include <ostream>
#include <string>
#include <vector>

#include "xml/core/internal/error_codes.h"

struct TConformanceCase {
  const char* document;
  TdomErrorCode code;
  int line;
  int column;
};

std::ostream& operator<<(std::ostream& s, const TConformanceCase& c);

struct TConformanceRun {
  bool accepted = false;
  int code = 0;  // of the first record of at least error severity
  int line = 0;
  int column = 0;
  std::u16string related;
};

// The parse alone, as vekxml wf reads.
TConformanceRun RunWellFormed(const std::string& document);
// The parse with namespace processing, as vekxml wf --namespaces reads.
TConformanceRun RunNamespaceWellFormed(const std::string& document);
// The standard read: parse, validation, namespace rebuild.
TConformanceRun RunStandardRead(const std::string& document);
