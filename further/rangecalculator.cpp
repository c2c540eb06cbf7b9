#include "further/rangecalculator.h"

#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/fieldtext.h"

RangeCalculator::RangeCalculator(const Fields &fields)
    : m_f(fields)
{
}

void RangeCalculator::compute(Notices &notices)
{
    // Both inputs are parsed before any check, so a malformed text wins over a "0".
    const Number consumption = parseNumber(m_f.consumption.text());
    const Number litres = parseNumber(m_f.litres.text());

    if (zeroTestsPass({{m_f.consumption, kNeedConsumption}, {m_f.litres, kNeedLitres}}, notices))
        m_f.range.setText(generalText(mul(div(litres, consumption), 100)));

    fixedTextOfField(m_f.range, 2, QString(), &m_f.rangeShown, kSuffixKm);
}

void RangeCalculator::clear()
{
    m_f.consumption.setText(QStringLiteral("0"));
    m_f.litres.setText(QStringLiteral("0"));
    m_f.range.setText(QStringLiteral("0"));
    m_f.rangeShown.setText(QStringLiteral("0,00 km"));
}
