// One expansion bound for the whole document: content, attribute values and
// attribute defaults all count against it, so a small document cannot make
// the standard read expand (and spend time and memory on) far more text than
// it holds. Each shape is refused with a record naming the entity, or the
// attribute whose default could no longer be applied.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unicode/codecs.h"
#include "xml/core/internal/error_codes.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/dtd_to_as_parser.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/schema/as_model.h"

namespace {

// lol0 holds three characters, each further level ten references to the
// one below: lol5 stands for 300,000 characters.
std::string Laughs(int levels = 5) {
  std::string subset = "<!ENTITY lol0 'abc'>\n";
  for (int i = 1; i <= levels; ++i) {
    subset += "<!ENTITY lol" + std::to_string(i) + " '";
    for (int j = 0; j < 10; ++j) subset += "&lol" + std::to_string(i - 1) + ";";
    subset += "'>\n";
  }
  return subset;
}

std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

struct TBombCase {
  const char* shape;
  std::string document;
  std::u16string entity;  // what the record names, or its start
};

// Attribute defaults applied on many elements, without a single reference:
// each copy of a default is text the document did not hold.
std::vector<TBombCase> DefaultCases() {
  const std::string head = "<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n<!ELEMENT e EMPTY>\n";
  std::string many = "<!ATTLIST e";
  for (int i = 0; i < 1000; ++i)
    many += " a" + std::to_string(i) + " CDATA '" + Repeat("x", 16) + "'";
  std::string prefixes = "<!ATTLIST e";
  for (int i = 0; i < 500; ++i)
    prefixes += " xmlns:p" + std::to_string(i) + " CDATA 'urn:x:" + std::to_string(i) + "'";
  // The workbench's own vocabulary, its namespace declared by a default as
  // a structure document declares it.
  const std::string structure =
      "<!DOCTYPE vek:table [\n<!ELEMENT vek:table (vek:item*)>\n<!ELEMENT vek:item EMPTY>\n"
      "<!ATTLIST vek:table xmlns:vek CDATA #FIXED 'urn:vek'>\n"
      "<!ATTLIST vek:item vek:note CDATA '" +
      Repeat("abcdefghij", 1000) + "'>\n]>\n<vek:table>" + Repeat("<vek:item/>\n", 20000) +
      "</vek:table>";
  return {
      {"a long literal default",
       head + "<!ATTLIST e a CDATA '" + Repeat("v", 10240) + "'>\n]>\n<doc>" +
           Repeat("<e/>\n", 100000) + "</doc>",
       u"a"},
      {"many short defaults", head + many + ">\n]>\n<doc>" + Repeat("<e/>\n", 20000) + "</doc>",
       u"a"},
      {"namespace declarations by default",
       head + prefixes + ">\n]>\n<doc>" + Repeat("<e/>\n", 20000) + "</doc>", u"xmlns:p"},
      {"a structure document", structure, u"vek:note"},
  };
}

// The refusal of one shape: no document, and the spent bound named once.
void ExpectRefused(const TBombCase& c, const TdomReadResult& read) {
  EXPECT_FALSE(read.Ok()) << c.shape;
  int bounds = 0;
  for (const TdomError& e : read.Errors) {
    if (e.Code() != ecUnresolvableEntityReference) continue;
    ++bounds;
    EXPECT_TRUE(e.RelatedText().starts_with(c.entity)) << c.shape;
  }
  // One record for the spent bound, not one per later reference.
  EXPECT_EQ(bounds, 1) << c.shape;
  EXPECT_LT(read.Errors.size(), 5u) << c.shape;
}

std::vector<TBombCase> BombCases() {
  const std::string head = "<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n<!ELEMENT e EMPTY>\n";
  // A mid-sized entity: 3,000 characters, each use well inside the bound.
  const std::string mid = "<!ENTITY mid '" + Repeat("abcdefghij", 300) + "'>\n";
  return {
      {"attribute values",
       head + "<!ATTLIST e a CDATA #IMPLIED>\n" + Laughs() + "]>\n<doc>" +
           Repeat("<e a='&lol5;'/>", 1000) + "</doc>",
       u"lol5"},
      {"attribute defaults",
       head + Laughs() + "<!ATTLIST e a CDATA '&lol5;'>\n]>\n<doc>" + Repeat("<e/>", 20000) +
           "</doc>",
       u"lol5"},
      {"fixed defaults compared with the values written",
       head + Laughs(4) + "<!ATTLIST e a CDATA #FIXED '&lol4;'>\n]>\n<doc>" +
           Repeat("<e a='&lol4;'/>", 2000) + "</doc>",
       u"lol4"},
      {"many uses of one entity in content",
       head + mid + "]>\n<doc>" + Repeat("&mid;", 5000) + "</doc>", u"mid"},
      {"many uses of one entity in attribute values",
       head + "<!ATTLIST e a CDATA #IMPLIED>\n" + mid + "]>\n<doc>" +
           Repeat("<e a='&mid;&mid;'/>", 3000) + "</doc>",
       u"mid"},
      {"content and attribute values together",
       // Each half alone stays inside the bound; together they do not.
       head + "<!ATTLIST e a CDATA #IMPLIED>\n" + mid + "]>\n<doc>" + Repeat("&mid;", 220) +
           Repeat("<e a='&mid;'/>", 220) + "</doc>",
       u"mid"},
      {"ID references",
       head + "<!ATTLIST e i ID #IMPLIED r IDREFS #IMPLIED>\n<!ENTITY ids '" + Repeat("x ", 1500) +
           "'>\n]>\n<doc><e i='x'/>" + Repeat("<e r='&ids;'/>", 3000) + "</doc>",
       u"ids"},
  };
}

TEST(ExpansionBounds, EveryShapeIsRefusedWithARecordNamingTheEntity) {
  for (const TBombCase& c : BombCases()) {
    TDomImplementation impl;
    ExpectRefused(c, domStandardReadBytes(impl, c.document, u"bomb.xml"));
  }
}

TEST(ExpansionBounds, AppliedDefaultsAreChargedInBothReadsThatApplyThem) {
  for (const TBombCase& c : DefaultCases()) {
    TDomImplementation impl;
    ExpectRefused(c, domStandardReadBytes(impl, c.document, u"defaults.xml"));
    ExpectRefused(c, domNamespaceReadBytes(impl, c.document, u"defaults.xml"));
  }
}

TEST(ExpansionBounds, ModestExpansionsAreReadWhole) {
  // Half the content and attribute budget of the case above: accepted.
  const std::string mid = "<!ENTITY mid '" + Repeat("abcdefghij", 300) + "'>\n";
  const std::string doc = "<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n<!ELEMENT e EMPTY>\n" + mid +
                          Laughs(2) + "<!ATTLIST e a CDATA #IMPLIED b CDATA '&mid;'>\n]>\n<doc>" +
                          Repeat("&mid;", 100) + Repeat("<e a='&mid;&lol2;'/>", 50) + "</doc>";
  TDomImplementation impl;
  TdomReadResult read = domStandardReadBytes(impl, doc, u"modest.xml");
  EXPECT_TRUE(read.Ok());
  EXPECT_TRUE(read.Errors.empty());
}

}  // namespace

