#pragma once

class QApplication;

// A screen reader turned on while the program runs is answered too: Qt 6.4
// asks the accessibility bus whether one is on only as its bridge starts, and
// is made to ask again; Qt 6.5 and later follow the bus themselves.
//
// Call once, right after the application object is made and before any
// window: the bridge is made now, so that its connection can be recognised.
namespace ScreenReaderStatus {

void follow(QApplication &application);

} // namespace ScreenReaderStatus
