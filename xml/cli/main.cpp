// vekxml: checks and rewrites XML files from the command line.

#include <iostream>
#include <string>
#include <vector>

#include "xml/cli/vekxml_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  VekXmlLetExitFreeLastTree();
  return RunVekXml(args, std::cout, std::cerr);
}
