#pragma once
// Helpers shared by the parser tests: run the reader over a string with an
// event recorder, parse into a DOM with the errors collected, and write a
// node back as text.

#include <string>
#include <vector>

#include "unicode/codecs.h"
#include "xml/core/dom_error.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/parser/dom_to_xml_parser.h"
#include "xml/io/parser/xml_to_dom_parser.h"

namespace parser_test {

inline std::string U8(const std::u16string& s) { return WideToUTF8(s); }

struct TRecordedError {
  int code;
  std::string related;
  int line;
  int column;
};

// Every event of a chain as one line of text, for comparison with a list.
class TEventRecorder : public TXmlStandardHandler {
 public:
  TEventRecorder();
  std::vector<std::string> events;
};

// The document reader over text (UTF-8 bytes) into a recorder; errors are
// collected from the reader.
struct TReaderRun {
  bool result = false;
  std::vector<std::string> events;
  std::vector<TRecordedError> errors;
};
TReaderRun RunReader(const std::string& text, bool prefixMapping = false,
                     bool suppressXmlns = false);

// A DOM implementation and a parser bound to it, with every error record
// the implementation sees collected.
class TParserFixture {
 public:
  TParserFixture();
  TDomImplementation impl;
  TXmlToDomParser parser;
  TDomToXmlParser writer;
  std::vector<TRecordedError> errors;

  // Parses a whole document; nullptr when the parse failed.
  TdomDocument* Parse(const std::string& text);
  std::vector<int> Codes() const;
  int FirstCode() const { return errors.empty() ? 0 : errors.front().code; }
  // The node as UTF-8 text (a document with its declaration).
  std::string Write(TdomNode* node, const std::u16string& encoding = u"UTF-8");
};

}  // namespace parser_test
