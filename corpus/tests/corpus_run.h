#pragma once
// Runs "vekcorpus ARGS..." in the test and keeps what it printed.

#include <sstream>
#include <string>

#include "corpus/corpus_commands.h"

struct TCorpusRun {
  int Status;
  std::string Out, Err;
};

inline TCorpusRun RunCorpus(const TCorpusArgs& args) {
  std::ostringstream out, err;
  const int status = vekcorpusMain(args, out, err);
  return {status, out.str(), err.str()};
}
