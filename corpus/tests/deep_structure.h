#pragma once
// A structure document whose items nest one in the other, LEVELS deep, the
// head taken from a search test document; captions are "L0", "L1", ...

#include <fstream>
#include <sstream>
#include <string>

inline std::string DeepStructureDocument(int levels) {
  std::ifstream in(VEK_SOURCE_DIR "/structure/search/testdata/latina.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::string head = text.str().substr(0, text.str().find("<vek:body>"));
  std::string xml = head + "<vek:body><vek:list vek:type=\"seq\">";
  for (int i = 0; i < levels; ++i) {
    xml += "<vek:item><vek:caption>L" + std::to_string(i) +
           "</vek:caption><vek:comment/><vek:resourceMap/>";
    if (i + 1 < levels) xml += "<vek:list vek:type=\"seq\">";
  }
  for (int i = 0; i < levels; ++i) xml += i == 0 ? "</vek:item>" : "</vek:list></vek:item>";
  return xml + "</vek:list></vek:body></vek:structureTable>\n";
}
