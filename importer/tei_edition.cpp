#include "importer/tei_edition.h"

TTeiEdition ReadTeiEdition(const std::filesystem::path& file, const TTeiReadOptions& options) {
  (void)options;
  TTeiEdition edition;
  edition.Problems.push_back(file.string() + ": the TEI reader is not built yet");
  return edition;
}

std::string TeiPageStylesheet() { return {}; }
