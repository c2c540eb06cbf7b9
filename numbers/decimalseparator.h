#pragma once

#include <QChar>

// The one decimal separator of the process. Every conversion reads it at the
// moment it runs. Used from the user-interface thread only.
QChar decimalSeparator();
void setDecimalSeparator(QChar separator);

// Takes the first character of the system locale's decimal point, "." when the
// locale gives none. Called at start-up and again when the locale changes.
void readDecimalSeparatorFromSystem();
