#include "app/structure_export.h"

#include <QString>

#include "structure/model/structure_item.h"
#include "structure/model/structure_model.h"
#include "xml/dom/element.h"

namespace {

std::string Utf8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

std::string Escaped(const std::u16string& s) {
  return QString::fromStdU16String(s).toHtmlEscaped().toStdString();
}

// A note's paragraphs as their text, blanks run together.
std::vector<std::u16string> NoteTexts(const TVekStructureItem& item) {
  std::vector<std::u16string> texts;
  for (const TdomElement* p : item.NoteParagraphs()) {
    const QString text = QString::fromStdU16String(p->textContent()).simplified();
    if (!text.isEmpty()) texts.push_back(text.toStdU16String());
  }
  return texts;
}

}  // namespace

std::string VekStructureOutlineText(const TVekStructureModel& model, const std::u16string& title) {
  std::string out;
  if (!title.empty()) out += Utf8(title) + "\n\n";
  for (const TVekStructureItem* item = model.FirstItem(); item;
       item = TVekStructureModel::NextItem(item)) {
    const std::string indent(2 * static_cast<std::size_t>(item->Level()), ' ');
    out += indent + Utf8(item->Caption()) + "\n";
    for (const std::u16string& urn : item->Urns()) out += indent + "  - " + Utf8(urn) + "\n";
    for (const std::u16string& note : NoteTexts(*item)) out += indent + "    " + Utf8(note) + "\n";
  }
  return out;
}

std::string VekStructureOutlineHtml(const TVekStructureModel& model, const std::u16string& title) {
  std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    Escaped(title) +
                    "</title>\n<style>ul.urns{list-style:none;font-family:monospace;color:#555}"
                    ".note{color:#333;font-style:italic}</style>\n</head>\n<body>\n";
  if (!title.empty()) out += "<h1>" + Escaped(title) + "</h1>\n";
  // Lists are opened and closed as the levels change, without recursion.
  int depth = 0;
  for (const TVekStructureItem* item = model.FirstItem(); item;
       item = TVekStructureModel::NextItem(item)) {
    const int level = item->Level() + 1;
    if (level > depth) {
      for (; depth < level; ++depth) out += "<ul>\n";
    } else {
      out += "</li>\n";
      for (; depth > level; --depth) out += "</ul>\n</li>\n";
    }
    out += "<li><span class=\"caption\">" + Escaped(item->Caption()) + "</span>";
    const std::vector<std::u16string> urns = item->Urns();
    if (!urns.empty()) {
      out += "\n<ul class=\"urns\">";
      for (const std::u16string& urn : urns) out += "<li>" + Escaped(urn) + "</li>";
      out += "</ul>";
    }
    for (const std::u16string& note : NoteTexts(*item)) {
      out += "\n<p class=\"note\">" + Escaped(note) + "</p>";
    }
    out += "\n";
  }
  if (depth > 0) out += "</li>\n";
  for (; depth > 0; --depth) out += depth > 1 ? "</ul>\n</li>\n" : "</ul>\n";
  out += "</body>\n</html>\n";
  return out;
}
