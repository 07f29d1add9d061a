// The vekxml subcommands, on the XML library's public operations only.

#include "xml/cli/vekxml_commands.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "base/stream.h"
#include "unicode/codecs.h"
#include "xml/core/dom_error.h"
#include "xml/core/dom_exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/locator.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/standard_read.h"
#include "xml/io/dtd/valid_document_reader.h"
#include "xml/io/parser/dom_to_xml_parser.h"
#include "xml/io/records/record_printer.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotWellFormed = 1;
constexpr int kExitUsage = 2;

using TCommand = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&);

struct TSubcommand {
  const char* name;
  const char* synopsis;
  const char* description;
  TCommand run;
};

// The subcommands; a new one is one more line here.
const TSubcommand kSubcommands[] = {
    {"wf", "wf [--namespaces] [--all] FILE...",
     "Parse each file with its internal subset and print every problem as\n"
     "      FILE:LINE:COLUMN: SEVERITY CODE: MESSAGE.\n"
     "      --namespaces     also check the namespace constraints\n"
     "      --all            print every record (else the first 100 of a file and a count)\n"
     "      Exit status 0 when every file is well-formed, 1 when one is not.",
     VekXmlWellFormed},
    {"cat", "cat [--encoding NAME] [--bom] [--namespaces] [--all] FILE",
     "Parse the file and write it back to standard output through the serializer.\n"
     "      --encoding NAME  write in this encoding (default: the file's own)\n"
     "      --bom            begin UTF-8 output with a byte order mark\n"
     "      --namespaces     process namespaces, reporting namespace errors\n"
     "      --all            print every record, as wf --all does",
     VekXmlCat},
    {"valid", "valid [--all] FILE...",
     "Read each file as the workbench does: parse, check it against the document type\n"
     "      declaration in its internal subset, and rebuild it with namespaces. Print the\n"
     "      problems as wf does. Exit status 0 when every file is valid, 1 when one is not.",
     VekXmlValid},
};

void PrintUsage(std::ostream& s) {
  s << "Usage: vekxml COMMAND [ARGS...]\n\nCommands:\n";
  for (const auto& c : kSubcommands)
    s << "  vekxml " << c.synopsis << "\n      " << c.description << "\n";
  s << "  vekxml --help\n      Show this text.\n\n"
       "Exit status: 0 success, 1 a file is not well-formed (or, for valid, not valid), 2 a usage\n"
       "error or a file that cannot be read.\n";
}

// Prints each record as it is found, while the node it names still exists
// (a failed read frees its trees).
void PrintAsFound(TDomImplementation& impl, TdomRecordPrinter& printer) {
  impl.OnError = [&printer](TDomImplementation*, TdomError* error, bool&) {
    printer.Print(*error, true);
  };
}

// Set by vekxml's own main (never by the library's callers, nor its tests):
// the process ends right after the command, and its exit gives back the
// last file's tree at once, which freeing it node by node first (and
// unmapping its pages one call each) would only make slower.
bool gExitFreesLastTree = false;
// Where that tree is left, reachable to the end.
TDomImplementation* gLeftForExit = nullptr;

// Answers the implementation for file index of count: the last one is left
// for the exit when that is allowed, the others go with their file.
TDomImplementation& ImplementationFor(std::unique_ptr<TDomImplementation>& owned, size_t index,
                                      size_t count) {
  owned = std::make_unique<TDomImplementation>();
  if (gExitFreesLastTree && index + 1 == count) {
    gLeftForExit = owned.release();
    return *gLeftForExit;
  }
  return *owned;
}

// Keeps the document of a read that ImplementationFor left for the exit.
void LeaveForExit(const TDomImplementation& impl, TdomReadResult& read) {
  if (&impl == gLeftForExit) read.Document.release();
}

// The one answer to a file that cannot be read at all.
int ReportUnreadable(const TdomReadResult& read, std::ostream& err) {
  err << "vekxml: " << read.ReadFailure << '\n';
  return kExitUsage;
}

}  // namespace

int VekXmlWellFormed(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err) {
  std::vector<std::string> args;
  bool namespaces = false;
  bool all = false;
  for (const std::string& a : arguments) {
    if (a == "--namespaces") {
      namespaces = true;
    } else if (a == "--all") {
      all = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "vekxml wf: unknown option " << a << '\n';
      return kExitUsage;
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) {
    err << "vekxml wf: no file given\n";
    PrintUsage(err);
    return kExitUsage;
  }
  int status = kExitOk;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& fileName = args[i];
    std::unique_ptr<TDomImplementation> owned;
    TDomImplementation& impl = ImplementationFor(owned, i, args.size());
    TdomRecordPrinter printer(out, fileName, all);
    PrintAsFound(impl, printer);
    // Only the records count: the check's tree may keep references as text.
    TdomReadResult read =
        namespaces ? domNamespaceCheckFile(impl, fileName) : domWellFormedCheckFile(impl, fileName);
    printer.Finish();
    if (!read.ReadFailure.empty()) {
      status = ReportUnreadable(read, err);
    } else if (!read.Ok()) {
      status = std::max(status, kExitNotWellFormed);
    }
    LeaveForExit(impl, read);
  }
  return status;
}

