#pragma once

#include <QChar>
#include <QString>

// What the key filters of the numeric fields let through.
inline const QString kAllowedDigitsComma = QStringLiteral("0123456789,");
inline const QString kAllowedDigits = QStringLiteral("0123456789");

// Backspace (8) always passes; otherwise c must be in the allowed set.
bool isAllowedChar(QChar c, const QString &allowedSet);
