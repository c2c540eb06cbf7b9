#pragma once

#include "numbers/decimalform.h"
#include "numbers/number.h"

#include <QString>

// Text to number. Leading and trailing spaces (only the space character),
// an optional sign, digits with at most one current decimal separator, and an
// optional exponent that is read only until it reaches 500. A magnitude beyond
// the extended range is not a number; one below its normal range gives zero or
// a denormal. Throws EConvertError carrying the text exactly as given.
Number parseNumber(const QString &text);

// Number to text with 15 significant digits: exponent form ("1E15",
// "1,2345E-5") when the decimal exponent P > 15 or P < -3, never "-0",
// "INF", "-INF" and "NAN" for values that are not finite.
QString generalText(Number value);

// Rounds to the nearest double; EOverflow when the magnitude is beyond the
// double range.
double toDouble(Number value);

// The text of the format "%*.*f" with width 0 and the given number of
// decimals: rounded from the exact 18-digit decimal form, a half away from
// zero, no sign on a result of zero, exponent form from 10^18 on. Decimals
// are limited to 0..18; with 0 no separator is written.
QString fixedText(double value, int decimals);
