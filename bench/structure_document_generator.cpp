#include "bench/structure_document_generator.h"

#include "structure/model/structure_vocabulary.h"
#include "unicode/codecs.h"

long StructureDocumentItems(const std::vector<int>& fanouts) {
  long total = 0, level = 1;
  for (int f : fanouts) {
    level *= f;
    total += level;
  }
  return total;
}

std::string StructureDocumentOpening() {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE vek:structureTable [";
  out += WideToUTF8(VEK_STRUCTURE_DOCTYPE);
  out +=
      "]>\n<vek:structureTable xmlns:vek=\"http://www.vek-workbench.org/vek/test-001\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n<vek:head><vek:fileDesc><vek:titleStmt>"
      "<vek:title xml:lang=\"en\" vek:type=\"full\">A generated corpus</vek:title>"
      "<vek:title xml:lang=\"en\" vek:type=\"label\">Generated</vek:title>"
      "<vek:author>Benchmark</vek:author></vek:titleStmt><vek:publicationStmt>"
      "<vek:availability vek:status=\"free\"/></vek:publicationStmt><vek:sourceDesc/>"
      "<vek:notesStmt/><vek:renderingStmt><vek:displayPriority><vek:displayRole vek:uid=\"text\"/>"
      "</vek:displayPriority></vek:renderingStmt></vek:fileDesc></vek:head>\n<vek:body>"
      "<vek:list vek:type=\"seq\">\n";
  return out;
}

std::string GenerateStructureDocument(const std::vector<int>& fanouts) {
  std::string out;
  out.reserve(static_cast<std::size_t>(StructureDocumentItems(fanouts)) * 420);
  out += StructureDocumentOpening();
  // Depth-first, with a counter per level instead of recursion.
  const int depth = static_cast<int>(fanouts.size());
  std::vector<int> index(fanouts.size(), 0);
  std::string path;
  auto open = [&](int level) {
    path.clear();
    for (int l = 0; l <= level; ++l) {
      if (l) path += '.';
      path += std::to_string(index[static_cast<std::size_t>(l)] + 1);
    }
    out += std::string(static_cast<std::size_t>(level) * 2, ' ');
    out += "<vek:item><vek:caption>Section " + path + "</vek:caption><vek:comment>";
    out += "<vek:p xml:lang=\"en\">The note of section " + path +
           ", a sentence of ordinary length.</vek:p>";
    out += "<vek:p xml:lang=\"de\">Die Anmerkung zu Abschnitt " + path + ".</vek:p></vek:comment>";
    out += "<vek:resourceMap>";
    for (const char* kind : {"text", "translation", "commentary"}) {
      out += "<vek:resource xlink:href=\"urn:vek:bench:" + path + ":" + kind + "\"/>";
    }
    out += "</vek:resourceMap>";
  };
  int level = 0;
  open(0);
  while (level >= 0) {
    if (level + 1 < depth) {
      out += "<vek:list vek:type=\"seq\">\n";
      ++level;
      index[static_cast<std::size_t>(level)] = 0;
      open(level);
      continue;
    }
    // Close items until one has a next sibling.
    while (level >= 0) {
      out += "</vek:item>\n";
      if (++index[static_cast<std::size_t>(level)] < fanouts[static_cast<std::size_t>(level)]) {
        open(level);
        break;
      }
      if (level > 0) out += "</vek:list>";
      --level;
    }
  }
  out += kStructureDocumentClosing;
  return out;
}
