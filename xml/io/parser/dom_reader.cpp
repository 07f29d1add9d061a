// The DOM reader: an iterative pre-order walk that sends the events of each
// node, with start and end events around the children of elements.

#include "xml/io/parser/dom_reader.h"

#include "xml/core/dom_exception.h"
#include "xml/core/locator.h"
#include "xml/core/name_value_list.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/named_node_map.h"

bool TXmlStandardDomReader::SendCDATA(const TdomLocator* locator, const std::u16string& data) {
  if (!NextHandler()) return true;
  return NextHandler()->CDATA(this, locator, Scratch(0, data));
}

bool TXmlStandardDomReader::SendComment(const TdomLocator* locator, const std::u16string& data) {
  if (!NextHandler()) return true;
  return NextHandler()->Comment(this, locator, Scratch(0, data));
}

bool TXmlStandardDomReader::SendDoctype(const TdomLocator* locator, const std::u16string& name,
                                        const std::u16string& pubId, const std::u16string& sysId,
                                        const std::u16string& data) {
  if (!NextHandler()) return true;
  return NextHandler()->Doctype(this, locator, Scratch(0, name), Scratch(1, pubId),
                                Scratch(2, sysId), Scratch(3, data));
}

bool TXmlStandardDomReader::SendEmptyElement(const TdomLocator* locator,
                                             const std::u16string& tagName,
                                             const TdomNameValueList* attributes) {
  if (!SendStartElement(locator, tagName, attributes)) return false;
  return SendEndElement(locator, tagName);
}

bool TXmlStandardDomReader::SendEndDocument(const TdomLocator* locator) {
  return NextHandler() ? NextHandler()->EndDocument(this, locator) : true;
}

bool TXmlStandardDomReader::SendEndDocumentFragment(const TdomLocator* locator) {
  return NextHandler() ? NextHandler()->EndDocumentFragment(this, locator) : true;
}

bool TXmlStandardDomReader::SendEndElement(const TdomLocator* locator,
                                           const std::u16string& tagName) {
  if (!NextHandler()) return true;
  return NextHandler()->EndElement(this, locator, Scratch(0, tagName));
}

bool TXmlStandardDomReader::SendEndPrefixMapping(const TdomLocator* locator,
                                                 const std::u16string& prefix) {
  if (!NextHandler()) return true;
  return NextHandler()->EndPrefixMapping(this, locator, Scratch(0, prefix));
}

bool TXmlStandardDomReader::SendEntityRef(const TdomLocator* locator, const std::u16string& name) {
  if (!NextHandler()) return true;
  return NextHandler()->EntityRef(this, locator, Scratch(0, name));
}

bool TXmlStandardDomReader::SendPCDATA(const TdomLocator* locator, const std::u16string& data) {
  if (!NextHandler()) return true;
  return NextHandler()->PCDATA(this, locator, Scratch(0, data));
}

bool TXmlStandardDomReader::SendProcessingInstruction(const TdomLocator* locator,
                                                      const std::u16string& target,
                                                      const std::u16string& data) {
  if (!NextHandler()) return true;
  return NextHandler()->ProcessingInstruction(this, locator, Scratch(0, target), Scratch(1, data));
}

bool TXmlStandardDomReader::SendStartDocument(const TdomLocator* locator,
                                              const std::u16string& version,
                                              const std::u16string& encodingName,
                                              TdomStandalone standalone) {
  if (!NextHandler()) return true;
  std::u16string v = version;
  std::u16string e = encodingName;
  return NextHandler()->StartDocument(this, locator, v, e, standalone);
}

bool TXmlStandardDomReader::SendStartDocumentFragment(const TdomLocator* locator,
                                                      const std::u16string& version,
                                                      const std::u16string& encodingName,
                                                      TdomStandalone standalone) {
  if (!NextHandler()) return true;
  std::u16string v = version;
  std::u16string e = encodingName;
  return NextHandler()->StartDocumentFragment(this, locator, v, e, standalone);
}

bool TXmlStandardDomReader::SendStartElement(const TdomLocator* locator,
                                             const std::u16string& tagName,
                                             const TdomNameValueList* attributes) {
  if (!NextHandler()) return true;
  return NextHandler()->StartElement(this, locator, Scratch(0, tagName), attributes);
}

bool TXmlStandardDomReader::SendStartPrefixMapping(const TdomLocator* locator,
                                                   const std::u16string& prefix,
                                                   const std::u16string& uri) {
  if (!NextHandler()) return true;
  return NextHandler()->StartPrefixMapping(this, locator, Scratch(0, prefix), Scratch(1, uri));
}

void TXmlStandardDomReader::Reset() {
  if (NextHandler()) NextHandler()->Reset();
}

namespace {

// The prefix a namespace declaration maps: empty for "xmlns", the local
// part for "xmlns:p".
std::u16string DeclaredPrefix(const TdomAttr* attr) {
  if (attr->attrKind() == akDefaultNamespaceDecl) return std::u16string();
  const std::u16string& name = attr->nodeName();
  return name.substr(6);
}

}  // namespace

