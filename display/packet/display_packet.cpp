#include "display/packet/display_packet.h"

#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dom_to_xml_parser.h"

namespace {

// Attribute nodes hold their text as a literal, so the characters that
// would change its meaning travel as character references.
std::u16string Literal(std::u16string_view value) {
  std::u16string out;
  out.reserve(value.size());
  for (char16_t c : value) {
    switch (c) {
      case u'&':
        out += u"&amp;";
        break;
      case u'<':
        out += u"&lt;";
        break;
      case u'"':
        out += u"&#34;";
        break;
      case u'\'':
        out += u"&#39;";
        break;
      case u'\t':
        out += u"&#9;";
        break;
      case u'\n':
        out += u"&#10;";
        break;
      case u'\r':
        out += u"&#13;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

bool NeedsEscape(std::u16string_view value) {
  return value.find_first_of(u"&<\"'\t\n\r") != std::u16string_view::npos;
}

// Compares an attribute's stored literal with a literal, without copying.
bool AttrIs(const TdomElement* element, std::u16string_view name, std::u16string_view literal) {
  const TdomAttr* attr = element->getAttributeNode(name);
  return attr ? attr->nodeValue() == literal : literal.empty();
}

TdomElement* AsElement(TdomNode* node) {
  return node && node->nodeType() == ELEMENT_NODE ? static_cast<TdomElement*>(node) : nullptr;
}

// The n-th child (0 or 1) as an element.
TdomElement* ChildAt(const TdomNode* parent, int n) {
  TdomNode* child = parent->firstChild();
  if (n == 1 && child) child = child->nextSibling();
  return AsElement(child);
}

// Holds either a view of the value itself or its escaped copy.
class TLiteral {
 public:
  explicit TLiteral(std::u16string_view value)
      : FOwn(NeedsEscape(value) ? Literal(value) : std::u16string()),
        FView(FOwn.empty() ? value : std::u16string_view(FOwn)) {}
  std::u16string_view View() const { return FView; }

 private:
  std::u16string FOwn;
  std::u16string_view FView;
};

}  // namespace

TVekDisplayPacket::TVekDisplayPacket() : FDomImpl(std::make_unique<TDomImplementation>()) {
  FDocument = FDomImpl->createDocument(u"displayPacket", nullptr);
  FDocument->documentElement()->appendChild(NewElement(u"mappingList"));
}

TVekDisplayPacket::~TVekDisplayPacket() = default;

TdomElement* TVekDisplayPacket::MappingList() const {
  return ChildAt(FDocument->documentElement(), 0);
}

TdomElement* TVekDisplayPacket::NewElement(const std::u16string& name) {
  return FDocument->createElement(name);
}

void TVekDisplayPacket::SetAttribute(TdomElement* element, const std::u16string& name,
                                     std::u16string_view value) {
  element->setAttribute(name, NeedsEscape(value) ? Literal(value) : std::u16string(value));
}

TdomElement* TVekDisplayPacket::FindOrCreateMapping(std::u16string_view mappingId) {
  if (mappingId.empty()) return nullptr;
  TdomElement* list = MappingList();
  const TLiteral id(mappingId);
  TdomElement* mapping = nullptr;
  for (TdomNode* n = list->firstChild(); n; n = n->nextSibling()) {
    TdomElement* e = AsElement(n);
    if (e && e->nodeName() == u"mapping" && AttrIs(e, u"uid", id.View())) {
      mapping = e;
      break;
    }
  }
  if (!mapping) {
    mapping = NewElement(u"mapping");
    SetAttribute(mapping, u"uid", mappingId);
    list->appendChild(mapping);
  }
  if (!mapping->hasChildNodes()) {
    mapping->appendChild(NewElement(u"labels"));
    mapping->appendChild(NewElement(u"displayList"));
  }
  return mapping;
}

TdomElement* TVekDisplayPacket::FindOrCreateDisplay(TdomElement* displayList,
                                                    std::u16string_view displayId) {
  if (!displayList || displayId.empty()) return nullptr;
  const TLiteral id(displayId);
  for (TdomNode* n = displayList->firstChild(); n; n = n->nextSibling()) {
    TdomElement* e = AsElement(n);
    if (e && AttrIs(e, u"uid", id.View())) return e;
  }
  TdomElement* display = NewElement(u"display");
  SetAttribute(display, u"uid", displayId);
  display->appendChild(NewElement(u"labels"));
  display->appendChild(NewElement(u"resourceList"));
  displayList->appendChild(display);
  return display;
}

TdomElement* TVekDisplayPacket::FindOrCreateResource(TdomElement* resourceList,
                                                     std::u16string_view href,
                                                     std::u16string_view resourceId) {
  if (!resourceList || href.empty()) return nullptr;
  const TLiteral literal(href);
  for (TdomNode* n = resourceList->firstChild(); n; n = n->nextSibling()) {
    TdomElement* e = AsElement(n);
    if (e && AttrIs(e, u"href", literal.View())) return e;
  }
  TdomElement* resource = NewElement(u"resource");
  SetAttribute(resource, u"href", href);
  SetAttribute(resource, u"uid", resourceId);
  resource->appendChild(NewElement(u"labels"));
  resourceList->appendChild(resource);
  return resource;
}

bool TVekDisplayPacket::AddLabel(TdomElement* labels, std::u16string_view text,
                                 std::u16string_view language) {
  if (!labels || text.empty()) return false;
  const TLiteral lang(language);
  for (TdomNode* n = labels->firstChild(); n; n = n->nextSibling()) {
    TdomElement* e = AsElement(n);
    if (e && e->nodeName() == u"label" && AttrIs(e, u"lang", lang.View()) &&
        e->textContent() == text)
      return true;
  }
  TdomElement* label = NewElement(u"label");
  if (!language.empty()) SetAttribute(label, u"lang", language);
  label->appendChild(FDocument->createTextNode(std::u16string(text)));
  labels->appendChild(label);
  return true;
}

bool TVekDisplayPacket::AddMapping(std::u16string_view mappingId) {
  return FindOrCreateMapping(mappingId) != nullptr;
}

bool TVekDisplayPacket::AddMappingLabel(std::u16string_view mappingId, std::u16string_view text,
                                        std::u16string_view language) {
  TdomElement* mapping = FindOrCreateMapping(mappingId);
  return mapping && AddLabel(ChildAt(mapping, 0), text, language);
}

bool TVekDisplayPacket::AddDisplay(std::u16string_view mappingId, std::u16string_view displayId) {
  TdomElement* mapping = FindOrCreateMapping(mappingId);
  return mapping && FindOrCreateDisplay(ChildAt(mapping, 1), displayId);
}

bool TVekDisplayPacket::AddResource(std::u16string_view mappingId, std::u16string_view displayId,
                                    std::u16string_view href, std::u16string_view resourceId) {
  TdomElement* mapping = FindOrCreateMapping(mappingId);
  if (!mapping) return false;
  TdomElement* display = FindOrCreateDisplay(ChildAt(mapping, 1), displayId);
  return display && FindOrCreateResource(ChildAt(display, 1), href, resourceId);
}

bool TVekDisplayPacket::AddDisplayLabel(std::u16string_view mappingId,
                                        std::u16string_view displayId, std::u16string_view text,
                                        std::u16string_view language) {
  if (mappingId.empty() || displayId.empty() || text.empty()) return false;
  const TLiteral mid(mappingId), did(displayId);
  bool result = false;
  for (TdomNode* m = MappingList()->firstChild(); m; m = m->nextSibling()) {
    TdomElement* mapping = AsElement(m);
    if (!mapping || !AttrIs(mapping, u"uid", mid.View())) continue;
    TdomElement* displays = ChildAt(mapping, 1);
    if (!displays) continue;
    for (TdomNode* d = displays->firstChild(); d; d = d->nextSibling()) {
      TdomElement* display = AsElement(d);
      if (display && AttrIs(display, u"uid", did.View()) &&
          AddLabel(ChildAt(display, 0), text, language))
        result = true;
    }
  }
  return result;
}

bool TVekDisplayPacket::AddResourceLabel(std::u16string_view mappingId,
                                         std::u16string_view displayId, std::u16string_view href,
                                         std::u16string_view text, std::u16string_view language) {
  if (mappingId.empty() || displayId.empty() || href.empty() || text.empty()) return false;
  const TLiteral mid(mappingId), did(displayId), rid(href);
  bool result = false;
  for (TdomNode* m = MappingList()->firstChild(); m; m = m->nextSibling()) {
    TdomElement* mapping = AsElement(m);
    if (!mapping || !AttrIs(mapping, u"uid", mid.View())) continue;
    TdomElement* displays = ChildAt(mapping, 1);
    if (!displays) continue;
    for (TdomNode* d = displays->firstChild(); d; d = d->nextSibling()) {
      TdomElement* display = AsElement(d);
      if (!display || !AttrIs(display, u"uid", did.View())) continue;
      TdomElement* resources = ChildAt(display, 1);
      if (!resources) continue;
      for (TdomNode* r = resources->firstChild(); r; r = r->nextSibling()) {
        TdomElement* resource = AsElement(r);
        if (resource && AttrIs(resource, u"href", rid.View()) &&
            AddLabel(ChildAt(resource, 0), text, language))
          result = true;
      }
    }
  }
  return result;
}

void TVekDisplayPacket::Assign(const TVekDisplayPacket& other) {
  if (&other == this) return;
  TdomNode* copy = FDocument->importNode(other.MappingList(), true);
  TdomElement* root = FDocument->documentElement();
  while (TdomNode* child = root->firstChild()) {
    root->removeChild(child);
    FDocument->freeTreeNode(child);
  }
  root->appendChild(copy);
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
