#include "platform/menupaste.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {

// Newer Qt names the items of a line edit's own menu ("edit-paste",
// "edit-copy", …), as it names those of a text edit. Qt 6.4 names none; there
// the item is the one with the line edit's text for it, followed by its
// shortcut after a tab.
bool isPasteItem(const QAction *action)
{
    return action->objectName() == QLatin1String("edit-paste")
        || action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste");
}

} // namespace

bool MenuPaste::replace(QMenu *menu, QLineEdit *edit, const std::function<void()> &paste)
{
    for (QAction *action : menu->actions()) {
        if (isPasteItem(action)) {
            // However Qt wired the item to the field, by name or by pointer;
            // the menu's own connection, which closes it, stays.
            QObject::disconnect(action, &QAction::triggered, edit, nullptr);
            QObject::connect(action, &QAction::triggered, edit, paste);
            return true;
        }
    }
    return false;
}
