#include "structure/model/structure_documents.h"

#include <filesystem>

#include "base/exception.h"
#include "base/file_utils.h"
#include "platform/file_dialogs.h"
#include "platform/message_service.h"
#include "structure/model/structure_model.h"
#include "unicode/codecs.h"
#include "unicode/utf16.h"
#include "xml/core/dom_exception.h"
#include "xml/core/uri.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/io/dtd/valid_document_reader.h"

namespace {

// The encoding pseudo-attribute of a leading XML declaration made to say
// "UTF-16"; one is added when the declaration has none.
void NameUtf16InDeclaration(std::u16string& text) {
  if (text.rfind(u"<?xml", 0) != 0) return;
  const std::size_t end = text.find(u"?>");
  if (end == std::u16string::npos) return;
  const std::size_t attr = text.find(u"encoding", 0);
  if (attr == std::u16string::npos || attr > end) {
    // After the version, which every declaration starts with.
    std::size_t at = end;
    while (at > 0 && text[at - 1] == u' ') --at;
    text.insert(at, u" encoding=\"UTF-16\"");
    return;
  }
  const std::size_t open = text.find_first_of(u"\"'", attr);
  if (open == std::u16string::npos || open > end) return;
  const std::size_t close = text.find(text[open], open + 1);
  if (close == std::u16string::npos || close > end) return;
  text.replace(open + 1, close - open - 1, u"UTF-16");
}

}  // namespace

std::string VekUtf16BEBytes(std::u16string text) {
  if (!text.empty() && text.front() == u'\xFEFF') text.erase(0, 1);
  if (text.empty()) return {};
  NameUtf16InDeclaration(text);
  return Utf16Bytes(text, true, true);
}

namespace {

const char* const kSaveFilter = "XML files (*.xml)|*.xml";
const char* const kOpenFilter = "XML files (*.xml)|*.xml|Any file (*.*)|*.*";

bool WriteWhole(const std::string& fileName, const std::string& bytes, std::string& error) {
  if (bytes.empty()) {
    error = "The document has nothing that can be written (a document needs at least one item).";
    return false;
  }
  try {
    WriteFileSafely(fileName, bytes);
    return true;
  } catch (const EStreamError& e) {
    error = e.what();
    return false;
  }
}

std::string Narrow(const std::u16string& s) {
  std::u16string safe;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
      safe += c;
      safe += s[++i];
    } else {
      safe += IsHighSurrogate(c) || IsLowSurrogate(c) ? u'?' : c;
    }
  }
  return WideToUTF8(safe);
}

std::u16string Widen(const std::string& ascii) { return UTF8ToWide(ascii); }

