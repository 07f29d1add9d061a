#include "xml/dom/attr.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "unicode/codecs.h"
#include "xml/core/internal/validation_limits.h"
#include "xml/core/namespaces.h"
#include "xml/core/xml_char_refs.h"
#include "xml/core/xml_names.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"
#include "xml/dom/named_node_map.h"

namespace {

[[noreturn]] void unresolvable(std::u16string_view name) {
  throw EConvertError("&" + WideToUTF8(name) + "; cannot be resolved.");
}

// Attribute-value normalization over a literal: white space to spaces,
// character references to characters, entity references to the expansion of
// their replacement text. Nested entities are expanded with an explicit
// stack; an entity met again inside its own expansion cannot be resolved,
// nor can one that would grow the value past the document's expansion bound
// (a short literal repeating a large entity).
std::u16string normalizeLiteral(TdomDocument* document, std::u16string_view literal) {
  const size_t limit = domEntityExpansionLimit(literal.size());
  struct Frame {
    std::u16string text;
    size_t pos;
    std::u16string entity;
  };
  std::vector<Frame> stack;
  stack.push_back({std::u16string(literal), 0, {}});
  std::u16string out;
  out.reserve(literal.size());
  TdomDocumentSchema* schema = document ? document->schema() : nullptr;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.pos >= f.text.size()) {
      stack.pop_back();
      continue;
    }
    const char16_t c = f.text[f.pos];
    if (c == u'\t' || c == u'\n' || c == u'\r') {
      out += u' ';
      ++f.pos;
      continue;
    }
    if (c != u'&') {
      // A run of plain characters goes over at once.
      const char16_t* chars = f.text.data();
      const size_t size = f.text.size();
      size_t end = f.pos + 1;
      while (end < size && chars[end] != u'&' && chars[end] != u'\t' && chars[end] != u'\n' &&
             chars[end] != u'\r')
        ++end;
      out.append(chars + f.pos, end - f.pos);
      f.pos = end;
      continue;
    }
    const size_t semi = f.text.find(u';', f.pos);
    if (semi == std::u16string::npos) throw EConvertError("Malformed literal attribute value.");
    const std::u16string ref = f.text.substr(f.pos, semi - f.pos + 1);
    f.pos = semi + 1;
    if (ref.size() > 1 && ref[1] == u'#') {
      out += CharRefToString(ref);
      continue;
    }
    std::u16string name = ref.substr(1, ref.size() - 2);
    std::u16string text;
    if (schema && schema->entityReplacementText(name, text)) {
      for (const Frame& open : stack)
        if (open.entity == name) unresolvable(name);
      if (text.size() > limit - std::min(limit, out.size())) unresolvable(name);
      stack.push_back({std::move(text), 0, std::move(name)});
      continue;
    }
    if (char16_t p = PredefinedEntityChar(name)) {
      out += p;
      continue;
    }
    unresolvable(name);
  }
  return out;
}

std::u16string collapseSpaces(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  return out;
}
}  // namespace

TdomAttr::TdomAttr(TdomDocument* ownerDocument, const TdomQualifiedName* name, bool namespaceAware,
                   TdomAttrKind attrKind)
    : TdomNode(ownerDocument, ATTRIBUTE_NODE), FAttrKind(attrKind), FName(name) {
  FIsNamespaceNode = namespaceAware;
}

void TdomAttr::setNodeValue(const std::u16string& value) {
  checkNotReadOnly();
  FNodeValue.assign(value);
}

void TdomAttr::setPrefix(const std::u16string& prefix) {
  if (!MatchesName(prefix)) throw EInvalid_Character_Err();
  checkNotReadOnly();
  if (!MatchesNCName(prefix)) throw ENamespace_Err();
  const std::u16string& ns = FName->namespaceURI;
  if (ns.empty()) throw ENamespace_Err();
  if (prefix == u"xml" && ns != XML_NAMESPACE) throw ENamespace_Err();
  if (prefix == u"xmlns" && ns != XMLNS_NAMESPACE) throw ENamespace_Err();
  if (FName->qualifiedName == u"xmlns") throw ENamespace_Err();
  FName = ownerDocument()->internName(true, ns, prefix + u":" + FName->localName);
  // The owner's map may have indexed the old qualified name.
  if (TdomElement* owner = ownerElement()) owner->attributes()->invalidateIndex();
}

std::u16string TdomAttr::expandLiteral(std::u16string_view text) const {
  std::u16string value = normalizeLiteral(ownerDocument(), text);
  if (TdomElement* owner = ownerElement()) {
    if (TdomDocumentSchema* schema = ownerDocument()->schema()) {
      std::optional<TdomASAttributeType> type =
          schema->attributeType(owner->nodeName(), nodeName());
      if (type && *type != atCDATA) value = collapseSpaces(value);
    }
  }
  return value;
}

std::u16string TdomAttr::value() const { return expandLiteral(FNodeValue.view()); }

bool TdomAttr::isId() const {
  TdomElement* owner = ownerElement();
  TdomDocumentSchema* schema = owner ? ownerDocument()->schema() : nullptr;
  return schema && schema->attributeType(owner->nodeName(), nodeName()) == atID;
}
