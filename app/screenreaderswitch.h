#pragma once

class QApplication;

// A screen reader turned on while the program runs is answered too.
//
// Qt 6.4 asks the desktop's accessibility bus once, as its AT-SPI bridge
// starts, whether a screen reader is on (org.a11y.Status, ScreenReaderEnabled
// or IsEnabled), and never again: started before Orca, the program stayed
// silent to it. The bus announces each change of those properties; on each,
// the bridge is made to ask again, which is what Qt itself does when the bus
// appears. Later Qt versions follow the properties themselves; the bridge's
// connection is then not found here, and nothing is done.
//
// Call once, right after the application object is made and before any
// window: the bridge is made now, so that its connection can be recognised.
void followScreenReaderStatus(QApplication &application);
