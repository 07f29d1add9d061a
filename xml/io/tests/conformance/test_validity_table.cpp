// Well-formed documents that are not valid against their internal subset:
// the standard read refuses each with an error record of its code, placed
// at the element concerned (declaration findings at the document type
// declaration).

#include <gtest/gtest.h>

#include <vector>

#include "conformance_support.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

TEST(ValidityTable, EachCaseGivesItsCode) {
  const std::vector<TConformanceCase> cases = {
      // Defaults that their type does not allow.
      {"<!DOCTYPE d [<!ELEMENT d EMPTY><!ATTLIST d a (x|y) 'z'>]><d a='x'/>",
       ecAttributeTypeDefaultMismatch, 1, 1},
      {"<!DOCTYPE d [<!ELEMENT d ANY><!NOTATION n SYSTEM 'n'>\n"
       "<!ATTLIST d a NOTATION (n) #FIXED 'm'>]><d/>",
       ecAttributeTypeDefaultMismatch, 1, 1},
      // EMPTY means no content, not even a reference to an empty entity.
      {"<!DOCTYPE d [<!ELEMENT d EMPTY><!ENTITY e ''>]>\n<d>&e;</d>", ecEmptyElementNotEmpty, 2, 1},
      // White space that character references give is not white space
      // element content allows.
      {"<!DOCTYPE d [<!ELEMENT d (b)><!ELEMENT b EMPTY><!ENTITY e '&#38;#32;'>]>\n<d>&e;<b/></d>",
       ecElementContentMismatch, 2, 1},
      {"<!DOCTYPE d [<!ELEMENT d (b)><!ELEMENT b EMPTY>]>\n<d>&#32;<b/></d>",
       ecElementContentMismatch, 2, 1},
      {"<!DOCTYPE d [<!ELEMENT d (b)><!ELEMENT b EMPTY>]>\n<d>\n  <b/>&#x9;</d>",
       ecElementContentMismatch, 2, 1},
      // Tokens are apart by blanks; a tab from a reference is no blank.
      {"<!DOCTYPE d [<!ELEMENT d EMPTY><!ATTLIST d a NMTOKENS #IMPLIED>]>\n<d a='x&#9;y'/>",
       ecAttributeTypeValueMismatch, 2, 1},
      {"<!DOCTYPE d [<!ELEMENT d ANY><!ATTLIST d i ID #IMPLIED r IDREFS #IMPLIED>]>\n"
       "<d i='x' r='x&#10;x'/>",
       ecAttributeTypeValueMismatch, 2, 1},
      // (ENTITIES: the name with the line end names no entity, found first.)
      {"<!DOCTYPE d [<!ELEMENT d EMPTY><!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>\n"
       "<!ATTLIST d a ENTITIES #IMPLIED>]>\n<d a='u&#13;u'/>",
       ecEntityTargetNotFound, 3, 1},
      // An attribute-list declaration does not declare its element type.
      {"<!DOCTYPE d [<!ELEMENT d (e)><!ATTLIST e a CDATA #IMPLIED>]>\n<d>\n <e/></d>",
       ecElementTypeDeclarationNotFound, 3, 2},
  };
  for (const TConformanceCase& c : cases) {
    EXPECT_TRUE(RunWellFormed(c.document).accepted) << c;
    TConformanceRun read = RunStandardRead(c.document);
    EXPECT_FALSE(read.accepted) << c;
    EXPECT_EQ(read.code, c.code) << c;
    EXPECT_EQ(read.line, c.line) << c;
    EXPECT_EQ(read.column, c.column) << c;
  }
}

TEST(ValidityTable, NearMissesStayValid) {
  for (const char* document : {
           "<!DOCTYPE d [<!ELEMENT d EMPTY><!ATTLIST d a (x|y) 'y'>]><d/>",
           "<!DOCTYPE d [<!ELEMENT d EMPTY>]><d></d>",
           // Literal white space from an entity is white space.
           "<!DOCTYPE d [<!ELEMENT d (b)><!ELEMENT b EMPTY><!ENTITY e '&#32; '>]><d>&e;<b/></d>",
           "<!DOCTYPE d [<!ELEMENT d EMPTY><!ATTLIST d a NMTOKENS #IMPLIED>]><d a=' x\ty\n'/>",
           "<!DOCTYPE d [<!ELEMENT d (#PCDATA | b)*><!ELEMENT b EMPTY>]><d>&#32;<b/></d>",
           "<!DOCTYPE d [<!ELEMENT d (b)><!ELEMENT b (#PCDATA)>]><d>\n <b>&#32;</b>\n</d>",
           "<!DOCTYPE d [<!ELEMENT d (e)><!ELEMENT e EMPTY><!ATTLIST e a CDATA 'v'>]><d><e/></d>",
           "<!DOCTYPE doc [<!ELEMENT doc (#PCDATA)><!ENTITY e '<![CDATA[&foo;]]>'>]><doc>&e;</doc>",
       }) {
    TConformanceRun read = RunStandardRead(document);
    EXPECT_TRUE(read.accepted) << document << " code " << read.code;
  }
}

// The section in the entity's text stays a section, its "&foo;" text.
TEST(ValidityTable, ACdataSectionInAnEntityIsReadAsText) {
  TDomImplementation impl;
  TdomReadResult read = domStandardReadBytes(
      impl,
      "<!DOCTYPE doc [<!ELEMENT doc (#PCDATA)><!ENTITY e '<![CDATA[&foo;]]>'>]><doc>&e;</doc>",
      u"case.xml");
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Document->documentElement()->textContent(), u"&foo;");
}

}  // namespace
