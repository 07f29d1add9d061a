// Documents that XML 1.0 forbids, by category: the parse alone (vekxml wf)
// and the standard read both refuse each with a fatal record of its code,
// at the place of its cause. Next to them, near misses that are
// well-formed and must stay accepted.

#include <gtest/gtest.h>

#include <vector>

#include "conformance_support.h"

namespace {

void ExpectRefused(const std::vector<TConformanceCase>& cases) {
  for (const TConformanceCase& c : cases) {
    TConformanceRun wf = RunWellFormed(c.document);
    EXPECT_FALSE(wf.accepted) << c;
    EXPECT_EQ(wf.code, c.code) << c;
    EXPECT_EQ(wf.line, c.line) << c;
    EXPECT_EQ(wf.column, c.column) << c;
    TConformanceRun read = RunStandardRead(c.document);
    EXPECT_FALSE(read.accepted) << c;
    EXPECT_EQ(read.code, c.code) << c;
  }
}

TEST(WellFormednessTable, CdataSectionCloseInCharacterData) {
  ExpectRefused({
      {"<doc>]]></doc>", ecInvalidCharacter, 1, 6},
      {"<doc>\n a ]]> b</doc>", ecInvalidCharacter, 2, 4},
      // A CDATA section does not nest: its first "]]>" ends it.
      {"<doc><![CDATA[ <![CDATA[x]]> ]]></doc>", ecInvalidCharacter, 1, 30},
      {"<doc>&amp;]]></doc>", ecInvalidCharacter, 1, 11},
  });
}

TEST(WellFormednessTable, ReferencesOutsideTheRootElement) {
  ExpectRefused({
      {"<doc/>&#32;", ecCharactersOutsideRootElement, 1, 7},
      {"<doc/>\n&#x20;", ecCharactersOutsideRootElement, 2, 1},
      {"&#32;<doc/>", ecCharactersOutsideRootElement, 1, 1},
      {"<doc/>&amp;", ecCharactersOutsideRootElement, 1, 7},
      {"<doc></doc>&lt;", ecCharactersOutsideRootElement, 1, 12},
  });
}

TEST(WellFormednessTable, CharacterReferencesToNonCharacters) {
  ExpectRefused({
      {"<doc>&#0;</doc>", ecInvalidCharacterReference, 1, 6},
      {"<doc>&#x0;</doc>", ecInvalidCharacterReference, 1, 6},
      {"<doc>ab&#1;</doc>", ecInvalidCharacterReference, 1, 8},
      {"<doc>&#xFFFF;</doc>", ecInvalidCharacterReference, 1, 6},
      {"<doc>&#xD800;</doc>", ecInvalidCharacterReference, 1, 6},
      {"<doc a='&#0;'/>", ecInvalidCharacterReference, 1, 6},
  });
}

TEST(WellFormednessTable, EntityDeclaredWithoutADtd) {
  ExpectRefused({
      {"<doc>&foo;</doc>", ecInvalidEntityName, 1, 6},
      {"<doc>\n  x &foo; y</doc>", ecInvalidEntityName, 2, 5},
      {"<doc a='&foo;'/>", ecInvalidEntityName, 1, 6},
      // Only an internal subset, without parameter entities: the same.
      {"<!DOCTYPE doc [<!ELEMENT doc ANY>]><doc>&foo;</doc>", ecInvalidEntityName, 1, 41},
      {"<!DOCTYPE doc [<!ENTITY e '&foo;'>]><doc>&e;</doc>", ecInvalidEntityName, 1, 42},
  });
}

TEST(WellFormednessTable, RecursiveEntities) {
  ExpectRefused({
      {"<!DOCTYPE doc [<!ENTITY e '&e;'>]><doc>&e;</doc>", ecRecursiveReference, 1, 40},
      {"<!DOCTYPE doc [<!ENTITY a '&b;'><!ENTITY b '&c;'><!ENTITY c '&a;'>]>\n<doc>&a;</doc>",
       ecRecursiveReference, 2, 6},
      {"<!DOCTYPE doc [<!ENTITY a 'x&a;'>]><doc b='&a;'/>", ecRecursiveReference, 1, 41},
      {"<!DOCTYPE doc [<!ENTITY a '&b;'><!ENTITY b '&a;'>\n<!ATTLIST doc d CDATA '&a;'>]><doc/>",
       ecRecursiveReference, 2, 1},
  });
}

TEST(WellFormednessTable, UnparsedAndMalformedEntitiesInContent) {
  ExpectRefused({
      {"<!DOCTYPE doc [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>]><doc>&u;</doc>",
       ecUnparsedEntityReference, 1, 77},
      {"<!DOCTYPE doc [<!ENTITY e '<a>'>]><doc>&e;</doc>", ecEntityWithoutProperMarkup, 1, 40},
      {"<!DOCTYPE doc [<!ENTITY e '&#60;'>]><doc>&e;</doc>", ecEntityWithoutProperMarkup, 1, 42},
  });
}

TEST(WellFormednessTable, ExternalEntitiesAndMarkupInAttributeValues) {
  ExpectRefused({
      {"<!DOCTYPE doc [<!ENTITY e SYSTEM 'e.xml'>]><doc a='&e;'/>",
       ecAttributeValueRefersToExternalEntity, 1, 49},
      {"<!DOCTYPE doc [<!ENTITY e SYSTEM 'e.xml'><!ENTITY f 'x&e;'>]><doc a='&f;'/>",
       ecAttributeValueRefersToExternalEntity, 1, 67},
      {"<!DOCTYPE doc [<!ENTITY e SYSTEM 'e.xml'>\n<!ATTLIST doc a CDATA '&e;'>]><doc/>",
       ecAttributeValueRefersToExternalEntity, 2, 1},
      {"<!DOCTYPE doc [<!ENTITY e SYSTEM 'e.xml'>\n<!ATTLIST doc a CDATA #FIXED 'x&e;'>]><doc/>",
       ecAttributeValueRefersToExternalEntity, 2, 1},
      {"<!DOCTYPE doc [<!ENTITY e '&#60;'>]><doc a='&e;'/>", ecLessThanInAttributeEntity, 1, 42},
      // A default must not refer to an entity declared after it.
      {"<!DOCTYPE doc [<!ATTLIST doc a CDATA '&e;'>\n<!ENTITY e 'x'>]><doc/>", ecInvalidEntityName,
       1, 16},
  });
}

TEST(WellFormednessTable, ParameterEntityReferencesInTheInternalSubset) {
  ExpectRefused({
      {"<!DOCTYPE doc [<!ENTITY % foo ''>\n% foo;]><doc/>", ecInvalidEntityName, 2, 1},
      {"<!DOCTYPE doc [<!ENTITY % foo ''>\n%foo ;]><doc/>", ecInvalidEntityName, 2, 1},
      // Only between declarations, never inside one.
      {"<!DOCTYPE doc [<!ENTITY % t 'CDATA'>\n<!ATTLIST doc a %t; #IMPLIED>]><doc/>",
       ecInvalidAttributeDeclaration, 2, 1},
      {"<!DOCTYPE doc [<!ENTITY % m '(#PCDATA)'>\n<!ELEMENT doc %m;>]><doc/>",
       ecInvalidElementDeclaration, 2, 1},
      {"<!DOCTYPE doc [<!ENTITY % v 'x'>\n<!ENTITY e '%v;'>]><doc/>", ecInvalidEntityDeclaration, 2,
       1},
      {"<!DOCTYPE doc [<!ENTITY % v 'x'>\n<!ENTITY % w 'a%v;'>]><doc/>", ecInvalidEntityDeclaration,
       2, 1},
  });
}

TEST(WellFormednessTable, DeclarationsOfTheInternalSubset) {
  ExpectRefused({
      {"<!DOCTYPE doc [\n<!ENTITY foo PUBLIC \"only-one-literal\">]><doc/>",
       ecInvalidEntityDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a1 (foo,bar) #IMPLIED>]><doc/>",
       ecInvalidAttributeDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a CDATA #required>]><doc/>", ecInvalidAttributeDeclaration,
       2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a CDATA #CURRENT>]><doc/>", ecInvalidAttributeDeclaration, 2,
       1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a cdata #IMPLIED>]><doc/>", ecInvalidAttributeDeclaration, 2,
       1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a CDATA 'x'b CDATA 'y'>]><doc/>",
       ecInvalidAttributeDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a CDATA 'a & b'>]><doc/>", ecInvalidAttributeValue, 2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a CDATA #IMPLIED 'x'>]><doc/>",
       ecInvalidAttributeDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a (x | 1) 'x' b NOTATION (1n) #IMPLIED>]><doc/>",
       ecInvalidAttributeDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n<!ELEMENT doc(#PCDATA)>]><doc/>", ecInvalidElementDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n<!ATTLIST doc a CDATA#IMPLIED>]><doc/>", ecInvalidAttributeDeclaration, 2,
       1},
      {"<!DOCTYPE doc [\n<!ENTITY e\"x\">]><doc/>", ecInvalidEntityDeclaration, 2, 1},
      {"<!DOCTYPE doc [\n\n  <!ELEMENT doc ANY>\n  <!ELEMENT>]><doc/>", ecInvalidElementDeclaration,
       4, 3},
      // No contentspec (content model), also where the name was declared before
      // (a second declaration is a validity error only when it is well-formed).
      {"<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n<!ELEMENT aElement >]><doc/>",
       ecInvalidElementDeclaration, 3, 1},
      {"<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n<!ELEMENT doc >]><doc/>", ecInvalidElementDeclaration,
       3, 1},
      {"<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n<!ELEMENT doc (a,|b)>]><doc/>",
       ecInvalidElementDeclaration, 3, 1},
  });
}

