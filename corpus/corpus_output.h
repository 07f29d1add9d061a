#pragma once
// What the vekcorpus commands print alike: text on one line, the error
// records of a read in vekxml's form, a file that could not be used, and
// command-line text taken as UTF-8.

#include <iosfwd>
#include <string>
#include <string_view>

#include "xml/io/standard_read.h"

class TdomError;

// Line breaks and tabs become blanks, lone surrogates question marks; UTF-8.
std::string CorpusOneLine(std::u16string_view text);

// FILE:LINE:COLUMN: SEVERITY CODE: MESSAGE[: RELATED TEXT], as vekxml prints
// a record.
void PrintCorpusRecord(std::ostream& err, const std::string& fileName, const TdomError& error);

// Why the read of fileName gave no document: the read failure, or "not a
// valid structure document" and each error record.
void PrintUnusableFile(std::ostream& err, const char* command, const std::string& fileName,
                       const TdomReadResult& read);