bool TXmlStandardDomReader::ReadNode(const TdomLocator* origin, TdomNode* node) {
  // The events carry the node they come from, so that a record names it.
  TdomLocator walker = origin ? *origin : TdomLocator();
  TdomLocator* locator = origin ? &walker : nullptr;
  // Emptied for each element, keeping its storage.
  TdomNameValueList attributes;
  // The start events of an element; false stops the walk.
  auto openElement = [&](TdomElement* element, bool hasChildren) {
    attributes.Empty();
    // Asking an element without attributes for its map would make one.
    TdomNamedNodeMap* map = element->hasAttributes() ? element->attributes() : nullptr;
    const int count = map ? map->length() : 0;
    for (int i = 0; i < count; ++i) {
      auto* attr = static_cast<TdomAttr*>(map->item(i));
      bool declaration = attr->attrKind() != akOrdinary;
      if (declaration && FPrefixMapping) {
        // The namespace name is the value the literal stands for, its
        // references replaced and its white space normalized as its declared
        // type asks (two declarations are the same name when their values
        // are); the attribute keeps its literal.
        std::u16string uri = attr->nodeValue();
        if (uri.find_first_of(u"& \t\n\r") != std::u16string::npos) {
          try {
            uri = attr->value();
          } catch (const Exception&) {
          }
        }
        if (!SendStartPrefixMapping(locator, DeclaredPrefix(attr), uri)) return false;
      }
      if (!declaration || !FSuppressXmlns) attributes.Add(attr->nodeName(), attr->nodeValue());
    }
    if (hasChildren) return SendStartElement(locator, element->nodeName(), &attributes);
    return SendEmptyElement(locator, element->nodeName(), &attributes);
  };
  // The end prefix events of an element, last declaration first.
  auto closePrefixes = [&](TdomElement* element) {
    if (!FPrefixMapping || !element->hasAttributes()) return true;
    TdomNamedNodeMap* map = element->attributes();
    for (int i = map ? map->length() - 1 : -1; i >= 0; --i) {
      auto* attr = static_cast<TdomAttr*>(map->item(i));
      if (attr->attrKind() != akOrdinary && !SendEndPrefixMapping(locator, DeclaredPrefix(attr))) {
        return false;
      }
    }
    return true;
  };

  TdomNode* current = node;
  while (true) {
    // Enter current: send its events, descend when it has children.
    bool descend = false;
    if (locator) locator->SetRelatedNode(current);
    switch (current->nodeType()) {
      case ELEMENT_NODE: {
        auto* element = static_cast<TdomElement*>(current);
        bool hasChildren = current->hasChildNodes();
        if (!openElement(element, hasChildren)) return false;
        if (hasChildren) {
          descend = true;
        } else if (!closePrefixes(element)) {
          return false;
        }
        break;
      }
      case TEXT_NODE:
        if (!current->nodeValue().empty() && !SendPCDATA(locator, current->nodeValue())) {
          return false;
        }
        break;
      case CDATA_SECTION_NODE:
        if (!SendCDATA(locator, current->nodeValue())) return false;
        break;
      case ENTITY_REFERENCE_NODE:
        if (!SendEntityRef(locator, current->nodeName())) return false;
        break;
      case PROCESSING_INSTRUCTION_NODE:
        if (!SendProcessingInstruction(locator, current->nodeName(), current->nodeValue())) {
          return false;
        }
        break;
      case COMMENT_NODE:
        if (!SendComment(locator, current->nodeValue())) return false;
        break;
      case DOCUMENT_NODE:
        descend = current->hasChildNodes();
        break;
      case DOCTYPE_DECLARATION_NODE: {
        auto* decl = static_cast<TdomDocumentTypeDecl*>(current);
        if (!SendDoctype(locator, decl->nodeName(), decl->publicId(), decl->systemId(),
                         decl->internalSubset())) {
          return false;
        }
        break;
      }
      default:
        throw EParserException("Internal Parser error.");
    }
    if (descend) {
      current = current->firstChild();
      continue;
    }
    // Leave current and every ancestor whose children are done.
    while (true) {
      if (current == node) return true;
      if (TdomNode* next = current->nextSibling()) {
        current = next;
        break;
      }
      current = current->parentNode();
      if (current->nodeType() == ELEMENT_NODE) {
        auto* element = static_cast<TdomElement*>(current);
        if (locator) locator->SetRelatedNode(element);
        if (!SendEndElement(locator, element->nodeName())) return false;
        if (!closePrefixes(element)) return false;
      }
    }
  }
}

bool TXmlStandardDomReader::Parse(TdomNode* node) {
  TdomDocument* owner =
      node->nodeType() == DOCUMENT_NODE ? static_cast<TdomDocument*>(node) : node->ownerDocument();
  std::u16string uri;
  if (owner) uri = owner->documentURI().empty() ? owner->systemId() : owner->documentURI();
  TdomLocator locator(-1, -1, -1, -1, -1, node, uri);
  try {
    bool go;
    if (node->nodeType() == DOCUMENT_NODE) {
      go = SendStartDocument(&locator, owner->xmlVersion(), owner->xmlEncoding(),
                             owner->xmlStandalone());
      if (go) go = ReadNode(&locator, node);
      if (go) go = SendEndDocument(&locator);
    } else {
      std::u16string version = owner ? owner->xmlVersion() : std::u16string();
      std::u16string encoding = owner ? owner->xmlEncoding() : std::u16string();
      TdomStandalone standalone = owner ? owner->xmlStandalone() : STANDALONE_UNSPECIFIED;
      go = SendStartDocumentFragment(&locator, version, encoding, standalone);
      if (go) go = ReadNode(&locator, node);
      if (go) go = SendEndDocumentFragment(&locator);
    }
    return go;
  } catch (...) {
    Reset();
    throw;
  }
}
