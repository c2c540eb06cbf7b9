// Property fuzzer for the number conversions: every text either parses or
// raises the conversion fault with its exact message; a general text parses
// back to itself; a fixed text has exactly the decimals asked for.
#include "numbers/conversions.h"
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "property broken: %s for [%s]\n", what, text.toUtf8().constData());
    std::abort();
}

void checkFixed(Number value, int decimals, const QString &source)
{
    double d = 0;
    try {
        d = toDouble(value);
    } catch (const EOverflow &) {
        return;
    }
    const QString fixed = fixedText(d, decimals);
    if (fixed.contains(QLatin1Char('E')))
        return; // exponent form from 10^18 on
    const qsizetype sep = fixed.indexOf(decimalSeparator());
    if (sep < 0 || fixed.size() - sep - 1 != decimals)
        fail("fixed text decimals", source);
    if (fixed.startsWith(QLatin1Char('-'))) {
        QString rest = fixed.mid(1);
        rest.remove(QLatin1Char('0'));
        if (rest == QString(decimalSeparator()))
            fail("negative zero in fixed text", source);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    setDecimalSeparator(data[0] & 1 ? QChar(u'.') : QChar(u','));
    const QString text
        = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    Number value = 0;
    try {
        value = parseNumber(text);
    } catch (const EConvertError &fault) {
        if (fault.message()
            != QLatin1Char('\'') + text + QStringLiteral("' is not a valid floating point value"))
            fail("conversion message", text);
        return 0;
    }
    const QString general = generalText(value);
    Number again = 0;
    try {
        again = parseNumber(general);
    } catch (const Fault &) {
        fail("general text does not parse", text);
    }
    if (generalText(again) != general)
        fail("general text round trip", text);
    checkFixed(value, 1, text);
    checkFixed(value, 2, text);
    return 0;
}
