#include "display/packet/display_packet.h"

#include "xml/core/xml_char_refs.h"
#include "xml/dom/attr.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/parser/dom_to_xml_parser.h"

namespace {

// A value as its stored literal: a view of the value itself when nothing
// needs escaping, so the common case copies nothing.
class TLiteral {
 public:
  explicit TLiteral(std::u16string_view value) {
    if (AttributeValueNeedsEscape(value)) {
      FOwn = AttributeValueToLiteral(value);
      FView = FOwn;
    } else {
      FView = value;
    }
  }
  std::u16string_view View() const { return FView; }

 private:
  std::u16string FOwn;
  std::u16string_view FView;
};

const std::u16string kEmpty;
// Element and attribute names, made once.
const std::u16string kMappingListName = u"mappingList";
const std::u16string kMappingName = u"mapping";
const std::u16string kLabelsName = u"labels";
const std::u16string kDisplayListName = u"displayList";
const std::u16string kDisplayName = u"display";
const std::u16string kResourceListName = u"resourceList";
const std::u16string kResourceName = u"resource";
const std::u16string kLabelName = u"label";
const std::u16string kUidName = u"uid";
const std::u16string kHrefName = u"href";
const std::u16string kLangName = u"lang";
const std::u16string kDisplayPacketName = u"displayPacket";

TdomElement* AsElement(TdomNode* node) {
  return node && node->nodeType() == ELEMENT_NODE ? static_cast<TdomElement*>(node) : nullptr;
}

// The n-th child (0 or 1) as an element.
TdomElement* ChildAt(const TdomNode* parent, int n) {
  TdomNode* child = parent ? parent->firstChild() : nullptr;
  if (n == 1 && child) child = child->nextSibling();
  return AsElement(child);
}

const std::u16string* StoredText(const TdomElement* element, std::u16string_view name) {
  const TdomAttr* attr = element->getAttributeNode(name);
  return attr ? &attr->nodeValue() : &kEmpty;
}

// A label's text without building it anew when it is one text node.
bool TextIs(const TdomNode* element, std::u16string_view text) {
  const TdomNode* child = element->firstChild();
  if (child && !child->nextSibling() && child->nodeType() == TEXT_NODE)
    return child->nodeValue() == text;
  return element->textContent() == text;
}

}  // namespace

TVekDisplayPacket::TVekDisplayPacket() : FDomImpl(std::make_unique<TDomImplementation>()) {
  FDocument = FDomImpl->createDocument(kDisplayPacketName, nullptr);
  FMappingList = NewElement(kMappingListName);
  FDocument->documentElement()->appendChild(FMappingList);
}

TVekDisplayPacket::~TVekDisplayPacket() = default;

TdomElement* TVekDisplayPacket::MappingList() const { return FMappingList; }

TdomElement* TVekDisplayPacket::NewElement(const std::u16string& name) {
  return FDocument->createElement(name);
}

const std::u16string* TVekDisplayPacket::SetAttribute(TdomElement* element,
                                                      const std::u16string& name,
                                                      std::u16string_view value) {
  element->setAttribute(name, AttributeValueToLiteral(value));
  return StoredText(element, name);
}

TVekDisplayPacket::TMappingRef* TVekDisplayPacket::FindOrCreateMapping(
    std::u16string_view mappingId) {
  if (mappingId.empty()) return nullptr;
  const TLiteral id(mappingId);
  for (TMappingRef& mapping : FMappings) {
    if (*mapping.Uid != id.View()) continue;
    if (!mapping.Labels && !mapping.Element->hasChildNodes()) {
      mapping.Labels = NewElement(kLabelsName);
      mapping.DisplayList = NewElement(kDisplayListName);
      mapping.Element->appendChild(mapping.Labels);
      mapping.Element->appendChild(mapping.DisplayList);
    }
    return &mapping;
  }
  TdomElement* element = NewElement(kMappingName);
  TMappingRef mapping{SetAttribute(element, kUidName, mappingId),
                      element,
                      NewElement(kLabelsName),
                      NewElement(kDisplayListName),
                      {}};
  element->appendChild(mapping.Labels);
  element->appendChild(mapping.DisplayList);
  FMappingList->appendChild(element);
  FMappings.push_back(std::move(mapping));
  return &FMappings.back();
}

TVekDisplayPacket::TDisplayRef* TVekDisplayPacket::FindOrCreateDisplay(
    TMappingRef& mapping, std::u16string_view displayId) {
  if (!mapping.DisplayList || displayId.empty()) return nullptr;
  const TLiteral id(displayId);
  for (TDisplayRef& display : mapping.Displays)
    if (*display.Uid == id.View()) return &display;
  TdomElement* element = NewElement(kDisplayName);
  TDisplayRef display{SetAttribute(element, kUidName, displayId),
                      NewElement(kLabelsName),
                      NewElement(kResourceListName),
                      {}};
  element->appendChild(display.Labels);
  element->appendChild(display.ResourceList);
  mapping.DisplayList->appendChild(element);
  mapping.Displays.push_back(std::move(display));
  return &mapping.Displays.back();
}

TVekDisplayPacket::TResourceRef* TVekDisplayPacket::FindOrCreateResource(
    TDisplayRef& display, std::u16string_view href, std::u16string_view resourceId) {
  if (!display.ResourceList || href.empty()) return nullptr;
  const TLiteral literal(href);
  for (TResourceRef& resource : display.Resources)
    if (*resource.Href == literal.View()) return &resource;
  TdomElement* element = NewElement(kResourceName);
  TResourceRef resource{SetAttribute(element, kHrefName, href), NewElement(kLabelsName)};
  SetAttribute(element, kUidName, resourceId);
  element->appendChild(resource.Labels);
  display.ResourceList->appendChild(element);
  display.Resources.push_back(resource);
  return &display.Resources.back();
}

