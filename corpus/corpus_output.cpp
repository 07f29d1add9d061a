#include "corpus/corpus_output.h"

#include <ostream>

#include "xml/io/records/record_printer.h"

namespace {

bool allRecords = false;

}  // namespace

std::string CorpusOneLine(std::u16string_view text) { return domOneLine(text); }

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
