#pragma once
// Expansion of entity references in a document tree, under the bounds of
// validation_limits.h.
//
// Every expansion is charged to one budget per resolver: the length of the
// replacement text parsed. Before an entity is expanded or used in an
// attribute value, its full extent (the length it would reach with every
// nested reference replaced, and the depth of that nesting) is computed once
// per entity; an entity whose extent is endless (a cycle), too deep or too
// large is refused without being expanded.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "xml/dom/internal/document_schema.h"
#include "xml/schema/internal/validation_address_table.h"

class TdomASEntityDecl;
class TdomASModelCollection;
class TdomContentParser;
class TdomDocument;
class TdomEntityReference;
class TdomNode;

class TdomEntityResolver {
 public:
  // The limit follows from the document's size (validation_limits.h), or is
  // the one given.
  explicit TdomEntityResolver(TdomDocument& document, uint64_t fixedLimit = 0);
  ~TdomEntityResolver();
  TdomEntityResolver(const TdomEntityResolver&) = delete;
  TdomEntityResolver& operator=(const TdomEntityResolver&) = delete;

  // resolveEntityReferences on node's subtree (rmExpand or rmRebuild).
  bool resolve(TdomNode& node, TdomResolveMode mode);
  // Rebuilds one reference's children from its declaration.
  bool rebuild(TdomEntityReference& reference);

  struct TExtent {
    uint64_t size = 0;   // code units, saturated just above the limit
    uint32_t depth = 0;  // levels of nested references, the entity's own included
    bool endless = false;
  };
  TExtent extentOf(const TdomASEntityDecl& decl);
  // Whether the entity may be expanded at all.
  bool withinBounds(const TdomASEntityDecl& decl);
  // What charging an attribute literal's expansion found.
  enum TLiteralCharge { lcCharged, lcEndless, lcTooLarge };
  // Charges the expansion of an attribute literal's references (a written
  // value or a declared default) to the same budget as the content, so that
  // every expansion of the document counts against one bound. refused gets
  // the name of the first entity that could not be charged.
  TLiteralCharge chargeLiteral(std::u16string_view literal, std::u16string* refused = nullptr);
  // Charges an attribute default applied to an element: its literal, stored
  // once more on every element that lacks the attribute, counts as a piece
  // of the document's expansion (a 10 KB default on 100,000 elements is a
  // gigabyte of text). What its references expand to is charged where the
  // value is computed. False once the budget is spent.
  bool chargeDefault(std::u16string_view literal);
  // The total expansion allowed for this document.
  uint64_t limit();

  // Whether an expansion put content into node: an element declared EMPTY
  // that held a reference is not empty, even when the entity is.
  bool expandedInto(const TdomNode& node) const { return FExpandedInto.contains(&node); }
  // Whether an entity of character references (and text) only was expanded
  // into node: white space from references is not the white space that
  // element content allows.
  bool charactersByReferenceInto(const TdomNode& node) const {
    return FCharRefsInto.contains(&node);
  }

  // The first reference resolve left in place (it stays in the tree), or
  // none; what a report of the failure names.
  TdomEntityReference* failedReference() const { return FFailedReference; }

 private:
  bool expandInPlace(TdomNode& root);
  bool rebuildChecked(TdomEntityReference& reference);
  bool charge(const TdomASEntityDecl& decl);
  // Charges what expanding one reference inserts, its own references left
  // for their own expansion.
  bool chargeOneLevel(const TdomASEntityDecl& decl);
  // The entity's content parsed once into a fragment of the document, or
  // none when it does not parse; expansions copy it.
  TdomNode* templateOf(const TdomASEntityDecl& decl);
  // A copy of the template's children, appended to target.
  void copyChildren(const TdomNode& from, TdomNode& target);

  TdomDocument& FDocument;
  TdomASModelCollection& FModels;
  std::unique_ptr<TdomContentParser> FParser;
  std::unordered_map<const TdomASEntityDecl*, TExtent> FExtents;
  std::unordered_map<const TdomASEntityDecl*, TdomNode*> FTemplates;
  uint64_t FLimit = 0;
  uint64_t FSpent = 0;
  TdomEntityReference* FFailedReference = nullptr;
  TdomAddressSet FExpandedInto;
  TdomAddressSet FCharRefsInto;
};
