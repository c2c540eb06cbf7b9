#include "panels/accesscode.h"

#include "base/fd.h"

#include <QByteArrayView>
#include <QDataStream>
#include <QFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVariant>

#include <fcntl.h>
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

// What the settings file gives: no settings file at the name (nothing there,
// or something that is no settings file), a settings file whose bytes could
// not be read, or its bytes.
struct SettingsFile
{
    enum class State { None, Unreadable, Read };
    State state = State::None;
    QByteArray bytes;
};

// Reads up to one byte more than a settings file may hold, so that a file
// that grew since fstat shows it.
std::optional<QByteArray> readBytes(int fd)
{
    QByteArray bytes(kLargestSettingsFile + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// The name is resolved once, with O_PATH, which opens nothing: a device's
// driver is never called, so a tape does not rewind and a serial line keeps
// its DTR, and a named pipe cannot hold the page. Only what fstat shows to be
// a regular file of a settings file's size is then opened for reading, and
// it is that same file: the kernel's link /proc/self/fd/N reopens the file
// that the O_PATH descriptor holds, whatever has taken its place at the name
// meanwhile. Without /proc (a sandbox may mount none) the name is opened
// again in the folder already opened, without following a link, and must
// still be the same file; a link at the name is then not followed a second
// time, and its file counts as unreadable. A device node cannot be put at the
// name in that moment without privilege, and a named pipe is not waited for.
SettingsFile readSettingsFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const qsizetype slash = name.lastIndexOf('/');
    if (slash < 0)
        return {};
    const QByteArray leaf = name.sliced(slash + 1);
    const Fd folder(
        ::open(slash == 0 ? "/" : name.first(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const Fd located(
        folder.get() < 0 ? -1 : ::openat(folder.get(), leaf.constData(), O_PATH | O_CLOEXEC));
    struct stat found = {};
    if (located.get() < 0 || ::fstat(located.get(), &found) != 0 || !S_ISREG(found.st_mode)
        || found.st_size > kLargestSettingsFile)
        return {};
    if (const auto &hook = stepHook())
        hook();

    constexpr int kReading = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Fd file(::open(
        QByteArray("/proc/self/fd/" + QByteArray::number(located.get())).constData(), kReading));
    if (file.get() < 0 && errno == ENOENT)
        file = Fd(::openat(folder.get(), leaf.constData(), kReading | O_NOFOLLOW));
    struct stat opened = {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || opened.st_dev != found.st_dev
        || opened.st_ino != found.st_ino)
        return {SettingsFile::State::Unreadable, {}};
    std::optional<QByteArray> bytes = readBytes(file.get());
    if (!bytes)
        return {SettingsFile::State::Unreadable, {}};
    if (bytes->size() > kLargestSettingsFile)
        return {};
    return {SettingsFile::State::Read, std::move(*bytes)};
}

// The INI form, read as QSettings reads the files it writes.

bool isIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The next line from `at` on, without the blanks and line breaks before it
// and without comment lines; false at the end. A line ends at a line break
// or a ";" outside quotes; a quoted text goes on across line breaks, and a
// backslash takes the character after it, a line break too. `equals` is the
// place in the line of its first "=" outside quotes, or -1.
bool nextIniLine(QByteArrayView data, qsizetype &at, QByteArrayView &line, qsizetype &equals)
{
    qsizetype start = at;
    while (start < data.size() && isIniSpace(data.at(start)))
        ++start;
    equals = -1;
    bool inQuotes = false;
    qsizetype i = start;
    while (i < data.size()) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!inQuotes && equals < 0)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char escaped = data.at(i++);
                // A backslash at the end of a line joins the next one, over
                // "\r\n" and "\n\r" as well.
                if (i < data.size()
                    && ((escaped == '\n' && data.at(i) == '\r')
                        || (escaped == '\r' && data.at(i) == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < data.size() && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < data.size() && isIniSpace(data.at(i)))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    at = i;
    line = data.sliced(start, i - start);
    if (equals >= 0)
        equals -= start;
    return !line.isEmpty();
}

// A group's or key's name: "%XX" and "%UXXXX" stand for a character, and a
// backslash for the "/" between a group and its key.
QString iniName(QByteArrayView raw)
{
    const QString decoded = QString::fromUtf8(raw);
    QString name;
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == decoded.size() - 1) {
            name += c;
            ++i;
            continue;
        }
        const bool wide = decoded.at(i + 1) == u'U';
        const qsizetype first = i + (wide ? 2 : 1);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = first + digits <= decoded.size();
        const ushort code = ok ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            name += u'%';
            ++i;
            continue;
        }
        name += QChar(code);
        i = first + digits;
    }
    return name;
}

void chopBlanks(QString &text, qsizetype keep)
{
    while (text.size() > keep && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

int digitOf(char c, int base)
{
    const int digit = c >= '0' && c <= '9' ? c - '0'
        : c >= 'a' && c <= 'f'             ? c - 'a' + 10
        : c >= 'A' && c <= 'F'             ? c - 'A' + 10
                                           : 99;
    return digit < base ? digit : -1;
}

// The text of a value, or nothing when it is a list: an unquoted "," parts
// the items. Blanks around an unquoted text go; quotes keep them and are
// dropped. Escapes are C's, with "\x" taking every hex digit that follows and
// "\0" every octal one.
std::optional<QString> iniText(QByteArrayView value)
{
    QString text;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && (value.at(i) == ' ' || value.at(i) == '\t'))
            ++i;
    };
    skipBlanks();
    qsizetype keep = 0; // what a trailing blank cut may not reach
    while (i < value.size()) {
        const char c = value.at(i);
        if (c == '\\') {
            if (++i >= value.size())
                return text;
            const char escaped = value.at(i++);
            static constexpr std::pair<char, char16_t> kEscapes[] = {{'a', u'\a'}, {'b', u'\b'},
                {'f', u'\f'}, {'n', u'\n'}, {'r', u'\r'}, {'t', u'\t'}, {'v', u'\v'}, {'"', u'"'},
                {'?', u'?'}, {'\'', u'\''}, {'\\', u'\\'}};
            bool simple = false;
            for (const auto &[letter, character] : kEscapes)
                if (escaped == letter) {
                    text += QChar(character);
                    simple = true;
                }
            if (simple) {
                keep = text.size();
                continue;
            }
            const int base = escaped == 'x' ? 16 : digitOf(escaped, 8) >= 0 ? 8 : 0;
            if (base == 0 && (escaped == '\n' || escaped == '\r')) {
                if (i < value.size() && (value.at(i) == '\n' || value.at(i) == '\r')
                    && value.at(i) != escaped)
                    ++i;
            } else if (base != 0) {
                char16_t code = base == 8 ? char16_t(digitOf(escaped, 8)) : 0;
                if (base == 16 && (i >= value.size() || digitOf(value.at(i), 16) < 0)) {
                    // "\x" without a digit stands for nothing.
                    if (i >= value.size())
                        return text;
                } else {
                    for (int digit; i < value.size() && (digit = digitOf(value.at(i), base)) >= 0;
                         ++i)
                        code = char16_t(code * base + digit);
                    text += QChar(code);
                }
            }
            keep = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                keep = text.size();
            }
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            qsizetype end = i + 1;
            while (end < value.size() && value.at(end) != '\\' && value.at(end) != '"'
                && value.at(end) != ',')
                ++end;
            text += fromUtf8(value.sliced(i, end - i));
            i = end;
        }
    }
    if (!quoted)
        chopBlanks(text, keep);
    return text;
}

// How many items QSettings finds between the parentheses of "@Rect(...)",
// "@Size(...)" and "@Point(...)": one for each blank and each ")".
qsizetype argumentCount(const QString &text)
{
    const qsizetype open = text.indexOf(u'(');
    return text.sliced(open + 1).count(u' ') + text.sliced(open + 1).count(u')');
}

// A value that QSettings reads as one text, as that text; nothing for any
// other type. A value starting with "@" names a type, "@@" is a text that
// starts with "@", and a type whose arguments do not fit is a text.
std::optional<QString> textOf(const QString &value)
{
    if (!value.startsWith(u'@'))
        return value;
    if (value.endsWith(u')')) {
        if (value.startsWith(u"@ByteArray(") || value == u"@Invalid()")
            return std::nullopt;
        if (value.startsWith(u"@String("))
            return value.sliced(8).chopped(1);
        const bool dateTime = value.startsWith(u"@DateTime(");
        if (dateTime || value.startsWith(u"@Variant(")) {
            QByteArray stored = value.sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&stored, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant variant;
            stream >> variant;
            if (variant.metaType().id() != QMetaType::QString)
                return std::nullopt;
            return variant.toString();
        }
        for (const auto &[type, count] :
            {std::pair(u"@Rect(", 4), std::pair(u"@Size(", 2), std::pair(u"@Point(", 2)})
            if (value.startsWith(type) && argumentCount(value) == count)
                return std::nullopt;
    }
    if (value.startsWith(u"@@"))
        return value.sliced(1);
    return value;
}

// The code the file gives: the last key "code" of the group "access", where
// it is one text. A group may come back further down; "[General]" is the
// group of keys without one.
std::optional<QString> codeIn(QByteArrayView data)
{
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    std::optional<QByteArrayView> found;
    bool inAccess = false;
    qsizetype at = 0;
    QByteArrayView line;
    qsizetype equals = -1;
    while (nextIniLine(data, at, line, equals)) {
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArrayView group = line.sliced(1, (close < 0 ? line.size() : close) - 1);
            inAccess = iniName(group.trimmed()) == u"access";
        } else if (inAccess && equals >= 0 && iniName(line.first(equals).trimmed()) == u"code") {
            found = line.sliced(equals + 1);
        }
    }
    if (!found)
        return std::nullopt;
    const std::optional<QString> text = iniText(*found);
    return text ? textOf(*text) : std::nullopt;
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
    const SettingsFile settings = file.isEmpty() ? SettingsFile() : readSettingsFile(file);
    switch (settings.state) {
    case SettingsFile::State::None:
        return kBuiltIn;
    case SettingsFile::State::Unreadable:
        // The file may set a code; the built-in one must not open the view
        // in its place.
        return QString();
    case SettingsFile::State::Read:
        break;
    }
    // Written without quotes, a code with a comma reads as a list of texts;
    // @Invalid() and a value of another type are no text. None of them is a
    // code anybody could type.
    return codeIn(settings.bytes).value_or(kBuiltIn);
}

void AccessCode::setStepHook(std::function<void()> hook)
{
    stepHook() = std::move(hook);
}
