#pragma once
// Attributes. The stored text is an attribute literal without its quotes
// (references such as "&amp;" stay in it); value() computes the value from
// it on every read.

#include <string>
#include <string_view>

#include "xml/core/internal/qualified_name.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/stored_text.h"
#include "xml/dom/node.h"

// What an attribute is by its name.
enum TdomAttrKind : uint8_t {
  akDefaultNamespaceDecl = 0,   // "xmlns"
  akPrefixedNamespaceDecl = 1,  // "xmlns:" NCName
  akOrdinary = 2,               // any other attribute
};

class TdomAttr : public TdomNode {
 public:
  const std::u16string& nodeName() const override { return FName->qualifiedName; }
  const std::u16string& name() const { return FName->qualifiedName; }
  const std::u16string& nodeValue() const override { return FNodeValue.str(); }
  // The stored text without making a string of it.
  std::u16string_view nodeValueView() const { return FNodeValue.view(); }
  void setNodeValue(const std::u16string& value) override;
  const std::u16string& namespaceURI() const override { return FName->namespaceURI; }
  const std::u16string& prefix() const override { return FName->prefix; }
  void setPrefix(const std::u16string& prefix) override;
  const std::u16string& localName() const override { return FName->localName; }

  // The value: the stored text normalized and its references expanded.
  // Raises EConvertError when the text cannot be resolved.
  std::u16string value() const;
  // The expansion of any literal text in the context of this attribute.
  std::u16string expandLiteral(std::u16string_view text) const;
  bool specified() const { return FSpecified; }
  // Default attributes added from a declaration are not specified.
  void setSpecified(bool value) { FSpecified = value; }
  TdomElement* ownerElement() const { return static_cast<TdomElement*>(FPreviousOrLast); }
  // True when a declaration gives the attribute the type ID.
  bool isId() const;
  TdomAttrKind attrKind() const { return FAttrKind; }

  const TdomQualifiedName* qualifiedNameRecord() const { return FName; }

 private:
  friend class TdomDocument;
  friend class TdomElement;
  friend class TdomNamedNodeMap;
  TdomAttr(TdomDocument* ownerDocument, const TdomQualifiedName* name, bool namespaceAware,
           TdomAttrKind attrKind);
  // With its text: copied once, where setting it after would build it twice.
  TdomAttr(TdomDocument* ownerDocument, const TdomQualifiedName* name, bool namespaceAware,
           TdomAttrKind attrKind, TdomStoredText&& text)
      : TdomNode(ownerDocument, ATTRIBUTE_NODE),
        FAttrKind(attrKind),
        FNodeValue(std::move(text)),
        FName(name) {
    FIsNamespaceNode = namespaceAware;
  }

  // First, so that they share the last byte of the node's fields.
  TdomAttrKind FAttrKind : 2;
  bool FSpecified : 1 = true;
  // An attribute is never a child, so the node's link to a previous
  // sibling holds the owner element instead; previousSibling() still
  // answers none, as the owner's next sibling is never an attribute.
  void setOwnerElement(TdomElement* element) { FPreviousOrLast = element; }

  // Before the name: the text fits the padding after the node's fields.
  TdomStoredText FNodeValue;
  const TdomQualifiedName* FName;
};
