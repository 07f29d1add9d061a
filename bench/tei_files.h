#pragma once
// The many-files case of the parse and validation benchmarks: the real TEI
// files of the latin sample (read when its folder is there), and a generated
// set of the same shape: as many files, of the same sizes, indented TEI with
// a default namespace, a header and a body of nested divisions and
// paragraphs of Latin.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tei_files {

// The sample's data folder: VEK_TEI_SAMPLE when set, else where the
// build found it.
inline std::string SampleFolder() {
  if (const char* folder = std::getenv("VEK_TEI_SAMPLE")) return folder;
#ifdef VEK_TEI_SAMPLE_DIR
  return VEK_TEI_SAMPLE_DIR;
#else
  return {};
#endif
}

// Every .xml file below the folder, in path order; none when it is missing.
inline const std::vector<std::string>& Sample() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    const std::string folder = SampleFolder();
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return out;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".xml")
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return files;
}

// One generated TEI file of about bytes bytes.
inline std::string Generated(std::size_t bytes, unsigned seed) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<?xml-model href=\"https://epidoc.stoa.org/schema/latest/tei-epidoc.rng\" "
      "schematypens=\"http://relaxng.org/ns/structure/1.0\"?>\n"
      "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\">\n<teiHeader xml:lang=\"eng\">\n<fileDesc>\n"
      "  <titleStmt>\n    <title xml:lang=\"lat\">Commentarii</title>\n"
      "    <author>Julius Caesar</author>\n  </titleStmt>\n"
      "  <publicationStmt>\n    <publisher>Trustees</publisher>\n"
      "    <date type=\"release\" when=\"1997-10-28\">2.5</date>\n  </publicationStmt>\n"
      "</fileDesc>\n</teiHeader>\n<text xml:lang=\"lat\">\n  <body>\n"
      "    <div type=\"edition\" n=\"urn:cts:latinLit:phi0448.phi001.perseus-lat2\">\n";
  static const char* const kWords[] = {"Gallia",  "est",    "omnis",    "divisa",  "in",
                                       "partes",  "tres",   "quarum",   "unam",    "incolunt",
                                       "Belgae",  "aliam",  "Aquitani", "tertiam", "qui",
                                       "ipsorum", "lingua", "Celtae",   "nostra",  "Galli"};
  unsigned n = seed;
  for (int book = 1; s.size() < bytes; ++book) {
    s += "      <div type=\"textpart\" subtype=\"book\" n=\"" + std::to_string(book) + "\">\n";
    for (int chapter = 1; chapter <= 20 && s.size() < bytes; ++chapter) {
      s += "        <div type=\"textpart\" subtype=\"chapter\" n=\"" + std::to_string(chapter) +
           "\">\n";
      for (int section = 1; section <= 6; ++section) {
        s += "          <div type=\"textpart\" subtype=\"section\" n=\"" + std::to_string(section) +
             "\">\n            <p>";
        for (int w = 0; w < 40; ++w) {
          n = n * 1103515245u + 12345u;
          if (w) s += ' ';
          s += kWords[(n >> 16) % 20];
          if (w % 17 == 16) s += "<note anchored=\"true\">cf. 1.1</note>";
        }
        s += ".</p>\n          </div>\n";
      }
      s += "        </div>\n";
    }
    s += "      </div>\n";
  }
  s += "    </div>\n  </body>\n</text>\n</TEI>\n";
  return s;
}

// As many generated files as the sample has, of the same sizes; twenty of
// 133 KB when the sample is missing.
inline const std::vector<std::string>& GeneratedSet() {
  static const std::vector<std::string> files = [] {
    std::vector<std::string> out;
    if (Sample().empty()) {
      for (unsigned i = 0; i < 20; ++i) out.push_back(Generated(133 * 1024, i));
    } else {
      unsigned i = 0;
      for (const std::string& file : Sample()) out.push_back(Generated(file.size(), i++));
    }
    return out;
  }();
  return files;
}

// The sample (0) or the generated set (1).
inline const std::vector<std::string>& Set(int which) {
  return which == 0 ? Sample() : GeneratedSet();
}
inline const char* SetName(int which) { return which == 0 ? "tei-sample" : "tei-generated"; }
inline long long Bytes(const std::vector<std::string>& files) {
  long long bytes = 0;
  for (const std::string& file : files) bytes += static_cast<long long>(file.size());
  return bytes;
}

}  // namespace tei_files
