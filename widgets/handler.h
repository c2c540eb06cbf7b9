#pragma once

#include <functional>

class QWidget;

// Runs one handler of the window. A fault that ends it is reported here, in
// the one place, with the failure report owned by `owner`; nothing escapes
// into the event loop. Returns whether the handler ran to its end.
bool runHandler(QWidget *owner, const std::function<void()> &handler);