TEST(WellFormednessTable, PositionsGoOnAfterTheXmlDeclaration) {
  ExpectRefused({
      {"<?xml version='1.0'?><doc>&foo;</doc>", ecInvalidEntityName, 1, 27},
      {"<?xml version='1.0'\n\tencoding='UTF-8'?><doc>]]></doc>", ecInvalidCharacter, 2, 25},
      {"\xEF\xBB\xBF<?xml version='1.0'?>\n<doc>&#1;</doc>", ecInvalidCharacterReference, 2, 6},
  });
}

TEST(WellFormednessTable, BlanksInTheXmlDeclaration) {
  ExpectRefused({
      {"<?xml version='1.0'standalone='yes'?><doc/>", ecInvalidXMLDeclaration, 1, 1},
      {"<?xml version='1.0'encoding='UTF-8'?><doc/>", ecInvalidXMLDeclaration, 1, 1},
      {"<?xml version='1.0' encoding='UTF-8'standalone='no'?><doc/>", ecInvalidXMLDeclaration, 1,
       1},
  });
}

TEST(WellFormednessTable, NearMissesStayAccepted) {
  for (const char* document : {
           "<doc>]]&gt; &#93;]> ]&#93;> ]] ></doc>",
           "<doc><![CDATA[ <![CDATA[ x ]]></doc>",
           "<doc>&lt;&gt;&amp;&apos;&quot;&#32;&#x10000;</doc>\n",
           "<doc a='&lt;&#60;'/>",
           // Entities declared before use, in content, values and defaults.
           "<!DOCTYPE doc [<!ENTITY e 'x&f;'><!ENTITY f 'y'>\n"
           "<!ATTLIST doc a CDATA '&e;' b CDATA #FIXED '&#38;#60;'>]><doc c='&e;'>&e;</doc>",
           // An external entity may stand in content; an unused recursive one is harmless.
           "<!DOCTYPE doc [<!ENTITY x SYSTEM 'x.xml'><!ENTITY r '&r;'>]><doc>&x;</doc>",
           // A parameter entity could declare what the reader does not see.
           "<!DOCTYPE doc [<!ENTITY % p ''>%p;]><doc>&undeclared;</doc>",
           "<!DOCTYPE doc SYSTEM 'doc.dtd'><doc>&undeclared;</doc>",
           "<?xml version='1.0'  encoding='UTF-8'\n standalone='yes' ?><doc/>",
           "<!DOCTYPE doc [<!ATTLIST doc a (x|y) 'x' b NOTATION ( n ) #IMPLIED>]><doc/>",
           // In a CDATA section of an entity's text "&" refers to nothing.
           "<!DOCTYPE doc [<!ENTITY e '<![CDATA[&foo;]]>'>]><doc>&e;</doc>",
           "<!DOCTYPE doc [<!ENTITY e '<!-- &foo; --><?p &foo;?>'>]><doc>&e;</doc>",
       }) {
    TConformanceRun wf = RunWellFormed(document);
    EXPECT_TRUE(wf.accepted) << document << " code " << wf.code;
  }
}

}  // namespace
