#include "panels/accesscode.h"

#include "base/fd.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace {

// A settings file is a few lines; a file of gigabytes would freeze the page
// while it filled the memory.
constexpr off_t kLargestSettingsFile = 64 * 1024;

std::function<void()> &stepHook()
{
    static std::function<void()> hook;
    return hook;
}

// The file's bytes, or nothing when it is no regular file or larger than a
// settings file can be. The name is resolved once: whatever takes its place
// afterwards is never opened. Opening without blocking keeps a named pipe
// from holding the page until someone writes into it, and a device is
// refused by what the open descriptor is, before a byte is read.
std::optional<QByteArray> readSettingsFile(const QString &path)
{
    const Fd file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return std::nullopt;
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size > kLargestSettingsFile)
        return std::nullopt;
    if (const auto &hook = stepHook())
        hook();
    // One byte more than the limit tells a file that grew since fstat.
    QByteArray bytes(kLargestSettingsFile + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    if (got > kLargestSettingsFile)
        return std::nullopt;
    bytes.truncate(got);
    return bytes;
}

// QSettings reads only files it opens by name. It is given the bytes read
// above in a memory file of this process, so that it parses them exactly as
// it would parse the settings file. QSettings keeps what it read of a name
// and reads it again only when the size or the time of change differ; each
// memory file gets a time of its own, since the next one may reuse the name.
QVariant codeIn(const QByteArray &bytes)
{
    const Fd memory(::memfd_create("Jezdomat.conf", MFD_CLOEXEC));
    if (memory.get() < 0
        || ::write(memory.get(), bytes.constData(), size_t(bytes.size())) != bytes.size())
        return {};
    static time_t reads = 0;
    const timespec times[2] = {{0, UTIME_OMIT}, {++reads, 0}};
    if (::futimens(memory.get(), times) != 0)
        return {};
    const QSettings settings(
        QStringLiteral("/proc/self/fd/%1").arg(memory.get()), QSettings::IniFormat);
    return settings.value(QStringLiteral("access/code"));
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
    const std::optional<QByteArray> bytes = file.isEmpty() ? std::nullopt : readSettingsFile(file);
    if (!bytes)
        return kBuiltIn;
    const QVariant code = codeIn(*bytes);
    // Written without quotes, a code with a comma reads as a list of texts;
    // @Invalid() and a value that cannot be decoded read as no value at all.
    // None of them is a code anybody could type.
    if (code.metaType().id() != QMetaType::QString)
        return kBuiltIn;
    return code.toString();
}

void AccessCode::setStepHook(std::function<void()> hook)
{
    stepHook() = std::move(hook);
}
