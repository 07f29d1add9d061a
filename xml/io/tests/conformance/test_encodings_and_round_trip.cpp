// Sixteen-bit text recognised without a byte order mark, and what a read
// and a write keep.

#include <gtest/gtest.h>

#include <string>

#include "base/stream.h"
#include "conformance_support.h"
#include "xml/core/internal/error_codes.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/parser/dom_to_xml_parser.h"

namespace {

std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string bytes;
  for (char16_t u : text) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    bytes += bigEndian ? hi : lo;
    bytes += bigEndian ? lo : hi;
  }
  return bytes;
}

TEST(UnmarkedUtf16, TheDeclarationIsReadInTheByteOrderOfItsFirstCharacters) {
  for (bool bigEndian : {true, false}) {
    for (const char16_t* name : {u"UTF-16", bigEndian ? u"UTF-16BE" : u"UTF-16LE"}) {
      const std::u16string text =
          u"<?xml version='1.0' encoding='" + std::u16string(name) + u"'?><doc>h\u00e9</doc>";
      TDomImplementation impl;
      TdomReadResult read = domWellFormedReadBytes(impl, Utf16(text, bigEndian), u"u.xml");
      ASSERT_TRUE(read.Ok()) << bigEndian;
      EXPECT_EQ(read.Document->documentElement()->textContent(), u"h\u00e9");
    }
  }
}

TEST(UnmarkedUtf16, AConflictingOrMissingEncodingNameIsRefused) {
  for (const std::u16string& text : {
           std::u16string(u"<?xml version='1.0' encoding='UTF-16LE'?><doc/>"),
           std::u16string(u"<?xml version='1.0' encoding='UTF-8'?><doc/>"),
           std::u16string(u"<?xml version='1.0'?><doc/>"),
       }) {
    TDomImplementation impl;
    TdomReadResult read = domWellFormedReadBytes(impl, Utf16(text, true), u"u.xml");
    EXPECT_FALSE(read.Ok());
    ASSERT_FALSE(read.Errors.empty());
    EXPECT_EQ(read.Errors.front().Code(), ecEncodingNotSupported);
  }
}

TEST(RoundTrip, ProcessingInstructionDataKeepsItsTrailingWhiteSpace) {
  TDomImplementation impl;
  TdomReadResult read = domWellFormedReadBytes(impl, "<?p data  ?><doc><?q \tx y\n?></doc>", u"");
  ASSERT_TRUE(read.Ok());
  TDomToXmlParser writer;
  writer.SetDOMImpl(&impl);
  TStringStream out;
  ASSERT_TRUE(writer.DomToStream(read.Document.get(), u"UTF-8", &out));
  const std::string& text = out.DataString();
  EXPECT_NE(text.find("<?p data  ?>"), std::string::npos) << text;
  EXPECT_NE(text.find("<?q x y\n?>"), std::string::npos) << text;
}

}  // namespace
