// Documents that are well-formed XML but break the constraints of
// Namespaces in XML: the parse with namespaces (vekxml wf --namespaces) and
// the standard read refuse each with a fatal record at its element; the
// parse without namespaces accepts them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conformance_support.h"

namespace {

// Every case is valid against this subset, so the standard read gets as
// far as the namespace step.
std::string Valid(const std::string& body, const std::string& more = "") {
  return "<!DOCTYPE e [<!ELEMENT e ANY><!ATTLIST e xmlns CDATA #IMPLIED xmlns:a CDATA #IMPLIED\n"
         " xmlns:b CDATA #IMPLIED xmlns:xml CDATA #IMPLIED xmlns:xmlns CDATA #IMPLIED\n"
         " a:x CDATA #IMPLIED b:x CDATA #IMPLIED xmlns:p CDATA 'urn:p' p:y CDATA #IMPLIED>\n"
         "<!ELEMENT xmlns:e EMPTY><!ENTITY u 'urn:u'>" +
         more + "]>\n" + body;
}

struct TNamespaceCase {
  const char* constraint;
  std::string document;
  TdomErrorCode code;
  int line;
  int column;
};

TEST(NamespaceTable, ConstraintsGiveTheirCodesAtTheirElements) {
  const std::vector<TNamespaceCase> cases = {
      {"one expanded name twice", Valid("<e xmlns:a='urn:u' xmlns:b='urn:u' a:x='1' b:x='2'/>"),
       ecDoubleAttributeName, 5, 1},
      {"the same namespace name after a character reference",
       Valid("<e>\n <e xmlns:a='urn:u' xmlns:b='urn:&#117;' a:x='1' b:x='2'/></e>"),
       ecDoubleAttributeName, 6, 2},
      {"the same namespace name after an entity reference",
       Valid("<e xmlns:a='urn:u' xmlns:b='&u;' b:x='1' a:x='2'/>"), ecDoubleAttributeName, 5, 1},
      {"the default namespace bound to the XML namespace",
       Valid("<e xmlns='http://www.w3.org/XML/1998/namespace'/>"), ecInvalidNamespaceURI, 5, 1},
      {"the default namespace bound to the xmlns namespace",
       Valid("<e xmlns='http://www.w3.org/2000/xmlns/'/>"), ecInvalidNamespaceURI, 5, 1},
      {"a prefix bound to the XML namespace",
       Valid("<e xmlns:a='http://www.w3.org/XML/1998/namespace'/>"), ecInvalidNamespaceURI, 5, 1},
      {"xml bound elsewhere", Valid("<e xmlns:xml='urn:x'/>"), ecInvalidPrefix, 5, 1},
      {"xmlns declared", Valid("<e xmlns:xmlns='http://www.w3.org/2000/xmlns/'/>"), ecInvalidPrefix,
       5, 1},
      {"a prefix bound to no namespace", Valid("<e xmlns:a=''/>"), ecInvalidNamespaceURI, 5, 1},
      {"an element with the prefix xmlns", Valid("<e><xmlns:e/></e>"), ecInvalidPrefix, 5, 4},
      {"an undeclared prefix", Valid("<e a:x='1'/>"), ecNamespaceURINotFound, 5, 1},
      {"a colon in a processing-instruction target", Valid("<e>\n<?a:b x?></e>"),
       ecInvalidProcessingInstruction, 5, 1},
      {"a colon in an entity name", Valid("<e/>", "<!ENTITY a:b 'x'>"), ecInvalidEntityDeclaration,
       1, 1},
      {"the same namespace name after normalizing a declared NMTOKEN",
       Valid("<e>\n <f xmlns:a='urn:u' xmlns:b=' urn:u ' a:x='1' b:x='2'/></e>",
             "<!ELEMENT f EMPTY><!ATTLIST f xmlns:a CDATA #IMPLIED xmlns:b NMTOKEN #IMPLIED\n"
             " a:x CDATA #IMPLIED b:x CDATA #IMPLIED>"),
       ecDoubleAttributeName, 7, 2},
  };
  for (const TNamespaceCase& c : cases) {
    SCOPED_TRACE(c.constraint);
    TConformanceRun plain = RunWellFormed(c.document);
    EXPECT_TRUE(plain.accepted) << plain.code;
    TConformanceRun wf = RunNamespaceWellFormed(c.document);
    EXPECT_FALSE(wf.accepted);
    EXPECT_EQ(wf.code, c.code);
    EXPECT_EQ(wf.line, c.line);
    EXPECT_EQ(wf.column, c.column);
    TConformanceRun read = RunStandardRead(c.document);
    EXPECT_FALSE(read.accepted);
    EXPECT_EQ(read.code, c.code);
    EXPECT_EQ(read.line, c.line);
  }
}

TEST(NamespaceTable, DeclarationsThatHoldStayAccepted) {
  for (const std::string& document : {
           Valid("<e xmlns:a='urn:u' xmlns:b='urn:v' a:x='1' b:x='2'/>"),
           // A prefix declared by a default of the subset.
           Valid("<e p:y='1'/>"),
           Valid("<e xmlns:xml='http://www.w3.org/XML/1998/namespace' xmlns=''/>"),
           Valid("<e xmlns:a='urn:u' a:x='1'><e xmlns:a='urn:w' a:x='2'/></e>"),
       }) {
    SCOPED_TRACE(document);
    EXPECT_TRUE(RunNamespaceWellFormed(document).accepted);
    TConformanceRun read = RunStandardRead(document);
    EXPECT_TRUE(read.accepted) << read.code;
  }
}

// Namespace validity asks an ID to be an NCName: the namespace-aware valid
// read refuses a colon in one, the well-formedness reads do not look.
TEST(NamespaceTable, AnIdWithAColonIsInvalidInTheNamespaceAwareValidRead) {
  for (const char* id : {"a:b", ":a", "a:"}) {
    SCOPED_TRACE(id);
    const std::string document = Valid("<e>\n <f i='ok'/>\n <f i='" + std::string(id) + "'/></e>",
                                       "<!ELEMENT f EMPTY><!ATTLIST f i ID #IMPLIED>");
    EXPECT_TRUE(RunWellFormed(document).accepted);
    EXPECT_TRUE(RunNamespaceWellFormed(document).accepted);
    TConformanceRun read = RunStandardRead(document);
    EXPECT_FALSE(read.accepted);
    EXPECT_EQ(read.code, ecAttributeTypeValueMismatch);
    EXPECT_EQ(read.line, 7);
    EXPECT_EQ(read.column, 2);
  }
  EXPECT_TRUE(
      RunStandardRead(Valid("<e><f i='a-b'/></e>", "<!ELEMENT f EMPTY><!ATTLIST f i ID #IMPLIED>"))
          .accepted);
}

// A name that is a single colon is a Name of XML 1.0 but no QName: the
// namespace-aware reads refuse it, on purpose (README).
TEST(NamespaceTable, ANameThatIsASingleColonIsRefusedWithNamespaces) {
  const std::string document =
      "<!DOCTYPE doc [<!ELEMENT doc (#PCDATA)><!ATTLIST doc : CDATA #IMPLIED>]>\n<doc "
      ":='v1'></doc>";
  EXPECT_TRUE(RunWellFormed(document).accepted);
  for (const TConformanceRun& run : {RunNamespaceWellFormed(document), RunStandardRead(document)}) {
    EXPECT_FALSE(run.accepted);
    EXPECT_EQ(run.code, ecInvalidQualifiedName);
  }
}

}  // namespace
