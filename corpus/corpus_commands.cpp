#include "corpus/corpus_commands.h"

#include <ostream>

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
}

}  // namespace

int vekcorpusMain(const TCorpusArgs& args, std::ostream& out, std::ostream& err) {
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
