#include "numbers/fieldtext.h"

#include "numbers/conversions.h"

bool isZeroText(const QString &text)
{
    return text == u"0";
}

bool zeroTestsPass(std::initializer_list<ZeroTest> tests, Notices &notices)
{
    for (const ZeroTest &test : tests) {
        if (isZeroText(test.field.text())) {
            notices.information(test.message);
            return false;
        }
    }
    return true;
}

void fixedTextOfField(TextField &field, int decimals, const QString &suffix, TextField *partner,
    const QString &partnerSuffix)
{
    const double value = toDouble(parseNumber(field.text()));
    field.setText(fixedText(value, decimals));
    field.setText(field.text() + suffix);
    if (partner)
        partner->setText(field.text() + partnerSuffix);
}

void crownsOfField(TextField &field, TextField *partner)
{
    const double value = toDouble(parseNumber(field.text()));
    field.setText(fixedText(value, 1));
    const QString fixed = field.text();
    const bool exponentForm = fixed.contains(u'E');
    const QString secondDecimal = exponentForm ? QString() : kSuffixCrownsHidden;
    if (partner) {
        field.setText(fixed + secondDecimal);
        partner->setText(field.text() + kSuffixKc);
    } else {
        field.setText(fixed + secondDecimal + kSuffixKc);
    }
}
