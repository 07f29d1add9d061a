#include "structure/editors/editor_text.h"

#include <QAction>
#include <QFontDatabase>
#include <QToolBar>
#include <QWidget>
#include <utility>

#include "platform/icons.h"
#include "xml/dom/character_data.h"
#include "xml/dom/document.h"
#include "xml/dom/element.h"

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

TListEditActions AddListEditActions(QToolBar* toolBar, QObject* owner, std::function<void()> up,
                                    std::function<void()> down, std::function<void()> add,
                                    std::function<void()> remove) {
  toolBar->setObjectName("ToolBar1");
  toolBar->setIconSize(QSize(16, 16));
  toolBar->setContentsMargins(2, 0, 0, 0);
  const TListEditActions actions{
      MakeToolAction(owner, "move-up", QObject::tr("Up"), QObject::tr("Move item up")),
      MakeToolAction(owner, "move-down", QObject::tr("Down"), QObject::tr("Move item down")),
      MakeToolAction(owner, "add", QObject::tr("Add"), QObject::tr("Insert new item")),
      MakeToolAction(owner, "delete", QObject::tr("Remove"), QObject::tr("Remove item"))};
  const std::pair<QAction*, std::function<void()>> handlers[] = {
      {actions.Up, std::move(up)},
      {actions.Down, std::move(down)},
      {actions.Add, std::move(add)},
      {actions.Delete, std::move(remove)}};
  for (const auto& [action, handler] : handlers) {
    toolBar->addAction(action);
    QObject::connect(action, &QAction::triggered, owner, handler);
  }
  return actions;
}

void TListEditActions::Update(int row, int count) const {
  Up->setEnabled(row > 0);
  Down->setEnabled(row >= 0 && row + 1 < count);
  Add->setEnabled(true);
  Delete->setEnabled(row >= 0);
}

void ApplyDisplayFont(QWidget* widget, const std::string& fontName) {
  const QString family = QString::fromStdString(fontName);
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) return;
  QFont font = widget->font();
  font.setFamily(family);
  widget->setFont(font);
}

}  // namespace vek_editors
