#include "display/resource_display.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TVekResourceDisplay::TVekResourceDisplay(QWidget* parent)
    : QWidget(parent), FFontName("MS Sans Serif"), FView(new QTextBrowser(this)) {
  setObjectName("PrimaryDisplay");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FView->setObjectName("PrimaryBrowser");
  FView->setOpenExternalLinks(true);
  layout->addWidget(FView);
  setMinimumSize(120, 80);
}

void TVekResourceDisplay::SetDefaultResource(const std::string& fileName) {
  FDefaultResource = fileName;
  if (!fileName.empty()) FView->setSource(QUrl::fromLocalFile(QString::fromStdString(fileName)));
}

void TVekResourceDisplay::SetFontName(const std::string& name) { FFontName = name; }
