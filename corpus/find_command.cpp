#include <ostream>

#include "corpus/corpus_commands.h"

// Placeholder until the command is written.
int FindCommand(const TCorpusArgs&, std::ostream&, std::ostream& err) {
  err << "vekcorpus find: not available yet\n";
  return 2;
}

int CitesCommand(const TCorpusArgs&, std::ostream&, std::ostream& err) {
  err << "vekcorpus cites: not available yet\n";
  return 2;
}