namespace {

// In the internal subset a parameter entity cannot refer to another inside
// a declaration; in an external subset it can, and the reader's own bound
// holds: twelve levels of ten references each are refused, quickly.
TEST(ExpansionBounds, ParameterEntityBombInAnExternalSubsetIsRefused) {
  std::u16string subset = u"<!ENTITY % p0 '<!-- x -->'>\n";
  for (int i = 1; i <= 12; ++i) {
    const std::u16string below = u"%p" + Latin1ToWide(std::to_string(i - 1)) + u";";
    subset += u"<!ENTITY % p" + Latin1ToWide(std::to_string(i)) + u" '";
    for (int j = 0; j < 10; ++j) subset += below;
    subset += u"'>\n";
  }
  subset += u"%p12;\n<!ELEMENT r ANY>";
  TDomImplementation impl;
  std::vector<int> codes;
  impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) {
    codes.push_back(error->Code());
  };
  TdomASModel* model = impl.createASModel();
  TDtdToASParser parser;
  parser.SetDOMImpl(&impl);
  parser.ExtWideStringToAS(subset, u"", u"bomb.dtd", model, true);
  EXPECT_NE(std::find(codes.begin(), codes.end(), ecUnresolvableParameterEntityReference),
            codes.end());
  EXPECT_NE(model->findElementDecl(u"r"), nullptr);  // the reading went on past it
  impl.freeASModel(model);
}

}  // namespace
