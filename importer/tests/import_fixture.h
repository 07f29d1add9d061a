#pragma once
// A small CTS repository written into a temporary folder, a TEI reader that
// hands back citation trees the test gives instead of reading the files,
// and what a focus on a URN shows through the imported profile.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "importer/repository_importer.h"
#include "importer/tei_edition.h"

class TImportFixtureDir {
 public:
  TImportFixtureDir();
  ~TImportFixtureDir();
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

void WriteText(const std::filesystem::path& file, const std::string& text);
std::string ReadText(const std::filesystem::path& file);

// "1.1" with children: P(u"1", u"", {P(u"1.1", u"Gallia est")}).
TTeiPassage P(const std::u16string& reference, const std::u16string& heading = u"",
              std::vector<TTeiPassage> children = {});

// An edition with levels and passages; its pages are named after the top
// level, and each passage's anchor is "p" + its reference.
TTeiEdition Edition(std::vector<std::u16string> levels, std::vector<TTeiPassage> passages);

// Editions by file name; a file without an entry reads as not usable.
struct TFakeReader {
  std::map<std::string, TTeiEdition> Editions;
  std::vector<std::string> Read;  // file names, in order
  std::uint64_t MaxFileBytes = 0;
  TTeiEdition operator()(const std::filesystem::path& file, const TTeiReadOptions& options);
};

// A work folder data/GROUP/WORK with its metadata and a TEI file per version:
// versions as "ID" (edition) or "~ID" (translation), each "ID:lang:label".
void WriteWork(const std::filesystem::path& corpus, const std::string& group,
               const std::string& work, const std::vector<std::string>& versions);
void WriteGroup(const std::filesystem::path& corpus, const std::string& group,
                const std::string& name);

// The tabs a focus on urn gives through the profile's catalogs: one line
// per mapping, display and resource label, indented, the resource's address
// after its label relative to the profile's texts folder.
std::string Tabs(const std::filesystem::path& profile, const std::u16string& urn);

// Every file under folder with its bytes, by relative path.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder);
