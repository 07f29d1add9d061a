#pragma once
// The right side of the primary display's side-by-side view: its own row of
// choices over every resource of the packet, a check box for linked
// scrolling, and a browser of its own with the same settings as the left
// one. What it shows is decided by TVekSideBySide; the two pages share
// nothing, so neither can script the other.

#include <QWidget>
#include <memory>
#include <string>

#include "display/resource/linked_scrolling.h"
#include "display/resource/side_by_side.h"
#include "platform/browser.h"

class QCheckBox;
class QComboBox;
class TVekDisplayPacket;

class TVekSideBySideView : public QWidget {
  Q_OBJECT

 public:
  // side and left stay the caller's. Without a browser the view makes its
  // own over Qt WebEngine.
  TVekSideBySideView(TVekSideBySide& side, TVekBrowser& left, QWidget* parent = nullptr,
                     std::unique_ptr<TVekBrowser> browser = nullptr);
  ~TVekSideBySideView() override;

  // Shows the packet the left side shows (see TVekSideBySide::ShowPacket).
  void ShowPacket(const TVekDisplayPacket* packet, const TdomElement* leftResource);
  void SetFontName(const std::string& name);

  const TVekSideBySide& Side() const { return FSide; }
  TVekBrowser& Browser() const { return *FBrowser; }
  QComboBox* ChoiceBox() const { return FChoiceBox; }
  QCheckBox* LinkedScrollingBox() const { return FLinkedBox; }
  const TVekLinkedScrolling& LinkedScrolling() const { return *FLinked; }

 protected:
  // The pages are linked only while the view is shown.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void SyncChoices();
  void Link();

  TVekSideBySide& FSide;
  std::unique_ptr<TVekBrowser> FBrowser;
  std::unique_ptr<TVekLinkedScrolling> FLinked;
  QComboBox* FChoiceBox;
  QCheckBox* FLinkedBox;
};
