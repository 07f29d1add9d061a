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

// Whether every record of a file is printed (--all), or the first hundred
// and a count of the rest.
bool CorpusAllRecords();
void SetCorpusAllRecords(bool all);

// Why the read of fileName gave no document: the read failure, or "not a
// valid structure document" and its error records as vekxml prints them.
void PrintUnusableFile(std::ostream& err, const char* command, const std::string& fileName,
                       const TdomReadResult& read);
