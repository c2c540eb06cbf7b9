#pragma once

class QApplication;

// Title, style, fonts, Qt's own translations, the decimal separator and the
// application-wide event handling (no tool-tips, locale changes). Called once
// before the main window is created, by the program and by the widget tests
// alike.
void setUpApplication(QApplication &app);
