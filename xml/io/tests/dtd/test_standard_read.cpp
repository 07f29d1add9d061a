// The standard read as one call: a document owned by a handle, or records.

#include <gtest/gtest.h>

#include "xml/core/namespaces.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

namespace {

std::string Fixture(const std::string& name) {
  return std::string(VEK_SOURCE_DIR) + "/xml/io/testdata/dtd/" + name;
}

TEST(StandardRead, ValidFileGivesOneOwnedDocumentAndNoRecords) {
  TDomImplementation impl;
  {
    TdomReadResult read = domStandardReadFile(impl, Fixture("structure_valid.xml"));
    ASSERT_TRUE(read.Ok());
    EXPECT_TRUE(read.Errors.empty());
    EXPECT_EQ(read.Document->documentElement()->namespaceURI(), VEK_NAMESPACE);
    EXPECT_EQ(impl.documents()->length(), 1);
  }
  EXPECT_EQ(impl.documents()->length(), 0);  // the handle freed it
}

TEST(StandardRead, ProblemsComeBackAsRecordsWithoutRaising) {
  TDomImplementation impl;
  int seen = 0;
  impl.OnError = [&](TDomImplementation*, TdomError*, bool&) { ++seen; };
  for (const char* name : {"structure_invalid.xml", "structure_malformed.xml"}) {
    TdomReadResult read = domStandardReadFile(impl, Fixture(name));
    EXPECT_FALSE(read.Ok()) << name;
    EXPECT_FALSE(read.Errors.empty()) << name;
    EXPECT_TRUE(read.ReadFailure.empty()) << name;
  }
  EXPECT_GT(seen, 0);  // the implementation's handler still hears them
  EXPECT_EQ(impl.documents()->length(), 0);
}

TEST(StandardRead, UnreadableInputIsAReadFailure) {
  TDomImplementation impl;
  for (const std::string& name : {Fixture("no-such-file.xml"), Fixture("")}) {
    TdomReadResult read = domStandardReadFile(impl, name);
    EXPECT_FALSE(read.Ok());
    EXPECT_FALSE(read.ReadFailure.empty()) << name;
  }
}

TEST(StandardRead, BytesAreReadWithTheirSystemId) {
  TDomImplementation impl;
  TdomReadResult read = domStandardReadBytes(impl, "<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a>x</a>",
                                             u"file:///tmp/a.xml");
  ASSERT_TRUE(read.Ok());
  EXPECT_EQ(read.Document->systemId(), u"file:///tmp/a.xml");
  TdomReadResult bad = domStandardReadBytes(impl, "<a>x</a>", u"file:///tmp/b.xml");
  EXPECT_FALSE(bad.Ok());
  EXPECT_FALSE(bad.Errors.empty());
}

// The parse-only read checks well-formedness alone: an invalid file is
// read, a malformed one gives records, and neither raises.
TEST(StandardRead, WellFormedReadParsesWithoutValidating) {
  TDomImplementation impl;
  struct Case {
    const char* File;
    bool Ok;
  };
  for (const Case& c : {Case{"structure_valid.xml", true}, Case{"structure_invalid.xml", true},
                        Case{"structure_malformed.xml", false}}) {
    TdomReadResult read = domWellFormedReadFile(impl, Fixture(c.File));
    EXPECT_EQ(read.Ok(), c.Ok) << c.File;
    EXPECT_EQ(read.Errors.empty(), c.Ok) << c.File;
    EXPECT_TRUE(read.ReadFailure.empty()) << c.File;
  }
  EXPECT_EQ(impl.documents()->length(), 0);
  EXPECT_EQ(domWellFormedReadFile(impl, Fixture("")).ReadFailure, Fixture("") + " is a directory");
  TdomReadResult bytes = domWellFormedReadBytes(impl, "<a><b/></a>", u"file:///a.xml");
  ASSERT_TRUE(bytes.Ok());
  EXPECT_EQ(bytes.Document->systemId(), u"file:///a.xml");
  EXPECT_FALSE(domWellFormedReadBytes(impl, "<a>", u"").Ok());
}

// The checks give the records of the reads and a document where they do;
// only their trees keep predefined references as text, and only where the
// subset leaves those entities as they are.
TEST(StandardRead, ChecksGiveTheRecordsOfTheReads) {
  const std::string texts[] = {
      "<a>x &amp; y &lt;&gt;&apos;&quot;<b t='&amp;'/>&amp;</a>",
      "&amp;<a/>",
      "<a/>&lt;",
      "<!DOCTYPE a [<!ENTITY amp \"&#38;#38;\">]><a>&amp;</a>",
      "<!DOCTYPE a [<!ENTITY % p \"\">%p;]><a>&amp;&e;</a>",
      "<!DOCTYPE a [<!ENTITY e \"t&amp;\">]><a>&e;&amp;</a>",
      "<a>&undeclared;&amp;</a>",
      "<p:a xmlns:p='urn:p'>&amp;<q:b/></p:a>",
      "<a xmlns:p=''>&amp;</a>",
      "<a>&amp;</b>",
  };
  auto codes = [](const TdomReadResult& read) {
    std::vector<std::string> out;
    for (const TdomError& e : read.Errors)
      out.push_back(std::to_string(e.Code()) + "@" + std::to_string(e.Location().StartLine()) +
                    ":" + std::to_string(e.Location().StartColumn()));
    return out;
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    TDomImplementation impl;
    TdomReadResult read = domWellFormedReadBytes(impl, text, u"");
    TdomReadResult check = domWellFormedCheckBytes(impl, text, u"");
    EXPECT_EQ(codes(check), codes(read));
    EXPECT_EQ(check.Ok(), read.Ok());
    TdomReadResult nsRead = domNamespaceReadBytes(impl, text, u"");
    TdomReadResult nsCheck = domNamespaceCheckBytes(impl, text, u"");
    EXPECT_EQ(codes(nsCheck), codes(nsRead));
    EXPECT_EQ(nsCheck.Ok(), nsRead.Ok());
  }
  // The first text: the check's element holds one text, the read's keeps
  // every reference a node.
  TDomImplementation impl;
  TdomReadResult check = domWellFormedCheckBytes(impl, texts[0], u"");
  ASSERT_TRUE(check.Ok());
  EXPECT_EQ(check.Document->documentElement()->firstChild()->nodeValue(), u"x & y <>'\"");
  TdomReadResult read = domWellFormedReadBytes(impl, texts[0], u"");
  EXPECT_EQ(read.Document->documentElement()->childCount(), 9);
}

}  // namespace
