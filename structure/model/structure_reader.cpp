#include "structure/model/structure_reader.h"

#include "structure/model/structure_model.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/dom/document.h"
#include "xml/dom/name_value_list.h"

namespace {

const std::u16string kItem = u"vek:item";
const std::u16string kList = u"vek:list";

}  // namespace

bool TVekStructureReader::ReadStructureTree(TVekStructureModel* tree) {
  // A document without items has no valid body; nothing is written.
  if (!tree || !tree->FirstItem()) return false;
  const std::u16string vekNs(VEK_NAMESPACE);
  const std::u16string xlinkNs(XLINK_NAMESPACE);
  TdomNameValueList attributes;
  if (!SendStartDocument(nullptr, u"1.0", u"", STANDALONE_UNSPECIFIED)) return false;
  if (!SendDoctype(nullptr, u"vek:structureTable", u"", u"", std::u16string(VEK_STRUCTURE_DOCTYPE))) {
    return false;
  }
  if (!SendStartPrefixMapping(nullptr, u"vek", vekNs)) return false;
  if (!SendStartPrefixMapping(nullptr, u"xlink", xlinkNs)) return false;
  attributes.Add(u"xmlns:vek", vekNs);
  attributes.Add(u"xmlns:xlink", xlinkNs);
  if (!SendStartElement(nullptr, u"vek:structureTable", &attributes)) return false;
  attributes.Empty();
  if (!SendStartElement(nullptr, u"vek:head", &attributes)) return false;
  if (TdomElement* fileDesc = tree->FileDesc()) {
    if (!ReadNode(nullptr, fileDesc)) return false;
  } else {
    // The document type asks for all five statements, so an absent file
    // description is written as empty statements: the file opens again.
    if (!SendStartElement(nullptr, u"vek:fileDesc", &attributes)) return false;
    if (!SendEmptyElement(nullptr, u"vek:titleStmt", &attributes)) return false;
    if (!SendStartElement(nullptr, u"vek:publicationStmt", &attributes)) return false;
    if (!SendEmptyElement(nullptr, u"vek:availability", &attributes)) return false;
    if (!SendEndElement(nullptr, u"vek:publicationStmt")) return false;
    if (!SendEmptyElement(nullptr, u"vek:sourceDesc", &attributes)) return false;
    if (!SendEmptyElement(nullptr, u"vek:notesStmt", &attributes)) return false;
    if (!SendStartElement(nullptr, u"vek:renderingStmt", &attributes)) return false;
    if (!SendEmptyElement(nullptr, u"vek:displayPriority", &attributes)) return false;
    if (!SendEndElement(nullptr, u"vek:renderingStmt")) return false;
    if (!SendEndElement(nullptr, u"vek:fileDesc")) return false;
  }
  if (!SendEndElement(nullptr, u"vek:head")) return false;
  if (!SendStartElement(nullptr, u"vek:body", &attributes)) return false;
  attributes.Add(u"vek:type", u"seq");
  if (!SendStartElement(nullptr, kList, &attributes)) return false;
  if (!ReadItemNodes(tree, tree->FirstItem())) return false;
  if (!SendEndElement(nullptr, kList)) return false;
  if (!SendEndElement(nullptr, u"vek:body")) return false;
  if (!SendEndElement(nullptr, u"vek:structureTable")) return false;
  if (!SendEndPrefixMapping(nullptr, u"xlink")) return false;
  if (!SendEndPrefixMapping(nullptr, u"vek")) return false;
  return SendEndDocument(nullptr);
}

bool TVekStructureReader::ReadItemNodes(TVekStructureModel*, TVekStructureItem* node) {
  if (!node || !node->Element()) return false;
  TdomNameValueList none;
  TdomNameValueList seq;
  seq.Add(u"vek:type", u"seq");
  TVekStructureItem* const stop = node->ParentOrRoot();
  TVekStructureItem* item = node;
  while (true) {
    if (!item->Element()) return false;
    if (!SendStartElement(nullptr, kItem, &none)) return false;
    for (TdomNode* child = item->Element()->firstChild(); child; child = child->nextSibling()) {
      if (!ReadNode(nullptr, child)) return false;
    }
    if (TVekStructureItem* first = item->FirstChild()) {
      if (!SendStartElement(nullptr, kList, &seq)) return false;
      item = first;
      continue;
    }
    // Close item, then every ancestor whose sub-items are done.
    if (!SendEndElement(nullptr, kItem)) return false;
    while (true) {
      if (TVekStructureItem* next = item->NextSibling()) {
        item = next;
        break;
      }
      item = item->ParentOrRoot();
      if (item == stop || !item) return true;
      if (!SendEndElement(nullptr, kList)) return false;
      if (!SendEndElement(nullptr, kItem)) return false;
    }
  }
}
