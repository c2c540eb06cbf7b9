#pragma once

#include <QString>

// The code that opens the service view of the about page. It is the setting
// "code" in the group "access" of one file, Jezdomat/Jezdomat.conf in the
// user's configuration folder, and the built-in code where that file or the
// setting is missing or cannot be read as one text, and where the file is no
// regular file or is larger than 64 KiB. Only read: the program
// stores nothing.
namespace AccessCode {

inline const QString kBuiltIn = QStringLiteral("q48-dilnak");

// The settings file: $XDG_CONFIG_HOME/Jezdomat/Jezdomat.conf, by default
// under ~/.config.
QString settingsFile();

// The code as the settings give it. An empty text is a code that opens
// nothing.
QString read();

} // namespace AccessCode
