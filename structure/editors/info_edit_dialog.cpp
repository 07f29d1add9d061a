#include "structure/editors/info_edit_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/dialog_buttons.h"
#include "platform/message_service.h"
#include "structure/editors/editor_text.h"
#include "structure/editors/lang_and_text_editor.h"
#include "structure/editors/urn_list_frame.h"
#include "structure/model/structure_vocabulary.h"
#include "xml/core/namespaces.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"

using vek_editors::Trimmed;

namespace {

const std::u16string kVek(VEK_NAMESPACE);

// A page whose only content is one editor, with the dialog's margins.
QWidget* Page(QWidget* content) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(content);
  return page;
}

}  // namespace

TInfoEditDialog::TInfoEditDialog(QWidget* parent, TVekMessageService* messages)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FMessages(messages),
      FDomImpl(std::make_unique<TDomImplementation>()),
      FDocument(FDomImpl->createDocumentNS(kVek, u"vek:fileDesc", nullptr)),
      FPageControl(new QTabWidget(this)),
      FFullTitleLTEditor(new TVekLanguageAndTextEditor),
      FLabelLTEditor(new TVekLanguageAndTextEditor),
      FAuthorList(new TVekUrnListFrame),
      FStatusComboBox(new QComboBox),
      FAvailabilityLTEditor(new TVekLanguageAndTextEditor),
      FSourceDescLTEditor(new TVekLanguageAndTextEditor),
      FAboutUrnEdit(new QLineEdit),
      FDisplayPriorityUrnList(new TVekUrnListFrame) {
  setWindowTitle(tr("Document Info Editor"));
  auto* layout = new QVBoxLayout(this);
  FPageControl->setObjectName("PageControl1");
  // Every tab caption stays in sight; the dialog is as wide as they need.
  FPageControl->setUsesScrollButtons(false);

  auto* titleTabs = new QTabWidget;
  titleTabs->setObjectName("PageControl2");
  titleTabs->setUsesScrollButtons(false);
  FFullTitleLTEditor->setObjectName("FullTitleLTEditor");
  FFullTitleLTEditor->SetCopyLanguageOnAddition(true);
  FFullTitleLTEditor->SetSplitterTop(127);
  FLabelLTEditor->setObjectName("LabelLTEditor");
  FLabelLTEditor->SetSplitterTop(121);
  FAuthorList->setObjectName("AuthorList");
  SetMaxAuthors(AuthorsAllowedBy(VEK_STRUCTURE_DOCTYPE));
  FAuthorList->OnCountLimit = [this](TUrnListFrame&) {
    if (FMessages) FMessages->ShowMessage(kOneAuthorMessage);
  };
  titleTabs->addTab(Page(FFullTitleLTEditor), tr("Full Title"));
  titleTabs->addTab(Page(FLabelLTEditor), tr("Label"));
  titleTabs->addTab(Page(FAuthorList), tr("Author"));
  FPageControl->addTab(Page(titleTabs), tr("Title"));

  auto* availability = new QGroupBox(tr("Availability"));
  availability->setObjectName("GroupBox1");
  auto* availabilityLayout = new QVBoxLayout(availability);
  auto* statusRow = new QFormLayout;
  FStatusComboBox->setObjectName("StatusComboBox");
  FStatusComboBox->setEditable(true);
  FStatusComboBox->setInsertPolicy(QComboBox::NoInsert);
  // Values stored in the document as they stand, never translated.
  FStatusComboBox->addItems(
      {QStringLiteral("free"), QStringLiteral("unknown"), QStringLiteral("restricted")});
  FStatusComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  statusRow->addRow(tr("&Status:"), FStatusComboBox);
  availabilityLayout->addLayout(statusRow);
  FAvailabilityLTEditor->setObjectName("AvailabilityLTEditor");
  FAvailabilityLTEditor->SetSplitterTop(87);
  availabilityLayout->addWidget(FAvailabilityLTEditor, 1);
  auto* publication = new QWidget;
  auto* publicationLayout = new QVBoxLayout(publication);
  publicationLayout->setContentsMargins(4, 4, 4, 4);
  publicationLayout->addWidget(availability);
  FPageControl->addTab(publication, tr("Publication"));

  FSourceDescLTEditor->setObjectName("SourceDescLTEditor");
  FSourceDescLTEditor->SetSplitterTop(177);
  FPageControl->addTab(Page(FSourceDescLTEditor), tr("Source Desc."));

  auto* notes = new QWidget;
  auto* notesLayout = new QFormLayout(notes);
  notesLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  FAboutUrnEdit->setObjectName("AboutUrnEdit");
  notesLayout->addRow(tr("&About URN:"), FAboutUrnEdit);
  FPageControl->addTab(notes, tr("Notes"));

  FDisplayPriorityUrnList->setObjectName("DisplayPriorityUrnList");
  FPageControl->addTab(Page(FDisplayPriorityUrnList), tr("Rendering"));
  layout->addWidget(FPageControl, 1);

  FButtons = AddOkCancelButtons(this, layout, [] { return true; });
  FButtons->setCenterButtons(true);

  connect(FStatusComboBox, &QComboBox::editTextChanged, this, [this] { StatusChanged(); });
  connect(FAboutUrnEdit, &QLineEdit::textChanged, this, [this] { AboutUrnChanged(); });
  const int unit = fontMetrics().height();
  resize(QSize(unit * 29, unit * 26).expandedTo(sizeHint()));
  Fill();
}

