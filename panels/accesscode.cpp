#include "panels/accesscode.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <sys/stat.h>

namespace {

// QSettings opens its file with a blocking open and reads it to the end: a
// named pipe would hold the page until someone wrote into it, a device would
// be read for ever, and a file of gigabytes would freeze the page while it
// filled the memory. Only a regular file of a settings file's size is read;
// a link counts as what it points to, as it does for QSettings.
constexpr off_t kLargestSettingsFile = 64 * 1024;

bool isReadableSettingsFile(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode)
        && status.st_size <= kLargestSettingsFile;
}

} // namespace

QString AccessCode::settingsFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Jezdomat/Jezdomat.conf");
}

QString AccessCode::read()
{
    const QString file = settingsFile();
    if (file.isEmpty() || !isReadableSettingsFile(file))
        return kBuiltIn;
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant code = settings.value(QStringLiteral("access/code"));
    // Written without quotes, a code with a comma reads as a list of texts;
    // @Invalid() and a value that cannot be decoded read as no value at all.
    // None of them is a code anybody could type.
    if (code.metaType().id() != QMetaType::QString)
        return kBuiltIn;
    return code.toString();
}
