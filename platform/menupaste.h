#pragma once

#include <functional>

class QLineEdit;
class QMenu;

// The program's own paste behind the Paste item of a line edit's own context
// menu, whose items Qt names and connects in its own way.
namespace MenuPaste {

// Puts `paste` in place of the field's own paste behind the Paste item of
// `menu`, the menu made by edit->createStandardContextMenu(). Returns false,
// and leaves the menu as it is, where the item is not found.
bool replace(QMenu *menu, QLineEdit *edit, const std::function<void()> &paste);

} // namespace MenuPaste
