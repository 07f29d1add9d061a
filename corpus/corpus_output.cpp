#include "corpus/corpus_output.h"

#include <ostream>

#include "xml/io/records/record_printer.h"

namespace {

bool allRecords = false;

}  // namespace

std::string CorpusOneLine(std::u16string_view text) { return domOneLine(text); }

TCorpusWriter::TCorpusWriter(std::ostream& out) : FOut(out) { FBuffer.reserve(2 * kChunk); }

void TCorpusWriter::Flush() {
  if (FBuffer.empty()) return;
  FOut.write(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
  FBuffer.clear();
}

TCorpusWriter& TCorpusWriter::OneLine(std::u16string_view text) {
  // ASCII goes straight in; from the first other character on, the text
  // takes the general way.
  const std::size_t start = FBuffer.size();
  FBuffer.resize(start + text.size());
  char* out = FBuffer.data() + start;
  std::size_t i = 0;
  for (; i < text.size() && text[i] < 0x80; ++i) {
    const char c = static_cast<char>(text[i]);
    out[i] = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
  }
  FBuffer.resize(start + i);
  if (i < text.size()) FBuffer += domOneLine(text.substr(i));
  if (FBuffer.size() >= kChunk) Flush();
  return *this;
}

bool TCorpusWriter::PlainLine(std::u16string_view text) {
  const std::size_t start = FBuffer.size();
  FBuffer.resize(start + text.size());
  char* out = FBuffer.data() + start;
  bool plain = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    plain &= c < 0x80 && c > u' ' && c != u'&';
    out[i] = static_cast<char>(c);
  }
  if (!plain) {
    FBuffer.resize(start);
    return false;
  }
  if (FBuffer.size() >= kChunk) Flush();
  return true;
}

bool CorpusAllRecords() { return allRecords; }

void SetCorpusAllRecords(bool all) { allRecords = all; }

void PrintUnusableFile(std::ostream& err, const char* command, const std::string& fileName,
                       const TdomReadResult& read) {
  err << "vekcorpus " << command << ": " << fileName << ": "
      << (read.ReadFailure.empty() ? "not a valid structure document" : read.ReadFailure) << '\n';
  TdomRecordPrinter printer(err, fileName, allRecords);
  for (const TdomError& error : read.Errors) printer.Print(error);
  printer.Finish();
}
