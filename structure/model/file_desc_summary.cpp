#include "structure/model/file_desc_summary.h"

#include "structure/model/structure_vocabulary.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

int vekChooseByLanguage(const std::vector<std::u16string>& languages, std::u16string_view wanted) {
  int chosen = -1;
  const std::u16string* chosenLanguage = nullptr;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    const std::u16string& language = languages[i];
    // "x-" marks a text still to be written (templates carry it): never shown.
    if (language == u"x-") continue;
    if (chosen >= 0) {
      // A second text in the language already chosen never wins, and once
      // something is chosen only the wanted language, or a first text
      // without language over one in a foreign language, replaces it.
      if (language == *chosenLanguage) continue;
      if (language != wanted && (!language.empty() || *chosenLanguage == wanted)) continue;
    }
    chosen = static_cast<int>(i);
    chosenLanguage = &language;
    if (language == wanted) break;
  }
  return chosen;
}

namespace {

std::u16string LanguageOf(const TdomElement* element) {
  if (!element->hasAttributes()) return std::u16string();
  return element->getAttributeNS(XML_NAMESPACE, u"lang");
}

// The text of the child chosen by the language rule among the vocabulary
// children named localName of parent.
std::u16string ChooseText(const TdomElement* parent, std::u16string_view localName,
                          std::u16string_view wanted) {
  std::vector<const TdomElement*> candidates;
  std::vector<std::u16string> languages;
  for (TdomElement* e = vekChild(parent, localName); e; e = vekNextSibling(e, localName)) {
    candidates.push_back(e);
    languages.push_back(LanguageOf(e));
  }
  int i = vekChooseByLanguage(languages, wanted);
  return i < 0 ? std::u16string() : candidates[static_cast<std::size_t>(i)]->textContent();
}

}  // namespace

TVekFileDescSummary vekSummarizeFileDesc(const TdomElement* fileDesc,
                                         TIso639LanguageCode language) {
  TVekFileDescSummary summary;
  if (!fileDesc || fileDesc->namespaceURI() != VEK_NAMESPACE ||
      fileDesc->localName() != u"fileDesc") {
    return summary;
  }
  const std::u16string wanted = TIso639Info().LanguageSymbol(language);
  TdomElement* titleStmt = vekChild(fileDesc, u"titleStmt");
  {
    std::vector<const TdomElement*> full, label;
    std::vector<std::u16string> fullLanguages, labelLanguages;
    for (TdomElement* t = vekChild(titleStmt, u"title"); t; t = vekNextSibling(t, u"title")) {
      if (!t->hasAttributes() || !t->hasAttributeNS(VEK_NAMESPACE, u"type")) continue;
      const std::u16string type = t->getAttributeNS(VEK_NAMESPACE, u"type");
      if (type == u"full") {
        full.push_back(t);
        fullLanguages.push_back(LanguageOf(t));
      } else if (type == u"label") {
        label.push_back(t);
        labelLanguages.push_back(LanguageOf(t));
      }
    }
    int f = vekChooseByLanguage(fullLanguages, wanted);
    int l = vekChooseByLanguage(labelLanguages, wanted);
    if (f >= 0) summary.FullTitle = full[static_cast<std::size_t>(f)]->textContent();
    if (l >= 0) summary.Label = label[static_cast<std::size_t>(l)]->textContent();
  }
  summary.Author = ChooseText(titleStmt, u"author", wanted);
  TdomElement* availability = vekChild(vekChild(fileDesc, u"publicationStmt"), u"availability");
  summary.Status = vekAttribute(availability, u"status");
  summary.Availability = ChooseText(availability, u"p", wanted);
  summary.SourceDesc = ChooseText(vekChild(fileDesc, u"sourceDesc"), u"p", wanted);
  for (TdomElement* n = vekChild(vekChild(fileDesc, u"notesStmt"), u"note"); n;
       n = vekNextSibling(n, u"note")) {
    if (vekAttribute(n, u"type") == u"about") summary.AboutUrn = n->textContent();
  }
  TdomElement* priority = vekChild(vekChild(fileDesc, u"renderingStmt"), u"displayPriority");
  for (TdomElement* r = vekChild(priority, u"displayRole"); r;
       r = vekNextSibling(r, u"displayRole")) {
    if (r->hasAttributes() && r->hasAttributeNS(VEK_NAMESPACE, u"uid")) {
      summary.DisplayRoles.push_back(r->getAttributeNS(VEK_NAMESPACE, u"uid"));
    }
  }
  return summary;
}
