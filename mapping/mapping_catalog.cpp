#include "mapping/mapping_catalog.h"

#include <algorithm>
#include <unordered_map>

#include "base/exception.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_char_refs.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/parser/dom_to_xml_parser.h"
#include "xml/io/parser/xml_to_dom_parser.h"

const std::u16string kVekCatalogDoctype =
    u"<!DOCTYPE vek:catalog [<!ELEMENT vek:catalog (vek:source)*>"
    u"<!ELEMENT vek:source (vek:target)+><!ELEMENT vek:target (vek:title,vek:role+)>"
    u"<!ELEMENT vek:role (vek:title)><!ELEMENT vek:title (#PCDATA)>"
    u"<!ATTLIST vek:catalog vek:version CDATA #FIXED \"1.0.0\" xmlns:vek CDATA #FIXED \"" +
    std::u16string(VEK_NAMESPACE) +
    u"\" xml:base CDATA #IMPLIED><!ATTLIST vek:source vek:href CDATA #REQUIRED>"
    u"<!ATTLIST vek:target vek:href CDATA #REQUIRED><!ATTLIST vek:role vek:href CDATA #REQUIRED>]>";

namespace {

[[noreturn]] void IndexError(int i) {
  throw EStringListError("List index out of bounds (" + std::to_string(i) + ")");
}

TdomNameValueTree* NewLevel() {
  auto* tree = new TdomNameValueTree;
  tree->SetSorted(true);
  tree->SetDuplicates(dupError);
  return tree;
}

// Adds name with a new child level when it is missing; the pair's index.
int FindOrAddLevel(TdomNameValueTree& tree, std::u16string_view name, std::u16string_view value) {
  int index;
  if (tree.FindOfName(name, index)) return index;
  std::unique_ptr<TdomNameValueTree> child(NewLevel());
  index = tree.AddChild(std::u16string(name), std::u16string(value), child.get());
  child.release();
  return index;
}

std::u16string VekAttribute(const TdomElement* element, std::u16string_view name) {
  try {
    return element->getAttributeNS(VEK_NAMESPACE, name);
  } catch (const Exception&) {
    return {};
  }
}

}  // namespace

struct TVekMappingCatalog::TIndexes {
  std::uint64_t Version = 0;
  std::unordered_map<std::u16string, std::u16string> RoleTitles;
  std::vector<std::size_t> SourceLengths;  // ascending, distinct
};

TVekMappingCatalog::TVekMappingCatalog() {
  FTree.SetSorted(true);
  FTree.SetDuplicates(dupError);
}

TVekMappingCatalog::~TVekMappingCatalog() = default;

void TVekMappingCatalog::AddEntry(std::u16string_view role, std::u16string_view source,
                                  std::u16string_view target, std::u16string_view title) {
  AddEntry(role, source, target, title, title);
}

void TVekMappingCatalog::AddEntry(std::u16string_view role, std::u16string_view source,
                                  std::u16string_view target, std::u16string_view targetTitle,
                                  std::u16string_view roleTitle) {
  if (source.empty() || target.empty()) return;
  Changed();
  TdomNameValueTree* targets = FTree.Child(FindOrAddLevel(FTree, source, u""));
  TdomNameValueTree* roles = targets->Child(FindOrAddLevel(*targets, target, targetTitle));
  roles->Add(std::u16string(role), std::u16string(roleTitle));
}

void TVekMappingCatalog::Clear() {
  Changed();
  FTree.Clear();
}

void TVekMappingCatalog::DeleteSource(int i) {
  Changed();
  FTree.Delete(i);
}

void TVekMappingCatalog::DeleteTarget(int i, int j) {
  if (i < 0 || j < 0) return;
  TdomNameValueTree* targets = SourceTree(i);
  Changed();
  targets->Delete(j);
  if (targets->Count() == 0) FTree.Delete(i);
}

