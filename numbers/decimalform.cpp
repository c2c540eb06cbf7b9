#include "numbers/decimalform.h"

#include "numbers/clocale.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFormDigits = 18;

// The 18 significant digits of |x| and its exponent P, from glibc's exact
// binary-to-decimal conversion.
struct Digits18
{
    bool zero = true;
    bool negative = false;
    int exponent = 0;
    char digits[kFormDigits] = {};
};

Digits18 digits18(Number x)
{
    Digits18 result;
    const Number magnitude = std::fabs(x);
    if (!std::isfinite(x) || !(magnitude >= std::numeric_limits<Number>::min()))
        return result;

    char text[64];
    {
        const CLocaleScope cLocale;
        std::snprintf(text, sizeof text, "%.*Le", kFormDigits - 1, magnitude);
    }

    // "d.ddddddddddddddddde+XX"; only the digits are taken from the mantissa, so
    // the radix character does not matter.
    const char *p = text;
    int count = 0;
    for (; *p != '\0' && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && count < kFormDigits)
            result.digits[count++] = *p;
    }
    if (*p != 'e' || count != kFormDigits)
        std::abort(); // glibc always writes this shape for a finite number
    result.exponent = int(std::strtol(p + 1, nullptr, 10)) + 1;
    result.negative = std::signbit(x);
    result.zero = false;
    return result;
}

} // namespace

int decimalExponent(Number x)
{
    return digits18(x).exponent;
}

DecimalForm decimalForm(Number x, int k)
{
    const Digits18 all = digits18(x);
    if (all.zero || k < 0)
        return {};

    DecimalForm form;
    form.exponent = all.exponent;
    form.digits = QByteArray(all.digits, kFormDigits);
    if (k < kFormDigits) {
        const bool roundUp = form.digits.at(k) >= '5';
        form.digits.truncate(k);
        if (roundUp) {
            qsizetype i = k - 1;
            while (i >= 0 && form.digits.at(i) == '9') {
                form.digits[i] = '0';
                --i;
            }
            if (i < 0) {
                form.digits = "1";
                ++form.exponent;
            } else {
                ++form.digits[i];
            }
        }
    }
    while (!form.digits.isEmpty() && form.digits.back() == '0')
        form.digits.chop(1);
    if (form.digits.isEmpty())
        return {};
    form.negative = all.negative;
    return form;
}
