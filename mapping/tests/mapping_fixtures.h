#pragma once
// Texts of mapping files, info files and catalogs for tests and benchmarks,
// and a temporary directory to put them in.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vek_mapping_test {

inline const std::string kNs = "http://www.vek-workbench.org/vek/test-001";

// The internal subset of a map file with document element root ("resolveMap",
// "displayMap" or "infoMap").
inline std::string MapDoctype(const std::string& root) {
  const bool info = root == "infoMap";
  std::string d = "<!DOCTYPE vek:" + root + " [\n<!ELEMENT vek:" + root +
                  " (vek:head,vek:body)>\n<!ATTLIST vek:" + root + " xmlns:vek CDATA #FIXED \"" +
                  kNs +
                  "\" xmlns:xlink CDATA #FIXED \"http://www.w3.org/1999/xlink\" vek:source CDATA "
                  "#REQUIRED vek:target CDATA #IMPLIED xml:base CDATA #IMPLIED>\n"
                  "<!ELEMENT vek:head (vek:fileDesc)>\n<!ELEMENT vek:fileDesc (vek:titleStmt)>\n"
                  "<!ELEMENT vek:titleStmt (vek:title)>\n<!ELEMENT vek:title (#PCDATA)>\n";
  if (info) {
    d += "<!ELEMENT vek:body (vek:infoItem*)>\n<!ELEMENT vek:infoItem EMPTY>\n"
         "<!ATTLIST vek:infoItem vek:about CDATA #IMPLIED vek:label CDATA #IMPLIED>\n";
  } else {
    d += "<!ELEMENT vek:body (vek:seq*)>\n<!ELEMENT vek:seq (vek:item*)>\n"
         "<!ATTLIST vek:seq vek:about CDATA #IMPLIED xml:base CDATA #IMPLIED>\n"
         "<!ELEMENT vek:item EMPTY>\n"
         "<!ATTLIST vek:item xlink:href CDATA #IMPLIED xml:base CDATA #IMPLIED>\n";
  }
  return d + "]>\n";
}

// One sequence: the key and its hrefs.
using TSeq = std::pair<std::string, std::vector<std::string>>;

inline std::string MapFile(const std::string& root, const std::string& source,
                           const std::string& target, const std::string& title,
                           const std::vector<TSeq>& seqs, const std::string& seqExtra = "") {
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + MapDoctype(root) +
                  "<vek:" + root + " vek:source=\"" + source + "\" vek:target=\"" + target +
                  "\">\n<vek:head><vek:fileDesc><vek:titleStmt><vek:title>" + title +
                  "</vek:title></vek:titleStmt></vek:fileDesc></vek:head>\n<vek:body>\n";
  for (const TSeq& seq : seqs) {
    t += "<vek:seq vek:about=\"" + seq.first + "\"" + seqExtra + ">";
    for (const std::string& href : seq.second) t += "<vek:item xlink:href=\"" + href + "\"/>";
    t += "</vek:seq>\n";
  }
  return t + "</vek:body>\n</vek:" + root + ">\n";
}

// (key, label) entries.
inline std::string InfoFile(const std::string& source, const std::string& title,
                            const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + MapDoctype("infoMap") +
                  "<vek:infoMap vek:source=\"" + source +
                  "\" vek:target=\"\">\n<vek:head><vek:fileDesc><vek:titleStmt><vek:title>" +
                  title + "</vek:title></vek:titleStmt></vek:fileDesc></vek:head>\n<vek:body>\n";
  for (const auto& [key, label] : entries)
    t += "<vek:infoItem vek:about=\"" + key + "\" vek:label=\"" + label + "\"/>\n";
  return t + "</vek:body>\n</vek:infoMap>\n";
}

// A temporary directory, removed with everything in it.
class TTempDir {
 public:
  TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vekmapXXXXXX").string();
    FPath = ::mkdtemp(pattern.data());
    FPath += "/";
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::string& Path() const { return FPath; }
  // Writes name (relative) and answers its full path.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::filesystem::path path = FPath + name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

 private:
  std::string FPath;
};

inline std::u16string U(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}
inline std::string A(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(static_cast<char>(c));
  return out;
}
inline std::u16string FileUrl(const std::string& path) { return U("file://" + path); }

}  // namespace vek_mapping_test