void TVekMappingCatalog::DeleteTargetOf(std::u16string_view source, std::u16string_view target) {
  const int i = FTree.IndexOfName(source);
  if (i < 0) return;
  const int j = SourceTree(i)->IndexOfName(target);
  if (j >= 0) DeleteTarget(i, j);
}

TdomNameValueTree* TVekMappingCatalog::SourceTree(int i) const {
  if (i < 0 || i >= FTree.Count()) IndexError(i);
  return FTree.Child(i);
}

TdomNameValueTree* TVekMappingCatalog::TargetTree(int i, int j) const {
  TdomNameValueTree* targets = SourceTree(i);
  if (j < 0 || j >= targets->Count()) IndexError(j);
  return targets->Child(j);
}

int TVekMappingCatalog::TargetCount(int i) const { return SourceTree(i)->Count(); }

int TVekMappingCatalog::TargetCountOf(std::u16string_view source) const {
  const int i = FTree.IndexOfName(source);
  return i < 0 ? -1 : TargetCount(i);
}

const std::u16string& TVekMappingCatalog::Target(int i, int j) const {
  return SourceTree(i)->Names(j);
}

std::u16string TVekMappingCatalog::TargetOf(std::u16string_view source, int j) const {
  const int i = FTree.IndexOfName(source);
  return i < 0 ? std::u16string() : Target(i, j);
}

const std::u16string& TVekMappingCatalog::Title(int i, int j) const {
  return SourceTree(i)->Values(j);
}

std::u16string TVekMappingCatalog::TitleOf(std::u16string_view source, int j) const {
  const int i = FTree.IndexOfName(source);
  return i < 0 ? std::u16string() : Title(i, j);
}

int TVekMappingCatalog::RoleCount(int i, int j) const { return TargetTree(i, j)->Count(); }

const std::u16string& TVekMappingCatalog::Role(int i, int j, int k) const {
  return TargetTree(i, j)->Names(k);
}

const std::u16string& TVekMappingCatalog::RoleTitleAt(int i, int j, int k) const {
  return TargetTree(i, j)->Values(k);
}

void TVekMappingCatalog::BuildIndexes() const {
  if (!FIndexes) FIndexes = std::make_unique<TIndexes>();
  if (FIndexes->Version == FVersion) return;
  FIndexes->RoleTitles.clear();
  FIndexes->SourceLengths.clear();
  for (int i = 0; i < FTree.Count(); ++i) {
    FIndexes->SourceLengths.push_back(FTree.Names(i).size());
    const TdomNameValueTree* targets = FTree.Child(i);
    for (int j = 0; j < targets->Count(); ++j) {
      const TdomNameValueTree* roles = targets->Child(j);
      // The first in sorted order wins: emplace keeps what is there.
      for (int k = 0; k < roles->Count(); ++k)
        FIndexes->RoleTitles.emplace(roles->Names(k), roles->Values(k));
    }
  }
  std::vector<std::size_t>& lengths = FIndexes->SourceLengths;
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  FIndexes->Version = FVersion;
}

std::u16string TVekMappingCatalog::RoleTitle(std::u16string_view role) const {
  BuildIndexes();
  auto it = FIndexes->RoleTitles.find(std::u16string(role));
  return it == FIndexes->RoleTitles.end() ? std::u16string() : it->second;
}

void TVekMappingCatalog::SourcesMatching(std::u16string_view key, std::vector<int>& indexes) const {
  indexes.clear();
  if (key.empty() || FTree.Count() == 0) return;
  BuildIndexes();
  // Shorter prefixes sort first, so ascending lengths give sorted order.
  for (std::size_t length : FIndexes->SourceLengths) {
    if (length > key.size()) break;
    const int i = FTree.IndexOfName(key.substr(0, length));
    if (i >= 0) indexes.push_back(i);
  }
}

