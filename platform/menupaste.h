#pragma once

#include <functional>

class QLineEdit;
class QMenu;

// Puts `paste` in place of the field's own paste behind the Paste item of
// `menu`, the menu made by edit->createStandardContextMenu(). Returns false,
// and leaves the menu as it is, where the item is not found.
bool replaceMenuPaste(QMenu *menu, QLineEdit *edit, const std::function<void()> &paste);
