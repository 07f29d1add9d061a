#include <csignal>
#include <iostream>

#include "corpus/corpus_commands.h"

int main(int argc, char** argv) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past a size limit fails as a full disk does
  const int status = vekcorpusMain(TCorpusArgs(argv + 1, argv + argc), std::cout, std::cerr);
  // Output cut short (a full disk, a size limit) is a failure, not success.
  if (!std::cout.flush()) {
    std::cerr << "vekcorpus: the output could not be written\n";
    return 1;
  }
  return status;
}
