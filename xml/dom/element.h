#pragma once
// Elements and their attributes. An element created with a namespace URI has
// a namespace-aware attribute map and answers only the NS family of
// attribute operations; a plain element only the plain family.

#include <memory>
#include <string>
#include <string_view>

#include "xml/core/internal/qualified_name.h"
#include "xml/dom/named_node_map.h"
#include "xml/dom/node.h"

class TdomElementListCache;
class TdomElementsNodeList;
class TdomElementsNodeListNS;

class TdomElement : public TdomParentNode {
 public:
  ~TdomElement() override;

  const std::u16string& nodeName() const override { return FName->qualifiedName; }
  const std::u16string& tagName() const { return FName->qualifiedName; }
  const std::u16string& namespaceURI() const override { return FName->namespaceURI; }
  const std::u16string& prefix() const override { return FName->prefix; }
  void setPrefix(const std::u16string& prefix) override;
  const std::u16string& localName() const override { return FName->localName; }

  TdomNamedNodeMap* attributes() const override;
  bool hasAttributes() const override;
  void setReadOnly(bool value) override;

  // Plain family.
  std::u16string getAttribute(std::u16string_view name) const;
  std::u16string getRawAttribute(std::u16string_view name) const;
  TdomAttr* getAttributeNode(std::u16string_view name) const;
  bool hasAttribute(std::u16string_view name) const;
  TdomAttr* setAttribute(const std::u16string& name, const std::u16string& text);
  TdomAttr* setAttributeNode(TdomAttr* attr);
  TdomAttr* removeAttribute(std::u16string_view name);
  // Namespace-aware family.
  std::u16string getAttributeNS(std::u16string_view namespaceURI,
                                std::u16string_view localName) const;
  std::u16string getRawAttributeNS(std::u16string_view namespaceURI,
                                   std::u16string_view localName) const;
  TdomAttr* getAttributeNodeNS(std::u16string_view namespaceURI,
                               std::u16string_view localName) const;
  bool hasAttributeNS(std::u16string_view namespaceURI, std::u16string_view localName) const;
  TdomAttr* setAttributeNS(const std::u16string& namespaceURI, const std::u16string& qualifiedName,
                           const std::u16string& text);
  TdomAttr* setAttributeNodeNS(TdomAttr* attr);
  TdomAttr* removeAttributeNS(std::u16string_view namespaceURI, std::u16string_view localName);
  // Either family.
  TdomAttr* removeAttributeNode(TdomAttr* attr);

  // Live lists of the descendant elements; the element keeps and owns them.
  TdomElementsNodeList* getElementsByTagName(std::u16string_view name);
  TdomElementsNodeListNS* getElementsByTagNameNS(std::u16string_view namespaceURI,
                                                 std::u16string_view localName);

  const TdomQualifiedName* qualifiedNameRecord() const { return FName; }
  // The attribute map if the element has one yet, without making one and
  // without a virtual call: for walks that look at every element.
  inline const TdomNamedNodeMap* attributesIfAny() const;

 private:
  friend class TdomDocument;
  friend class TdomElementWithMap;
  TdomElement(TdomDocument* ownerDocument, const TdomQualifiedName* name, bool namespaceAware)
      : TdomParentNode(ownerDocument, ELEMENT_NODE), FName(name) {
    FIsNamespaceNode = namespaceAware;
  }

  TdomNamedNodeMap& attributeMap() const;
  // The map if the element has one yet.
  TdomNamedNodeMap* existingMap() const;
  TdomAttr* setAttributeNodeChecked(TdomAttr* attr, bool namespaceFamily);

  const TdomQualifiedName* FName;
};

// An element made with its attribute map, for one that is known to get
// attributes right away (a builder's start tag with attributes): one block
// instead of a node and a map on the heap. It answers exactly as an
// element whose map was made on first use. The map is a base, not a
// member, so that it finds its element by a cast instead of a pointer.
class TdomElementWithMap final : public TdomElement, private TdomNamedNodeMap {
 private:
  friend class TdomDocument;
  friend class TdomElement;
  TdomElementWithMap(TdomDocument* ownerDocument, const TdomQualifiedName* name,
                     bool namespaceAware)
      : TdomElement(ownerDocument, name, namespaceAware),
        TdomNamedNodeMap(ATTRIBUTE_NODE, namespaceAware) {
    FMapInBlock = true;
  }
  TdomNode* ownerNode() const override { return const_cast<TdomElementWithMap*>(this); }
  TdomNamedNodeMap& map() { return *this; }
  const TdomNamedNodeMap& map() const { return *this; }
};

inline const TdomNamedNodeMap* TdomElement::attributesIfAny() const {
  if (FMapInBlock) return &static_cast<const TdomElementWithMap*>(this)->map();
  return FMapInDocument ? existingMap() : nullptr;
}
