#pragma once
// Small helpers the editors share: typed text is stored without surrounding
// blanks and control characters. (Wide strings meet Qt through
// platform/qt_text.h.)

#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "platform/qt_text.h"

class QAction;
class QObject;
class QToolBar;
class QWidget;
class TdomElement;

namespace vek_editors {

// Without leading and trailing code units up to U+0020.
std::u16string Trimmed(std::u16string_view text);

// Replaces the element's whole content by one text node holding text.
void SetTextContent(TdomElement* element, const std::u16string& text);

// A tool-bar action with its picture from the workbench's icon set; while
// the icon set lacks the picture, the button shows its text.
QAction* MakeToolAction(QObject* parent, const char* iconName, const QString& text,
                        const QString& hint);

// The Up, Down, Add and Remove commands of the list editors.
struct TListEditActions {
  QAction* Up;
  QAction* Down;
  QAction* Add;
  QAction* Delete;
  // Enabled as the focused row (-1 for none) of a list of count rows allows.
  void Update(int row, int count) const;
};

// Sets up a list editor's tool bar with the four commands, in that order,
// each running the handler given for it.
TListEditActions AddListEditActions(QToolBar* toolBar, QObject* owner, std::function<void()> up,
                                    std::function<void()> down, std::function<void()> add,
                                    std::function<void()> remove);

// The display font of the profile, applied only when it is installed, so a
// missing family never replaces the system font by an arbitrary fallback.
void ApplyDisplayFont(QWidget* widget, const std::string& fontName);

}  // namespace vek_editors
