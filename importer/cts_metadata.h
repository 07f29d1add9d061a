#pragma once
// The metadata of a CTS repository: the text group's and the work's
// __cts__.xml (namespace http://chs.harvard.edu/xmlns/cts), read with the
// namespace-aware well-formed read. Languages stay as the files write them
// (three letters, "eng", "lat").

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr std::u16string_view CTS_NAMESPACE = u"http://chs.harvard.edu/xmlns/cts";

// A text in one language, as ti:title, ti:label or ti:groupname give it.
struct TCtsText {
  std::u16string Language;
  std::u16string Text;  // white space collapsed
};

struct TCtsVersion {
  bool Translation = false;
  std::u16string Urn;       // urn:cts:latinLit:phi0448.phi001.perseus-lat2
  std::string Id;           // the part after the work's URN: "perseus-lat2"
  std::u16string Language;  // xml:lang of the version, else of the work
  std::vector<TCtsText> Labels;
  std::vector<TCtsText> Descriptions;
};

struct TCtsTextGroup {
  std::u16string Urn;
  std::vector<TCtsText> Names;
};

struct TCtsWork {
  std::u16string Urn;  // urn:cts:latinLit:phi0448.phi001
  std::u16string Language;
  std::vector<TCtsText> Titles;
  std::vector<TCtsVersion> Versions;  // editions first, each kind in the file's order
};

// The text in the preferred language, else the first one; empty for none.
std::u16string CtsPreferredText(const std::vector<TCtsText>& texts,
                                std::u16string_view language = u"eng");

// Both answer false and append report lines ("FILE:LINE:COLUMN: message" or
// "FILE: message") when the file cannot be used. A version whose URN does
// not extend the work's by a plain identifier is left out with a line of its own.
bool ReadCtsTextGroup(const std::filesystem::path& file, std::uint64_t maxBytes,
                      TCtsTextGroup& group, std::vector<std::string>& problems);
bool ReadCtsWork(const std::filesystem::path& file, std::uint64_t maxBytes, TCtsWork& work,
                 std::vector<std::string>& problems);

// A language code as structure documents carry it: the two-letter code
// where one exists ("eng" -> "en", "lat" -> "la"), else the code unchanged.
std::u16string CtsLanguageTag(std::u16string_view code);
// "Latin", "English", ...; empty for a code the table does not know.
std::u16string CtsLanguageName(std::u16string_view code);

class TdomNode;
struct TdomReadResult;
// The text of node's subtree, white space collapsed. References to the
// predefined entities, which the read keeps as reference nodes, count as
// their characters.
std::u16string CtsTextContent(const TdomNode* node);

// text with its runs of blanks, tabs and line breaks made one blank, and none
// at either end.
std::u16string CtsCollapsed(std::u16string_view text);
// The read's failure and error records (warnings left out) as report lines.
void AppendReadProblems(const std::string& file, const TdomReadResult& read,
                        std::vector<std::string>& problems);
