#include "further/odometercalculator.h"

#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/fieldtext.h"

OdometerCalculator::OdometerCalculator(const Fields &fields)
    : m_f(fields)
{
}

void OdometerCalculator::compute(Notices &notices)
{
    const Number before = parseNumber(m_f.before.text());
    const Number after = parseNumber(m_f.after.text());

    if (isZeroText(m_f.before.text())) {
        notices.information(QStringLiteral("Musíte zadat stav tachometru před jízdou!"));
        return;
    }
    if (isZeroText(m_f.after.text())) {
        notices.information(QStringLiteral("Musíte zadat stav tachometru po jízdě!"));
        return;
    }
    m_f.difference.setText(generalText(sub(after, before)));
}

void OdometerCalculator::clear()
{
    m_f.before.setText(QStringLiteral("0"));
    m_f.after.setText(QStringLiteral("0"));
    m_f.difference.setText(QStringLiteral("0"));
}
