#pragma once
// The Item Editor: caption, note and resource map of one structure item,
// edited on a private copy. The tree takes the copy only after OK.

#include <QDialog>
#include <memory>
#include <string>

class QDialogButtonBox;
class QLineEdit;
class QTabWidget;
class TDomImplementation;
class TVekLanguageAndTextEditor;
class TVekUrnListFrame;
class TdomDocument;
class TdomElement;

class TItemEditDialog : public QDialog {
 public:
  explicit TItemEditDialog(QWidget* parent = nullptr);
  ~TItemEditDialog() override;

  // Copies the item (its attributes, first caption, comment and resource
  // map) into the private document and fills the controls; none empties it.
  void SetItem(TdomElement* item);
  // The edited copy, or none.
  TdomElement* Item() const;
  void SetDisplayFontName(const std::string& name);

  // What the buttons do; both write the resource list back into the copy.
  void OKBtnClick() { accept(); }
  void CancelBtnClick() { reject(); }
  void done(int result) override;

  QLineEdit* CaptionEdit() const { return FCaptionEdit; }
  QTabWidget* PageControl() const { return FPageControl; }
  TVekLanguageAndTextEditor* NoteLTEditor() const { return FNoteLTEditor; }
  TVekUrnListFrame* ResourceMapUrnList() const { return FResourceMapUrnList; }
  QDialogButtonBox* Buttons() const { return FButtons; }

 private:
  TdomElement* Part(const char16_t* localName) const;
  void Fill();
  void CaptionChanged();
  // The closing step: the resource map gets one vek:resource per string.
  void StoreResourceMap();

  std::unique_ptr<TDomImplementation> FDomImpl;
  TdomDocument* FDocument;
  QLineEdit* FCaptionEdit;
  QTabWidget* FPageControl;
  TVekLanguageAndTextEditor* FNoteLTEditor;
  TVekUrnListFrame* FResourceMapUrnList;
  QDialogButtonBox* FButtons;
};
