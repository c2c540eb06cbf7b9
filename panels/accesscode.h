#pragma once

#include <QString>

#include <functional>

// The code that opens the service view of the about page. It is the setting
// "code" in the group "access" of one file, Jezdomat/Jezdomat.conf in the
// user's configuration folder, in the INI form that QSettings writes. The
// built-in code holds where that file or the setting is missing or is no one
// text, and where the file is no regular file or is larger than 64 KiB. A
// settings file that is there but cannot be read opens the view with no code.
// The file is located once and read as that file alone. Only read: the
// program stores nothing.
namespace AccessCode {

inline const QString kBuiltIn = QStringLiteral("q48-dilnak");

// The settings file: $XDG_CONFIG_HOME/Jezdomat/Jezdomat.conf, by default
// under ~/.config.
QString settingsFile();

// The code as the settings give it. An empty text is a code that opens
// nothing.
QString read();

// Runs between the check of the opened file and the read of its bytes, so a
// test can swap the file at the name in that moment; none when empty.
void setStepHook(std::function<void()> hook);

} // namespace AccessCode
