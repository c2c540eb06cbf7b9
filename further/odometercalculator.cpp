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

    if (!zeroTestsPass({{m_f.before, kNeedBefore}, {m_f.after, kNeedAfter}}, notices))
        return;
    m_f.difference.setText(generalText(sub(after, before)));
}

void OdometerCalculator::clear()
{
    m_f.before.setText(QStringLiteral("0"));
    m_f.after.setText(QStringLiteral("0"));
    m_f.difference.setText(QStringLiteral("0"));
}
