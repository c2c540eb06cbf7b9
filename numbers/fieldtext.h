#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

#include <QString>

#include <initializer_list>

// Unit suffixes, appended to a field's text as they stand.
inline const QString kSuffixLitres = QStringLiteral(" l");
inline const QString kSuffixKm = QStringLiteral(" km");
// A crown amount has one decimal; the appended "0" makes it look like two.
inline const QString kSuffixCrowns = QStringLiteral("0 Kč");
inline const QString kSuffixCrownsHidden = QStringLiteral("0");
inline const QString kSuffixKc = QStringLiteral(" Kč");

// The zero test of the calculators: only the exact text "0" is zero.
bool isZeroText(const QString &text);

// One zero test: a field whose text must not be "0", and the information the
// user gets when it is.
struct ZeroTest
{
    const TextField &field;
    QString message;
};

// Runs the zero tests in order; the first field whose text is "0" shows its
// information and ends the tests. Answers whether every test passed.
bool zeroTestsPass(std::initializer_list<ZeroTest> tests, Notices &notices);

// The second pass over a result field, step by step, each step reading the
// field anew: parse its text, round to a double, write the fixed text with the
// given decimals, append the suffix to the field's text. Then, with a partner,
// the field's text followed by partnerSuffix goes into the partner.
// A fault (EConvertError, EOverflow) stops it with the earlier writes standing.
void fixedTextOfField(TextField &field, int decimals, const QString &suffix,
    TextField *partner = nullptr, const QString &partnerSuffix = QString());

// The second pass over a crown amount: the fixed text with one decimal, a "0"
// that makes it look like two, and " Kč". Without a partner the field shows
// all of it; with one, the field keeps the bare amount and the partner shows
// it with " Kč". From 10^18 on the fixed text is in exponent form ("2,604E19"),
// which has no decimals to complete and gets no "0", so that the amount
// parses back to the same value at the next press.
void crownsOfField(TextField &field, TextField *partner = nullptr);
