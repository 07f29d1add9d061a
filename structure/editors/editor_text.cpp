#include "structure/editors/editor_text.h"

#include <QAction>
#include <QFontDatabase>
#include <QWidget>

#include "platform/icons.h"
#include "xml/dom/document.h"

namespace vek_editors {

std::u16string Trimmed(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return std::u16string(text.substr(begin, end - begin));
}

void SetTextContent(TdomElement* element, const std::u16string& text) {
  element->clearChildren();
  element->appendChild(element->ownerDocument()->createTextNode(text));
}

QAction* MakeToolAction(QObject* parent, const char* iconName, const QString& text,
                        const QString& hint) {
  auto* action = new QAction(text, parent);
  action->setIcon(VekIcon(iconName));
  action->setToolTip(hint);
  action->setStatusTip(hint);
  return action;
}

void ApplyDisplayFont(QWidget* widget, const std::string& fontName) {
  const QString family = QString::fromStdString(fontName);
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) return;
  QFont font = widget->font();
  font.setFamily(family);
  widget->setFont(font);
}

}  // namespace vek_editors
