#include "further/tankconsumptioncalculator.h"

#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/fieldtext.h"

TankConsumptionCalculator::TankConsumptionCalculator(const Fields &fields)
    : m_f(fields)
{
}

void TankConsumptionCalculator::compute(Notices &notices)
{
    const Number capacity = parseNumber(m_f.capacity.text());
    const Number reserve = parseNumber(m_f.reserve.text());
    const Number kilometres = parseNumber(m_f.kilometres.text());

    // Only the text "0" is refused; a reserve larger than the capacity is not.
    if (zeroTestsPass({{m_f.capacity, kNeedCapacity}, {m_f.reserve, kNeedReserve},
                          {m_f.kilometres, kNeedKilometres}},
            notices))
        m_f.consumption.setText(generalText(div(mul(sub(capacity, reserve), 100), kilometres)));

    fixedTextOfField(m_f.consumption, 2, QString(), &m_f.consumptionShown, kSuffixLitres);
}

void TankConsumptionCalculator::clear()
{
    m_f.capacity.setText(QStringLiteral("0"));
    m_f.reserve.setText(QStringLiteral("0"));
    m_f.kilometres.setText(QStringLiteral("0"));
    m_f.consumptionShown.setText(QStringLiteral("0,00 l"));
    m_f.consumption.setText(QStringLiteral("0"));
}
