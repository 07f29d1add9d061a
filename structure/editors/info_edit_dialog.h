#pragma once
// The Document Info Editor: titles, author, availability, source
// description, the About URN and the display priority of a structure
// document's file description, edited on a private copy. The tree takes the
// copy only after OK.

#include <QDialog>
#include <memory>
#include <string>
#include <string_view>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QTabWidget;
class TDomImplementation;
class TVekLanguageAndTextEditor;
class TVekMessageService;
class TVekUrnListFrame;
class TdomDocument;
class TdomElement;

class TInfoEditDialog : public QDialog {
 public:
  // messages tells the user why a second author is refused; may be none.
  explicit TInfoEditDialog(QWidget* parent = nullptr, TVekMessageService* messages = nullptr);
  ~TInfoEditDialog() override;

  // Copies the file description into the private document and fills the
  // controls. For none, the copy is a new file description with its five
  // empty statements, so that what the user types can be stored.
  void SetFileDesc(TdomElement* fileDesc);
  // The edited copy.
  TdomElement* FileDesc() const;
  void SetDisplayFontName(const std::string& name);

  // What the buttons do; both run the closing steps on the copy.
  void OKBtnClick() { accept(); }
  void CancelBtnClick() { reject(); }
  void done(int result) override;

  // An empty vek:fileDesc with its five statements (the publication
  // statement with an empty availability, the rendering statement with an
  // empty display priority), as the document type asks; detached in document.
  static TdomElement* NewFileDesc(TdomDocument* document);

  // How many vek:author elements a title statement may hold under the
  // document type text (0: any number), read from its titleStmt declaration.
  static int AuthorsAllowedBy(std::u16string_view doctype);
  // The limit of the author list; by default what the document type every
  // saved document carries allows, so that a saved file stays valid.
  int MaxAuthors() const;
  void SetMaxAuthors(int value);

  static constexpr const char* kOneAuthorMessage =
      "A structure document names one author only. Please write further names into the "
      "same entry, separated by semicolons.";

  QTabWidget* PageControl() const { return FPageControl; }
  TVekLanguageAndTextEditor* FullTitleLTEditor() const { return FFullTitleLTEditor; }
  TVekLanguageAndTextEditor* LabelLTEditor() const { return FLabelLTEditor; }
  TVekUrnListFrame* AuthorList() const { return FAuthorList; }
  QComboBox* StatusComboBox() const { return FStatusComboBox; }
  TVekLanguageAndTextEditor* AvailabilityLTEditor() const { return FAvailabilityLTEditor; }
  TVekLanguageAndTextEditor* SourceDescLTEditor() const { return FSourceDescLTEditor; }
  QLineEdit* AboutUrnEdit() const { return FAboutUrnEdit; }
  TVekUrnListFrame* DisplayPriorityUrnList() const { return FDisplayPriorityUrnList; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  TdomElement* Statement(const char16_t* localName) const;
  TdomElement* Availability() const;
  TdomElement* DisplayPriority() const;
  TdomElement* AboutNote() const;
  void UnbindEditors();
  void Fill();
  void StatusChanged();
  void AboutUrnChanged();
  void StoreDisplayPriority();
  void StoreAuthors();

  TVekMessageService* FMessages;
  std::unique_ptr<TDomImplementation> FDomImpl;
  TdomDocument* FDocument;
  QTabWidget* FPageControl;
  TVekLanguageAndTextEditor* FFullTitleLTEditor;
  TVekLanguageAndTextEditor* FLabelLTEditor;
  TVekUrnListFrame* FAuthorList;
  QComboBox* FStatusComboBox;
  TVekLanguageAndTextEditor* FAvailabilityLTEditor;
  TVekLanguageAndTextEditor* FSourceDescLTEditor;
  QLineEdit* FAboutUrnEdit;
  TVekUrnListFrame* FDisplayPriorityUrnList;
  QDialogButtonBox* FButtons;
  std::string FDisplayFontName;
  bool FFilling = false;
};
