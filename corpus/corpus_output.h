#pragma once
// What the vekcorpus commands print alike: text on one line, the error
// records of a read in vekxml's form, a file that could not be used, and
// command-line text taken as UTF-8.

#include <iosfwd>
#include <string>
#include <string_view>

#include "xml/io/dtd/standard_read.h"

// Line breaks and tabs become blanks, lone surrogates question marks; UTF-8.
std::string CorpusOneLine(std::u16string_view text);

// Text for out gathered in a buffer and written in large pieces: a line at
// a time through the stream would cost more than making the line.
class TCorpusWriter {
 public:
  explicit TCorpusWriter(std::ostream& out);
  ~TCorpusWriter() { Flush(); }
  TCorpusWriter(const TCorpusWriter&) = delete;
  TCorpusWriter& operator=(const TCorpusWriter&) = delete;

  TCorpusWriter& operator<<(std::string_view text) {
    FBuffer += text;
    if (FBuffer.size() >= kChunk) Flush();
    return *this;
  }
  TCorpusWriter& operator<<(char c) {
    FBuffer += c;
    return *this;
  }
  // Text as CorpusOneLine gives it.
  TCorpusWriter& OneLine(std::u16string_view text);
  // The same for text that is ASCII without '&' and white space, answering
  // true; otherwise writes nothing and answers false.
  bool PlainLine(std::u16string_view text);
  void Flush();

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  std::ostream& FOut;
  std::string FBuffer;
};

// Whether every record of a file is printed (--all), or the first hundred
// and a count of the rest.
bool CorpusAllRecords();
void SetCorpusAllRecords(bool all);

// Why the read of fileName gave no document: the read failure, or "not a
// valid structure document" and its error records as vekxml prints them.
void PrintUnusableFile(std::ostream& err, const char* command, const std::string& fileName,
                       const TdomReadResult& read);
