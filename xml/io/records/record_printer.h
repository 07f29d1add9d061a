#pragma once
// Error records as the command-line tools print them, one a line:
//
//   FILE:LINE:COLUMN: SEVERITY CODE: MESSAGE[: RELATED TEXT]
//
// At most domRecordsShown records of one file are printed unless all are
// asked for; then one line says how many more there were. A file given
// where XML was expected can yield a record for every line; the first
// hundred say what the rest would.
//
//   TdomRecordPrinter printer(out, fileName, all);
//   for (const TdomError& e : read.Errors) printer.Print(e);
//   printer.Finish();

#include <iosfwd>
#include <string>
#include <string_view>

class TdomError;

inline constexpr int domRecordsShown = 100;

// Line breaks and tabs become blanks, lone surrogates question marks; UTF-8.
std::string domOneLine(std::u16string_view text);

// "N more records not shown (--all shows every record)": what follows the
// file's name on the line after the records shown.
std::string domMoreRecords(int more);

// One record as Print writes it, without the line break: the form the
// workbench's status line and problems list show too.
std::string domRecordLine(const std::string& fileName, const TdomError& error);

class TdomRecordPrinter {
 public:
  TdomRecordPrinter(std::ostream& out, std::string fileName, bool all = false);

  // nodeAlive: the record's node still exists (the record is printed as it
  // is found), so a record without related text can name its node. The
  // records a finished read hands back name nodes of a freed tree.
  void Print(const TdomError& error, bool nodeAlive = false);
  // The line on the records not printed, when there were any.
  void Finish();

  // Every record given, printed or not.
  int Count() const { return FCount; }

 private:
  std::ostream& FOut;
  std::string FFileName;
  bool FAll;
  int FCount = 0;
};
