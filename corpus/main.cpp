#include <iostream>

#include "corpus/corpus_commands.h"

int main(int argc, char** argv) {
  return vekcorpusMain(TCorpusArgs(argv + 1, argv + argc), std::cout, std::cerr);
}
