#include "numbers/conversions.h"

#include "numbers/clocale.h"
#include "numbers/decimalseparator.h"
#include "numbers/faults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Only the ASCII digits count; QChar::isDigit() would admit other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reading stops once the exponent reaches this, so a further digit is left
// over and makes the text not a number.
constexpr int kExponentCutOff = 500;

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// "d1,d2...dnE-x"
QString exponentText(const DecimalForm &form, QChar separator)
{
    QString text;
    if (form.negative)
        text += u'-';
    text += QLatin1Char(form.digits.front());
    if (form.digits.size() > 1) {
        text += separator;
        text += QLatin1StringView(form.digits.mid(1));
    }
    text += u'E';
    const int power = form.exponent - 1;
    if (power < 0)
        text += u'-';
    text += QString::number(std::abs(power));
    return text;
}

} // namespace

Number parseNumber(const QString &text)
{
    const QChar separator = decimalSeparator();
    const qsizetype length = text.size();
    qsizetype i = 0;

    while (i < length && text[i] == u' ')
        ++i;

    bool negative = false;
    if (i < length && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    // The significand in the "C" form that strtold reads.
    std::string significand;
    bool anyDigit = false;
    const qsizetype significandStart = i;
    while (i < length && isAsciiDigit(text[i])) {
        significand += char(text[i].unicode());
        anyDigit = true;
        ++i;
    }
    if (i < length && text[i] == separator) {
        significand += '.';
        ++i;
        while (i < length && isAsciiDigit(text[i])) {
            significand += char(text[i].unicode());
            anyDigit = true;
            ++i;
        }
    }
    if (i == significandStart)
        throw EConvertError(text);

    int exponent = 0;
    bool negativeExponent = false;
    if (i < length && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        if (i < length && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        while (i < length && isAsciiDigit(text[i]) && exponent < kExponentCutOff) {
            exponent = exponent * 10 + (text[i].unicode() - u'0');
            ++i;
        }
    }

    while (i < length && text[i] == u' ')
        ++i;
    if (i != length)
        throw EConvertError(text);

    // A lone separator is zero.
    if (!anyDigit)
        return negative ? -Number(0) : Number(0);

    significand += 'e';
    if (negativeExponent)
        significand += '-';
    significand += std::to_string(exponent);

    errno = 0;
    char *end = nullptr;
    const Number magnitude = strtold_l(significand.c_str(), &end, cNumericLocale());
    const bool overflow = errno == ERANGE && std::isinf(magnitude);
    if (end != significand.c_str() + significand.size() || overflow)
        throw EConvertError(text);
    return negative ? -magnitude : magnitude;
}

QString generalText(Number value)
{
    if (!std::isfinite(value))
        return nonFiniteText(double(value));

    const DecimalForm form = decimalForm(value, 15);
    if (form.isZero())
        return QStringLiteral("0");

    const QChar separator = decimalSeparator();
    const int power = form.exponent;
    if (power > 15 || power < -3)
        return exponentText(form, separator);

    QString text;
    if (form.negative)
        text += u'-';
    const QLatin1StringView digits(form.digits);
    if (power <= 0) {
        text += u'0';
        text += separator;
        text += QString(-power, u'0');
        text += digits;
    } else {
        text += digits.left(power);
        if (digits.size() < power)
            text += QString(power - digits.size(), u'0');
        if (digits.size() > power) {
            text += separator;
            text += digits.mid(power);
        }
    }
    return text;
}

double toDouble(Number value)
{
    const double rounded = double(value);
    if (std::isinf(rounded) && std::isfinite(value))
        throw EOverflow();
    return rounded;
}

QString fixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);

    decimals = std::clamp(decimals, 0, 18);
    const QChar separator = decimalSeparator();
    const int power = decimalExponent(value);
    const DecimalForm form = decimalForm(value, power + decimals);
    if (power > 18)
        return exponentText(form, separator);

    QString text;
    if (form.negative)
        text += u'-';
    const QLatin1StringView digits(form.digits);
    const int point = form.exponent;

    QString fraction;
    if (point <= 0) {
        text += u'0';
        fraction += QString(std::min(-point, decimals), u'0');
        fraction += digits;
    } else {
        text += digits.left(point);
        if (digits.size() < point)
            text += QString(point - digits.size(), u'0');
        if (digits.size() > point)
            fraction += digits.mid(point);
    }
    if (decimals > 0) {
        fraction.truncate(decimals);
        text += separator;
        text += fraction;
        text += QString(decimals - fraction.size(), u'0');
    }
    return text;
}
