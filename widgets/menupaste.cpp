#include "widgets/menupaste.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

// Serves Qt 6.4, whose line edit wires its menu's Paste item to
// QLineEdit::paste (by pointer or by name); Qt has no public way to change
// what that item does. Other versions keep Qt's own item.
bool replaceMenuPaste(QMenu *menu, QLineEdit *edit, const std::function<void()> &paste)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    for (QAction *action : menu->actions()) {
        if (QObject::disconnect(action, &QAction::triggered, edit, &QLineEdit::paste)
            || QObject::disconnect(action, SIGNAL(triggered()), edit, SLOT(paste()))) {
            QObject::connect(action, &QAction::triggered, edit, paste);
            return true;
        }
    }
#else
    Q_UNUSED(menu);
    Q_UNUSED(edit);
    Q_UNUSED(paste);
#endif
    return false;
}