void TVekMappingCatalog::LoadFromDocument(const TdomDocument* document) {
  Clear();
  const TdomElement* root = document ? document->documentElement() : nullptr;
  if (!root || root->namespaceURI() != VEK_NAMESPACE || root->localName() != u"catalog") return;
  for (TdomElement* source = root->firstElementChildNS(VEK_NAMESPACE, u"source"); source;
       source = source->nextElementSiblingNS(VEK_NAMESPACE, u"source")) {
    const std::u16string sourceAddress = VekAttribute(source, u"href");
    if (sourceAddress.empty()) continue;
    for (TdomElement* target = source->firstElementChildNS(VEK_NAMESPACE, u"target"); target;
         target = target->nextElementSiblingNS(VEK_NAMESPACE, u"target")) {
      const std::u16string targetAddress = VekAttribute(target, u"href");
      const TdomElement* title = target->firstElementChildNS(VEK_NAMESPACE, u"title");
      if (targetAddress.empty() || !title) continue;
      const std::u16string targetTitle = title->textContent();
      for (TdomElement* role = target->firstElementChildNS(VEK_NAMESPACE, u"role"); role;
           role = role->nextElementSiblingNS(VEK_NAMESPACE, u"role")) {
        const TdomElement* roleTitle = role->firstElementChildNS(VEK_NAMESPACE, u"title");
        if (!roleTitle) continue;
        try {
          AddEntry(VekAttribute(role, u"href"), sourceAddress, targetAddress, targetTitle,
                   roleTitle->textContent());
        } catch (const EStringListError&) {
          // A role given twice: the first stays, the file loads.
        }
      }
    }
  }
}

TdomDocument* TVekMappingCatalog::BuildDocument(TXmlToDomParser& parser) const {
  TdomDocument* document = parser.WideStringToDocument(kVekCatalogDoctype + u"<vek:catalog/>");
  TdomElement* root = document->documentElement();
  const auto appendTitled = [document](TdomElement* parent, const std::u16string& name,
                                       const std::u16string& href, const std::u16string& title) {
    TdomElement* element = document->createElement(name);
    parent->appendChild(element);
    element->setAttribute(u"vek:href", AttributeValueToLiteral(href));
    TdomElement* titleElement = document->createElement(u"vek:title");
    element->appendChild(titleElement);
    titleElement->appendChild(document->createTextNode(title));
    return element;
  };
  for (int i = 0; i < FTree.Count(); ++i) {
    TdomElement* source = document->createElement(u"vek:source");
    root->appendChild(source);
    source->setAttribute(u"vek:href", AttributeValueToLiteral(FTree.Names(i)));
    const TdomNameValueTree* targets = FTree.Child(i);
    for (int j = 0; j < targets->Count(); ++j) {
      TdomElement* target =
          appendTitled(source, u"vek:target", targets->Names(j), targets->Values(j));
      const TdomNameValueTree* roles = targets->Child(j);
      for (int k = 0; k < roles->Count(); ++k)
        appendTitled(target, u"vek:role", roles->Names(k), roles->Values(k));
    }
  }
  return document;
}

std::string TVekMappingCatalog::SaveToUtf8String() const {
  TDomImplementation impl;
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TDomToXmlParser serializer;
  serializer.SetDOMImpl(&impl);
  std::string text;
  serializer.DomToString(BuildDocument(parser), u"UTF-8", text);
  return text;
}

std::u16string TVekMappingCatalog::SaveToWideString() const {
  TDomImplementation impl;
  TXmlToDomParser parser;
  parser.SetDOMImpl(&impl);
  TDomToXmlParser serializer;
  serializer.SetDOMImpl(&impl);
  std::u16string text;
  serializer.DomToWideString(BuildDocument(parser), text);
  return text;
}

void TVekMappingCatalog::Assign(const TVekMappingCatalog& other) {
  if (&other == this) return;
  Changed();
  FTree.Assign(other.FTree);
}

void TVekMappingCatalog::Assign(const TdomNameValueList& list) {
  if (&list == &FTree) return;
  Changed();
  FTree.Assign(list);
}

void TVekMappingCatalog::AssignTo(TdomNameValueList& list) const { list.Assign(FTree); }
