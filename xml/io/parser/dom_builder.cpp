// The document builder: one DOM node per event, appended below
// ReferenceNode, which follows the element nesting.

#include "xml/io/parser/dom_builder.h"

#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/exception.h"
#include "xml/core/internal/error_codes.h"
#include "xml/core/internal/xml_chars.h"
#include "xml/core/locator.h"
#include "xml/core/name_value_list.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_char_refs.h"
#include "xml/core/xml_names.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/internal/document_type.h"
#include "xml/dom/internal/same_units.h"

namespace {

const std::u16string kXmlnsNamespace(XMLNS_NAMESPACE);
const std::u16string kXmlNamespace(XML_NAMESPACE);
const std::u16string kEmpty;

bool AtDocumentLevel(TdomNode* node) { return node->nodeType() == DOCUMENT_NODE; }

// New nodes come from the document that owns the reference node (a document
// owns itself).
TdomDocument* OwnerOf(TdomNode* node) {
  return AtDocumentLevel(node) ? static_cast<TdomDocument*>(node) : node->ownerDocument();
}

// The namespace name a declaration's literal stands for: character
// references and the predefined entities replaced. A reference to any other
// entity stays as written; the tree reader hands over values already
// expanded.
std::u16string NamespaceNameOf(const std::u16string& literal) {
  if (literal.find(u'&') == std::u16string::npos) return literal;
  std::u16string out;
  std::size_t i = 0;
  while (i < literal.size()) {
    std::size_t end = literal[i] == u'&' ? literal.find(u';', i) : std::u16string::npos;
    if (end == std::u16string::npos) {
      out += literal[i++];
      continue;
    }
    std::u16string_view ref(literal.data() + i, end + 1 - i);
    std::u16string_view name = ref.substr(1, ref.size() - 2);
    if (!name.empty() && name[0] == u'#') {
      try {
        out += ExpandCharRefsStrict(ref);
      } catch (const Exception&) {
        out += ref;
      }
    } else if (char16_t c = PredefinedEntityChar(name)) {
      out += c;
    } else {
      out += ref;
    }
    i = end + 1;
  }
  return out;
}

// Names of entities and notations declared in an internal subset that hold
// a colon, which namespace processing does not allow: the first, or empty.
std::u16string ColonNameInSubset(std::u16string_view subset) {
  std::size_t i = 0;
  const std::size_t n = subset.size();
  while (i < n) {
    if (subset.substr(i, 4) == u"<!--") {
      std::size_t end = subset.find(u"-->", i + 4);
      if (end == std::u16string_view::npos) break;
      i = end + 3;
      continue;
    }
    if (subset[i] == u'"' || subset[i] == u'\'') {
      std::size_t end = subset.find(subset[i], i + 1);
      if (end == std::u16string_view::npos) break;
      i = end + 1;
      continue;
    }
    std::size_t keyword = 0;
    if (subset.substr(i, 8) == u"<!ENTITY") keyword = 8;
    if (subset.substr(i, 10) == u"<!NOTATION") keyword = 10;
    if (!keyword) {
      ++i;
      continue;
    }
    i += keyword;
    while (i < n && (CharIsSpace(subset[i]) || subset[i] == u'%')) ++i;
    std::size_t start = i;
    while (i < n && !CharIsSpace(subset[i]) && subset[i] != u'"' && subset[i] != u'\'' &&
           subset[i] != u'>')
      ++i;
    std::u16string_view name = subset.substr(start, i - start);
    if (name.find(u':') != std::u16string_view::npos) return std::u16string(name);
  }
  return {};
}

}  // namespace

std::u16string TXmlDocBuilder::ColonNameInSubset(std::u16string_view subset) {
  return ::ColonNameInSubset(subset);
}

bool TXmlDocBuilder::AppendNew(TXmlCustomReader* sender, const TdomLocator* locator, TdomNode* node,
                               int code, const std::u16string& relatedText) {
  try {
    FReferenceNode->appendChild(node);
    return true;
  } catch (const Exception&) {
    TdomDocument* doc = node->ownerDocument();
    if (TdomNode* parent = node->parentNode()) parent->removeChild(node);
    doc->freeTreeNode(node);
    return ReportError(sender, code, locator, relatedText);
  }
}

