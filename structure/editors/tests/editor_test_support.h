#pragma once
// Fixtures for the editor tests: small namespace-aware DOM trees parsed from
// text, and elements written back as text to compare with a literal.

#include <string>

#include "tests/support/test_app.h"
#include "xml/core/namespaces.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/parser/dom_builder.h"
#include "xml/io/parser/dom_reader.h"
#include "xml/io/parser/dom_to_xml_parser.h"
#include "xml/io/parser/xml_to_dom_parser.h"

namespace editor_test {

// The vocabulary and XLink declarations a fixture's root element carries.
inline const std::string kDecls =
    " xmlns:vek='http://www.vek-workbench.org/vek/test-001'"
    " xmlns:xlink='http://www.w3.org/1999/xlink'";

// The first member of a fixture whose other members are widgets.
struct TQtApp {
  TQtApp() { vek_test::App(); }
};

class TDomFixture {
 public:
  TDomFixture();
  // The document element of text read with namespaces; the root element
  // gets kDecls put in after its name.
  TdomElement* Parse(const std::string& rootName, const std::string& content);
  // The node as XML text (no declaration).
  std::string Xml(TdomNode* node);

  TDomImplementation impl;

 private:
  TXmlToDomParser FParser;
  TDomToXmlParser FWriter;
  TXmlStandardDomReader FReader;
  TXmlDocBuilder FBuilder;
};

std::string U8(const std::u16string& text);
std::u16string U16(const std::string& text);

}  // namespace editor_test