int TInfoEditDialog::AuthorsAllowedBy(std::u16string_view doctype) {
  const std::u16string_view declaration = u"<!ELEMENT vek:titleStmt";
  const std::size_t start = doctype.find(declaration);
  if (start == std::u16string_view::npos) return 1;
  const std::size_t end = doctype.find(u'>', start);
  const std::u16string_view model = doctype.substr(start, end - start);
  const std::u16string_view author = u"vek:author";
  const std::size_t at = model.find(author);
  if (at == std::u16string_view::npos) return 1;
  const std::size_t after = at + author.size();
  const char16_t occurrence = after < model.size() ? model[after] : u')';
  return occurrence == u'*' || occurrence == u'+' ? 0 : 1;
}

int TInfoEditDialog::MaxAuthors() const { return FAuthorList->MaxCount(); }

void TInfoEditDialog::SetMaxAuthors(int value) { FAuthorList->SetMaxCount(value); }

TInfoEditDialog::~TInfoEditDialog() {
  // The editors' rows point into the private document, which goes first.
  UnbindEditors();
}

TdomElement* TInfoEditDialog::FileDesc() const { return FDocument->documentElement(); }

TdomElement* TInfoEditDialog::NewFileDesc(TdomDocument* document) {
  auto make = [document](const char16_t* name) {
    return document->createElementNS(kVek, std::u16string(u"vek:") + name);
  };
  TdomElement* fileDesc = make(u"fileDesc");
  fileDesc->appendChild(make(u"titleStmt"));
  fileDesc->appendChild(make(u"publicationStmt"))->appendChild(make(u"availability"));
  fileDesc->appendChild(make(u"sourceDesc"));
  fileDesc->appendChild(make(u"notesStmt"));
  fileDesc->appendChild(make(u"renderingStmt"))->appendChild(make(u"displayPriority"));
  return fileDesc;
}

TdomElement* TInfoEditDialog::Statement(const char16_t* localName) const {
  TdomElement* fileDesc = FileDesc();
  return fileDesc ? fileDesc->firstElementChildNS(VEK_NAMESPACE, localName) : nullptr;
}

TdomElement* TInfoEditDialog::Availability() const {
  TdomElement* publication = Statement(u"publicationStmt");
  return publication ? publication->firstElementChildNS(VEK_NAMESPACE, u"availability") : nullptr;
}

