#pragma once
// The commands of vekcorpus, the command-line tool for the workbench's data
// (structure documents, profiles and their catalogs). No Qt.
//
// Each command takes its arguments after the command's name, writes its
// findings to out and its complaints to err, and answers the exit status:
// 0 when all is well, 1 when a file cannot be used or something is wrong,
// 2 for a usage error.

#include <iosfwd>
#include <string>
#include <vector>

using TCorpusArgs = std::vector<std::string>;
using TCorpusCommand = int (*)(const TCorpusArgs& args, std::ostream& out, std::ostream& err);

struct TCorpusCommandInfo {
  const char* Name;
  const char* Usage;  // the arguments, as "vekcorpus NAME USAGE" shows them
  TCorpusCommand Run;
};

// The commands, each in a *_command.cpp of its own.
int OutlineCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
int RewriteCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
int ResolveCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
int CheckCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
int FindCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
int CitesCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
int ImportCommand(const TCorpusArgs& args, std::ostream& out, std::ostream& err);

// Every command vekcorpus knows, in the order its usage lists them.
const std::vector<TCorpusCommandInfo>& CorpusCommands();

// Runs "vekcorpus ARGS...": the command named by the first argument.
int vekcorpusMain(const TCorpusArgs& args, std::ostream& out, std::ostream& err);
