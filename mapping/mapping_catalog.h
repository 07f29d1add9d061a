#pragma once
// A mapping catalog: which mapping or info files serve which addresses. A
// three-level table: sources (URN or URL prefixes), under each the targets
// (file URLs with a title), under each target its roles (identifiers with
// a title). Every level is sorted by code units and refuses duplicates; a
// source always has a target. The display, resolve and info catalogs of a
// profile are all of this class and share one XML format:
//
//   <!DOCTYPE vek:catalog [...]>
//   <vek:catalog>
//     <vek:source vek:href="urn:x:">
//       <vek:target vek:href="file:///maps/r.xml">
//         <vek:title>Resolve map</vek:title>
//         <vek:role vek:href="m1"><vek:title>Resolve map</vek:title></vek:role>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/core/name_value_tree.h"

class TXmlToDomParser;
class TdomDocument;

class TVekMappingCatalog {
 public:
  TVekMappingCatalog();
  ~TVekMappingCatalog();
  TVekMappingCatalog(const TVekMappingCatalog&) = delete;
  TVekMappingCatalog& operator=(const TVekMappingCatalog&) = delete;

  // Nothing happens for an empty source or target. A new target takes the
  // title; an existing one keeps its own. A role the target already has
  // raises EStringListError (the source and target made stay).
  void AddEntry(std::u16string_view role, std::u16string_view source, std::u16string_view target,
                std::u16string_view title);
  // The same with a role title of its own (what a catalog file holds).
  void AddEntry(std::u16string_view role, std::u16string_view source, std::u16string_view target,
                std::u16string_view targetTitle, std::u16string_view roleTitle);
  void Clear();
  void DeleteSource(int i);
  // Nothing for negative indexes; the source goes with its last target.
  void DeleteTarget(int i, int j);
  void DeleteTargetOf(std::u16string_view source, std::u16string_view target);

  int SourceCount() const { return FTree.Count(); }
  const std::u16string& Source(int i) const { return FTree.Names(i); }
  int IndexOfSource(std::u16string_view source) const { return FTree.IndexOfName(source); }
  int TargetCount(int i) const;
  // -1 when the source is not in the catalog.
  int TargetCountOf(std::u16string_view source) const;
  const std::u16string& Target(int i, int j) const;
  std::u16string TargetOf(std::u16string_view source, int j) const;
  const std::u16string& Title(int i, int j) const;
  std::u16string TitleOf(std::u16string_view source, int j) const;
  int RoleCount(int i, int j) const;
  const std::u16string& Role(int i, int j, int k) const;
  const std::u16string& RoleTitleAt(int i, int j, int k) const;
  // The title of the first role with this address in sorted order; empty
  // when none has it. Answered from an index, rebuilt after a change.
  std::u16string RoleTitle(std::u16string_view role) const;

  // The indexes of the sources that are prefixes of key, in sorted order.
  // Looks up only the lengths sources have, so a key costs a few bisections
  // however many sources there are.
  void SourcesMatching(std::u16string_view key, std::vector<int>& indexes) const;

  // From a namespace-aware document; another document element empties the
  // catalog. Roles keep their own titles; a role listed twice under one
  // target keeps its first entry.
  void LoadFromDocument(const TdomDocument* document);
  // The catalog as a document without namespace processing, owned by the
  // parser's DOM implementation.
  TdomDocument* BuildDocument(TXmlToDomParser& parser) const;
  std::string SaveToUtf8String() const;
  std::u16string SaveToWideString() const;

  void Assign(const TVekMappingCatalog& other);
  void Assign(const TdomNameValueList& list);
  void AssignTo(TdomNameValueList& list) const;

  // Raised on every change; lets users of the catalog notice changes.
  std::uint64_t Version() const { return FVersion; }

 private:
  TdomNameValueTree* SourceTree(int i) const;
  TdomNameValueTree* TargetTree(int i, int j) const;
  void Changed() { ++FVersion; }
  void BuildIndexes() const;

  TdomNameValueTree FTree;
  std::uint64_t FVersion = 1;
  struct TIndexes;
  mutable std::unique_ptr<TIndexes> FIndexes;
};

// What holds a profile's three catalogs (the repository): the catalog
// dialog copies them from it, without knowing more of it.
class TVekCatalogHolder {
 public:
  virtual ~TVekCatalogHolder() = default;
  virtual const TVekMappingCatalog& DisplayCatalog() const = 0;
  virtual const TVekMappingCatalog& InfoCatalog() const = 0;
  virtual const TVekMappingCatalog& ResolveCatalog() const = 0;
};

// What the catalog dialog closed with OK changed: each catalog it
// modified, none for one it left alone. The catalogs belong to the dialog.
struct TVekCatalogChanges {
  const TVekMappingCatalog* Display = nullptr;
  const TVekMappingCatalog* Info = nullptr;
  const TVekMappingCatalog* Resolve = nullptr;
};

// The document type every catalog file carries, as one line.
extern const std::u16string kVekCatalogDoctype;
