#include "display/resource_display.h"

#include <QLabel>
#include <QVBoxLayout>

TVekResourceDisplay::TVekResourceDisplay(QWidget* parent)
    : QWidget(parent), FFontName("MS Sans Serif"), FPlaceholder(new QLabel(this)) {
  setObjectName("PrimaryDisplay");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FPlaceholder->setAlignment(Qt::AlignCenter);
  FPlaceholder->setText(tr("Select an item of a structure document to see its resources."));
  FPlaceholder->setWordWrap(true);
  FPlaceholder->setEnabled(false);
  layout->addWidget(FPlaceholder);
  setMinimumSize(120, 80);
}

void TVekResourceDisplay::SetDefaultResource(const std::string& fileName) {
  FDefaultResource = fileName;
}

void TVekResourceDisplay::SetFontName(const std::string& name) { FFontName = name; }
