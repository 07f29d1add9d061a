// The checks of the declarations themselves, run before a document is
// validated against them.

#include <algorithm>
#include <unordered_set>

#include "xml/core/dom_error.h"
#include "xml/core/xml_names.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/schema/as_model.h"

namespace {

class TDeclarationChecker {
 public:
  explicit TDeclarationChecker(const TdomASModelCollection& models)
      : FModels(models), FImpl(models.ownerDocument()->implementation()) {}

  bool run();

 private:
  // Reports code about name; false once the handling says stop.
  bool report(int code, const std::u16string& name) {
    FValid = false;
    TdomError error(static_cast<std::uint8_t>(code), name, nullptr);
    bool go = FImpl ? FImpl->handleError(const_cast<TdomASModelCollection*>(&FModels), &error)
                    : error.Severity() != SEVERITY_FATAL_ERROR;
    return go;
  }
  bool checkMixed(const TdomASElementDecl& decl);
  bool checkAttributes(const TdomASElementDecl& decl);
  bool checkTokenDefault(const TdomASAttributeDecl& attr);

  const TdomASModelCollection& FModels;
  TDomImplementation* FImpl;
  bool FValid = true;
};

std::u16string collapseSpaces(const std::u16string& text) {
  std::u16string result;
  for (char16_t c : text) {
    if (c == u' ' && (result.empty() || result.back() == u' ')) continue;
    result.push_back(c);
  }
  if (!result.empty() && result.back() == u' ') result.pop_back();
  return result;
}

bool TDeclarationChecker::run() {
  for (int m = 0; m < FModels.length(); ++m)
    for (const TdomASElementDecl* decl : FModels.item(m)->elementDecls())
      if (decl->contentType() == AS_MIXED_CONTENTTYPE && !checkMixed(*decl)) return FValid;

  for (int m = 0; m < FModels.length(); ++m)
    for (const TdomASEntityDecl* entity : FModels.item(m)->entityDecls())
      if (!entity->isParsed() && !FModels.findNotationDecl(entity->notationName()) &&
          !report(ecUndeclaredNotationName, entity->name()))
        return FValid;

  for (int m = 0; m < FModels.length(); ++m)
    for (const TdomASElementDecl* decl : FModels.item(m)->elementDecls())
      if (!checkAttributes(*decl)) return FValid;
  return FValid;
}

bool TDeclarationChecker::checkMixed(const TdomASElementDecl& decl) {
  const TdomASContentModel* root = decl.contentModel();
  if (!root || root->contentModelType() != ctChoice)
    return report(ecMixedContentMismatch, decl.name());
  std::unordered_set<std::u16string_view> names;
  for (const TdomASContentModel* sub : root->subModels()) {
    if (sub->contentModelType() != ctElementName) {
      if (!report(ecMixedContentMismatch, decl.name())) return false;
      continue;
    }
    if (!names.insert(sub->name()).second && !report(ecDuplicateNameInMixedContent, sub->name()))
      return false;
  }
  return true;
}

bool TDeclarationChecker::checkAttributes(const TdomASElementDecl& decl) {
  int notations = 0;
  for (const TdomASAttributeDecl* attr : decl.attributeDecls()) {
    switch (attr->attrType()) {
      case atNOTATION: {
        std::unordered_set<std::u16string_view> seen;
        for (const std::u16string& token : attr->enumeration()) {
          if (!FModels.findNotationDecl(token) && !report(ecUndeclaredNotationName, token))
            return false;
          if (!seen.insert(token).second && !report(ecDuplicateNotationToken, token)) return false;
        }
        if (++notations > 1 && !report(ecDuplicateNotationAttribute, attr->name())) return false;
        if (decl.contentType() == AS_EMPTY_CONTENTTYPE &&
            !report(ecNotationAttributeOnEmptyElement, attr->name()))
          return false;
        if (!checkTokenDefault(*attr)) return false;
        break;
      }
      case atID: {
        // Counted over all models: the ID attributes of this element type
        // declared before this one.
        int earlier = 0;
        for (int m = 0; m < FModels.length(); ++m) {
          const TdomASElementDecl* other = FModels.item(m)->findElementDecl(decl.name());
          if (!other) continue;
          for (const TdomASAttributeDecl* a : other->attributeDecls()) {
            if (a == attr) break;
            if (a->attrType() == atID) ++earlier;
          }
          if (other == &decl) break;
        }
        if (earlier > 0 && !report(ecDuplicateIDAttribute, attr->name())) return false;
        if (attr->defaultKind() != dkImplied && attr->defaultKind() != dkRequired &&
            !report(ecIDAttributeDefault, attr->name()))
          return false;
        break;
      }
      case atIDREF:
      case atENTITY:
      case atIDREFS:
      case atENTITIES:
      case atNMTOKEN:
      case atNMTOKENS:
        if (!checkTokenDefault(*attr)) return false;
        break;
      case atCDATA:
        break;
    }
  }
  return true;
}

bool TDeclarationChecker::checkTokenDefault(const TdomASAttributeDecl& attr) {
  if (attr.defaultKind() == dkDefault || attr.defaultKind() == dkFixed) {
    int code = 0;
    std::u16string value = FModels.normalizeAttributeDefault(&attr, code);
    if (code) {
      if (!report(code, attr.name())) return false;
    } else {
      value = collapseSpaces(value);
      bool matches = true;
      if (!value.empty()) {
        switch (attr.attrType()) {
          case atIDREF:
          case atENTITY:
            matches = MatchesName(value);
            break;
          case atIDREFS:
          case atENTITIES:
            matches = MatchesNames(value);
            break;
          case atNMTOKEN:
            matches = MatchesNmtoken(value);
            break;
          case atNOTATION:
            matches = MatchesName(value);
            break;
          default:
            matches = MatchesNmtokens(value);
            break;
        }
      }
      // An enumerated or NOTATION default is one of the declared tokens.
      const auto& tokens = attr.enumeration();
      if (matches && !value.empty() && !tokens.empty() &&
          std::find(tokens.begin(), tokens.end(), value) == tokens.end())
        matches = false;
      if (!matches && !report(ecAttributeTypeDefaultMismatch, attr.name())) return false;
    }
  }
  if (attr.attrType() == atNMTOKEN) {
    std::unordered_set<std::u16string_view> seen;
    for (const std::u16string& token : attr.enumeration())
      if (!seen.insert(token).second && !report(ecDuplicateEnumerationToken, token)) return false;
  }
  return true;
}

}  // namespace

bool TdomASModelCollection::validateDeclarations() const {
  return TDeclarationChecker(*this).run();
}