// The read document's address is the one it was opened from. The document
// URI takes only absolute addresses; the system identifier carries any.
void SetUri(TdomDocument* document, const std::u16string& uri) {
  if (uri.empty()) return;
  document->setSystemId(uri);
  try {
    document->setDocumentURI(uri);
  } catch (const EDomException&) {
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// A plain list of pages

TVekDocumentList::TVekDocumentList() = default;
TVekDocumentList::~TVekDocumentList() = default;

TVekStructureModel* TVekDocumentList::Model(int i) const {
  return i >= 0 && i < PageCount() ? FModels[static_cast<std::size_t>(i)].get() : nullptr;
}

bool TVekDocumentList::AddDocument(TVekOwnedDocument document) {
  if (!document) return false;
  auto model = std::make_unique<TVekStructureModel>();
  model->SetSystemId(document.Document->documentURI().empty() ? document.Document->systemId()
                                                              : document.Document->documentURI());
  model->AdoptDocument(std::move(document));
  return AddModel(std::move(model));
}

bool TVekDocumentList::AddModel(std::unique_ptr<TVekStructureModel> model) {
  if (!model) return false;
  FModels.push_back(std::move(model));
  FActive = PageCount() - 1;
  return true;
}

TVekOpenedRead::TVekOpenedRead() = default;
TVekOpenedRead::TVekOpenedRead(TVekOwnedDocument document, TVekOpenResult result)
    : Document(std::move(document)), Result(std::move(result)) {}
TVekOpenedRead::TVekOpenedRead(TVekOpenedRead&&) noexcept = default;
TVekOpenedRead& TVekOpenedRead::operator=(TVekOpenedRead&&) noexcept = default;
TVekOpenedRead::~TVekOpenedRead() = default;

void VekAdoptRead(TVekOpenedRead& read) {
  if (!read.Result || !read.Document) return;
  auto model = std::make_unique<TVekStructureModel>();
  const TdomDocument& document = *read.Document.Document;
  // The address as a page gives it, before the model takes the document.
  model->SetSystemId(document.documentURI().empty() ? document.systemId() : document.documentURI());
  model->AdoptDocument(std::move(read.Document));
  read.Model = std::move(model);
}

bool TVekDocumentList::ClosePage(int i) {
  if (i < 0 || i >= PageCount()) return false;
  FModels.erase(FModels.begin() + i);
  if (FActive > i || FActive >= PageCount()) --FActive;
  return true;
}

// ---------------------------------------------------------------------------
// The controller

TVekStructureDocuments::TVekStructureDocuments(TVekDocumentPages& pages)
    : FPages(pages), FWriter(WriteWhole) {}

TVekStructureDocuments::~TVekStructureDocuments() = default;

void TVekStructureDocuments::SetServices(TVekMessageService* messages,
                                         TVekFileDialogs* fileDialogs) {
  FMessages = messages;
  FFileDialogs = fileDialogs;
}

TVekMessageService& TVekStructureDocuments::Messages() const {
  if (!FMessages) throw EInvalidOperation("Message service not specified.");
  return *FMessages;
}

TVekFileDialogs& TVekStructureDocuments::FileDialogs() const {
  if (!FFileDialogs) throw EInvalidOperation("File dialogs not specified.");
  return *FFileDialogs;
}

void TVekStructureDocuments::SetOutputFormat(TdomEncodingType format) {
  if (format != etUTF_8 && format != etUTF_16BE) throw ENot_Supported_Err();
  FOutputFormat = format;
}

// Opening ---------------------------------------------------------------

TVekOpenResult TVekStructureDocuments::OpenFile(const std::string& fileName,
                                                const std::u16string& uri) {
  return AddRead(ReadFile(fileName, uri));
}

TVekOpenResult TVekStructureDocuments::OpenString(std::string_view text,
                                                  const std::u16string& uri) {
  return AddRead(ReadString(text, uri));
}

TVekOpenedRead TVekStructureDocuments::ReadFile(const std::string& fileName,
                                                const std::u16string& uri,
                                                TVekReadProgress* progress) {
  // Each document has an implementation of its own, which goes with it to
  // the page's model.
  auto impl = std::make_unique<TDomImplementation>();
  TVekStructureRead read = VekReadStructureFile(*impl, fileName, fileName, progress);
  if (!read.Result) return {{}, std::move(read.Result)};
  SetUri(read.Document.get(), uri);
  return {{std::move(impl), std::move(read.Document)}, std::move(read.Result)};
}

TVekOpenedRead TVekStructureDocuments::ReadString(std::string_view text, const std::u16string& uri,
                                                  TVekReadProgress* progress) {
  auto impl = std::make_unique<TDomImplementation>();
  TVekStructureRead read = VekReadStructureBytes(*impl, text, uri, Narrow(uri), progress);
  if (!read.Result) return {{}, std::move(read.Result)};
  SetUri(read.Document.get(), uri);
  return {{std::move(impl), std::move(read.Document)}, std::move(read.Result)};
}

TVekOpenResult TVekStructureDocuments::AddRead(TVekOpenedRead read) {
  if (!read.Result) return std::move(read.Result);
  if (read.Model) {
    TVekOpenResult result = std::move(read.Result);
    if (!FPages.AddModel(std::move(read.Model))) {
      result.Ok = false;
      result.Kind = sdProcessingError;
      result.Detail = result.Source + ": the document cannot be shown";
    }
    return result;
  }
  return AddPage(std::move(read.Document), std::move(read.Result));
}

TVekOpenResult TVekStructureDocuments::AddParsedDocument(TdomDocument* document) {
  if (!document) return TVekOpenResult::Failure(sdProcessingError, std::string());
  const std::u16string uri =
      document->documentURI().empty() ? document->systemId() : document->documentURI();
  const std::string source = Narrow(uri);
  auto impl = std::make_unique<TDomImplementation>();
  TdomReadResult copy;
  // The rebuild reports its records through the implementation.
  impl->OnError = [&copy](TDomImplementation*, TdomError* error, bool&) {
    copy.Errors.push_back(*error);
  };
  copy.Document = TdomDocumentHandle(impl.get(), domRebuildWithNamespaces(*impl, document));
  impl->OnError = nullptr;
  if (!copy.Ok()) return VekReadFailure(copy, source);
  const std::string reason = VekNotStructureReason(*copy.Document);
  if (!reason.empty())
    return TVekOpenResult::Failure(sdProcessingError, source, source + ": " + reason);
  SetUri(copy.Document.get(), uri);
  TVekOpenResult result = TVekOpenResult::Success();
  result.Source = source;
  return AddPage({std::move(impl), std::move(copy.Document)}, std::move(result));
}

TVekOpenResult TVekStructureDocuments::AddPage(TVekOwnedDocument document, TVekOpenResult result) {
  if (!FPages.AddDocument(std::move(document))) {
    result.Ok = false;
    result.Kind = sdProcessingError;
    result.Detail = result.Source + ": the document cannot be shown";
  }
  return result;
}

std::vector<std::string> TVekStructureDocuments::AskFilesToOpen() {
  TVekFileDialogOptions options;
  options.Title = "Open document";
  options.Filter = kOpenFilter;
  options.AllowMultiSelect = true;
  options.FileMustExist = true;
  options.Directory = DialogDirectory(-1);
  std::vector<std::string> files = FileDialogs().OpenFileNames(options);
  if (!files.empty()) FLastDirectory = std::filesystem::path(files.front()).parent_path().string();
  // Each opened document becomes the active page: opening from the last to
  // the first leaves the first one active.
  return std::vector<std::string>(files.rbegin(), files.rend());
}

// Saving ------------------------------------------------------------------

bool TVekStructureDocuments::SaveToFile(const std::string& fileName, int index,
                                        TdomEncodingType format) {
  TVekStructureModel* model = FPages.Model(index);
  if (!model) return false;
  const std::string bytes =
      format == etUTF_16BE ? VekUtf16BEBytes(model->GetXmlWide()) : model->GetXml();
  std::string reason;
  if (FWriter(fileName, bytes, reason)) return true;
  Messages().ShowError("The document could not be saved as \"" + fileName + "\": " + reason);
  return false;
}

int TVekStructureDocuments::SaveTarget() const {
  return FSaveTarget >= 0 ? FSaveTarget : FPages.ActivePageIndex();
}

void TVekStructureDocuments::Save() {
  const int target = SaveTarget();
  TVekStructureModel* model = FPages.Model(target);
  if (!model) return;
  std::string fileName, authority, fragment, query;
  if (FileUriToFilenameWide(model->SystemId(), fileName, authority, fragment, query)) {
    if (SaveToFile(fileName, target, FOutputFormat)) {
      model->SetModified(false);
    } else {
      FSaveCancelled = true;
    }
    return;
  }
  SaveAs();
}

std::string TVekStructureDocuments::DialogDirectory(int page) const {
  std::error_code ec;
  const auto folder = [&ec](const std::string& path) {
    return !path.empty() && std::filesystem::is_directory(path, ec);
  };
  if (TVekStructureModel* model = page >= 0 ? FPages.Model(page) : nullptr) {
    std::string fileName, authority, fragment, query;
    if (FileUriToFilenameWide(model->SystemId(), fileName, authority, fragment, query)) {
      const std::string parent = std::filesystem::path(fileName).parent_path().string();
      if (folder(parent)) return parent;
    }
  }
  if (folder(FLastDirectory)) return FLastDirectory;
  if (ProfileDirectory) {
    const std::string profile = ProfileDirectory();
    if (folder(profile)) return profile;
  }
  return std::string();
}

void TVekStructureDocuments::SaveAs() {
  TVekFileDialogOptions options;
  options.Title = "Save document as ...";
  options.Filter = kSaveFilter;
  options.DefaultExt = "xml";
  options.OverwritePrompt = true;
  options.Directory = DialogDirectory(SaveTarget());
  const std::string fileName = FileDialogs().SaveFileName(options);
  if (fileName.empty()) {
    FSaveCancelled = true;
    return;
  }
  FLastDirectory = std::filesystem::path(fileName).parent_path().string();
  const int target = SaveTarget();
  TVekStructureModel* model = FPages.Model(target);
  if (!model) return;
  if (!SaveToFile(fileName, target, FOutputFormat)) {
    // Nothing was written: the page keeps its address and stays modified.
    FSaveCancelled = true;
    return;
  }
  model->SetSystemId(Widen(FilenameToFileUri(fileName)));
  model->SetModified(false);
  if (OnSavedAs) OnSavedAs(target);
}

void TVekStructureDocuments::SaveAll() {
  for (int i = 0; i < FPages.PageCount(); ++i) {
    TVekStructureModel* model = FPages.Model(i);
    if (!model || !model->Modified()) continue;
    FSaveTarget = i;
    Save();
    FSaveTarget = -1;
  }
}

// Closing -----------------------------------------------------------------

std::string TVekStructureDocuments::SavePrompt(int index) const {
  TVekStructureModel* model = FPages.Model(index);
  const std::u16string id = model ? model->SystemId() : std::u16string();
  return "Save changes of " + (id.empty() ? std::string("the new document") : Narrow(id)) + "?";
}

bool TVekStructureDocuments::SaveForClose(int index) {
  FSaveTarget = index;
  FSaveCancelled = false;
  Save();
  FSaveTarget = -1;
  // A page whose save failed is as unsaved as one whose dialog was
  // cancelled: closing it would lose the changes.
  TVekStructureModel* model = FPages.Model(index);
  const bool saved = !FSaveCancelled && !(model && model->Modified());
  FSaveCancelled = false;
  return saved;
}

bool TVekStructureDocuments::CloseActive() {
  const int active = FPages.ActivePageIndex();
  TVekStructureModel* model = FPages.Model(active);
  if (!model) return false;
  if (model->Modified()) {
    switch (Messages().Confirm(SavePrompt(active), false)) {
      case TVekMessageAnswer::maYes:
        if (!SaveForClose(active)) return false;
        break;
      case TVekMessageAnswer::maNo:
        break;
      default:
        return false;
    }
  }
  return FPages.ClosePage(active);
}

bool TVekStructureDocuments::CloseAll() {
  bool noToAll = false;
  while (FPages.PageCount() > 0) {
    const int last = FPages.PageCount() - 1;
    TVekStructureModel* model = FPages.Model(last);
    if (!noToAll && model && model->Modified()) {
      switch (Messages().Confirm(SavePrompt(last), true)) {
        case TVekMessageAnswer::maYes:
          if (!SaveForClose(last)) return false;
          break;
        case TVekMessageAnswer::maNo:
          break;
        case TVekMessageAnswer::maNoToAll:
          noToAll = true;
          break;
        default:
          return false;
      }
    }
    FPages.ClosePage(last);
  }
  return true;
}
