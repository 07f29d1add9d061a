#include "schema_test_support.h"

#include <algorithm>

#include "xml/core/dom_error.h"
#include "xml/io/parser/xml_to_dom_parser.h"

bool TValidationRun::has(int code) const {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::u16string TValidationRun::relatedTo(int code) const {
  auto it = std::find(codes.begin(), codes.end(), code);
  return it == codes.end() ? u"(none)" : related[static_cast<size_t>(it - codes.begin())];
}

namespace {
std::unique_ptr<TValidationRun> Run(const std::string& xml, bool checkEntities) {
  auto run = std::make_unique<TValidationRun>();
  TValidationRun* r = run.get();
  r->impl->OnError = [r](TDomImplementation*, TdomError* error, bool&) {
    r->codes.push_back(error->Code());
    r->related.push_back(error->RelatedText());
  };
  TXmlToDomParser parser;
  parser.SetDOMImpl(r->impl.get());
  parser.WFTestHandler().SetChecksEntities(checkEntities);
  try {
    r->document = parser.StringToDocument(xml);
  } catch (const Exception&) {
    return run;
  }
  r->parsed = true;
  r->prepared = r->document->prepareSchema();
  if (r->prepared) r->valid = r->document->validateDocument(rmExpand);
  return run;
}
}  // namespace

std::unique_ptr<TValidationRun> RunValidation(const std::string& xml) { return Run(xml, true); }

std::unique_ptr<TValidationRun> RunValidationOfTree(const std::string& xml) {
  return Run(xml, false);
}

std::string DocumentWith(const std::string& subset, const std::string& body,
                         const std::string& root) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [\n" + subset + "\n]>\n" + body;
}
