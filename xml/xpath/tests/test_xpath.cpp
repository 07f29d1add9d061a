#include <gtest/gtest.h>

#include <string>

#include "unicode/codecs.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/xpath/xpath.h"

namespace {

const std::u16string kTei = u"http://www.tei-c.org/ns/1.0";

// Every element that a case may select carries an id.
const char* const kEdition = R"(<TEI xmlns="http://www.tei-c.org/ns/1.0" xmlns:x="urn:x" id="tei">
 <text id="text"><body id="body">
  <div id="ed" type="edition">
   <div id="b1" n="1"><head id="h1">One</head>
     <div id="c11" n="1"><p id="p111" n="1">a</p><l id="l1" n="1">x</l>
       <lg id="lg"><l id="l2" n="2">y</l></lg></div>
     <div id="c12" n="2"><div id="inner" n="2"><seg id="s1" n="1"/></div></div>
   </div>
   <div id="b2" n="2" x:k="v"><p id="p2" x:n="9"/><head id="h2">A &amp; <hi id="hi">B</hi><![CDATA[<C>]]></head></div>
  </div>
 </body></text>
 <x:div id="xd" n="1"/>
</TEI>)";

class XPathTest : public ::testing::Test {
 protected:
  TdomDocument* read(const char* text) {
    handle = domNamespaceReadBytes(impl, text, u"case.xml").Document;
    return handle.get();
  }
  // The ids of what expression selects, joined by spaces.
  std::string select(TdomNode* context, const std::u16string& expression,
                     const TXmlXPathVariables& variables = {}) {
    TXmlXPathCompiled c =
        TXmlXPathExpression::Compile(expression, handle->documentElement(), {{u"tei", kTei}});
    if (!c.Ok()) return "error: " + WideToUTF8(c.Error.Text());
    std::string ids;
    for (TdomNode* n : c.Expression.Evaluate(context, variables)) {
      if (!ids.empty()) ids += ' ';
      if (n->nodeType() == ELEMENT_NODE) {
        ids += WideToUTF8(static_cast<TdomElement*>(n)->getAttributeNS(u"", u"id"));
      } else {
        ids += '#';
        ids += WideToUTF8(n->nodeName());
      }
    }
    return ids;
  }

  TDomImplementation impl;
  TdomDocumentHandle handle;
};

struct TCase {
  const char16_t* Expression;
  const char* Expected;
};

