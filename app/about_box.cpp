#include "app/about_box.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "profiles/product_info.h"

namespace {

constexpr const char* kMaroon = "#800000";

QLabel* Styled(const QString& text, int pixelSize, bool bold, const char* color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(color));
  label->setPalette(palette);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

const char* TAboutBox::WebAddress() { return "https://www.vek-workbench.org/"; }

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(tr("About VEK"));
  auto* layout = new QVBoxLayout(this);

  auto* panel = new QFrame(this);
  panel->setObjectName("Panel1");
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(white);
  auto* inner = new QVBoxLayout(panel);
  inner->setSpacing(4);
  inner->setContentsMargins(16, 14, 16, 14);

  inner->addWidget(Styled(QString::fromUtf8(ProductName), 27, true, kMaroon, panel));
  const QString version = QStringLiteral("Version ") + QString::fromUtf8(ProductVersion);
  FVersionLabel = Styled(version, 0, false, "#000000", panel);
  FVersionLabel->setObjectName("VersionLabel");
  FDemoVersionLabel = Styled(version + QStringLiteral(" - Demo Mode"), 0, false, "#000000", panel);
  FDemoVersionLabel->setObjectName("DemoVersionLabel");
  inner->addWidget(FVersionLabel);
  inner->addWidget(FDemoVersionLabel);
  inner->addSpacing(6);
  inner->addWidget(Styled(QString::fromUtf8(ProductFullName), 15, true, kMaroon, panel));
  inner->addWidget(
      Styled(tr("Structures, sources and notes of a text in one view"), 0, false, kMaroon, panel));
  inner->addSpacing(6);
  inner->addWidget(Styled(tr("© 2026 The VEK developers"), 0, false, "#000000", panel));

  auto* visit = new QHBoxLayout;
  visit->setSpacing(4);
  visit->addStretch();
  visit->addWidget(Styled(tr("Please visit"), 0, false, "#000000", panel));
  const QString address = QString::fromUtf8(WebAddress());
  auto* link = new QLabel(
      QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline;\">%1</a>")
          .arg(address, QString::fromUtf8(kMaroon)),
      panel);
  link->setObjectName("WebAddressLabel");
  link->setTextFormat(Qt::RichText);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  link->setOpenExternalLinks(true);  // the desktop's default handler for addresses
  link->setCursor(Qt::PointingHandCursor);
  visit->addWidget(link);
  visit->addWidget(Styled(tr("for more info."), 0, false, "#000000", panel));
  visit->addStretch();
  inner->addLayout(visit);
  layout->addWidget(panel);

  auto* thanks = new QGroupBox(tr("Acknowledgment"), this);
  thanks->setObjectName("AcknowledgmentGroupBox");
  auto* thanksLayout = new QVBoxLayout(thanks);
  auto* thanksText = new QLabel(
      tr("We thank the editors, scholars and students who worked with early versions of VEK on "
         "their own corpora and told us what a philologist needs from a workbench: their "
         "questions, bug reports and patience shaped this program."),
      thanks);
  thanksText->setWordWrap(true);
  thanksLayout->addWidget(thanksText);
  layout->addWidget(thanks);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  ok->setCursor(Qt::PointingHandCursor);
  buttons->setCenterButtons(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);

  setFixedWidth(380);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SetDemoMode(false);
}

void TAboutBox::SetDemoMode(bool demo) {
  FDemoVersionLabel->setVisible(demo);
  FVersionLabel->setVisible(!demo);
}
