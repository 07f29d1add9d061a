#pragma once
// The validity checks of a document tree against its schema models.
//
// The validator walks a subtree in document order with a loop (no
// recursion, so any depth works), checks each element's content against
// the matcher compiled from its declaration, adds declared defaults, checks
// attributes and entity references, and enters ID values into the
// document's ID table. Every finding is reported through the node's
// reportError and makes the answer false; reports never stop the walk.

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "xml/schema/internal/validation_address_table.h"

class TdomASAttributeDecl;
class TdomASContentMatcher;
class TdomASElementDecl;
class TdomASEntityDecl;
class TdomASModelCollection;
class TdomAttr;
class TdomDocument;
class TdomElement;
class TdomEntityReference;
class TdomEntityResolver;
class TdomNode;

class TdomValidator {
 public:
  // resolver may be shared with the entity expansion that ran before.
  TdomValidator(TdomDocument& document, TdomEntityResolver& resolver);
  ~TdomValidator();

  // validate on node and everything below it.
  bool validate(TdomNode& node);
  // The ID-reference check of node's attributes and those of its
  // descendants (IDREF and IDREFS must name an ID of the table).
  bool validateIdReferences(TdomNode& node);

 private:
  // A declared attribute that asks for work on every element of its type:
  // a default to add, a presence to check, a fixed value to compare.
  struct TDefaultUse {
    const TdomASAttributeDecl* decl;
    int code = -1;  // of normalizing the default; -1 until first needed
    // A #FIXED default without references, as value() gives it.
    bool fixedKnown = false;
    std::u16string fixedValue;
  };
  // What the walk asks about every element of one type, gathered on the
  // first one.
  struct TElementType {
    const TdomASElementDecl* decl;
    // The declared attributes that are not #IMPLIED, in the order their
    // checks report, one per name over all models.
    std::vector<TDefaultUse> defaults;
  };
  // The declaration of an attribute name on an element type, and its entry
  // among the type's defaults (-1 when none).
  struct TAttributeUse {
    const TdomASAttributeDecl* decl;
    int defaultIndex;
  };

  bool validateElement(TdomElement& element);
  bool checkContent(TdomElement& element, const TdomASElementDecl& decl);
  // For a type with defaults: adds those missing, checks the required and fixed.
  bool addDefaults(TdomElement& element, TElementType& type);
  bool checkFixed(TdomAttr& present, TDefaultUse& use);
  bool validateAttribute(TdomAttr& attr);
  bool validateAttribute(TdomAttr& attr, const TdomASAttributeDecl* decl);
  // The checks of an attribute's value against its declared type.
  bool checkValue(TdomAttr& attr, const TdomASAttributeDecl& decl, std::u16string_view value);
  bool validateEntityReference(TdomEntityReference& reference);
  bool checkIdReferences(TdomAttr& attr);
  bool report(int code, TdomNode* node);
  // A report whose record names text (an entity) beside the node.
  bool report(int code, const std::u16string& text, TdomNode* node);
  // Charges the expansion of literal, an attribute value or default written
  // for node, to the document's one expansion budget; false, with a record,
  // when it cannot be expanded within bounds. The spent budget is reported
  // once: every later refusal follows from it.
  bool chargeLiteral(std::u16string_view literal, TdomNode* node);
  // The record for an attribute value that cannot be expanded, naming the
  // entity at fault.
  bool reportUnexpandable(std::u16string_view literal, TdomNode* node);
  // Lookups cached by the address of the name: a document interns its
  // names, so equal names share one string.
  TElementType& elementType(const std::u16string& name);
  const TAttributeUse& attributeUse(const std::u16string& elementName,
                                    const std::u16string& attrName);
  int symbolOf(const TdomASContentMatcher& matcher, const std::u16string& name);
  TElementType& addElementType(const std::u16string& name);
  const TAttributeUse& addAttributeUse(const std::u16string& elementName,
                                       const std::u16string& attrName);
  int addSymbol(const TdomASContentMatcher& matcher, const std::u16string& name);
  // Moves the ID values found into the document's table.
  void storeIds();

  TdomDocument& FDocument;
  TdomASModelCollection& FModels;
  TdomEntityResolver& FResolver;
  std::vector<std::unique_ptr<TElementType>> FTypes;
  TdomAddressTable<TElementType*> FTypeOfName;
  TdomAddressTable<TAttributeUse> FAttributeUses;
  TdomAddressTable<int> FSymbols;
  std::unordered_map<const TdomASAttributeDecl*, int> FDefaultCodes;  // of normalizing
  // What the reference checks found for an entity: they depend only on the
  // declarations, and a document may hold very many references to it.
  struct TEntityFindings {
    bool refersToUnparsed;
    bool refersToCircular;
  };
  std::unordered_map<const TdomASEntityDecl*, TEntityFindings> FEntityFindings;
  // The same for an entity an attribute value refers to. Whether it holds
  // markup is kept only where nothing external lies below it.
  struct TValueEntityFindings {
    bool external;  // or refers to an undeclared entity
    bool markupKnown;
    bool markup;
  };
  TValueEntityFindings& valueEntityFindings(const TdomASEntityDecl& entity);
  TdomAddressTable<TValueEntityFindings> FValueEntityFindings;
  bool FHasIdReferences = false;
  bool FBudgetReported = false;
  // The ID values seen; an IDREF's names are looked up as views, and
  // compared as bytes (the unit-by-unit compare of the traits is slower).
  struct TIdHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
  };
  struct TIdEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
      return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 2) == 0;
    }
  };
  std::unordered_set<std::u16string, TIdHash, TIdEqual> FIds;
  std::vector<std::pair<std::u16string, TdomAttr*>> FNewIds;
  // Scratch of one element or value at a time, kept to spare allocations.
  std::vector<TdomAttr*> FPresent;
  std::u16string FValue;
  std::u16string FActual;
};
