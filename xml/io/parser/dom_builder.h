#pragma once
// The document builder: turns events into DOM nodes appended below
// ReferenceNode, with or without namespace processing.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xml/io/parser/internal/xml_handler.h"

class TdomNode;

class TXmlDocBuilder : public TXmlCustomContentHandler {
 public:
  TXmlDocBuilder() = default;

  // The node that receives the next node; nil builds nothing.
  TdomNode* ReferenceNode() const { return FReferenceNode; }
  void SetReferenceNode(TdomNode* value) { FReferenceNode = value; }

  bool BuildNamespaceTree() const { return FBuildNamespaceTree; }
  void SetBuildNamespaceTree(bool value) { FBuildNamespaceTree = value; }
  bool KeepCDATASections() const { return FKeepCDATASections; }
  void SetKeepCDATASections(bool value) { FKeepCDATASections = value; }
  bool KeepComments() const { return FKeepComments; }
  void SetKeepComments(bool value) { FKeepComments = value; }
  bool KeepEntityRefs() const { return FKeepEntityRefs; }
  void SetKeepEntityRefs(bool value) { FKeepEntityRefs = value; }
  // With KeepEntityRefs, a reference to one of the five predefined entities
  // inside an element still becomes its character, joined to the text around
  // it: what expansion would make of it where no declaration redefines it,
  // without a node for each reference.
  bool PredefinedRefsAsText() const { return FPredefinedRefsAsText; }
  void SetPredefinedRefsAsText(bool value) { FPredefinedRefsAsText = value; }

  // The first name of an entity or notation declared in subset that holds a
  // colon, which the namespace tree refuses; empty when there is none.
  static std::u16string ColonNameInSubset(std::u16string_view subset);

  VEK_XML_CONTENT_EVENTS(VEK_XML_OVERRIDE_EVENT)
  void Reset() override;

  // Appends data to the last child of ReferenceNode when that is a text
  // node, otherwise as a new text node.
  virtual bool AppendText(TXmlCustomReader* sender, const TdomLocator* locator,
                          const std::u16string& data);

 private:
  bool StartDocumentWork(const TdomLocator* locator, std::u16string& version, std::u16string& encDl,
                         TdomStandalone sdDl);
  bool StartElementPlain(TXmlCustomReader* sender, const TdomLocator* locator,
                         const std::u16string& tagName, const TdomNameValueList* attributes);
  bool StartElementNS(TXmlCustomReader* sender, const TdomLocator* locator,
                      const std::u16string& tagName, const TdomNameValueList* attributes);
  // Appends a new node to ReferenceNode; on failure frees it and reports code.
  bool AppendNew(TXmlCustomReader* sender, const TdomLocator* locator, TdomNode* node, int code,
                 const std::u16string& relatedText);
  // The namespace URI of a prefix, most recent declaration first.
  const std::u16string* LookupPrefix(std::u16string_view prefix) const;

  TdomNode* FReferenceNode = nullptr;
  bool FBuildNamespaceTree = false;
  bool FKeepCDATASections = true;
  bool FKeepComments = true;
  bool FKeepEntityRefs = true;
  bool FPredefinedRefsAsText = false;
  void PushPrefix(const std::u16string& prefix, const std::u16string& uri);
  void PopPrefix();
  void ClearPrefixes();

  // (prefix, namespace URI) in declaration order, used as a stack.
  std::vector<std::pair<std::u16string, std::u16string>> FPrefixMapping;
  // For each prefix its positions in FPrefixMapping, so a lookup does not
  // walk every declaration in scope.
  // Hashed and compared as views, so a lookup needs no string of its own.
  struct TPrefixHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view s) const {
      return std::hash<std::u16string_view>()(s);
    }
  };
  std::unordered_map<std::u16string, std::vector<std::size_t>, TPrefixHash, std::equal_to<>>
      FPrefixIndex;
};