TEST_F(XPathTest, SelectsWhatRepositoriesWrite) {
  const TCase cases[] = {
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='1']", "b1"},
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n]", "b1 b2"},
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='1']/tei:div[@n='2']", "c12"},
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='1']//tei:l[@n]", "l1 l2"},
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n='1']//tei:seg[@n='1']", "s1"},
      {u" / tei:TEI / tei:text [ @id = \"text\" ] ", "text"},
      {u"//tei:l", "l1 l2"},
      {u"//tei:div[@n='2']", "c12 inner b2"},
      // Nested contexts: document order, each node once.
      {u"//tei:div//tei:div", "b1 c11 c12 inner b2"},
      {u"//tei:div/tei:div", "b1 c11 c12 inner b2"},
      {u"//tei:div/descendant::tei:div", "b1 c11 c12 inner b2"},
      {u"//tei:div/*[self::tei:p or self::tei:l]", "p111 l1 p2"},
      // Children of contexts inside one another interleave.
      {u"//tei:div[@n='1']/*", "h1 c11 p111 l1 lg c12"},
      {u"//tei:div[@n='2']/*", "inner s1 p2 h2"},
      // Results of "//" that do not nest, then a child step.
      {u"//tei:lg/tei:l", "l2"},
      {u"//tei:head/tei:hi", "hi"},
      {u"/descendant-or-self::tei:div/tei:div", "b1 c11 c12 inner b2"},
      {u"//*[self::tei:p or self::tei:l][@n='1']", "p111 l1"},
      {u"//tei:div[@n][tei:head]", "b1 b2"},
      {u"//tei:div[@type='edition'][tei:div]", "ed"},
      {u"//tei:div[@n='1' and tei:head]", "b1"},
      {u"//tei:div[(@n='1' or @n='2') and not(tei:div)]", "c11 inner b2"},
      {u"//tei:div[not(@n)]", "ed"},
      {u"//tei:div[@n!='1']", "c12 inner b2"},
      {u"//tei:div['1'=@n]", "b1 c11"},
      {u"//tei:div[@n=2]", "c12 inner b2"},
      {u"//tei:head[.='One']", "h1"},
      {u"//tei:head[self::tei:head='One']", "h1"},
      {u"//tei:div[tei:head='One']", "b1"},
      {u"//tei:head[.='A & B<C>']", "h2"},
      {u"//x:div", "xd"},
      {u"//x:*", "xd"},
      {u"/tei:TEI/*", "text xd"},
      {u"//tei:div[@x:k='v']", "b2"},
      {u"//tei:div[@*='edition']", "ed"},
      // An attribute in a namespace is not the unprefixed one.
      {u"//tei:p[@n]", "p111"},
      {u"//tei:p[@x:n='9']", "p2"},
      // Unprefixed names are in no namespace.
      {u"//div", ""},
      {u"//tei:nothing", ""},
      // Positions count per parent, as "//" means descendant-or-self::node()/child.
      {u"//tei:l[1]", "l1 l2"},
      {u"//tei:div/tei:div[2]", "c12 b2"},
      {u"//tei:div[@n][2]", "c12 b2"},
      {u"descendant::tei:div[1]", "ed"},
      {u"/tei:TEI/self::tei:TEI[1]", "tei"},
      {u"/tei:TEI/self::tei:TEI[2]", ""},
      {u"/descendant-or-self::tei:TEI/child::tei:text/self::node()", "text"},
      {u"/tei:TEI/./tei:text", "text"},
      {u"/", "##document"},
  };
  TdomDocument* doc = read(kEdition);
  ASSERT_TRUE(doc);
  for (const TCase& c : cases) {
    EXPECT_EQ(select(doc, c.Expression), c.Expected) << WideToUTF8(c.Expression);
    // A level selects the same nodes, whichever step holds it.
    TXmlXPathCompiled compiled =
        TXmlXPathExpression::Compile(c.Expression, nullptr, {{u"tei", kTei}, {u"x", u"urn:x"}});
    ASSERT_TRUE(compiled.Ok()) << WideToUTF8(c.Expression);
    const std::vector<TdomNode*> nodes = compiled.Expression.Evaluate(doc);
    for (std::size_t holder = 0; holder <= compiled.Expression.Steps(); ++holder) {
      std::vector<TdomNode*> level;
      for (const TXmlXPathLevelNode& n : compiled.Expression.EvaluateLevel(doc, holder, u"", u"n"))
        level.push_back(n.Node);
      EXPECT_EQ(level, nodes) << WideToUTF8(c.Expression) << " held at " << holder;
    }
  }
}

