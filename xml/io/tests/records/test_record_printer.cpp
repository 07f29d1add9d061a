// Records as the command-line tools print them: the line, the excerpt a
// record keeps of its text, and the hundred records a file shows.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "xml/core/dom_error.h"
#include "xml/core/internal/error_codes.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/records/record_printer.h"

namespace {

int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(RecordPrinter, PrintsOneLinePerRecordWithPositionCodeMessageAndText) {
  std::ostringstream out;
  TdomRecordPrinter printer(out, "a.xml");
  printer.Print(TdomError(ecInvalidElementName, u"1b\nc", 2, 3, 2, 5, -1, nullptr, u""));
  printer.Print(TdomError(ecRootElementNotFound, u"", nullptr));
  printer.Finish();
  EXPECT_EQ(out.str(),
            "a.xml:2:3: fatal 46: Invalid element name: 1b c\n"
            "a.xml:0:0: fatal 60: Root element not found\n");
}

TEST(RecordPrinter, NamesTheNodeOfARecordWithoutTextOnlyWhileTheNodeLives) {
  TDomImplementation impl;
  TdomDocument* document = impl.createDocument(u"root", nullptr);
  const TdomError error(ecElementTypeDeclarationNotFound, u"", -1, -1, -1, -1, -1,
                        document->documentElement(), u"");
  std::ostringstream alive, gone;
  TdomRecordPrinter(alive, "a.xml").Print(error, true);
  TdomRecordPrinter(gone, "a.xml").Print(error);
  EXPECT_EQ(alive.str(), "a.xml:0:0: error 20: Element type declaration not found: root\n");
  EXPECT_EQ(gone.str(), "a.xml:0:0: error 20: Element type declaration not found\n");
  impl.freeDocument(document);
}

TEST(RecordPrinter, ARecordKeepsAShortExcerptOfALongText) {
  // A 10 MB text file where XML was expected: the record quotes its start.
  const std::u16string whole(10'000'000, u'x');
  const TdomError error(ecCharactersOutsideRootElement, whole, nullptr);
  EXPECT_EQ(error.RelatedText(), std::u16string(kRelatedTextExcerpt, u'x') + u"...");
  EXPECT_LT(error.Message().size(), 300u);
  std::ostringstream out;
  TdomRecordPrinter(out, "big.txt").Print(error);
  EXPECT_LT(out.str().size(), 200u);

  // The cut never splits a surrogate pair.
  std::u16string pairs = std::u16string(kRelatedTextExcerpt - 1, u'a') + u"\U0001D11E tail";
  const TdomError cut(ecInvalidCharacter, pairs, nullptr);
  EXPECT_EQ(cut.RelatedText(), std::u16string(kRelatedTextExcerpt - 1, u'a') + u"...");
}

TEST(RecordPrinter, ShowsAHundredRecordsAFileThenHowManyMoreUnlessAllAreAsked) {
  const TdomError error(ecEmptyElementNotEmpty, u"e", 1, 1, 1, 1, -1, nullptr, u"");
  for (int records : {domRecordsShown, domRecordsShown + 1, 250}) {
    std::ostringstream some, all;
    TdomRecordPrinter shown(some, "f.xml");
    TdomRecordPrinter every(all, "f.xml", true);
    for (int i = 0; i < records; ++i) {
      shown.Print(error);
      every.Print(error);
    }
    shown.Finish();
    every.Finish();
    EXPECT_EQ(shown.Count(), records);
    EXPECT_EQ(Lines(all.str()), records);
    const int more = records - domRecordsShown;
    if (more == 0) {
      EXPECT_EQ(some.str(), all.str());
    } else {
      EXPECT_EQ(Lines(some.str()), domRecordsShown + 1);
      EXPECT_NE(some.str().find("\nf.xml: " + domMoreRecords(more) + "\n"), std::string::npos)
          << some.str().substr(some.str().size() - 100);
    }
  }
  EXPECT_EQ(domMoreRecords(1), "1 more record not shown (--all shows every record)");
  EXPECT_EQ(domMoreRecords(150), "150 more records not shown (--all shows every record)");
}

TEST(RecordPrinter, OneRecordAsALineForTheStatusBar) {
  const TdomError error(ecEmptyElementNotEmpty, u"e", 3, 7, 3, 9, -1, nullptr, u"");
  std::ostringstream printed;
  TdomRecordPrinter(printed, "a.xml").Print(error);
  EXPECT_EQ(domRecordLine("a.xml", error) + "\n", printed.str());
  EXPECT_EQ(domRecordLine("a.xml", error).substr(0, 10), "a.xml:3:7:");
}

}  // namespace
