#include "corpus/corpus_commands.h"

#include <ostream>

#include "corpus/corpus_output.h"

// One line per command; each command lives in a file of its own.
const std::vector<TCorpusCommandInfo>& CorpusCommands() {
  static const std::vector<TCorpusCommandInfo> commands = {
      {"outline", "FILE", OutlineCommand},
      {"rewrite", "FILE", RewriteCommand},
      {"resolve", "[--tabs] PROFILE_DIR URN...", ResolveCommand},
      {"check", "PROFILE_DIR [STRUCTURE_FILE...]", CheckCommand},
      {"find", "STRUCTURE_FILE... -- QUERY", FindCommand},
      {"cites", "URN STRUCTURE_FILE...", CitesCommand},
      {"import", "[--quiet] [--replace] CORPUS_DIR PROFILE_DIR", ImportCommand},
  };
  return commands;
}

namespace {

void PrintUsage(std::ostream& err) {
  err << "usage:\n";
  for (const TCorpusCommandInfo& command : CorpusCommands())
    err << "  vekcorpus " << command.Name << " " << command.Usage << "\n";
  err << "--all prints every record of a file, else the first 100 and a count.\n";
}

}  // namespace

int vekcorpusMain(const TCorpusArgs& given, std::ostream& out, std::ostream& err) {
  // --all, before a "--" that ends the options, holds for every command.
  TCorpusArgs args;
  bool options = true;
  SetCorpusAllRecords(false);
  for (const std::string& arg : given) {
    if (arg == "--") options = false;
    if (options && arg == "--all")
      SetCorpusAllRecords(true);
    else
      args.push_back(arg);
  }
  if (!args.empty()) {
    for (const TCorpusCommandInfo& command : CorpusCommands()) {
      if (args.front() == command.Name)
        return command.Run(TCorpusArgs(args.begin() + 1, args.end()), out, err);
    }
    err << "vekcorpus: unknown command " << args.front() << "\n";
  }
  PrintUsage(err);
  return 2;
}
