#pragma once
// Imports a CTS repository of TEI texts into a profile folder: for every
// data/TEXTGROUP/WORK/ folder with a work metadata file, a structure
// document structures/TEXTGROUP.WORK.xml whose items are the citation tree
// of the work's first edition, and under texts/TEXTGROUP.WORK/ the pages of
// every edition and translation with the resolve map, display maps and info
// file that take an item's passage URN to each version's page at that
// passage; the profile's three catalogs list them.
//
// Each work is written into a temporary folder inside the profile and moved
// into place when it is complete, so a work that fails or is cancelled
// leaves the profile as it was. The output depends on the input alone (no
// time stamps, fixed order), and nothing outside the profile is written.
// Bad input is reported and skipped; one work is held in memory at a time.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "importer/tei_edition.h"

struct TCtsImportOptions {
  std::filesystem::path CorpusDir;
  std::filesystem::path ProfileDir;
  bool Replace = false;  // an existing structure is replaced only with this
  std::uint64_t MaxFileBytes = 256ull * 1024 * 1024;
  // Polled between steps; true stops the import before the next work is
  // moved into place.
  std::function<bool()> Cancelled;
  // Before each work is read: its folder name ("phi0448/phi001"), its index
  // and the number of work folders.
  std::function<void(const std::string& work, int index, int count)> OnWork;
  // Reads one edition or translation; ReadTeiEdition unless a test sets another.
  std::function<TTeiEdition(const std::filesystem::path&, const TTeiReadOptions&)> ReadEdition;
};

struct TCtsImportResult {
  std::vector<std::filesystem::path> Imported;  // the structure files written, in order
  std::vector<std::string> Problems;            // report lines, in the order found
  int Skipped = 0;                              // works and files left out
  bool Cancelled = false;
  bool Failed = false;  // the profile could not be written to at all (a line says why)
};

// One work folder of the repository and the structure it becomes.
struct TCtsWorkFolder {
  std::string TextGroup, Work;  // folder names
  std::filesystem::path Folder;
  std::string StructureName;  // "TEXTGROUP.WORK.xml"
};

// The work folders of the repository in the order they are imported
// (sorted by name), with report lines for folders that cannot be used.
std::vector<TCtsWorkFolder> CtsWorkFolders(const std::filesystem::path& corpusDir,
                                           std::vector<std::string>* problems = nullptr);

// The structure files an import without Replace would leave alone because
// they exist: what to ask about before replacing.
std::vector<std::filesystem::path> CtsExistingStructures(const std::filesystem::path& corpusDir,
                                                         const std::filesystem::path& profileDir);

TCtsImportResult ImportCtsRepository(const TCtsImportOptions& options);
