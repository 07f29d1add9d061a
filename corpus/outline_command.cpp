#include <ostream>

#include "corpus/corpus_commands.h"

// Placeholder until the command is written.
int OutlineCommand(const TCorpusArgs&, std::ostream&, std::ostream& err) {
  err << "vekcorpus outline: not available yet\n";
  return 2;
}

int RewriteCommand(const TCorpusArgs&, std::ostream&, std::ostream& err) {
  err << "vekcorpus rewrite: not available yet\n";
  return 2;
}
