#include "trip/reportfile.h"

#include "numbers/faults.h"
#include "trip/filewrites.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <stdexcept>

namespace ReportFile {

namespace {

// The number of bytes of the UTF-8 sequence that starts with `lead`; a stray
// continuation byte counts as one so that the conversion always moves on.
int utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

class Windows1250
{
public:
    Windows1250()
        : m_cd(iconv_open("WINDOWS-1250", "UTF-8"))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert UTF-8 to WINDOWS-1250");
    }
    ~Windows1250() { iconv_close(m_cd); }
    Windows1250(const Windows1250 &) = delete;
    Windows1250 &operator=(const Windows1250 &) = delete;

    void append(const QString &text, QByteArray &out)
    {
        QByteArray in = text.toUtf8();
        char *inPtr = in.data();
        size_t inLeft = static_cast<size_t>(in.size());
        // Windows-1250 never needs more than one byte per character, and a
        // UTF-8 character takes at least one byte: the input size is enough.
        QByteArray buffer(in.size() + 1, '\0');
        while (inLeft > 0) {
            char *outPtr = buffer.data();
            size_t outLeft = static_cast<size_t>(buffer.size());
            const size_t result = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer.constData(), buffer.size() - static_cast<qsizetype>(outLeft));
            if (result != static_cast<size_t>(-1))
                break;
            if (errno == E2BIG)
                continue;
            // EILSEQ (no such character in the code page) or EINVAL (a cut
            // sequence): the character is written as "?" and skipped.
            out.append('?');
            const size_t skip = std::min<size_t>(inLeft,
                static_cast<size_t>(utf8SequenceLength(static_cast<unsigned char>(*inPtr))));
            inPtr += skip;
            inLeft -= skip;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }

private:
    iconv_t m_cd;
};

} // namespace

QByteArray encode(const QStringList &lines)
{
    Windows1250 codec;
    QByteArray out;
    for (const QString &line : lines) {
        codec.append(line, out);
        out.append("\r\n");
    }
    return out;
}

namespace {

using FileWrites::Outcome;
using SaveTarget::Kind;

const QString kMixed = QStringLiteral("Původní obsah souboru %1 se nepodařilo vrátit - soubor teď "
                                      "může obsahovat část staré a část nové zprávy!");
// The report is there, whole, under its name; only the folder's flush, which
// makes the name last across a power cut, failed.
const QString kUnconfirmed = QStringLiteral("Zpráva je uložena v souboru %1, ale systém "
                                            "nepotvrdil její zápis na disk - při výpadku proudu "
                                            "se může ztratit!");

// Locate, choose, write, then commit or undo: each way of writing ends in
// one of the outcomes.
Outcome save(const SaveTarget::Found &target, const QByteArray &bytes, std::stop_token stop)
{
    const bool writable = target.kind != Kind::Refused
        && ::faccessat(target.folder.get(), target.name.constData(), W_OK, AT_EACCESS) == 0;
    switch (target.kind) {
    case Kind::New:
        return FileWrites::writeNew(target, bytes);
    case Kind::Existing: {
        const Outcome replaced
            = writable ? FileWrites::replace(target, bytes) : Outcome::CannotOpen;
        return replaced == Outcome::NotTried ? FileWrites::rewriteInPlace(target, bytes) : replaced;
    }
    case Kind::Stream:
        return writable ? FileWrites::writeStream(target, bytes, std::move(stop))
                        : Outcome::CannotOpen;
    case Kind::Refused:
        break;
    }
    return Outcome::CannotOpen;
}

} // namespace

void write(const QString &fileName, const QStringList &lines, std::stop_token stop)
{
    // A name whose bytes the locale cannot decode comes back from the dialog
    // with U+FFFD in their place: it names a file the user did not choose.
    const bool chosen = !fileName.contains(QChar::ReplacementCharacter);
    switch (!chosen ? Outcome::CannotOpen
                    : save(SaveTarget::locate(QFile::encodeName(fileName)), encode(lines),
                        std::move(stop))) {
    case Outcome::Written:
        return;
    case Outcome::Failed:
        throw Fault(QStringLiteral("Stream write error"));
    case Outcome::Mixed:
        throw Fault(QStringLiteral("Stream write error"), kMixed.arg(fileName));
    case Outcome::Unconfirmed:
        throw Fault(kUnconfirmed.arg(fileName));
    case Outcome::NotTried:
    case Outcome::CannotOpen:
        break;
    }
    throw Fault(QStringLiteral("Cannot create file %1").arg(fileName));
}

} // namespace ReportFile