// What a level gives beside each node: "id:holder:value", "-" for none.
TEST_F(XPathTest, LevelsGiveEachNodeItsHolderAndValue) {
  struct TLevelCase {
    const char16_t* Expression;
    std::size_t HolderSteps;
    const char16_t* AttributeUri;
    const char* Expected;
  };
  const TLevelCase cases[] = {
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n]//tei:l[@n]", 5, u"", "l1:b1:1 l2:b1:2"},
      {u"/tei:TEI/tei:text/tei:body/tei:div/tei:div[@n]/tei:div", 5, u"", "c11:b1:1 c12:b1:2"},
      // Contexts inside one another: the innermost holds.
      {u"//tei:div[@n]/tei:div[@n]", 1, u"", "c11:b1:1 c12:b1:2 inner:c12:2"},
      {u"//tei:div[@n]//tei:seg", 1, u"", "s1:inner:1"},
      {u"//tei:div[@n]/tei:div[1]", 1, u"", "c11:b1:1 inner:c12:2"},
      {u"//tei:div[@n]//tei:div[1]", 1, u"", "c11:b1:1 inner:c12:2"},
      {u"/tei:TEI/descendant-or-self::node()/tei:seg", 2, u"", "s1:inner:1"},
      {u"//tei:div[@n]/self::node()", 1, u"", "b1:b1:1 c11:c11:1 c12:c12:2 inner:inner:2 b2:b2:2"},
      // Held by the start node, by the nodes themselves, by none.
      {u"//tei:l", 0, u"", "l1:#document:1 l2:#document:2"},
      {u"//tei:lg/tei:l", 2, u"", "l2:l2:2"},
      {u"//tei:l", 2, u"", "l1:-:1 l2:-:2"},
      {u"//tei:head", 1, u"", "h1:h1:- h2:h2:-"},
      {u"//tei:div[@n='2']", 1, u"urn:x", "c12:c12:- inner:inner:- b2:b2:v"},
  };
  TdomDocument* doc = read(kEdition);
  ASSERT_TRUE(doc);
  auto name = [](const TdomNode* n) {
    if (!n) return std::string("-");
    if (n->nodeType() != ELEMENT_NODE) return WideToUTF8(n->nodeName());
    return WideToUTF8(static_cast<const TdomElement*>(n)->getAttributeNS(u"", u"id"));
  };
  for (const TLevelCase& c : cases) {
    TXmlXPathCompiled compiled =
        TXmlXPathExpression::Compile(c.Expression, nullptr, {{u"tei", kTei}});
    ASSERT_TRUE(compiled.Ok()) << WideToUTF8(c.Expression);
    const std::u16string local = std::u16string_view(c.AttributeUri).empty() ? u"n" : u"k";
    std::string got;
    for (const TXmlXPathLevelNode& n :
         compiled.Expression.EvaluateLevel(doc, c.HolderSteps, c.AttributeUri, local)) {
      if (!got.empty()) got += ' ';
      got += name(n.Node) + ':' + name(n.Holder) + ':' + (n.HasValue ? WideToUTF8(n.Value) : "-");
    }
    EXPECT_EQ(got, c.Expected) << WideToUTF8(c.Expression);
  }
  // Values as the attribute's value: references expanded, white space normalized.
  doc = read("<r><e n='1&amp;2'/><e n='a&#9;b\nc'/><e n='plain'/></r>");
  ASSERT_TRUE(doc);
  TXmlXPathCompiled all = TXmlXPathExpression::Compile(u"//e", nullptr);
  for (const TXmlXPathLevelNode& n : all.Expression.EvaluateLevel(doc, 0, u"", u"n")) {
    EXPECT_TRUE(n.HasValue);
    EXPECT_EQ(n.Value, static_cast<TdomElement*>(n.Node)->getAttributeNS(u"", u"n"));
  }
}

TEST_F(XPathTest, RelativePathsAndVariables) {
  TdomDocument* doc = read(kEdition);
  ASSERT_TRUE(doc);
  TdomElement* root = doc->documentElement();
  EXPECT_EQ(select(root, u"tei:text/tei:body"), "body");
  EXPECT_EQ(select(root, u".//tei:seg"), "s1");
  // An absolute path starts at the document whatever the context.
  EXPECT_EQ(select(root, u"/tei:TEI"), "tei");
  // A value with quotes of both kinds needs no quoting as a variable.
  EXPECT_EQ(select(doc, u"//tei:div[@n=$a]/tei:div[@n=$b]", {{u"a", u"1"}, {u"b", u"2"}}), "c12");
  EXPECT_EQ(select(doc, u"//tei:div[@n=$a]", {{u"a", u"'\"<"}}), "");
  EXPECT_EQ(select(doc, u"//tei:div[@n=$unbound]"), "");
  TdomElement* b1 =
      root->firstElementChild()->firstElementChild()->firstElementChild()->firstElementChild();
  EXPECT_EQ(select(b1, u"descendant-or-self::tei:div[@n='1']"), "b1 c11");
  EXPECT_EQ(select(b1, u"descendant-or-self::tei:div[@n='1']//tei:l"), "l1 l2");
}

