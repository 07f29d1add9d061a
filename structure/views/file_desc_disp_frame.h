#pragma once
// The read-only info view of a structure document: its file description
// on five tabs, each text in the display language where it has variants.

#include <QWidget>
#include <string>

#include "xml/core/iso639.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TdomElement;

class TFileDescDispFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TFileDescDispFrame(QWidget* parent = nullptr);
  ~TFileDescDispFrame() override;

  // Fills every tab from fileDesc (none empties them).
  void ShowFileDesc(const TdomElement* fileDesc);
  // Takes effect the next time the view is filled.
  TIso639LanguageCode Language() const { return FLanguage; }
  void SetLanguage(TIso639LanguageCode language) { FLanguage = language; }
  const std::string& DisplayFontName() const { return FDisplayFontName; }
  void SetDisplayFontName(const std::string& name) { FDisplayFontName = name; }

  // What the fields show, for callers and tests.
  QString FullTitleText() const;
  QString LabelText() const;
  QString AuthorText() const;
  QString StatusText() const;
  QString AvailabilityText() const;
  QString SourceDescText() const;
  QString AboutUrnText() const;
  QString DisplayPriorityText() const;
  QTabWidget* Tabs() const { return FTabs; }

 private:
  TIso639LanguageCode FLanguage = iso639_en;
  std::string FDisplayFontName = "MS Sans Serif";
  QTabWidget* FTabs;
  QLineEdit* FFullTitle;
  QLineEdit* FLabel;
  QLineEdit* FAuthor;
  QComboBox* FStatus;
  QPlainTextEdit* FAvailability;
  QPlainTextEdit* FSourceDesc;
  QLineEdit* FAboutUrn;
  QPlainTextEdit* FDisplayPriority;
};
