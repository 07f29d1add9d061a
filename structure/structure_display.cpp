#include "structure/structure_display.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "base/file_utils.h"
#include "profiles/vek_preferences.h"

TVekStructureDisplay::TVekStructureDisplay(QWidget* parent)
    : QWidget(parent), FDisplayFontName("MS Sans Serif"), FDocuments(new QListWidget(this)) {
  setObjectName("StructureDisplay");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(tr("Structure documents"), this);
  caption->setContentsMargins(6, 4, 6, 4);
  layout->addWidget(caption);
  FDocuments->setObjectName("StructureDocuments");
  layout->addWidget(FDocuments);
  setMinimumWidth(120);
}

TVekStructureDisplay::~TVekStructureDisplay() { SetUserPreferences(nullptr); }

void TVekStructureDisplay::SetDisplayFontName(const std::string& name) {
  FDisplayFontName = name;
  QFont font = FDocuments->font();
  font.setFamily(QString::fromStdString(name));
  FDocuments->setFont(font);
}

void TVekStructureDisplay::SetUserPreferences(TVekPreferences* preferences) {
  if (preferences == FUserPreferences) return;
  if (FUserPreferences) FUserPreferences->RemoveFreeNotification(this);
  FUserPreferences = preferences;
  if (FUserPreferences) {
    FUserPreferences->AddFreeNotification(this, [this] { FUserPreferences = nullptr; });
  }
}

bool TVekStructureDisplay::OpenDirectory(const std::string& directory) {
  bool any = false;
  for (const std::string& name : ListFiles(directory, "*.xml")) {
    FOpenFiles.push_back(IncludeTrailingPathDelimiter(directory) + name);
    FDocuments->addItem(QString::fromStdString(name));
    any = true;
  }
  return any;
}

bool TVekStructureDisplay::CloseAll() {
  FOpenFiles.clear();
  FDocuments->clear();
  return true;
}