// One name as elements and attributes of a document carry it in several
// forms: under two prefixes and as the default namespace, and on nodes made
// without namespaces beside nodes read with them.
TEST_F(XPathTest, OneNameInEveryFormItTakes) {
  TdomDocument* doc = read(R"(<r xmlns:a="urn:t" xmlns:b="urn:t">
    <l xmlns="urn:t" id="d" n="1"/><a:l id="a" n="2"/><b:l id="b"/><b:l id="bn" b:n="3"/>
    <l id="none" n="4"/></r>)");
  ASSERT_TRUE(doc);
  TdomElement* plain = doc->createElement(u"l");
  plain->setAttribute(u"id", u"plain");
  plain->setAttribute(u"n", u"5");
  doc->documentElement()->appendChild(plain);
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"//t:l", "d a b bn"},     {u"//t:l[@n]", "d a"},
      {u"//t:l[@t:n]", "bn"},     {u"//t:l[@n='2' or @t:n='3']", "a bn"},
      {u"//l", "none plain"},     {u"//l[@n='5']", "plain"},
      {u"//l[@n!='4']", "plain"},
  };
  for (const auto& [expression, expected] : cases) {
    TXmlXPathCompiled c = TXmlXPathExpression::Compile(expression, nullptr, {{u"t", u"urn:t"}});
    ASSERT_TRUE(c.Ok()) << WideToUTF8(expression);
    std::string ids;
    for (TdomNode* n : c.Expression.Evaluate(doc)) {
      if (!ids.empty()) ids += ' ';
      auto* e = static_cast<TdomElement*>(n);
      ids +=
          WideToUTF8(e->isNamespaceNode() ? e->getAttributeNS(u"", u"id") : e->getAttribute(u"id"));
    }
    EXPECT_EQ(ids, expected) << WideToUTF8(expression);
  }
}

TEST_F(XPathTest, PrefixesResolveInScopeBeforeTheCallersBindings) {
  TdomDocument* doc = read(R"(<r xmlns:tei="urn:other"><tei:div id="other"/></r>)");
  ASSERT_TRUE(doc);
  EXPECT_EQ(select(doc, u"//tei:div"), "other");
  TXmlXPathCompiled c = TXmlXPathExpression::Compile(u"//tei:div", nullptr, {{u"tei", kTei}});
  ASSERT_TRUE(c.Ok());
  EXPECT_TRUE(c.Expression.Evaluate(doc).empty());
  TXmlXPathCompiled xml = TXmlXPathExpression::Compile(u"//*[@xml:lang]", nullptr);
  EXPECT_TRUE(xml.Ok());
}

