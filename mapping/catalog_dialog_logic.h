#pragma once
// What the catalog dialog does, without a display: the three working
// catalogs with the entry focused in each, the copies Undo All returns to,
// the modified flags, cataloging files by their document element, deleting
// the focused entry and the status lines. The Qt dialog is a thin view over
// it; the repository uses it unshown to catalog autorun files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapping/mapping_catalog.h"

class TdomDocument;
class TCatalogDialogLogic;

// Shows the catalog dialog over the dialog's logic, modally; true for OK.
// The Qt dialog implements it; tests script it. The main window runs it
// and hands the logic's Changes to the repository.
class TVekCatalogDialogs {
 public:
  virtual ~TVekCatalogDialogs() = default;
  virtual bool EditCatalogs(TCatalogDialogLogic& dialog, const std::string& caption) = 0;
};

// A node of a catalog view: a source (Target -1) or one of its targets.
struct TVekCatalogPosition {
  int Source = 0;
  int Target = -1;
  bool operator==(const TVekCatalogPosition&) const = default;
};

// One catalog view: the working copy and its focused node.
class TVekMappingCatalogViewLogic {
 public:
  // Copies the catalog (none empties it); nothing is focused.
  void SetCatalog(const TVekMappingCatalog* catalog);
  bool AddEntry(std::u16string_view role, std::u16string_view source, std::u16string_view target,
                std::u16string_view title);
  const TVekMappingCatalog& Catalog() const { return FCatalog; }

  const std::optional<TVekCatalogPosition>& Focus() const { return FFocus; }
  // A position outside the catalog focuses nothing.
  void SetFocus(std::optional<TVekCatalogPosition> position);
  bool IsTargetSelected() const { return FFocus && FFocus->Target >= 0; }
  // Deletes the focused target (its source too when it was the last) and
  // focuses its neighbour: the previous target, else the one taking its
  // place, else the previous source, else the source taking its place.
  bool DeleteSelected();

 private:
  TVekMappingCatalog FCatalog;
  std::optional<TVekCatalogPosition> FFocus;
};

class TCatalogDialogLogic {
 public:
  // The pages, in the dialog's order.
  enum TPage { pgDisplay = 0, pgResolve = 1, pgInfo = 2 };

  TCatalogDialogLogic() = default;
  TCatalogDialogLogic(const TCatalogDialogLogic&) = delete;
  TCatalogDialogLogic& operator=(const TCatalogDialogLogic&) = delete;

  // Copies the repository's catalogs (none empties everything) and clears
  // the flags; the repository already loaded changes nothing.
  void SetRepository(const TVekCatalogHolder* repository);

  // Reads a mapping or info file given by its "file" URL and adds it to the
  // catalog its document element chooses; false when it cannot be cataloged,
  // and then reason, when given, says why.
  bool CatalogFile(const std::u16string& fileUrl, std::string* reason = nullptr);
  // The catalog entry of a namespace-aware document whose documentURI is
  // the file's address.
  bool Classify(const TdomDocument& document, std::string* reason = nullptr);
  // The file selection: from the last file to the first, catalogs each and
  // adds its OK line, or its WARNING line followed by the reason.
  void AddFiles(const std::vector<std::string>& fileNames);
  // The delete command on a page: enabled when its view has a target focused.
  bool DeleteEnabled(TPage page) const { return View(page).IsTargetSelected(); }
  bool DeleteEntry(TPage page);
  bool UndoAllEnabled() const { return FDisplayModified || FInfoModified || FResolveModified; }
  void UndoAll();

  TVekMappingCatalogViewLogic& View(TPage page) { return FViews[page]; }
  const TVekMappingCatalogViewLogic& View(TPage page) const { return FViews[page]; }
  const TVekMappingCatalog& DisplayCatalog() const { return FViews[pgDisplay].Catalog(); }
  const TVekMappingCatalog& InfoCatalog() const { return FViews[pgInfo].Catalog(); }
  const TVekMappingCatalog& ResolveCatalog() const { return FViews[pgResolve].Catalog(); }
  bool DisplayModified() const { return FDisplayModified; }
  bool InfoModified() const { return FInfoModified; }
  bool ResolveModified() const { return FResolveModified; }
  // The modified catalogs, for the repository to take after OK.
  TVekCatalogChanges Changes() const;

  // The status memo, one line per action.
  const std::vector<std::string>& StatusLines() const { return FStatusLines; }

 private:
  bool& Modified(TPage page);
  const TVekMappingCatalog& Loaded(TPage page) const { return FLoaded[page]; }

  const TVekCatalogHolder* FRepository = nullptr;
  TVekMappingCatalogViewLogic FViews[3];
  TVekMappingCatalog FLoaded[3];
  bool FDisplayModified = false;
  bool FInfoModified = false;
  bool FResolveModified = false;
  std::vector<std::string> FStatusLines;
};