int VekXmlValid(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args;
  bool all = false;
  for (const std::string& a : arguments) {
    if (a == "--all") {
      all = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "vekxml valid: unknown option " << a << '\n';
      return kExitUsage;
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) {
    err << "vekxml valid: no file given\n";
    PrintUsage(err);
    return kExitUsage;
  }
  int status = kExitOk;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& fileName = args[i];
    std::unique_ptr<TDomImplementation> owned;
    TDomImplementation& impl = ImplementationFor(owned, i, args.size());
    TdomRecordPrinter printer(out, fileName, all);
    PrintAsFound(impl, printer);
    TdomReadResult read = domStandardReadFile(impl, fileName);
    printer.Finish();
    if (!read.ReadFailure.empty()) {
      status = ReportUnreadable(read, err);
    } else if (!read.Ok()) {
      status = std::max(status, kExitNotWellFormed);
    }
    LeaveForExit(impl, read);
  }
  return status;
}

int VekXmlCat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::u16string encoding;
  bool bom = false;
  bool namespaces = false;
  bool all = false;
  std::string fileName;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--encoding") {
      if (i + 1 >= args.size()) {
        err << "vekxml cat: --encoding needs a name\n";
        return kExitUsage;
      }
      const std::string& name = args[++i];
      encoding.assign(name.begin(), name.end());
    } else if (a == "--bom") {
      bom = true;
    } else if (a == "--namespaces") {
      namespaces = true;
    } else if (a == "--all") {
      all = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      err << "vekxml cat: unknown option " << a << '\n';
      return kExitUsage;
    } else if (fileName.empty()) {
      fileName = a;
    } else {
      err << "vekxml cat: only one file can be written\n";
      return kExitUsage;
    }
  }
  if (fileName.empty()) {
    err << "vekxml cat: no file given\n";
    PrintUsage(err);
    return kExitUsage;
  }
  TDomImplementation impl;
  TdomRecordPrinter printer(err, fileName, all);
  PrintAsFound(impl, printer);
  // The count of records not shown ends the output, however it ends.
  struct TFinish {
    TdomRecordPrinter& printer;
    ~TFinish() { printer.Finish(); }
  } finish{printer};
  // With namespaces, the read adds the internal subset's attribute
  // defaults before it processes them, as the standard read does.
  TdomNodePositions positions;
  TdomReadResult read = namespaces ? domNamespaceReadFile(impl, fileName)
                                   : domWellFormedReadFile(impl, fileName, &positions);
  if (!read.ReadFailure.empty()) return ReportUnreadable(read, err);
  if (!read.Ok()) return kExitNotWellFormed;
  TdomDocument* doc = read.Document.get();
  TDomToXmlParser writer;
  writer.SetDOMImpl(&impl);
  writer.SetUseByteOrderMark(bom);
  // Line feeds as this platform writes them, whatever the encoding.
  writer.SetNewLine(ntlLF);
  TStringStream bytes;
  // A character the chosen encoding cannot write in markup is no fault of
  // the input, which was read whole: the output cannot be made.
  bool unwritable = false;
  impl.OnError = [&](TDomImplementation*, TdomError* error, bool&) {
    if (error->Code() == ecInvalidCharacter) unwritable = true;
    // A record of the writing names the node; the read noted where it was.
    const TdomLocator& at = error->Location();
    std::int32_t line = 0;
    std::int32_t column = 0;
    if (at.StartLine() <= 0 && positions.Find(at.RelatedNode(), line, column)) {
      TdomError placed(error->Code(), error->RelatedText(), line, column, line, column, -1,
                       at.RelatedNode(), at.Uri());
      printer.Print(placed, true);
    } else {
      printer.Print(*error, true);
    }
  };
  try {
    if (!writer.DomToStream(doc, encoding, &bytes)) {
      if (!unwritable) return kExitNotWellFormed;
      err << "vekxml cat: " << fileName << " cannot be written in "
          << (encoding.empty() ? std::string("its encoding")
                               : std::string(encoding.begin(), encoding.end()))
          << '\n';
      return kExitUsage;
    }
  } catch (const ENot_Supported_Err&) {
    err << "vekxml cat: encoding not supported: " << std::string(encoding.begin(), encoding.end())
        << '\n';
    return kExitUsage;
  }
  const std::string& data = bytes.DataString();
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.flush();
  return kExitOk;
}

void VekXmlLetExitFreeLastTree() {
#if !defined(__SANITIZE_ADDRESS__)
  // (A leak check at exit cannot see the heap blocks the tree's mapped
  // pages point to, so under it the tree is freed as usual.)
  gExitFreesLastTree = true;
#endif
}

int RunVekXml(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    PrintUsage(err);
    return kExitUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(out);
    return kExitOk;
  }
  for (const auto& c : kSubcommands) {
    if (args[0] == c.name) {
      std::vector<std::string> rest(args.begin() + 1, args.end());
      if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        PrintUsage(out);
        return kExitOk;
      }
      return c.run(rest, out, err);
    }
  }
  err << "vekxml: unknown command " << args[0] << '\n';
  PrintUsage(err);
  return kExitUsage;
}
