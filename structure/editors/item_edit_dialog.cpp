#include "structure/editors/item_edit_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/dialog_buttons.h"
#include "structure/editors/editor_text.h"
#include "structure/editors/lang_and_text_editor.h"
#include "structure/editors/urn_list_frame.h"
#include "xml/core/namespaces.h"
#include "xml/dom/document.h"
#include "xml/dom/dom_implementation.h"
#include "xml/dom/element.h"

using vek_editors::Trimmed;

namespace {
const std::u16string kVek(VEK_NAMESPACE);
}

TItemEditDialog::TItemEditDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FDomImpl(std::make_unique<TDomImplementation>()),
      FDocument(FDomImpl->createDocumentNS(kVek, u"vek:item", nullptr)),
      FCaptionEdit(new QLineEdit(this)),
      FPageControl(new QTabWidget(this)),
      FNoteLTEditor(new TVekLanguageAndTextEditor(this)),
      FResourceMapUrnList(new TVekUrnListFrame(this)) {
  setWindowTitle(tr("Item Editor"));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  top->setSpacing(3);
  auto* captionLabel = new QLabel(tr("&Caption:"), this);
  captionLabel->setBuddy(FCaptionEdit);
  FCaptionEdit->setObjectName("CaptionEdit");
  top->addWidget(captionLabel);
  top->addWidget(FCaptionEdit, 1);
  layout->addLayout(top);

  FPageControl->setObjectName("PageControl1");
  // Every tab caption stays in sight; the dialog is as wide as they need.
  FPageControl->setUsesScrollButtons(false);
  FNoteLTEditor->setObjectName("NoteLTEditor");
  FNoteLTEditor->SetCopyLanguageOnAddition(true);
  FNoteLTEditor->SetSplitterTop(136);
  FResourceMapUrnList->setObjectName("ResourceMapUrnList");
  FPageControl->addTab(FNoteLTEditor, tr("Note"));
  FPageControl->addTab(FResourceMapUrnList, tr("Resource Map"));
  layout->addWidget(FPageControl, 1);

  FButtons = AddOkCancelButtons(this, layout, [] { return true; });
  FButtons->setCenterButtons(true);

  connect(FCaptionEdit, &QLineEdit::textChanged, this, [this] { CaptionChanged(); });
  const int unit = fontMetrics().height();
  resize(QSize(unit * 30, unit * 28).expandedTo(sizeHint()));
}

TItemEditDialog::~TItemEditDialog() {
  // The note editor's rows point into the private document, which goes first.
  FNoteLTEditor->Bind(nullptr, kVek, u"", u"", u"", u"vek:p");
}

TdomElement* TItemEditDialog::Item() const { return FDocument->documentElement(); }

TdomElement* TItemEditDialog::Part(const char16_t* localName) const {
  TdomElement* item = Item();
  return item ? item->firstElementChildNS(VEK_NAMESPACE, localName) : nullptr;
}

void TItemEditDialog::SetItem(TdomElement* item) {
  // Let go of the old copy's elements (ending an open edit) before they go.
  FNoteLTEditor->Bind(nullptr, kVek, u"", u"", u"", u"vek:p");
  FDocument->clearChildren();
  if (item) {
    TdomNode* copy = FDocument->appendChild(FDocument->importNode(item, false));
    for (const char16_t* name : {u"caption", u"comment", u"resourceMap"})
      if (TdomElement* part = item->firstElementChildNS(VEK_NAMESPACE, name))
        copy->appendChild(FDocument->importNode(part, true));
  }
  Fill();
}

void TItemEditDialog::Fill() {
  TdomElement* caption = Part(u"caption");
  FCaptionEdit->setEnabled(caption != nullptr);
  FCaptionEdit->setText(caption ? VekToQ(Trimmed(caption->textContent())) : QString());
  TdomElement* comment = Part(u"comment");
  FNoteLTEditor->Bind(comment, kVek, u"", u"", u"", u"vek:p");
  FNoteLTEditor->setEnabled(comment != nullptr);
  TdomElement* map = Part(u"resourceMap");
  TdomWideStringList& urns = FResourceMapUrnList->UrnList();
  urns.BeginUpdate();
  urns.Clear();
  if (map)
    for (TdomElement* r = map->firstElementChildNS(VEK_NAMESPACE, u"resource"); r;
         r = r->nextElementSiblingNS(VEK_NAMESPACE, u"resource"))
      urns.Add(r->getAttributeNS(XLINK_NAMESPACE, u"href"));
  urns.EndUpdate();
  FResourceMapUrnList->setEnabled(map != nullptr);
}

void TItemEditDialog::CaptionChanged() {
  if (TdomElement* caption = Part(u"caption"))
    vek_editors::SetTextContent(caption, Trimmed(VekWideFromQ(FCaptionEdit->text())));
}

void TItemEditDialog::SetDisplayFontName(const std::string& name) {
  vek_editors::ApplyDisplayFont(FCaptionEdit, name);
  FNoteLTEditor->SetDisplayFontName(name);
  FResourceMapUrnList->SetDisplayFontName(name);
}

void TItemEditDialog::StoreResourceMap() {
  TdomElement* map = Part(u"resourceMap");
  if (!map) return;
  FResourceMapUrnList->ListView()->EndEditing();
  map->clearChildren();
  const TdomWideStringList& urns = FResourceMapUrnList->UrnList();
  for (int i = 0; i < urns.Count(); ++i) {
    TdomElement* resource = FDocument->createElementNS(kVek, u"vek:resource");
    resource->setAttributeNS(std::u16string(XLINK_NAMESPACE), u"xlink:href", urns.Get(i));
    map->appendChild(resource);
  }
}

void TItemEditDialog::done(int result) {
  FNoteLTEditor->EndEditing();
  StoreResourceMap();
  QDialog::done(result);
}
