#pragma once

#include "numbers/number.h"

#include <QByteArray>

// A number as 0,d1d2...dn x 10^exponent with at most 18 significant digits,
// d1 never 0, no trailing zeros. Zero has no digits, exponent 0 and no sign.
struct DecimalForm
{
    bool negative = false;
    int exponent = 0;
    QByteArray digits;

    bool isZero() const { return digits.isEmpty(); }
    friend bool operator==(const DecimalForm &, const DecimalForm &) = default;
};

// The exponent of the exact 18-digit form of x (rounded to nearest, ties to
// even); 0 when x is zero or below the normal extended range.
int decimalExponent(Number x);

// The 18-digit form of x cut after k digits: the digit after the cut alone
// decides, so a half goes up in magnitude. k < 0 gives zero, k >= 18 keeps all
// 18 digits. Zero, denormal and non-finite x give zero.
DecimalForm decimalForm(Number x, int k);
