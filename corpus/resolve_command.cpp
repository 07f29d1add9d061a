#include "corpus/corpus_commands.h"

#include <ostream>

// Placeholder until the command is written.
int ResolveCommand(const TCorpusArgs&, std::ostream&, std::ostream& err) {
  err << "vekcorpus resolve: not available yet\n";
  return 2;
}
