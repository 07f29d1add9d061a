#include "xml/dom/element.h"

#include "xml/core/namespaces.h"
#include "xml/core/xml_names.h"
#include "xml/dom/attr.h"
#include "xml/dom/document.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node_list.h"

TdomElement::~TdomElement() {
  if (FMapInDocument) ownerDocument()->dropAttributeMap(this);
}

TdomNamedNodeMap* TdomElement::existingMap() const {
  if (FMapInBlock)
    return &const_cast<TdomElementWithMap*>(static_cast<const TdomElementWithMap*>(this))->map();
  if (!FMapInDocument) return nullptr;
  return ownerDocument()->attributeMapOf(this);
}

TdomNamedNodeMap& TdomElement::attributeMap() const {
  if (TdomNamedNodeMap* map = existingMap()) return *map;
  // Most elements carry no attributes, so the map is made on first use and
  // kept by the document, not by a field in every element.
  auto map = std::make_unique<TdomNamedNodeMapWithOwner>(const_cast<TdomElement*>(this),
                                                         ATTRIBUTE_NODE, FIsNamespaceNode);
  map->setReadOnly(FReadOnly);
  TdomNamedNodeMap* made = ownerDocument()->keepAttributeMap(this, std::move(map));
  FMapInDocument = true;
  return *made;
}

TdomNamedNodeMap* TdomElement::attributes() const { return &attributeMap(); }

bool TdomElement::hasAttributes() const {
  const TdomNamedNodeMap* map = existingMap();
  return map && !map->items().empty();
}

void TdomElement::setReadOnly(bool value) {
  TdomNode::setReadOnly(value);
  if (TdomNamedNodeMap* map = existingMap()) map->setReadOnly(value);
}

void TdomElement::setPrefix(const std::u16string& prefix) {
  if (!MatchesName(prefix)) throw EInvalid_Character_Err();
  checkNotReadOnly();
  if (!MatchesNCName(prefix)) throw ENamespace_Err();
  if (FName->namespaceURI.empty()) throw ENamespace_Err();
  if (prefix == u"xml" && FName->namespaceURI != XML_NAMESPACE) throw ENamespace_Err();
  FName = ownerDocument()->internName(true, FName->namespaceURI, prefix + u":" + FName->localName);
  ownerDocument()->changed();
}

// Plain family.

std::u16string TdomElement::getAttribute(std::u16string_view name) const {
  TdomAttr* attr = getAttributeNode(name);
  if (!attr) return {};
  try {
    return attr->value();
  } catch (const Exception&) {
    throw EConvertError("Literal attribute value cannot be resolved.");
  }
}

std::u16string TdomElement::getRawAttribute(std::u16string_view name) const {
  TdomAttr* attr = getAttributeNode(name);
  return attr ? attr->nodeValue() : std::u16string();
}

TdomAttr* TdomElement::getAttributeNode(std::u16string_view name) const {
  // Reading needs no map: without one the element has no attributes.
  const TdomNamedNodeMap* map = existingMap();
  if (!map) {
    if (FIsNamespaceNode) throw ENamespace_Err();
    return nullptr;
  }
  return static_cast<TdomAttr*>(map->getNamedItem(name));
}

bool TdomElement::hasAttribute(std::u16string_view name) const {
  return getAttributeNode(name) != nullptr;
}

TdomAttr* TdomElement::setAttribute(const std::u16string& name, const std::u16string& text) {
  checkNotReadOnly();
  // An empty plain map, as a new element's, has nothing to look through.
  const TdomNamedNodeMap* map = existingMap();
  const bool emptyPlainMap = map && map->FItems.empty() && !map->FNamespaceAware;
  if (TdomAttr* attr = emptyPlainMap ? nullptr : getAttributeNode(name)) {
    attr->FNodeValue.assign(text);
    notifyAttrModified(AC_MODIFICATION, attr);
    return nullptr;
  }
  TdomAttr* attr = ownerDocument()->newAttribute(name, text);
  // What setAttributeNode would check holds here: the element is writable,
  // its map is of the plain family (else the lookup above had raised), the
  // attribute is new to this document and the name is not yet in the map.
  attributeMap().appendItem(attr);
  notifyAttrModified(AC_ADDITION, attr);
  return attr;
}

TdomAttr* TdomElement::setAttributeNode(TdomAttr* attr) {
  return setAttributeNodeChecked(attr, false);
}

TdomAttr* TdomElement::removeAttribute(std::u16string_view name) {
  checkNotReadOnly();
  TdomAttr* attr = getAttributeNode(name);
  if (!attr) throw ENot_Found_Err();
  return removeAttributeNode(attr);
}

// Namespace-aware family.

std::u16string TdomElement::getAttributeNS(std::u16string_view namespaceURI,
                                           std::u16string_view localName) const {
  TdomAttr* attr = getAttributeNodeNS(namespaceURI, localName);
  if (!attr) return {};
  try {
    return attr->value();
  } catch (const Exception&) {
    throw EConvertError("Literal attribute value cannot be resolved.");
  }
}

