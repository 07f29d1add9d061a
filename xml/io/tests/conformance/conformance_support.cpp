#include "conformance_support.h"

#include "xml/core/dom_error.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"

std::ostream& operator<<(std::ostream& s, const TConformanceCase& c) {
  return s << c.document << " (code " << static_cast<int>(c.code) << " at " << c.line << ":"
           << c.column << ")";
}

namespace {

TConformanceRun Summarize(const TdomReadResult& read) {
  TConformanceRun run;
  run.accepted = read.Ok();
  for (const TdomError& e : read.Errors) {
    if (e.Severity() == SEVERITY_WARNING) continue;
    run.code = e.Code();
    run.line = e.Location().StartLine();
    run.column = e.Location().StartColumn();
    run.related = e.RelatedText();
    break;
  }
  return run;
}

}  // namespace

TConformanceRun RunWellFormed(const std::string& document) {
  TDomImplementation impl;
  return Summarize(domWellFormedReadBytes(impl, document, u"case.xml"));
}

TConformanceRun RunNamespaceWellFormed(const std::string& document) {
  TDomImplementation impl;
  return Summarize(domNamespaceReadBytes(impl, document, u"case.xml"));
}

TConformanceRun RunStandardRead(const std::string& document) {
  TDomImplementation impl;
  return Summarize(domStandardReadBytes(impl, document, u"case.xml"));
}