bool TVekDisplayPacket::AddLabel(TdomElement* labels, std::u16string_view text,
                                 std::u16string_view language) {
  if (!labels || text.empty()) return false;
  const TLiteral lang(language);
  for (TdomNode* n = labels->firstChild(); n; n = n->nextSibling()) {
    TdomElement* e = AsElement(n);
    if (e && e->nodeName() == u"label" && *StoredText(e, u"lang") == lang.View() && TextIs(e, text))
      return true;
  }
  TdomElement* label = NewElement(kLabelName);
  if (!language.empty()) SetAttribute(label, kLangName, language);
  label->appendChild(FDocument->createTextNode(std::u16string(text)));
  labels->appendChild(label);
  return true;
}

bool TVekDisplayPacket::AddMapping(std::u16string_view mappingId) {
  return FindOrCreateMapping(mappingId) != nullptr;
}

bool TVekDisplayPacket::AddMappingLabel(std::u16string_view mappingId, std::u16string_view text,
                                        std::u16string_view language) {
  TMappingRef* mapping = FindOrCreateMapping(mappingId);
  return mapping && AddLabel(mapping->Labels, text, language);
}

bool TVekDisplayPacket::AddDisplay(std::u16string_view mappingId, std::u16string_view displayId) {
  TMappingRef* mapping = FindOrCreateMapping(mappingId);
  return mapping && FindOrCreateDisplay(*mapping, displayId);
}

bool TVekDisplayPacket::AddResource(std::u16string_view mappingId, std::u16string_view displayId,
                                    std::u16string_view href, std::u16string_view resourceId) {
  TMappingRef* mapping = FindOrCreateMapping(mappingId);
  if (!mapping) return false;
  TDisplayRef* display = FindOrCreateDisplay(*mapping, displayId);
  return display && FindOrCreateResource(*display, href, resourceId);
}

bool TVekDisplayPacket::AddDisplayLabel(std::u16string_view mappingId,
                                        std::u16string_view displayId, std::u16string_view text,
                                        std::u16string_view language) {
  if (mappingId.empty() || displayId.empty() || text.empty()) return false;
  const TLiteral mid(mappingId), did(displayId);
  bool result = false;
  for (TMappingRef& mapping : FMappings) {
    if (*mapping.Uid != mid.View()) continue;
    for (TDisplayRef& display : mapping.Displays)
      if (*display.Uid == did.View() && AddLabel(display.Labels, text, language)) result = true;
  }
  return result;
}

bool TVekDisplayPacket::AddResourceLabel(std::u16string_view mappingId,
                                         std::u16string_view displayId, std::u16string_view href,
                                         std::u16string_view text, std::u16string_view language) {
  if (mappingId.empty() || displayId.empty() || href.empty() || text.empty()) return false;
  const TLiteral mid(mappingId), did(displayId), rid(href);
  bool result = false;
  for (TMappingRef& mapping : FMappings) {
    if (*mapping.Uid != mid.View()) continue;
    for (TDisplayRef& display : mapping.Displays) {
      if (*display.Uid != did.View()) continue;
      for (TResourceRef& resource : display.Resources)
        if (*resource.Href == rid.View() && AddLabel(resource.Labels, text, language))
          result = true;
    }
  }
  return result;
}

void TVekDisplayPacket::Reindex() {
  // Every element counts, twins included, in document order; the Add
  // operations find the first and label them all.
  FMappings.clear();
  for (TdomNode* m = FMappingList->firstChild(); m; m = m->nextSibling()) {
    TdomElement* mapping = AsElement(m);
    if (!mapping || mapping->nodeName() != u"mapping") continue;
    TMappingRef ref{
        StoredText(mapping, u"uid"), mapping, ChildAt(mapping, 0), ChildAt(mapping, 1), {}};
    for (TdomNode* d = ref.DisplayList ? ref.DisplayList->firstChild() : nullptr; d;
         d = d->nextSibling()) {
      TdomElement* display = AsElement(d);
      if (!display) continue;
      TDisplayRef displayRef{
          StoredText(display, u"uid"), ChildAt(display, 0), ChildAt(display, 1), {}};
      for (TdomNode* r = displayRef.ResourceList ? displayRef.ResourceList->firstChild() : nullptr;
           r; r = r->nextSibling()) {
        if (TdomElement* resource = AsElement(r))
          displayRef.Resources.push_back({StoredText(resource, u"href"), ChildAt(resource, 0)});
      }
      ref.Displays.push_back(std::move(displayRef));
    }
    FMappings.push_back(std::move(ref));
  }
}

void TVekDisplayPacket::Assign(const TVekDisplayPacket& other) {
  if (&other == this) return;
  TdomNode* copy = FDocument->importNode(other.MappingList(), true);
  TdomElement* root = FDocument->documentElement();
  FMappings.clear();
  while (TdomNode* child = root->firstChild()) {
    root->removeChild(child);
    FDocument->freeTreeNode(child);
  }
  root->appendChild(copy);
  FMappingList = static_cast<TdomElement*>(copy);
  Reindex();
}

std::string TVekDisplayPacket::SaveToUtf8String() const {
  TDomToXmlParser serializer;
  serializer.SetDOMImpl(FDomImpl.get());
  serializer.SetNewLine(ntlLF);
  std::string text;
  serializer.DomToString(FDocument, u"UTF-8", text);
  return text;
}

std::u16string VekFirstLabel(const TdomElement* labels) {
  if (!labels) return {};
  for (TdomNode* n = labels->firstChild(); n; n = n->nextSibling()) {
    if (n->nodeType() == ELEMENT_NODE && n->nodeName() == u"label") return n->textContent();
  }
  return {};
}
