// The standard read of a file: parse, prepare the schema, validate, rebuild
// with namespaces.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/namespaces.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/valid_document_reader.h"

namespace {

std::string Fixture(const std::string& name) {
  return std::string(VEK_SOURCE_DIR) + "/xml/io/testdata/dtd/" + name;
}

class ValidDocumentReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    impl.OnError = [this](TDomImplementation*, TdomError* error, bool&) {
      codes.push_back(error->Code());
    };
  }
  bool Has(int code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

  TDomImplementation impl;
  std::vector<int> codes;
};

TEST_F(ValidDocumentReaderTest, ValidFileIsRebuiltWithNamespaces) {
  TdomDocument* document = domReadValidDocument(impl, Fixture("structure_valid.xml"));
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(impl.documents()->length(), 1);  // the first document is freed
  TdomElement* root = document->documentElement();
  EXPECT_EQ(root->namespaceURI(), VEK_NAMESPACE);
  EXPECT_EQ(root->localName(), u"structureTable");
  TdomElement* title = root->firstElementChildNS(VEK_NAMESPACE, u"head")
                           ->firstElementChildNS(VEK_NAMESPACE, u"fileDesc")
                           ->firstElementChildNS(VEK_NAMESPACE, u"titleStmt")
                           ->firstElementChildNS(VEK_NAMESPACE, u"title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->textContent(), u"A Corpus & Notes title");
  EXPECT_EQ(root->getAttributeNS(VEK_NAMESPACE, u"version"), u"1.0.0");
}

TEST_F(ValidDocumentReaderTest, InvalidFileGivesNoDocument) {
  EXPECT_EQ(domReadValidDocument(impl, Fixture("structure_invalid.xml")), nullptr);
  EXPECT_TRUE(Has(21));
  EXPECT_EQ(impl.documents()->length(), 0);
}

TEST_F(ValidDocumentReaderTest, MalformedFileGivesNoDocument) {
  EXPECT_EQ(domReadValidDocument(impl, Fixture("structure_malformed.xml")), nullptr);
  EXPECT_FALSE(codes.empty());
  EXPECT_EQ(impl.documents()->length(), 0);
}

TEST_F(ValidDocumentReaderTest, ErrorWhileReadingTheDtdMakesTheFileInvalid) {
  TStringStream stream("<!DOCTYPE r [<!ELEMENT r EMPTY><!ELEMENT r ANY>]><r/>");
  EXPECT_EQ(domReadValidDocument(impl, stream, u"doubled.xml"), nullptr);
  EXPECT_TRUE(Has(8));
}

TEST_F(ValidDocumentReaderTest, ExternalSubsetWithoutHandlerIsRefused) {
  TStringStream stream("<!DOCTYPE r SYSTEM 'r.dtd'><r/>");
  EXPECT_EQ(domReadValidDocument(impl, stream, u"external.xml"), nullptr);
  EXPECT_TRUE(Has(24));
}

// Validity is checked on the tree, yet each record points into the file: at
// the start tag of the element it concerns, of an attribute's owner, or of
// the element around a text.
TEST(ValidDocumentReaderPositions, RecordsGetTheirElementsPosition) {
  struct Case {
    const char* body;
    int code;
    std::int32_t line, column;
  };
  const std::string subset =
      "<!DOCTYPE r [\n"
      "<!ELEMENT r (a*)>\n"
      "<!ELEMENT a EMPTY>\n"
      "<!ATTLIST a n NMTOKEN #IMPLIED>\n"
      "]>\n";  // the body starts on line 6
  for (const Case& c : {
           Case{"<r>\n  <a/>\n  <b/>\n</r>", 20, 8, 3},  // undeclared element
           Case{"<r>\n  <a n='x y'/>\n</r>", 7, 7, 3},   // attribute value
           Case{"<r>\n  <a>text</a>\n</r>", 19, 7, 3},   // content of EMPTY
       }) {
    TDomImplementation impl;
    std::vector<TdomError> records;
    impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) { records.push_back(*error); };
    TStringStream stream(subset + c.body);
    EXPECT_EQ(domReadValidDocument(impl, stream, u"positions.xml"), nullptr) << c.body;
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const TdomError& e) { return e.Code() == c.code; });
    ASSERT_NE(it, records.end()) << c.body;
    EXPECT_EQ(it->Location().StartLine(), c.line) << c.body;
    EXPECT_EQ(it->Location().StartColumn(), c.column) << c.body;
  }
}

// Positions far out on a long line, and of a start tag over many lines, come
// back whole.
TEST(ValidDocumentReaderPositions, LongLinesAndTallTagsKeepTheirPositions) {
  struct Case {
    std::string body;
    std::int32_t startLine, startColumn, endLine, endColumn;
  };
  const std::string subset = "<!DOCTYPE r [<!ELEMENT r ANY>]>\n";  // the body starts on line 2
  const std::string wide(300000, ' ');
  for (const Case& c : {
           Case{"<r><b/></r>", 2, 4, 2, 7},
           Case{"<r>" + wide + "<b/></r>", 2, 300004, 2, 300007},
           Case{"<r>\n<b" + std::string(12, '\n') + "/></r>", 3, 1, 15, 2},
           Case{"<r>" + wide + "<b" + std::string(12, '\n') + "/></r>", 2, 300004, 14, 2},
       }) {
    TDomImplementation impl;
    std::vector<TdomError> records;
    impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) { records.push_back(*error); };
    TStringStream stream(subset + c.body);
    EXPECT_EQ(domReadValidDocument(impl, stream, u"positions.xml"), nullptr);
    auto it = std::find_if(records.begin(), records.end(), [](const TdomError& e) {
      return e.Code() == ecElementTypeDeclarationNotFound;
    });  // undeclared b
    ASSERT_NE(it, records.end()) << c.startColumn;
    const TdomLocator& at = it->Location();
    EXPECT_EQ(at.StartLine(), c.startLine) << c.startColumn;
    EXPECT_EQ(at.StartColumn(), c.startColumn) << c.startLine;
    EXPECT_EQ(at.EndLine(), c.endLine) << c.startColumn;
    EXPECT_EQ(at.EndColumn(), c.endColumn) << c.startColumn;
  }
}

// Many elements before the one a record names: its position is found past
// the first blocks of the recorded positions, wherever it stands.
TEST(ValidDocumentReaderPositions, RecordsAfterManyElementsKeepTheirPositions) {
  std::string body = "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT b EMPTY>]>\n<r>";
  for (int line = 0; line < 2000; ++line) {
    for (int i = 0; i < 20; ++i) body += "<b/>";
    body += "\n";
  }
  body += "  <b/><c/></r>";
  TDomImplementation impl;
  std::vector<TdomError> records;
  impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) { records.push_back(*error); };
  TStringStream stream(body);
  EXPECT_EQ(domReadValidDocument(impl, stream, u"many.xml"), nullptr);
  auto it = std::find_if(records.begin(), records.end(), [](const TdomError& e) {
    return e.Code() == ecElementTypeDeclarationNotFound;
  });  // undeclared c
  ASSERT_NE(it, records.end());
  EXPECT_EQ(it->Location().StartLine(), 2002);
  EXPECT_EQ(it->Location().StartColumn(), 7);
  EXPECT_EQ(it->Location().EndColumn(), 10);
}

}  // namespace
