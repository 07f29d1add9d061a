// vekxml on the documents the conformance work is about: wf reads the
// internal subset, wf --namespaces the namespace constraints, cat refuses
// an encoding too small for the markup with exit 2 and cat --namespaces
// keeps what the standard read keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "xml/cli/tests/vekxml_fixture.h"
#include "xml/cli/vekxml_commands.h"

namespace fs = std::filesystem;

namespace {

using VekXmlConformance = VekXmlFixture;

TEST_F(VekXmlConformance, WfReadsTheInternalSubset) {
  std::string f = File("s.xml",
                       "<?xml version='1.0'?>\n<!DOCTYPE doc [\n<!ELEMENT doc ANY>\n\n"
                       "<!ATTLIST doc a CDATA #CURRENT>\n]>\n<doc/>");
  EXPECT_EQ(Run({"wf", f}), 1);
  EXPECT_EQ(out.str(), f + ":5:1: fatal 66: Invalid attribute declaration: #CURRENT\n");
}

TEST_F(VekXmlConformance, WfWithNamespacesChecksTheNamespaceConstraints) {
  std::string f = File("n.xml", "<e xmlns:a='urn:u' xmlns:b='urn:u'>\n <f a:x='1' b:x='2'/></e>");
  EXPECT_EQ(Run({"wf", f}), 0);
  EXPECT_EQ(Run({"wf", "--namespaces", f}), 1);
  EXPECT_EQ(out.str(), f + ":2:2: fatal 37: Double attribute name in one element: b:x\n");
  EXPECT_EQ(Run({"wf", "--frobnicate", f}), 2);
}

TEST_F(VekXmlConformance, CatWithNamespacesLosesNoAttributeAndTakesDefaultPrefixes) {
  std::string twice = File("t.xml", "<e xmlns:a='urn:u' xmlns:b='urn:u' a:x='1' b:x='2'/>");
  EXPECT_EQ(Run({"cat", "--namespaces", twice}), 1);
  EXPECT_EQ(out.str(), "");
  std::string byDefault =
      File("d.xml",
           "<!DOCTYPE e [<!ELEMENT e EMPTY>"
           "<!ATTLIST e xmlns:p CDATA 'urn:p' p:y CDATA #IMPLIED>]><e p:y='1'/>");
  EXPECT_EQ(Run({"cat", "--namespaces", byDefault}), 0) << err.str();
  EXPECT_THAT(out.str(), testing::HasSubstr("p:y=\"1\""));
}

TEST_F(VekXmlConformance, CatNamesACharacterItsEncodingCannotWriteAndExitsTwo) {
  std::string f = File("c.xml", "<?xml version='1.0' encoding='UTF-8'?><!-- caf\xC3\xA9 --><a/>");
  EXPECT_EQ(Run({"cat", "--encoding", "US-ASCII", f}), 2);
  EXPECT_THAT(err.str(), testing::HasSubstr("U+00E9 cannot be written in a comment in US-ASCII"));
  EXPECT_THAT(err.str(), testing::HasSubstr(f + ":1:39: fatal 43"));  // where the comment was
  // In text the character becomes a reference.
  std::string text = File("t.xml", "<?xml version='1.0' encoding='UTF-8'?><a>caf\xC3\xA9</a>");
  EXPECT_EQ(Run({"cat", "--encoding", "US-ASCII", text}), 0);
  EXPECT_THAT(out.str(), testing::HasSubstr("caf&#xE9;"));
}

}  // namespace