TEST_F(XPathTest, UnknownSyntaxIsAnErrorWithItsPosition) {
  struct TError {
    const char16_t* Expression;
    std::size_t Position;
    const char* Message;
  };
  const TError errors[] = {
      {u"", 0, "the expression is empty"},
      {u"//tei:div[@n='1'", 16, "\"]\" is expected; unexpected end of the expression"},
      {u"//tei:div[@n='1", 13, "the literal is not closed"},
      {u"/tei:TEI/..", 9, "the parent step \"..\" is not supported"},
      {u"//tei:div | //tei:p", 10, "unions (\"|\") are not supported"},
      {u"//foo:div", 2, "the prefix \"foo\" is not bound to a namespace"},
      {u"//tei:div[position()=1]", 10, "the function \"position()\" is not supported"},
      {u"//tei:div[@n<2]", 12, "the operator \"<\" is not supported"},
      {u"ancestor::tei:div", 0, "the axis \"ancestor\" is not supported"},
      {u"//tei:div/@n", 10, "attribute steps are not supported"},
      {u"//tei:div[tei:p/tei:l]", 15, "paths inside predicates are not supported"},
      {u"//tei:div[0]", 2, "a position must be a whole number from 1"},
      {u"//text()", 2, "the node test or function \"text()\" is not supported"},
      {u"//tei:div]", 9, "unexpected \"]\""},
      {u"//tei:div[]", 10, "a value is expected here; unexpected \"]\""},
      {u"//tei:div[not(@n)=1]", 10, "this operand cannot be compared"},
      {u"tei:", 4, "a local name is expected after the prefix; unexpected end of the expression"},
  };
  for (const TError& e : errors) {
    TXmlXPathCompiled c = TXmlXPathExpression::Compile(e.Expression, nullptr, {{u"tei", kTei}});
    EXPECT_FALSE(c.Ok()) << WideToUTF8(e.Expression);
    EXPECT_EQ(c.Error.Position, e.Position) << WideToUTF8(e.Expression);
    EXPECT_EQ(WideToUTF8(c.Error.Message), e.Message) << WideToUTF8(e.Expression);
  }
  TXmlXPathCompiled c = TXmlXPathExpression::Compile(u"/a/..", nullptr);
  EXPECT_EQ(WideToUTF8(c.Error.Text()),
            "cannot evaluate \"/a/..\" at position 3: the parent step \"..\" is not supported");
  std::u16string deep(200, u'(');
  EXPECT_FALSE(TXmlXPathExpression::Compile(u"//a[" + deep + u"@n", nullptr).Ok());
}

// More names than an evaluation keeps answers for at once.
TEST_F(XPathTest, ManyNamesInOneEvaluation) {
  std::string text = "<r>";
  for (int i = 0; i < 300; ++i)
    text += "<e" + std::to_string(i) + " id='" + std::to_string(i) + "' n='" +
            std::to_string(i % 2) + "'/>";
  TdomDocument* doc = read((text + "<e7 id='again' n='1'/></r>").c_str());
  ASSERT_TRUE(doc);
  EXPECT_EQ(select(doc, u"//e7[@n='1']"), "7 again");
  // Names by the thousand, beyond what a walk matches up front.
  std::string many = "<r>";
  for (int i = 0; i < 5000; ++i) many += "<f" + std::to_string(i) + "/>";
  TdomDocument* large = read((many + "<f7 id='7' n='1'/><f7 id='8'/></r>").c_str());
  ASSERT_TRUE(large);
  EXPECT_EQ(select(large, u"//f7[@n='1']"), "7");
  doc = read((text + "<e7 id='again' n='1'/></r>").c_str());
  EXPECT_EQ(select(doc, u"//*[self::e299 or self::e0 or self::e150]"), "0 150 299");
  TXmlXPathCompiled odd = TXmlXPathExpression::Compile(u"/r/*[@n='1']", nullptr);
  EXPECT_EQ(odd.Expression.Evaluate(doc).size(), 151u);
}

TEST_F(XPathTest, DeepDocumentsNeedNoRecursion) {
  TdomDocument* doc = impl.createDocument(u"e", nullptr);
  TdomNode* at = doc->documentElement();
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) at = at->appendChild(doc->createElement(u"e"));
  static_cast<TdomElement*>(at)->setAttribute(u"n", u"last");
  for (const char16_t* expression : {u"//e[@n]", u"//e//e[@n='last']", u"//e/e[@n]"}) {
    TXmlXPathCompiled c = TXmlXPathExpression::Compile(expression, nullptr);
    ASSERT_TRUE(c.Ok());
    std::vector<TdomNode*> found = c.Expression.Evaluate(doc);
    ASSERT_EQ(found.size(), 1u) << WideToUTF8(expression);
    EXPECT_EQ(found[0], at);
  }
  TXmlXPathCompiled all = TXmlXPathExpression::Compile(u"//e/e", nullptr);
  EXPECT_EQ(all.Expression.Evaluate(doc).size(), static_cast<size_t>(kDepth));
  impl.freeDocument(doc);
}

}  // namespace
