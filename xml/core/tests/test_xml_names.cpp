#include <gtest/gtest.h>

#include "xml/core/dom_exception.h"
#include "xml/core/xml_names.h"

namespace {

struct TMatchCase {
  std::u16string_view Text;
  bool Expected;
};

void ExpectMatches(const char* name, bool (*test)(std::u16string_view),
                   std::initializer_list<TMatchCase> cases) {
  for (const TMatchCase& c : cases) {
    std::string text(c.Text.begin(), c.Text.end());  // ASCII cases only
    EXPECT_EQ(test(c.Text), c.Expected) << name << "(\"" << text << "\")";
  }
}

TEST(XmlNames, NamesAndTokens) {
  ExpectMatches("MatchesName", MatchesName,
                {{u"a", true},
                 {u":a", true},
                 {u"_x.y-z:1", true},
                 {u"1a", false},
                 {u"-a", false},
                 {u"", false},
                 {u"a b", false},
                 {u"\u00C0\u00B7", true},
                 {u"\u0300a", false},
                 {u"a\u0300", true}});
  ExpectMatches("MatchesNames", MatchesNames,
                {{u"a b", true},
                 {u"a", true},
                 {u"a  b", false},
                 {u" a", false},
                 {u"a ", false},
                 {u"a\tb", false},
                 {u"", false}});
  ExpectMatches("MatchesNmtoken", MatchesNmtoken,
                {{u"1a", true}, {u"-", true}, {u"", false}, {u"a b", false}});
  ExpectMatches("MatchesNmtokens", MatchesNmtokens,
                {{u"a  b", true}, {u"1 2\t3", true}, {u" a", false}, {u"a ", false}, {u"", false}});
  ExpectMatches("MatchesNCName", MatchesNCName,
                {{u"a", true}, {u"_a.b", true}, {u":a", false}, {u"a:b", false}, {u"", false}});
  ExpectMatches("MatchesQName", MatchesQName,
                {{u"a", true},
                 {u"p:a", true},
                 {u":a", false},
                 {u"p:", false},
                 {u"a:b:c", false},
                 {u"1:a", false},
                 {u"p:1a", false},
                 {u"p::a", false},
                 {u"p:a:", false},
                 {u"_:_", true},
                 {u"p.q-r:a-b.c9", true},
                 {u"p:a b", false},
                 {u"\u00E9:\u00E9\u00B7", true},
                 {u"p:\u0300", false}});
  ExpectMatches(
      "MatchesPITarget", MatchesPITarget,
      {{u"XmL", false}, {u"xml", false}, {u"xml-stylesheet", true}, {u"xm", true}, {u"1x", false}});
}

TEST(XmlNames, References) {
  ExpectMatches("MatchesCharRef", MatchesCharRef,
                {{u"&#65;", true},
                 {u"&#x41;", true},
                 {u"&#xaF;", true},
                 {u"&#X41;", false},
                 {u"&#;", false},
                 {u"&#x;", false},
                 {u"&#6a;", false},
                 {u"&#65", false},
                 {u"&#0;", true}});
  ExpectMatches("MatchesEntityRef", MatchesEntityRef,
                {{u"&amp;", true}, {u"&a:b;", true}, {u"&;", false}, {u"&1;", false}});
  ExpectMatches("MatchesPEReference", MatchesPEReference,
                {{u"%ent;", true}, {u"%;", false}, {u"&ent;", false}});
  ExpectMatches("MatchesReference", MatchesReference,
                {{u"&lt;", true}, {u"&#60;", true}, {u"&#xZZ;", false}});
}

TEST(XmlNames, CharacterData) {
  ExpectMatches("MatchesChars", MatchesChars,
                {{u"", true},
                 {u"ab\t\r\n", true},
                 {u"\U0001F600", true},
                 {u"a\xD800", false},
                 {u"\xDC00z", false},
                 {u"\xD800z", false},
                 {u"\x01", false},
                 {u"\xFFFE", false}});
  ExpectMatches("MatchesWhiteSpace", MatchesWhiteSpace,
                {{u" \t\r\n", true}, {u"", false}, {u" a", false}});
  ExpectMatches("MatchesVersionNum", MatchesVersionNum,
                {{u"1.0", true}, {u"1_0:a-b", true}, {u"", false}, {u"1 0", false}});
  ExpectMatches(
      "MatchesEncName", MatchesEncName,
      {{u"UTF-8", true}, {u"iso_8859.1", true}, {u"8bit", false}, {u"", false}, {u"a:b", false}});
  ExpectMatches(
      "MatchesPubidChars", MatchesPubidChars,
      {{u"", true}, {u"-//W3C//DTD XHTML 1.0//EN", true}, {u"a\"b", false}, {u"a\tb", false}});
  ExpectMatches("MatchesSystemLiteralBody", MatchesSystemLiteralBody,
                {{u"", true}, {u"a'b", true}, {u"a\"b", true}, {u"a'\"b", false}});
  ExpectMatches("MatchesSystemLiteral", MatchesSystemLiteral,
                {{u"\"a.dtd\"", true},
                 {u"'a\"b'", true},
                 {u"'a'b'", false},
                 {u"\"a'", false},
                 {u"\"", false},
                 {u"a", false}});
  ExpectMatches("MatchesAttValue", MatchesAttValue,
                {{u"\"a &amp; b\"", true},
                 {u"'&#x41;'", true},
                 {u"\"a<b\"", false},
                 {u"\"a & b\"", false},
                 {u"\"a&b;\"", true},
                 {u"\"&#xZ;\"", false},
                 {u"'it's'", false},
                 {u"\"it's\"", true},
                 {u"\"\"", true}});
  ExpectMatches("MatchesEntityValueBody", MatchesEntityValueBody,
                {{u"a &x; b", true}, {u"a & b", false}, {u"a'\"", false}, {u"%pe;", true}});
  ExpectMatches("MatchesCDataContent", MatchesCDataContent, {{u"a]]b<&", true}, {u"a]]>b", false}});
  ExpectMatches("MatchesCharDataContent", MatchesCharDataContent,
                {{u"a>b", true}, {u"a<b", false}, {u"a&b", false}});
}

TEST(XmlNames, KeywordsAndNamespaceDeclarations) {
  for (auto s : {u"lt", u"gt", u"amp", u"apos", u"quot"}) EXPECT_TRUE(IsPredefinedEntityName(s));
  EXPECT_FALSE(IsPredefinedEntityName(u"LT"));
  EXPECT_TRUE(MatchesStringType(u"CDATA"));
  EXPECT_FALSE(MatchesStringType(u"cdata"));
  for (auto s : {u"ID", u"IDREF", u"IDREFS", u"ENTITY", u"ENTITIES", u"NMTOKEN", u"NMTOKENS"}) {
    EXPECT_TRUE(MatchesTokenizedType(s));
  }
  EXPECT_FALSE(MatchesTokenizedType(u"NOTATION"));
  EXPECT_TRUE(IsDefaultNamespaceDeclName(u"xmlns"));
  EXPECT_FALSE(IsDefaultNamespaceDeclName(u"xmlns:a"));
  EXPECT_TRUE(IsPrefixedNamespaceDeclName(u"xmlns:a"));
  EXPECT_FALSE(IsPrefixedNamespaceDeclName(u"xmlns:"));
  EXPECT_FALSE(IsPrefixedNamespaceDeclName(u"xmlns:a:b"));
  EXPECT_FALSE(IsPrefixedNamespaceDeclName(u"xmlns"));
}

TEST(XmlNames, SplitQName) {
  std::u16string prefix = u"old", local = u"old";
  EXPECT_TRUE(SplitQName(u"xml:lang", prefix, local));
  EXPECT_EQ(prefix, u"xml");
  EXPECT_EQ(local, u"lang");
  EXPECT_TRUE(SplitQName(u"lang", prefix, local));
  EXPECT_EQ(prefix, u"");
  EXPECT_EQ(local, u"lang");
  EXPECT_FALSE(SplitQName(u"a:b:c", prefix, local));
  EXPECT_EQ(prefix, u"");
  EXPECT_EQ(local, u"");

  EXPECT_EQ(QNamePrefix(u"p:x"), u"p");
  EXPECT_EQ(QNamePrefix(u"x"), u"");
  EXPECT_EQ(QNameLocalName(u"p:x"), u"x");
  EXPECT_THROW(QNameLocalName(u"p:"), EInvalid_Character_Err);
  EXPECT_THROW(QNamePrefix(u"1:x"), EInvalid_Character_Err);
  try {
    QNameLocalName(u":x");
    FAIL();
  } catch (const EInvalid_Character_Err& e) {
    EXPECT_STREQ(e.what(), "Invalid character error.");
  }
}

TEST(XmlNames, WhiteSpaceAndComparison) {
  EXPECT_EQ(TrimSpaces(u"  a b \t "), u"a b \t");
  EXPECT_EQ(TrimSpaces(u"   "), u"");
  EXPECT_EQ(TrimWhiteSpace(u"\r\n a b \t"), u"a b");
  EXPECT_EQ(TrimWhiteSpace(u" \t "), u"");
  EXPECT_EQ(TrimLeadingWhiteSpace(u"\t a "), u"a ");

  std::u16string first, rest;
  SplitAtWhiteSpace(u"name \t more  text \n", first, rest);
  EXPECT_EQ(first, u"name");
  EXPECT_EQ(rest, u"more  text");
  SplitAtWhiteSpace(u"single", first, rest);
  EXPECT_EQ(first, u"single");
  EXPECT_EQ(rest, u"");
  SplitAtWhiteSpace(u" lead", first, rest);
  EXPECT_EQ(first, u"");
  EXPECT_EQ(rest, u"lead");

  EXPECT_GT(CompareOrdinal(u"a", u"B"), 0);
  EXPECT_EQ(CompareOrdinal(u"a", u"B"), 'a' - 'B');
  EXPECT_EQ(CompareOrdinal(u"abc", u"abc"), 0);
  EXPECT_EQ(CompareOrdinal(u"ab", u"abcd"), -2);
  EXPECT_GT(CompareOrdinal(u"\xFFFF", u"\xD800"), 0);  // units, not code points
}

TEST(XmlNames, QuotedLiteralsAndExternalIds) {
  std::u16string literal, rest;
  EXPECT_TRUE(ParseQuotedLiteral(u"'a\"b' tail", literal, rest));
  EXPECT_EQ(literal, u"a\"b");
  EXPECT_EQ(rest, u"tail");
  EXPECT_TRUE(ParseQuotedLiteral(u"\"x\"", literal, rest));
  EXPECT_EQ(rest, u"");
  EXPECT_FALSE(ParseQuotedLiteral(u"\"x\"y", literal, rest));  // no S after the quote
  EXPECT_FALSE(ParseQuotedLiteral(u"\"x", literal, rest));
  EXPECT_FALSE(ParseQuotedLiteral(u"x\"", literal, rest));
  EXPECT_FALSE(ParseQuotedLiteral(u"\"\x01\"", literal, rest));

  std::u16string pub, sys, ndata;
  EXPECT_TRUE(ParseExternalId(u"SYSTEM \"a.dtd\"", false, pub, sys, ndata));
  EXPECT_EQ(sys, u"a.dtd");
  EXPECT_EQ(pub, u"");
  EXPECT_TRUE(ParseExternalId(u"PUBLIC '-//X//EN'\t'b.dtd' NDATA gif", true, pub, sys, ndata));
  EXPECT_EQ(pub, u"-//X//EN");
  EXPECT_EQ(sys, u"b.dtd");
  EXPECT_EQ(ndata, u"gif");
  EXPECT_FALSE(ParseExternalId(u"PUBLIC '-//X//EN' 'b.dtd' NDATA gif", false, pub, sys, ndata));
  EXPECT_EQ(pub, u"");
  EXPECT_FALSE(ParseExternalId(u"PUBLIC 'a\tb' 'b.dtd'", false, pub, sys, ndata));
  EXPECT_FALSE(ParseExternalId(u"PUBLIC '-//X//EN'", false, pub, sys, ndata));
  EXPECT_FALSE(ParseExternalId(u"SYSTEM 'a' junk", true, pub, sys, ndata));
  EXPECT_FALSE(ParseExternalId(u"SYSTEM'a'", false, pub, sys, ndata));
  EXPECT_FALSE(ParseExternalId(u"SYSTEM 'a' NDATA 1x", true, pub, sys, ndata));

  std::u16string inner;
  EXPECT_TRUE(StripBrackets(u"[ x ]", inner));
  EXPECT_EQ(inner, u" x ");
  EXPECT_FALSE(StripBrackets(u"[x", inner));
  EXPECT_TRUE(StripParentheses(u"(a|b)", inner));
  EXPECT_EQ(inner, u"a|b");
  EXPECT_FALSE(StripParentheses(u"(", inner));
  EXPECT_EQ(EscapeQuotes(u"say \"it's\""), u"say &#34;it&#39;s&#34;");
}

}  // namespace
