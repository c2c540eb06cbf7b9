#include "further/fillupcalculator.h"

#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/fieldtext.h"

FillUpCalculator::FillUpCalculator(const Fields &fields)
    : m_f(fields)
{
}

void FillUpCalculator::compute(Notices &notices, const std::function<void()> &runFillUpStep)
{
    const Number readingA = parseNumber(m_f.readingA.text());
    const Number readingB = parseNumber(m_f.readingB.text());
    const Number litres = parseNumber(m_f.litres.text());

    // The texts are compared, so 1250 and 1250,0 pass here and fail later in
    // the division.
    if (m_f.readingA.text() == m_f.readingB.text())
        notices.error(kSameReadings);
    else if (zeroTestsPass({{m_f.readingA, kNeedReadingA}, {m_f.readingB, kNeedReadingB},
                               {m_f.litres, kNeedLitresAtB}},
                 notices))
        m_f.litresHidden.setText(generalText(litres));

    m_f.distanceHidden.setText(generalText(sub(readingB, readingA)));
    runFillUpStep();
}

void FillUpCalculator::fillUpStep()
{
    const Number litres = parseNumber(m_f.litresHidden.text());
    const Number distance = parseNumber(m_f.distanceHidden.text());
    m_f.consumption.setText(generalText(div(mul(litres, 100), distance)));
    fixedTextOfField(m_f.consumption, 2, kSuffixLitres);
    // Distance and litres are shown as they were computed, without fixed text.
    m_f.distanceShown.setText(m_f.distanceHidden.text() + kSuffixKm);
    m_f.litresShown.setText(m_f.litresHidden.text() + kSuffixLitres);
}

void FillUpCalculator::clear()
{
    m_f.readingA.setText(QStringLiteral("0"));
    m_f.readingB.setText(QStringLiteral("0"));
    m_f.litres.setText(QStringLiteral("0"));
    m_f.distanceShown.setText(QStringLiteral("0 km"));
    m_f.litresShown.setText(QStringLiteral("0 l"));
    m_f.consumption.setText(QStringLiteral("0,00 l"));
    m_f.litresHidden.setText(QStringLiteral("0"));
    m_f.distanceHidden.setText(QStringLiteral("0"));
}