TdomElement* TInfoEditDialog::DisplayPriority() const {
  TdomElement* rendering = Statement(u"renderingStmt");
  return rendering ? rendering->firstElementChildNS(VEK_NAMESPACE, u"displayPriority") : nullptr;
}

TdomElement* TInfoEditDialog::AboutNote() const {
  TdomElement* notes = Statement(u"notesStmt");
  if (!notes) return nullptr;
  for (TdomElement* note = notes->firstElementChildNS(VEK_NAMESPACE, u"note"); note;
       note = note->nextElementSiblingNS(VEK_NAMESPACE, u"note"))
    if (note->getAttributeNS(VEK_NAMESPACE, u"type") == u"about") return note;
  return nullptr;
}

void TInfoEditDialog::UnbindEditors() {
  for (TVekLanguageAndTextEditor* editor :
       {FFullTitleLTEditor, FLabelLTEditor, FAvailabilityLTEditor, FSourceDescLTEditor})
    editor->Bind(nullptr, u"", u"", u"", u"", u"");
}

void TInfoEditDialog::SetFileDesc(TdomElement* fileDesc) {
  // Let go of the old copy's elements (ending an open edit) before they go.
  UnbindEditors();
  FDocument->clearChildren();
  FDocument->appendChild(fileDesc ? FDocument->importNode(fileDesc, true) : NewFileDesc(FDocument));
  Fill();
}

void TInfoEditDialog::Fill() {
  FFilling = true;
  TdomElement* titles = Statement(u"titleStmt");
  FFullTitleLTEditor->Bind(titles, kVek, u"full", u"vek:type", kVek, u"vek:title");
  FLabelLTEditor->Bind(titles, kVek, u"label", u"vek:type", kVek, u"vek:title");
  TdomWideStringList& authors = FAuthorList->UrnList();
  authors.BeginUpdate();
  authors.Clear();
  if (titles)
    for (TdomElement* a = titles->firstElementChildNS(VEK_NAMESPACE, u"author"); a;
         a = a->nextElementSiblingNS(VEK_NAMESPACE, u"author"))
      authors.Add(a->textContent());
  authors.EndUpdate();

  TdomElement* availability = Availability();
  FAvailabilityLTEditor->Bind(availability, kVek, u"", u"", u"", u"vek:p");
  FStatusComboBox->setEditText(
      availability ? VekToQ(Trimmed(availability->getAttributeNS(VEK_NAMESPACE, u"status")))
                   : QString());

  TdomWideStringList& roles = FDisplayPriorityUrnList->UrnList();
  roles.BeginUpdate();
  roles.Clear();
  if (TdomElement* priority = DisplayPriority())
    for (TdomElement* r = priority->firstElementChildNS(VEK_NAMESPACE, u"displayRole"); r;
         r = r->nextElementSiblingNS(VEK_NAMESPACE, u"displayRole"))
      roles.Add(r->getAttributeNS(VEK_NAMESPACE, u"uid"));
  roles.EndUpdate();

  FSourceDescLTEditor->Bind(Statement(u"sourceDesc"), kVek, u"", u"", u"", u"vek:p");
  FFilling = false;

  // Filling the About URN edit counts as an edit when it changes the text.
  TdomElement* about = AboutNote();
  FAboutUrnEdit->setText(about ? VekToQ(Trimmed(about->textContent())) : QString());

  // A part the copy lacks cannot take edits; its controls say so.
  FFullTitleLTEditor->setEnabled(titles != nullptr);
  FLabelLTEditor->setEnabled(titles != nullptr);
  FAuthorList->setEnabled(titles != nullptr);
  FStatusComboBox->setEnabled(Statement(u"publicationStmt") != nullptr);
  FAvailabilityLTEditor->setEnabled(availability != nullptr);
  FSourceDescLTEditor->setEnabled(Statement(u"sourceDesc") != nullptr);
  FAboutUrnEdit->setEnabled(Statement(u"notesStmt") != nullptr);
  FDisplayPriorityUrnList->setEnabled(DisplayPriority() != nullptr);
}

