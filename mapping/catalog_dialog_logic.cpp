#include "mapping/catalog_dialog_logic.h"

#include "base/exception.h"
#include "mapping/mapping_file_read.h"
#include "unicode/codecs.h"
#include "xml/core/namespaces.h"
#include "xml/core/uri.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"
#include "xml/io/dtd/standard_read.h"

void TVekMappingCatalogViewLogic::SetCatalog(const TVekMappingCatalog* catalog) {
  if (catalog)
    FCatalog.Assign(*catalog);
  else
    FCatalog.Clear();
  FFocus.reset();
}

bool TVekMappingCatalogViewLogic::AddEntry(std::u16string_view role, std::u16string_view source,
                                           std::u16string_view target, std::u16string_view title) {
  FCatalog.AddEntry(role, source, target, title);
  return true;
}

void TVekMappingCatalogViewLogic::SetFocus(std::optional<TVekCatalogPosition> position) {
  if (position && (position->Source < 0 || position->Source >= FCatalog.SourceCount() ||
                   position->Target >= FCatalog.TargetCount(position->Source)))
    position.reset();
  if (position && position->Target < 0) position->Target = -1;
  FFocus = position;
}

bool TVekMappingCatalogViewLogic::DeleteSelected() {
  if (!IsTargetSelected()) return false;
  const TVekCatalogPosition at = *FFocus;
  std::optional<TVekCatalogPosition> next;
  if (at.Target > 0)
    next = TVekCatalogPosition{at.Source, at.Target - 1};
  else if (at.Target + 1 < FCatalog.TargetCount(at.Source))
    next = at;
  else if (at.Source > 0)
    next = TVekCatalogPosition{at.Source - 1, -1};
  else if (at.Source + 1 < FCatalog.SourceCount())
    next = TVekCatalogPosition{at.Source, -1};
  FCatalog.DeleteTarget(at.Source, at.Target);
  SetFocus(next);
  return true;
}

void TCatalogDialogLogic::SetRepository(const TVekCatalogHolder* repository) {
  if (repository == FRepository) return;
  FRepository = repository;
  const TVekMappingCatalog* catalogs[3] = {nullptr, nullptr, nullptr};
  if (repository) {
    catalogs[pgDisplay] = &repository->DisplayCatalog();
    catalogs[pgResolve] = &repository->ResolveCatalog();
    catalogs[pgInfo] = &repository->InfoCatalog();
  }
  for (int page = 0; page < 3; ++page) {
    FViews[page].SetCatalog(catalogs[page]);
    if (catalogs[page])
      FLoaded[page].Assign(*catalogs[page]);
    else
      FLoaded[page].Clear();
    Modified(static_cast<TPage>(page)) = false;
  }
}

TVekCatalogChanges TCatalogDialogLogic::Changes() const {
  TVekCatalogChanges changes;
  if (FDisplayModified) changes.Display = &DisplayCatalog();
  if (FInfoModified) changes.Info = &InfoCatalog();
  if (FResolveModified) changes.Resolve = &ResolveCatalog();
  return changes;
}

bool& TCatalogDialogLogic::Modified(TPage page) {
  switch (page) {
    case pgDisplay:
      return FDisplayModified;
    case pgResolve:
      return FResolveModified;
    case pgInfo:
      break;
  }
  return FInfoModified;
}

bool TCatalogDialogLogic::CatalogFile(const std::u16string& fileUrl, std::string* reason) {
  std::string why;
  const bool ok = [&] {
    TUriWideStrAnalyzer uri;
    if (!uri.Analyze(fileUrl) || !uri.HasScheme()) {
      why = "not a URL";
      return false;
    }
    TDomImplementation impl;
    TVekMappingFileRead file = VekReadMappingFile(impl, fileUrl, fileUrl);
    if (!file.Ok()) {
      why = file.Reason;
      return false;
    }
    return Classify(*file.Read.Document, &why);
  }();
  if (reason) *reason = why;
  return ok;
}

bool TCatalogDialogLogic::Classify(const TdomDocument& document, std::string* reason) {
  std::string scratch;
  std::string& why = reason ? *reason : scratch;
  const TdomElement* root = document.documentElement();
  if (!root) {
    why = "it has no root element";
    return false;
  }
  TPage page;
  if (root->namespaceURI() != VEK_NAMESPACE) {
    why = "not a mapping or info file: its root element is " + WideToUTF8(root->nodeName()) +
          (root->namespaceURI().empty() ? std::string(" in no namespace")
                                        : " in namespace " + WideToUTF8(root->namespaceURI()));
    return false;
  }
  if (root->localName() == u"displayMap") {
    page = pgDisplay;
  } else if (root->localName() == u"infoMap") {
    page = pgInfo;
  } else if (root->localName() == u"resolveMap") {
    page = pgResolve;
  } else {
    why = "not a mapping or info file: its root element is " + WideToUTF8(root->nodeName());
    return false;
  }
  const std::u16string source = root->getAttributeNS(VEK_NAMESPACE, u"source");
  if (source.empty()) {
    why = "its root element names no source";
    return false;
  }
  const std::u16string role = root->getAttributeNS(VEK_NAMESPACE, u"target");
  const TdomElement* title = root->firstElementChildNS(VEK_NAMESPACE, u"head");
  for (std::u16string_view name : {u"fileDesc", u"titleStmt", u"title"}) {
    if (title) title = title->firstElementChildNS(VEK_NAMESPACE, name);
  }
  if (!title) {
    why = "it has no title";
    return false;
  }
  try {
    FViews[page].AddEntry(role, source, document.documentURI(), title->textContent());
  } catch (const EStringListError&) {
    why = "the catalog already lists it for this role";
    return false;
  }
  Modified(page) = true;
  return true;
}

void TCatalogDialogLogic::AddFiles(const std::vector<std::string>& fileNames) {
  for (auto it = fileNames.rbegin(); it != fileNames.rend(); ++it) {
    const std::string url = FilenameToFileUri(*it);
    std::string reason;
    const bool ok = CatalogFile(std::u16string(url.begin(), url.end()), &reason);
    FStatusLines.push_back(ok ? "OK -- \"" + url + "\" cataloged."
                              : "WARNING -- \"" + url + "\" could not be cataloged. " + reason);
  }
}

bool TCatalogDialogLogic::DeleteEntry(TPage page) {
  if (!FViews[page].DeleteSelected()) return false;
  Modified(page) = true;
  static const char* const kLines[3] = {"Display mapping entry deleted.",
                                        "Resolve mapping entry deleted.",
                                        "Info file entry deleted."};
  FStatusLines.push_back(kLines[page]);
  return true;
}

void TCatalogDialogLogic::UndoAll() {
  for (int page = 0; page < 3; ++page) {
    bool& modified = Modified(static_cast<TPage>(page));
    if (!modified) continue;
    FViews[page].SetCatalog(&FLoaded[page]);
    modified = false;
  }
  FStatusLines.clear();
  FStatusLines.push_back("All modifications deprecated.");
}
