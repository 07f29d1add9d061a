#pragma once
// The open structure documents without a window: opening a read document
// as a page, saving (save, save as, save all) and closing with the save
// prompts, through the message and file-dialog interfaces that tests
// script. The structure display drives it over its page control;
// vekcorpus drives it over a plain list of documents.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "structure/model/structure_open_result.h"
#include "unicode/encoding_type.h"

class TVekFileDialogs;
class TVekMessageService;
class TVekStructureModel;
class TdomDocument;

// What the controller needs of the pages that show the documents.
class TVekDocumentPages {
 public:
  virtual ~TVekDocumentPages() = default;
  virtual int PageCount() const = 0;
  virtual int ActivePageIndex() const = 0;
  // The model of page i, or none.
  virtual TVekStructureModel* Model(int i) const = 0;
  // A new active page for a namespace-aware document, which its model
  // takes over. False for none.
  virtual bool AddDocument(TVekOwnedDocument document) = 0;
  // A new active page for a model that has adopted its document already
  // (on the thread that read it). False for none.
  virtual bool AddModel(std::unique_ptr<TVekStructureModel> model) = 0;
  virtual bool ClosePage(int i) = 0;
};

// Pages as a plain list of models, for tools without a window.
class TVekDocumentList : public TVekDocumentPages {
 public:
  TVekDocumentList();
  ~TVekDocumentList() override;
  int PageCount() const override { return static_cast<int>(FModels.size()); }
  int ActivePageIndex() const override { return FActive; }
  TVekStructureModel* Model(int i) const override;
  bool AddDocument(TVekOwnedDocument document) override;
  bool AddModel(std::unique_ptr<TVekStructureModel> model) override;
  bool ClosePage(int i) override;

 private:
  std::vector<std::unique_ptr<TVekStructureModel>> FModels;
  int FActive = -1;
};

// A document read for a page, with the implementation that made it, or why
// there is none. Made on any thread and handed whole to the one that adds
// it as a page.
struct TVekOpenedRead {
  TVekOpenedRead();
  TVekOpenedRead(TVekOwnedDocument document, TVekOpenResult result);
  TVekOpenedRead(TVekOpenedRead&&) noexcept;
  TVekOpenedRead& operator=(TVekOpenedRead&&) noexcept;
  ~TVekOpenedRead();

  TVekOwnedDocument Document;
  // Set in place of Document once a model has adopted it (VekAdoptRead).
  std::unique_ptr<TVekStructureModel> Model;
  TVekOpenResult Result;
};

// Lets a model of its own adopt the document of a successful read, on the
// thread that read it, so that the page only shows the model: the costly
// part of making a page moves off the interface thread.
void VekAdoptRead(TVekOpenedRead& read);

class TVekStructureDocuments {
 public:
  // Writes bytes over fileName as a whole or not at all; false with the
  // reason in error.
  using TFileWriter = std::function<bool(const std::string& fileName, const std::string& bytes,
                                         std::string& error)>;

  // The pages must outlive the controller.
  explicit TVekStructureDocuments(TVekDocumentPages& pages);
  ~TVekStructureDocuments();
  TVekStructureDocuments(const TVekStructureDocuments&) = delete;
  TVekStructureDocuments& operator=(const TVekStructureDocuments&) = delete;

  TVekDocumentPages& Pages() const { return FPages; }
  // The prompts and file dialogs (not owned); without them a save that
  // needs a dialog and a close that needs a prompt raise EInvalidOperation.
  void SetServices(TVekMessageService* messages, TVekFileDialogs* fileDialogs);
  TVekMessageService& Messages() const;
  TVekFileDialogs& FileDialogs() const;

  // The encoding of saved files: only etUTF_8 and etUTF_16BE; others raise
  // ENot_Supported_Err and leave it unchanged.
  TdomEncodingType OutputFormat() const { return FOutputFormat; }
  void SetOutputFormat(TdomEncodingType format);
  // How files are written; by default through a temporary file renamed
  // over the target.
  void SetFileWriter(TFileWriter writer) { FWriter = std::move(writer); }
  // The folder the dialogs fall back on (the active profile's), asked when
  // a dialog opens.
  std::function<std::string()> ProfileDirectory;
  // A page was saved under a new name (Save As).
  std::function<void(int index)> OnSavedAs;

  // Opening: a file, or text with its address; the document read becomes
  // the active page with uri as its address.
  TVekOpenResult OpenFile(const std::string& fileName, const std::u16string& uri);
  TVekOpenResult OpenString(std::string_view text, const std::u16string& uri);
  // The two halves of those: the read, which touches nothing of the
  // controller and may run on another thread (progress counts it and can
  // stop it), and the adding of what it gave as the active page.
  static TVekOpenedRead ReadFile(const std::string& fileName, const std::u16string& uri,
                                 TVekReadProgress* progress = nullptr);
  static TVekOpenedRead ReadString(std::string_view text, const std::u16string& uri,
                                   TVekReadProgress* progress = nullptr);
  TVekOpenResult AddRead(TVekOpenedRead read);
  // A document parsed without namespace processing: its namespace-aware
  // copy becomes a page. The document stays the caller's.
  TVekOpenResult AddParsedDocument(TdomDocument* document);

  // Saving. SaveToFile answers whether the file was written; a failure has
  // been shown (naming the file and the reason).
  bool SaveToFile(const std::string& fileName, int index, TdomEncodingType format);
  // Save: the save target's file when its address is a file URI, else Save
  // As. Save As: the save dialog, then the chosen file. Save All: every
  // modified page in turn, a cancelled dialog skipping only its page.
  void Save();
  void SaveAs();
  void SaveAll();

  // Closing with the save prompts: Yes, No, Cancel (and No to All for
  // CloseAll). False when the user stopped it.
  bool CloseActive();
  bool CloseAll();
  std::string SavePrompt(int index) const;

  // Where the open and save dialogs start: the folder of the page's own
  // file (save only, page >= 0), else the last folder used, else the
  // profile's folder; empty when none of them exists.
  std::string DialogDirectory(int page) const;
  // The open dialog's files, in the order they are to be opened: from the
  // last to the first, so that the first ends up active. Empty when
  // cancelled.
  std::vector<std::string> AskFilesToOpen();

 private:
  TVekOpenResult AddPage(TVekOwnedDocument document, TVekOpenResult result);
  // The save target: FSaveTarget when set, else the active page.
  int SaveTarget() const;
  // Save for the page a close asks for; false when the page is still
  // unsaved (dialog cancelled or the write failed).
  bool SaveForClose(int index);

  TVekDocumentPages& FPages;
  TVekMessageService* FMessages = nullptr;
  TVekFileDialogs* FFileDialogs = nullptr;
  TFileWriter FWriter;
  TdomEncodingType FOutputFormat = etUTF_8;
  int FSaveTarget = -1;
  // The last save of a page did not happen: its dialog was cancelled or the
  // file could not be written.
  bool FSaveCancelled = false;
  // The folder of the last file chosen in the open or save dialog.
  std::string FLastDirectory;
};

// The UTF-16 text (as the serializer gives it, with or without a leading
// U+FEFF) as big-endian UTF-16 with a byte order mark, its XML declaration
// naming the encoding "UTF-16" so that the bytes and the declaration agree.
std::string VekUtf16BEBytes(std::u16string text);
