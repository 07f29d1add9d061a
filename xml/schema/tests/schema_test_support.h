#pragma once
// Parses XML text, prepares its schema and validates it, collecting the
// codes of every error record on the way.

#include <memory>
#include <string>
#include <vector>

#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"

struct TValidationRun {
  std::unique_ptr<TDomImplementation> impl = std::make_unique<TDomImplementation>();
  TdomDocument* document = nullptr;
  bool parsed = false;
  bool prepared = false;
  bool valid = false;
  std::vector<int> codes;
  std::vector<std::u16string> related;  // the related text of each record

  bool has(int code) const;
  // The related text of the first record with that code, or "(none)".
  std::u16string relatedTo(int code) const;
};

// Parses without namespaces; stops after the step that fails.
std::unique_ptr<TValidationRun> RunValidation(const std::string& xml);
// The same with the parser's entity constraints off: the validator's own
// findings on a tree the parser would refuse, as code may build one.
std::unique_ptr<TValidationRun> RunValidationOfTree(const std::string& xml);

// A document with the given internal subset and body.
std::string DocumentWith(const std::string& subset, const std::string& body,
                         const std::string& root = "r");
