// The standard read turns a valid tree namespace-aware in place where it can
// and copies it where it cannot; either way the document must be the one the
// copy through the DOM reader and the builder makes, with the same records.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/stream.h"
#include "xml/core/dom_error.h"
#include "xml/core/locator.h"
#include "xml/core/wide_string_list.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"
#include "xml/io/dtd/valid_document_reader.h"
#include "xml/io/parser/xml_to_dom_parser.h"
#include "xml/schema/as_model.h"

namespace {

struct TRead {
  TdomDocument* document = nullptr;
  // Code, place and text of each record.
  std::vector<std::string> records;
};

void Collect(TDomImplementation& impl, std::vector<std::string>& records) {
  impl.OnError = [&records](TDomImplementation*, TdomError* error, bool&) {
    const TdomLocator& at = error->Location();
    records.push_back(std::to_string(error->Code()) + " " + std::to_string(at.StartLine()) + ":" +
                      std::to_string(at.StartColumn()) + "-" + std::to_string(at.EndLine()) + ":" +
                      std::to_string(at.EndColumn()) + " " +
                      std::string(error->RelatedText().begin(), error->RelatedText().end()));
  };
}

template <class ReadFn>
TRead Read(TDomImplementation& impl, const std::string& text, ReadFn read) {
  TRead result;
  Collect(impl, result.records);
  TStringStream stream(text);
  result.document = read(impl, stream, u"file:///t.xml");
  return result;
}

TRead StandardRead(TDomImplementation& impl, const std::string& text) {
  return Read(impl, text, [](TDomImplementation& i, TStream& s, const std::u16string& id) {
    return domReadValidDocument(i, s, id);
  });
}

TRead CopyRead(TDomImplementation& impl, const std::string& text) {
  return Read(impl, text, domReadValidDocumentByCopy);
}

void ExpectSameNode(const TdomNode* a, const TdomNode* b) {
  ASSERT_EQ(a->nodeType(), b->nodeType());
  EXPECT_EQ(a->nodeName(), b->nodeName());
  EXPECT_EQ(a->nodeValue(), b->nodeValue());
  EXPECT_EQ(a->namespaceURI(), b->namespaceURI());
  EXPECT_EQ(a->prefix(), b->prefix());
  EXPECT_EQ(a->localName(), b->localName());
  EXPECT_EQ(a->isNamespaceNode(), b->isNamespaceNode());
  EXPECT_EQ(a->isReadOnly(), b->isReadOnly());
  EXPECT_EQ(a->hasAttributes(), b->hasAttributes());
  if (a->hasAttributes() && b->hasAttributes()) {
    TdomNamedNodeMap* ma = a->attributes();
    TdomNamedNodeMap* mb = b->attributes();
    EXPECT_EQ(ma->namespaceAware(), mb->namespaceAware());
    ASSERT_EQ(ma->length(), mb->length());
    for (int i = 0; i < ma->length(); ++i) {
      auto* x = static_cast<TdomAttr*>(ma->item(i));
      auto* y = static_cast<TdomAttr*>(mb->item(i));
      ExpectSameNode(x, y);
      EXPECT_EQ(x->specified(), y->specified());
      EXPECT_EQ(x->attrKind(), y->attrKind());
      EXPECT_EQ(x->isId(), y->isId());
      EXPECT_EQ(x->value(), y->value());
    }
    // Lookups through the namespace-aware family work on both.
    if (ma->length() > 0) {
      auto* first = static_cast<TdomAttr*>(mb->item(0));
      EXPECT_EQ(ma->getNamedItemNS(first->namespaceURI(), first->localName()) != nullptr,
                mb->getNamedItemNS(first->namespaceURI(), first->localName()) != nullptr);
    }
  }
  ASSERT_EQ(a->childCount(), b->childCount())
      << std::string(a->nodeName().begin(), a->nodeName().end());
  for (TdomNode *x = a->firstChild(), *y = b->firstChild(); x && y;
       x = x->nextSibling(), y = y->nextSibling())
    ExpectSameNode(x, y);
}

void ExpectSameRead(const std::string& text, bool valid) {
  TDomImplementation standardImpl, copyImpl;
  TRead standard = StandardRead(standardImpl, text);
  TRead copy = CopyRead(copyImpl, text);
  EXPECT_EQ(standard.records, copy.records);
  ASSERT_EQ(standard.document != nullptr, valid);
  ASSERT_EQ(copy.document != nullptr, valid);
  EXPECT_EQ(standardImpl.documents()->length(), copyImpl.documents()->length());
  EXPECT_EQ(standardImpl.asModels().size(), copyImpl.asModels().size());
  if (!standard.document) return;
  const TdomDocument& a = *standard.document;
  const TdomDocument& b = *copy.document;
  EXPECT_EQ(a.systemId(), b.systemId());
  EXPECT_EQ(a.documentURI(), b.documentURI());
  EXPECT_EQ(a.xmlVersion(), b.xmlVersion());
  EXPECT_EQ(a.xmlEncoding(), b.xmlEncoding());
  EXPECT_EQ(a.xmlStandalone(), b.xmlStandalone());
  EXPECT_EQ(a.asModels()->length(), b.asModels()->length());
  EXPECT_EQ(a.idTable()->Count(), b.idTable()->Count());
  EXPECT_EQ(a.modified(), b.modified());
  ExpectSameNode(&a, &b);
}

const char* const kSubset = R"(<!DOCTYPE r [
<!ELEMENT r (a | b | c | p:d | e)*>
<!ATTLIST r xmlns CDATA #IMPLIED xmlns:p CDATA #IMPLIED xmlns:q CDATA #IMPLIED
  id ID #IMPLIED>
<!ELEMENT a (#PCDATA | b)*>
<!ATTLIST a xml:lang CDATA #IMPLIED p:x CDATA #IMPLIED q:x CDATA #IMPLIED
  xmlns:p CDATA #IMPLIED t (u | v) "u" ref IDREF #IMPLIED>
<!ELEMENT b EMPTY>
<!ATTLIST b xmlns:q CDATA #FIXED "urn:q" q:k CDATA "dflt">
<!ELEMENT c ANY>
<!ELEMENT p:d (#PCDATA)>
<!ATTLIST p:d id ID #IMPLIED>
<!ELEMENT e (#PCDATA)>
<!ATTLIST e xmlns:u CDATA #IMPLIED>
<!ENTITY mark "<b/>text">
<!ENTITY word "word">
]>
)";

std::string Doc(const std::string& body) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kSubset + body + "\n";
}

TEST(NamespaceConversion, ValidTreesComeOutAsTheCopyMakesThem) {
  const std::vector<std::pair<std::string, bool>> bodies = {
      // Declarations on the root and inside, defaults that declare a prefix.
      {"<r xmlns=\"urn:d\" xmlns:p=\"urn:p\" id=\"i1\"><a xml:lang=\"en\" p:x=\"1\" ref=\"i1\">"
       "x &amp; y<b/>z</a><p:d id=\"i2\">d</p:d><b q:k=\"set\"/></r>",
       true},
      // Entities whose content holds markup and text, beside predefined ones.
      {"<r xmlns:p=\"urn:p\"><a>one &mark; two &word;&lt;&gt;</a><c>&word;<!--c--><?pi x?>"
       "<![CDATA[cd]]>&word;</c></r>",
       true},
      // Texts that expansion leaves side by side, and empty ones.
      {"<r><a>&word;&word;</a><a></a><c>&word;<![CDATA[]]>&word;</c></r>", true},
      // A declaration bound again below, and attributes in two namespaces.
      {"<r xmlns:p=\"urn:p\" xmlns:q=\"urn:q\"><a xmlns:p=\"urn:p2\" p:x=\"1\" q:x=\"2\"/></r>",
       true},
      // One prefix bound again on one of several siblings and back: the same
      // names resolve under each binding in turn.
      {"<r xmlns:p=\"urn:p\"><a p:x=\"1\"/><a xmlns:p=\"urn:p2\" p:x=\"2\"/><a p:x=\"3\"/>"
       "<p:d>d</p:d></r>",
       true},
      // Namespace errors the copy reports: an unbound prefix, one attribute twice.
      {"<r><e xmlns:u=\"\"/></r>", false},
      {"<r xmlns:p=\"urn:p\" xmlns:q=\"urn:p\"><a p:x=\"1\" q:x=\"2\"/></r>", false},
      {"<r><p:d>unbound</p:d></r>", false},
      // Declarations whose literal holds a reference or a quote go the copy's way.
      {"<r xmlns:p=\"urn:&amp;p\"><p:d>d</p:d></r>", false},
      {"<r xmlns:p='urn:\"p'><p:d>d</p:d></r>", true},
      // A processing instruction whose target holds a colon.
      {"<r><?a:b data?></r>", false},
  };
  for (const auto& [body, valid] : bodies) {
    SCOPED_TRACE(body);
    ExpectSameRead(Doc(body), valid);
  }
}

// References to the predefined entities are built as text where validation
// would expand them that way; the records and the tree stay the copy's.
TEST(NamespaceConversion, PredefinedReferencesComeOutAsExpanded) {
  const std::string declared =
      "<!DOCTYPE r [<!ELEMENT r (#PCDATA | e | k)*><!ELEMENT e EMPTY>"
      "<!ELEMENT k (e)*>";
  const std::vector<std::pair<std::string, bool>> texts = {
      {declared + "]><r>a&amp;b&lt;&gt;&apos;&quot;c<e/>&amp;</r>", true},
      // In an EMPTY element and in element content they are still content.
      {declared + "]><r><e>&amp;</e></r>", false},
      {declared + "]><r><k>&lt;</k></r>", false},
      // A subset that declares one of them keeps every reference a node.
      {declared + "<!ENTITY amp \"&#38;#38;\">]><r>a&amp;b</r>", true},
      {declared + "<!ENTITY lt \"&#38;#60;\">]><r>a&lt;b<e/></r>", true},
      {declared + "<!ENTITY % p \"\">%p;]><r>a&amp;b</r>", true},
  };
  for (const auto& [text, valid] : texts) {
    SCOPED_TRACE(text);
    ExpectSameRead(text, valid);
  }
}

// The namespace-aware read without validation converts in place too; its
// records and tree are the copy's.
TEST(NamespaceConversion, NamespaceReadComesOutAsTheCopyMakesIt) {
  const std::string tei =
      "<?xml version=\"1.0\"?>\n<?xml-model href=\"x.rng\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n  <teiHeader xml:lang=\"eng\">\n"
      "    <title>A &amp; B</title>\n  </teiHeader>\n  <text><body><div n=\"1\">"
      "<p>Gallia &lt;est&gt; omnis<!-- c --><note>n</note>&#32;&unknown;</p></div></body></text>"
      "\n</TEI>\n";
  const std::vector<std::string> texts = {
      tei,
      // A subset: its defaults are added first, its entities stay references.
      Doc("<r xmlns:p=\"urn:p\"><a p:x=\"1\">one &word; &amp;</a><b/><p:d>d</p:d></r>"),
      // Namespace errors the copy reports, and a reference with a colon.
      "<r><p:d/></r>",
      "<r xmlns:p=\"urn:p\" xmlns:q=\"urn:p\"><a p:x=\"1\" q:x=\"2\"/></r>",
      "<r>&a:b;</r>",
      // Texts side by side after a reference the first parse kept as a node.
      "<r>a<![CDATA[]]>b</r>",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    TDomImplementation fastImpl, copyImpl;
    TRead fast =
        Read(fastImpl, text, [](TDomImplementation& i, TStream& s, const std::u16string& id) {
          return domReadNamespaceDocument(i, s, id);
        });
    TRead copy = Read(copyImpl, text, domReadNamespaceDocumentByCopy);
    EXPECT_EQ(fast.records, copy.records);
    ASSERT_EQ(fast.document != nullptr, copy.document != nullptr);
    EXPECT_EQ(fastImpl.documents()->length(), copyImpl.documents()->length());
    EXPECT_EQ(fastImpl.asModels().size(), copyImpl.asModels().size());
    if (fast.document) ExpectSameNode(fast.document, copy.document);
  }
}

// Which plain trees are converted in place, and that each converted one is
// what the rebuild makes of the same text.
TEST(NamespaceConversion, PlainTreesConvertInPlaceWhereTheCopyWouldKeepThem) {
  const std::vector<std::pair<std::string, bool>> texts = {
      {"<r/>", true},
      {"<r xmlns=\"urn:d\"><a b=\"1\">t</a></r>", true},
      {"<p:r xmlns:p=\"urn:p\" xml:lang=\"la\"><a p:b=\"1\"/></p:r>", true},
      {"<r>a &amp; b &lt; c<!--x--><?pi y?></r>", true},
      {"<!DOCTYPE r [<!ENTITY w \"word\">]><r>&w;</r>", true},
      {"<!DOCTYPE r [<!ENTITY a:b \"x\">]><r>&a:b;</r>", false},
      {"<p:r/>", false},
      {"<r><?a:b y?></r>", false},
  };
  for (const auto& [text, converts] : texts) {
    SCOPED_TRACE(text);
    TDomImplementation impl;
    TXmlToDomParser parser;
    parser.SetDOMImpl(&impl);
    TdomDocument* plain = parser.StringToDocument(text);
    ASSERT_NE(plain, nullptr);
    TdomDocument* copy = nullptr;
    try {
      copy = domRebuildWithNamespaces(impl, plain);
    } catch (const Exception&) {
      // A namespace error the rebuild reports.
    }
    EXPECT_EQ(domConvertNamespacesInPlace(*plain), converts);
    if (converts) {
      ASSERT_NE(copy, nullptr);
      ExpectSameNode(plain, copy);
    }
  }
}

TEST(NamespaceConversion, ConvertedDocumentAnswersTheNamespaceFamily) {
  TDomImplementation impl;
  TRead read = StandardRead(
      impl, Doc("<r xmlns:p=\"urn:p\" id=\"i1\"><a p:x=\"1\">t</a><p:d id=\"i2\">d</p:d></r>"));
  ASSERT_NE(read.document, nullptr);
  TdomElement* root = read.document->documentElement();
  EXPECT_THROW(root->getAttribute(u"id"), ENamespace_Err);
  EXPECT_EQ(root->getAttributeNS(u"", u"id"), u"i1");
  TdomElement* d = root->firstElementChildNS(u"urn:p", u"d");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->prefix(), u"p");
  // As after a copy, validation's ID table and models are gone.
  EXPECT_EQ(read.document->getElementById(u"i2"), nullptr);
  EXPECT_EQ(read.document->asModels()->length(), 0);
  EXPECT_TRUE(impl.asModels().empty());
  // The converted tree keeps working as a tree.
  TdomElement* e = read.document->createElementNS(u"urn:p", u"p:d");
  root->appendChild(e);
  EXPECT_EQ(root->lastElementChild(), e);
}

}  // namespace