std::u16string TdomElement::getRawAttributeNS(std::u16string_view namespaceURI,
                                              std::u16string_view localName) const {
  TdomAttr* attr = getAttributeNodeNS(namespaceURI, localName);
  return attr ? attr->nodeValue() : std::u16string();
}

TdomAttr* TdomElement::getAttributeNodeNS(std::u16string_view namespaceURI,
                                          std::u16string_view localName) const {
  const TdomNamedNodeMap* map = existingMap();
  if (!map) {
    if (!FIsNamespaceNode) throw ENamespace_Err();
    return nullptr;
  }
  return static_cast<TdomAttr*>(map->getNamedItemNS(namespaceURI, localName));
}

bool TdomElement::hasAttributeNS(std::u16string_view namespaceURI,
                                 std::u16string_view localName) const {
  return getAttributeNodeNS(namespaceURI, localName) != nullptr;
}

TdomAttr* TdomElement::setAttributeNS(const std::u16string& namespaceURI,
                                      const std::u16string& qualifiedName,
                                      const std::u16string& text) {
  checkNotReadOnly();
  TdomNamedNodeMap& map = attributeMap();
  map.checkFamily(true);
  std::u16string_view prefix, localName;
  TdomDocument::splitForNS(qualifiedName, prefix, localName);
  if ((prefix == u"xmlns" || qualifiedName == u"xmlns") && namespaceURI != XMLNS_NAMESPACE)
    throw ENamespace_Err();
  if (namespaceURI.empty() && !prefix.empty()) throw ENamespace_Err();
  if (prefix == u"xml" && namespaceURI != XML_NAMESPACE) throw ENamespace_Err();
  if (TdomAttr* attr = getAttributeNodeNS(namespaceURI, localName)) {
    // The existing attribute takes the new prefix. An unprefixed name drops
    // the prefix instead of being refused, so that updating an attribute
    // without prefix works like creating it.
    if (attr->prefix() != prefix) {
      if (prefix.empty()) {
        attr->FName = ownerDocument()->internName(true, namespaceURI, localName);
        map.invalidateIndex();
      } else {
        attr->setPrefix(std::u16string(prefix));
      }
    }
    attr->FNodeValue.assign(text);
    notifyAttrModified(AC_MODIFICATION, attr);
    return nullptr;
  }
  // The checks above are those of createAttributeNS, and what
  // setAttributeNodeNS would check holds: writable element, namespace-aware
  // map, a new attribute of this document, no attribute of that name.
  TdomAttr* attr = ownerDocument()->newAttributeNS(namespaceURI, qualifiedName, text);
  map.appendItem(attr);
  notifyAttrModified(AC_ADDITION, attr);
  return attr;
}

TdomAttr* TdomElement::setAttributeNodeNS(TdomAttr* attr) {
  return setAttributeNodeChecked(attr, true);
}

TdomAttr* TdomElement::removeAttributeNS(std::u16string_view namespaceURI,
                                         std::u16string_view localName) {
  checkNotReadOnly();
  TdomAttr* attr = getAttributeNodeNS(namespaceURI, localName);
  if (!attr) throw ENot_Found_Err();
  return removeAttributeNode(attr);
}

TdomAttr* TdomElement::setAttributeNodeChecked(TdomAttr* attr, bool namespaceFamily) {
  checkNotReadOnly();
  TdomNamedNodeMap& map = attributeMap();
  map.checkFamily(namespaceFamily);
  if (!attr) throw ENot_Supported_Err();
  if (attr->ownerDocument() != ownerDocument()) throw EWrong_Document_Err();
  if (attr->ownerElement() == this) return nullptr;
  if (attr->ownerElement()) throw EInuse_Err(dom_messages::InuseAttribute);
  int i = namespaceFamily ? map.indexOfNS(attr->namespaceURI(), attr->localName())
                          : map.indexOfName(attr->nodeName());
  TdomAttr* old = nullptr;
  if (i >= 0) {
    old = static_cast<TdomAttr*>(map.item(i));
    removeAttributeNode(old);
  }
  map.appendItem(attr);
  notifyAttrModified(AC_ADDITION, attr);
  return old;
}

TdomAttr* TdomElement::removeAttributeNode(TdomAttr* attr) {
  checkNotReadOnly();
  TdomNamedNodeMap& map = attributeMap();
  int i = map.positionOf(attr);
  if (!attr || i < 0) throw ENot_Found_Err();
  map.removeItemAt(i);
  notifyAttrModified(AC_REMOVAL, attr);
  return attr;
}

TdomElementsNodeList* TdomElement::getElementsByTagName(std::u16string_view name) {
  return ownerDocument()->elementListsOf(this).byTagName(this, name);
}

TdomElementsNodeListNS* TdomElement::getElementsByTagNameNS(std::u16string_view namespaceURI,
                                                            std::u16string_view localName) {
  return ownerDocument()->elementListsOf(this).byTagNameNS(this, namespaceURI, localName);
}