void TInfoEditDialog::StatusChanged() {
  if (FFilling) return;
  TdomElement* publication = Statement(u"publicationStmt");
  if (!publication) return;
  TdomElement* availability = Availability();
  if (!availability) {
    availability = FDocument->createElementNS(kVek, u"vek:availability");
    publication->appendChild(availability);
    FAvailabilityLTEditor->Bind(availability, kVek, u"", u"", u"", u"vek:p");
    FAvailabilityLTEditor->setEnabled(true);
  }
  availability->setAttributeNS(kVek, u"vek:status",
                               Trimmed(VekWideFromQ(FStatusComboBox->currentText())));
}

void TInfoEditDialog::AboutUrnChanged() {
  TdomElement* notes = Statement(u"notesStmt");
  if (!notes) return;
  TdomElement* about = AboutNote();
  if (!about) {
    about = FDocument->createElementNS(kVek, u"vek:note");
    about->setAttributeNS(kVek, u"vek:type", u"about");
    notes->appendChild(about);
  }
  vek_editors::SetTextContent(about, Trimmed(VekWideFromQ(FAboutUrnEdit->text())));
}

void TInfoEditDialog::SetDisplayFontName(const std::string& name) {
  if (name == FDisplayFontName) return;
  FDisplayFontName = name;
  for (TVekLanguageAndTextEditor* editor :
       {FFullTitleLTEditor, FLabelLTEditor, FAvailabilityLTEditor, FSourceDescLTEditor})
    editor->SetDisplayFontName(name);
  FAuthorList->SetDisplayFontName(name);
  FDisplayPriorityUrnList->SetDisplayFontName(name);
  vek_editors::ApplyDisplayFont(FStatusComboBox, name);
  vek_editors::ApplyDisplayFont(FAboutUrnEdit, name);
}

void TInfoEditDialog::StoreDisplayPriority() {
  TdomElement* priority = DisplayPriority();
  if (!priority) return;
  FDisplayPriorityUrnList->ListView()->EndEditing();
  priority->clearChildren();
  const TdomWideStringList& roles = FDisplayPriorityUrnList->UrnList();
  for (int i = 0; i < roles.Count(); ++i) {
    TdomElement* role = FDocument->createElementNS(kVek, u"vek:displayRole");
    role->setAttributeNS(kVek, u"vek:uid", roles.Get(i));
    priority->appendChild(role);
  }
}

void TInfoEditDialog::StoreAuthors() {
  TdomElement* titles = Statement(u"titleStmt");
  if (!titles) return;
  FAuthorList->ListView()->EndEditing();
  while (TdomElement* author = titles->firstElementChildNS(VEK_NAMESPACE, u"author")) {
    titles->removeChild(author);
    FDocument->freeTreeNode(author);
  }
  const TdomWideStringList& authors = FAuthorList->UrnList();
  auto append = [&](const std::u16string& text) {
    TdomElement* author = FDocument->createElementNS(kVek, u"vek:author");
    author->appendChild(FDocument->createTextNode(text));
    titles->appendChild(author);
  };
  if (MaxAuthors() != 1) {
    for (int i = 0; i < authors.Count(); ++i) append(authors.Get(i));
    return;
  }
  if (authors.Count() == 0) return;
  // One vek:author, as the document type allows; a list that came in with
  // several names keeps them all in that one entry.
  std::u16string text = authors.Get(0);
  for (int i = 1; i < authors.Count(); ++i) {
    if (authors.Get(i).empty()) continue;
    if (!text.empty()) text += u"; ";
    text += authors.Get(i);
  }
  append(text);
}

void TInfoEditDialog::done(int result) {
  for (TVekLanguageAndTextEditor* editor :
       {FFullTitleLTEditor, FLabelLTEditor, FAvailabilityLTEditor, FSourceDescLTEditor})
    editor->EndEditing();
  StoreDisplayPriority();
  StoreAuthors();
  QDialog::done(result);
}
