#include "corpus/corpus_commands.h"

#include <ostream>

// Placeholder until the command is written.
int CheckCommand(const TCorpusArgs&, std::ostream&, std::ostream& err) {
  err << "vekcorpus check: not available yet\n";
  return 2;
}