bool TXmlDocBuilder::AppendText(TXmlCustomReader* sender, const TdomLocator* locator,
                                const std::u16string& data) {
  try {
    TdomNode* last = FReferenceNode->lastChild();
    if (last && last->nodeType() == TEXT_NODE) {
      static_cast<TdomText*>(last)->appendData(data);
      return true;
    }
    return AppendNew(sender, locator, OwnerOf(FReferenceNode)->createTextNode(data), 43, data);
  } catch (const Exception&) {
    return ReportError(sender, ecInvalidCharacter, locator, data);
  }
}

bool TXmlDocBuilder::StartDocumentWork(const TdomLocator* locator, std::u16string& version,
                                       std::u16string& encDl, TdomStandalone sdDl) {
  ClearPrefixes();
  if (FReferenceNode && AtDocumentLevel(FReferenceNode)) {
    auto* doc = static_cast<TdomDocument*>(FReferenceNode);
    doc->setXmlEncoding(encDl);
    doc->setXmlStandalone(sdDl);
    doc->setXmlVersion(version);
    doc->setSystemId(locator ? locator->Uri() : std::u16string());
  }
  return true;
}

bool TXmlDocBuilder::StartDocument(TXmlCustomReader* sender, const TdomLocator* locator,
                                   std::u16string& version, std::u16string& encDl,
                                   TdomStandalone& sdDl) {
  if (OnStartDocument) OnStartDocument(sender, locator, version, encDl, sdDl);
  bool go;
  try {
    go = StartDocumentWork(locator, version, encDl, sdDl);
  } catch (const Exception&) {
    go = ReportError(sender, ecInvalidXMLDeclaration, locator, version);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->StartDocument(sender, locator, version, encDl, sdDl) : true;
}

bool TXmlDocBuilder::StartDocumentFragment(TXmlCustomReader* sender, const TdomLocator* locator,
                                           std::u16string& version, std::u16string& encDl,
                                           TdomStandalone& sdDl) {
  if (OnStartDocumentFragment) OnStartDocumentFragment(sender, locator, version, encDl, sdDl);
  bool go;
  try {
    go = StartDocumentWork(locator, version, encDl, sdDl);
  } catch (const Exception&) {
    go = ReportError(sender, ecInvalidXMLDeclaration, locator, version);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->StartDocumentFragment(sender, locator, version, encDl, sdDl)
                       : true;
}

bool TXmlDocBuilder::EndDocument(TXmlCustomReader* sender, const TdomLocator* locator) {
  return TXmlStandardHandler::EndDocument(sender, locator);
}

bool TXmlDocBuilder::EndDocumentFragment(TXmlCustomReader* sender, const TdomLocator* locator) {
  return TXmlStandardHandler::EndDocumentFragment(sender, locator);
}

bool TXmlDocBuilder::SkippedEntity(TXmlCustomReader* sender, const TdomLocator* locator,
                                   std::u16string& name) {
  return TXmlStandardHandler::SkippedEntity(sender, locator, name);
}

bool TXmlDocBuilder::PCDATA(TXmlCustomReader* sender, const TdomLocator* locator,
                            std::u16string& data) {
  if (OnPCDATA) OnPCDATA(sender, locator, data);
  bool go = true;
  if (FReferenceNode) {
    if (!AtDocumentLevel(FReferenceNode)) {
      go = AppendText(sender, locator, data);
    } else if (!MatchesWhiteSpace(data)) {
      go = ReportError(sender, ecCharactersOutsideRootElement, locator, data);
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->PCDATA(sender, locator, data) : true;
}

bool TXmlDocBuilder::CDATA(TXmlCustomReader* sender, const TdomLocator* locator,
                           std::u16string& data) {
  if (OnCDATA) OnCDATA(sender, locator, data);
  bool go = true;
  if (FReferenceNode) {
    if (FKeepCDATASections) {
      try {
        go =
            AppendNew(sender, locator, OwnerOf(FReferenceNode)->createCDATASection(data), 42, data);
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidCDATASection, locator, data);
      }
    } else if (AtDocumentLevel(FReferenceNode)) {
      go = ReportError(sender, ecCharactersOutsideRootElement, locator, data);
    } else {
      go = AppendText(sender, locator, data);
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->CDATA(sender, locator, data) : true;
}

bool TXmlDocBuilder::Comment(TXmlCustomReader* sender, const TdomLocator* locator,
                             std::u16string& data) {
  if (OnComment) OnComment(sender, locator, data);
  bool go = true;
  if (FReferenceNode && FKeepComments) {
    try {
      go = AppendNew(sender, locator, OwnerOf(FReferenceNode)->createComment(data), 45, data);
    } catch (const Exception&) {
      go = ReportError(sender, ecInvalidComment, locator, data);
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->Comment(sender, locator, data) : true;
}

bool TXmlDocBuilder::ProcessingInstruction(TXmlCustomReader* sender, const TdomLocator* locator,
                                           std::u16string& targ, std::u16string& data) {
  if (OnProcessingInstruction) OnProcessingInstruction(sender, locator, targ, data);
  bool go = true;
  if (FBuildNamespaceTree && targ.find(u':') != std::u16string::npos)
    return ReportError(sender, ecInvalidProcessingInstruction, locator, targ);
  if (FReferenceNode) {
    try {
      go = AppendNew(sender, locator,
                     OwnerOf(FReferenceNode)->createProcessingInstruction(targ, data), 48, targ);
    } catch (const Exception&) {
      go = ReportError(sender, ecInvalidProcessingInstruction, locator, targ);
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->ProcessingInstruction(sender, locator, targ, data) : true;
}

bool TXmlDocBuilder::Doctype(TXmlCustomReader* sender, const TdomLocator* locator,
                             std::u16string& name, std::u16string& pubId, std::u16string& sysId,
                             std::u16string& data) {
  if (OnDoctype) OnDoctype(sender, locator, name, pubId, sysId, data);
  bool go = true;
  if (FBuildNamespaceTree) {
    std::u16string colon = ColonNameInSubset(data);
    if (!colon.empty()) return ReportError(sender, ecInvalidEntityDeclaration, locator, colon);
  }
  if (FReferenceNode) {
    try {
      go = AppendNew(
          sender, locator,
          OwnerOf(FReferenceNode)->createDocumentTypeDeclaration(name, pubId, sysId, data), 68,
          name);
    } catch (const Exception&) {
      go = ReportError(sender, ecInvalidDoctypeDeclaration, locator, name);
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->Doctype(sender, locator, name, pubId, sysId, data) : true;
}

bool TXmlDocBuilder::EntityRef(TXmlCustomReader* sender, const TdomLocator* locator,
                               std::u16string& name) {
  if (OnEntityRef) OnEntityRef(sender, locator, name);
  bool go = true;
  if (FBuildNamespaceTree && name.find(u':') != std::u16string::npos)
    return ReportError(sender, ecInvalidEntityName, locator, name);
  if (FReferenceNode) {
    char16_t predefined = PredefinedEntityChar(name);
    const bool asText = predefined && (!FKeepEntityRefs ||
                                       (FPredefinedRefsAsText && !AtDocumentLevel(FReferenceNode)));
    if (!asText) {
      try {
        go = AppendNew(sender, locator, OwnerOf(FReferenceNode)->createEntityReference(name), 47,
                       name);
      } catch (const Exception&) {
        go = ReportError(sender, ecInvalidEntityName, locator, name);
      }
    } else if (AtDocumentLevel(FReferenceNode)) {
      go = ReportError(sender, ecCharactersOutsideRootElement, locator, name);
    } else {
      go = AppendText(sender, locator, std::u16string(1, predefined));
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->EntityRef(sender, locator, name) : true;
}

bool TXmlDocBuilder::StartElementPlain(TXmlCustomReader* sender, const TdomLocator* locator,
                                       const std::u16string& tagName,
                                       const TdomNameValueList* attributes) {
  // createElement refuses a tag name that is not a Name; its check, made
  // once per distinct name, stands for ours.
  const int count = attributes ? attributes->Count() : 0;
  TdomElement* element;
  try {
    TdomDocument* doc = OwnerOf(FReferenceNode);
    element = count > 0 ? doc->createElementWithAttributes(tagName) : doc->createElement(tagName);
  } catch (const Exception&) {
    return ReportError(sender, ecInvalidElementName, locator, tagName);
  }
  if (!AppendNew(sender, locator, element, 46, tagName)) return false;
  FReferenceNode = element;
  for (int i = 0; i < count; ++i) {
    const std::u16string& name = attributes->Names(i);
    // A name that is not a Name is refused by setAttribute and ends the loop.
    try {
      element->setAttribute(name, attributes->Values(i));
    } catch (const Exception&) {
      return ReportError(sender, ecInvalidAttributeName, locator, name);
    }
  }
  return true;
}

const std::u16string* TXmlDocBuilder::LookupPrefix(std::u16string_view prefix) const {
  // A few declarations in scope, the usual case, are quicker to walk than
  // to hash.
  constexpr std::size_t kWalkLimit = 8;
  if (FPrefixMapping.size() <= kWalkLimit) {
    for (auto it = FPrefixMapping.rbegin(); it != FPrefixMapping.rend(); ++it) {
      if (it->first == prefix) return &it->second;
    }
    return nullptr;
  }
  auto it = FPrefixIndex.find(prefix);
  if (it == FPrefixIndex.end() || it->second.empty()) return nullptr;
  return &FPrefixMapping[it->second.back()].second;
}

void TXmlDocBuilder::PushPrefix(const std::u16string& prefix, const std::u16string& uri) {
  FPrefixIndex[prefix].push_back(FPrefixMapping.size());
  FPrefixMapping.emplace_back(prefix, uri);
}

void TXmlDocBuilder::PopPrefix() {
  auto it = FPrefixIndex.find(FPrefixMapping.back().first);
  it->second.pop_back();
  if (it->second.empty()) FPrefixIndex.erase(it);
  FPrefixMapping.pop_back();
}

void TXmlDocBuilder::ClearPrefixes() {
  FPrefixMapping.clear();
  FPrefixIndex.clear();
}

namespace {

// The prefix of a qualified name (empty without one), or false when the
// name is not a qualified name. A view, so no string is built per name.
bool QNamePrefixView(std::u16string_view name, std::u16string_view& prefix) {
  if (!MatchesQName(name)) return false;
  std::size_t colon = name.find(u':');
  prefix = colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
  return true;
}

}  // namespace

bool TXmlDocBuilder::StartElementNS(TXmlCustomReader* sender, const TdomLocator* locator,
                                    const std::u16string& tagName,
                                    const TdomNameValueList* attributes) {
  std::u16string_view prefix;
  if (!QNamePrefixView(tagName, prefix))
    return ReportError(sender, ecInvalidQualifiedName, locator, tagName);
  if (prefix == u"xmlns") return ReportError(sender, ecInvalidPrefix, locator, tagName);
  const std::u16string* uri = LookupPrefix(prefix);
  if (!uri) {
    // The xml prefix is bound by definition and needs no declaration.
    if (prefix == u"xml") {
      uri = &kXmlNamespace;
    } else if (!prefix.empty()) {
      return ReportError(sender, ecNamespaceURINotFound, locator, tagName);
    } else {
      uri = &kEmpty;
    }
  }
  TdomElement* element;
  try {
    element = OwnerOf(FReferenceNode)->createElementNS(*uri, tagName);
  } catch (const Exception&) {
    return ReportError(sender, ecInvalidQualifiedName, locator, tagName);
  }
  if (!AppendNew(sender, locator, element, 75, tagName)) return false;
  FReferenceNode = element;
  const int count = attributes ? attributes->Count() : 0;
  bool go = true;
  // The expanded names set so far: two attributes whose prefixes stand for
  // one namespace name and that share a local name are one attribute twice.
  std::vector<std::pair<const std::u16string*, std::u16string_view>> expanded;
  std::unordered_set<std::u16string> expandedSet;
  for (int i = 0; go && i < count; ++i) {
    const std::u16string& name = attributes->Names(i);
    std::u16string_view attrPrefix;
    if (!QNamePrefixView(name, attrPrefix)) {
      go = ReportError(sender, ecInvalidQualifiedName, locator, name);
      continue;
    }
    const std::u16string* attrUri;
    if (name == u"xmlns" || attrPrefix == u"xmlns") {
      attrUri = &kXmlnsNamespace;
    } else if (attrPrefix == u"xml") {
      attrUri = &kXmlNamespace;
    } else if (attrPrefix.empty()) {
      attrUri = &kEmpty;
    } else {
      attrUri = LookupPrefix(attrPrefix);
      if (!attrUri) {
        go = ReportError(sender, ecNamespaceURINotFound, locator, name);
        continue;
      }
    }
    std::u16string_view local =
        std::u16string_view(name).substr(attrPrefix.empty() ? 0 : attrPrefix.size() + 1);
    if (!attrPrefix.empty() && attrPrefix != u"xmlns") {
      bool twice = false;
      if (count <= 16) {
        for (const auto& [uriSeen, localSeen] : expanded)
          twice = twice || (localSeen == local && *uriSeen == *attrUri);
      } else {
        // Many attributes: through a set, so the check stays linear.
        std::u16string key = *attrUri;
        key += u'\0';
        key += local;
        twice = !expandedSet.insert(std::move(key)).second;
      }
      if (twice) {
        go = ReportError(sender, ecDoubleAttributeName, locator, name);
        continue;
      }
    }
    expanded.emplace_back(attrUri, local);
    try {
      element->setAttributeNS(*attrUri, name, attributes->Values(i));
    } catch (const Exception&) {
      go = ReportError(sender, ecInvalidQualifiedName, locator, name);
    }
  }
  return go;
}

bool TXmlDocBuilder::StartElement(TXmlCustomReader* sender, const TdomLocator* locator,
                                  std::u16string& tagName, const TdomNameValueList* attributes) {
  if (OnStartElement) OnStartElement(sender, locator, tagName, attributes);
  bool go = true;
  if (FReferenceNode) {
    go = FBuildNamespaceTree ? StartElementNS(sender, locator, tagName, attributes)
                             : StartElementPlain(sender, locator, tagName, attributes);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->StartElement(sender, locator, tagName, attributes) : true;
}

bool TXmlDocBuilder::EndElement(TXmlCustomReader* sender, const TdomLocator* locator,
                                std::u16string& tagName) {
  if (OnEndElement) OnEndElement(sender, locator, tagName);
  bool go = true;
  if (FReferenceNode) {
    if (FReferenceNode->nodeType() == ELEMENT_NODE &&
        domSameUnits(static_cast<TdomElement*>(FReferenceNode)->tagName(), tagName)) {
      FReferenceNode = FReferenceNode->parentNode();
    } else {
      go = ReportError(sender, ecEndTagWithoutStartTag, locator, tagName);
    }
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->EndElement(sender, locator, tagName) : true;
}

bool TXmlDocBuilder::StartPrefixMapping(TXmlCustomReader* sender, const TdomLocator* locator,
                                        std::u16string& prefix, std::u16string& uri) {
  if (OnStartPrefixMapping) OnStartPrefixMapping(sender, locator, prefix, uri);
  bool go = true;
  const std::u16string name = FBuildNamespaceTree ? NamespaceNameOf(uri) : uri;
  if (prefix == u"xmlns" && (FBuildNamespaceTree || uri != kXmlnsNamespace)) {
    // Bound by definition: it must not be declared.
    go = ReportError(sender, ecInvalidPrefix, locator, prefix);
  } else if (!prefix.empty() && !MatchesNCName(prefix)) {
    go = ReportError(sender, ecInvalidPrefix, locator, prefix);
  } else if (!MatchesAttValue(u"\"" + uri + u"\"") && !MatchesAttValue(u"'" + uri + u"'")) {
    go = ReportError(sender, ecInvalidNamespaceURI, locator, uri);
  } else if (FBuildNamespaceTree && prefix == u"xml" && name != kXmlNamespace) {
    go = ReportError(sender, ecInvalidPrefix, locator, prefix);
  } else if (FBuildNamespaceTree &&
             ((name == kXmlNamespace && prefix != u"xml") || name == kXmlnsNamespace ||
              (name.empty() && !prefix.empty()))) {
    // The two reserved names belong to their prefixes alone, and a prefix
    // cannot be bound to no namespace.
    go = ReportError(sender, ecInvalidNamespaceURI, locator, uri);
  } else {
    PushPrefix(prefix, name);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->StartPrefixMapping(sender, locator, prefix, uri) : true;
}

bool TXmlDocBuilder::EndPrefixMapping(TXmlCustomReader* sender, const TdomLocator* locator,
                                      std::u16string& prefix) {
  if (OnEndPrefixMapping) OnEndPrefixMapping(sender, locator, prefix);
  bool go = true;
  if (!FPrefixMapping.empty() && FPrefixMapping.back().first == prefix) {
    PopPrefix();
  } else {
    go = ReportError(sender, ecWrongPrefixMappingNesting, locator, prefix);
  }
  if (!go) return false;
  return NextHandler() ? NextHandler()->EndPrefixMapping(sender, locator, prefix) : true;
}

void TXmlDocBuilder::Reset() {
  ClearPrefixes();
  TXmlStandardHandler::Reset();
}
