#include "display/side_by_side_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "xml/dom/element.h"

TVekSideBySideView::TVekSideBySideView(TVekSideBySide& side, TVekBrowser& left, QWidget* parent,
                                       std::unique_ptr<TVekBrowser> browser)
    : QWidget(parent),
      FSide(side),
      FBrowser(std::move(browser)),
      FChoiceBox(new QComboBox),
      FLinkedBox(new QCheckBox("Linked scrolling")) {
  setObjectName("SideBySideView");
  // A page of its own in the same profile as the left one: the same
  // settings and request rules, no window or channel shared with it.
  if (!FBrowser) FBrowser = CreateBrowser(TVekBrowserContent::Pages, this);
  FSide.SetBrowser(FBrowser.get());
  FLinked = std::make_unique<TVekLinkedScrolling>(&left, FBrowser.get());

  FChoiceBox->setObjectName("SideChoiceBox");
  FChoiceBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FChoiceBox->setMinimumContentsLength(12);
  FChoiceBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  FLinkedBox->setObjectName("LinkedScrollingBox");
  FLinkedBox->setToolTip("Scroll both pages to the same passage");

  auto* row = new QHBoxLayout;
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(6);
  row->addWidget(FChoiceBox, 1);
  row->addWidget(FLinkedBox);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(row);
  if (QWidget* view = FBrowser->Widget()) layout->addWidget(view, 1);

  connect(FChoiceBox, &QComboBox::activated, this, [this](int index) {
    FSide.ChoiceChange(index);
    SyncChoices();
  });
  connect(FLinkedBox, &QCheckBox::toggled, this, [this] { Link(); });
}

TVekSideBySideView::~TVekSideBySideView() {
  // Nothing may reach this view's browser once it is going.
  FLinked.reset();
  FSide.SetBrowser(nullptr);
}

void TVekSideBySideView::ShowPacket(const TVekDisplayPacket* packet,
                                    const TdomElement* leftResource) {
  FLinked->FocusChanged();
  FSide.ShowPacket(packet, leftResource);
  SyncChoices();
}

void TVekSideBySideView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Link();
}

void TVekSideBySideView::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  Link();
}

void TVekSideBySideView::Link() { FLinked->SetEnabled(FLinkedBox->isChecked() && isVisible()); }

void TVekSideBySideView::SetFontName(const std::string& name) {
  QFont f = FChoiceBox->font();
  f.setFamily(QString::fromStdString(name));
  FChoiceBox->setFont(f);
}

void TVekSideBySideView::SyncChoices() {
  const QSignalBlocker block(FChoiceBox);
  FChoiceBox->clear();
  for (const TVekSideChoice& c : FSide.Choices()) {
    FChoiceBox->addItem(VekToQ(c.Caption));
    FChoiceBox->setItemData(FChoiceBox->count() - 1, VekToQ(c.Resource->getAttribute(u"href")),
                            Qt::ToolTipRole);
  }
  // Without a match the row shows no choice but says why the default page is there.
  FChoiceBox->setPlaceholderText(VekToQ(FSide.NoMatchText()));
  FChoiceBox->setCurrentIndex(FSide.ChoiceIndex());
  FChoiceBox->setToolTip(FSide.NoMatch() ? FChoiceBox->placeholderText() : QString());
}
