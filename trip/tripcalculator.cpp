#include "trip/tripcalculator.h"

#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/fieldtext.h"

#include <utility>

namespace {

const Number kHundred = 100;

void write(TextField &field, Number value)
{
    field.setText(generalText(value));
}

} // namespace

TripCalculator::TripCalculator(const TripFields &fields)
    : m_f(fields)
{
}

void TripCalculator::press(Notices &notices)
{
    // Everything is parsed before the first check, so a field that is not a
    // number ends the press before any message or write. The hidden fields
    // hold what the previous press left.
    const Number consumption = parseNumber(m_f.consumption.text());
    const Number price = parseNumber(m_f.fuelPrice.text());
    const Number km = parseNumber(m_f.kilometres.text());
    const Number trips = parseNumber(m_f.trips.text());
    const Number travellers = parseNumber(m_f.travellers.text());
    const Number oldFurther = parseNumber(m_f.furtherTotal.text());
    const Number oldComparison = parseNumber(m_f.comparisonTotal.text());
    const Number oldTotal = parseNumber(m_f.total.text());
    const Number furtherCount = parseNumber(m_f.furtherCount.text());
    const Number furtherAmount = parseNumber(m_f.furtherAmount.text());
    const Number comparisonCount = parseNumber(m_f.comparisonCount.text());
    const Number comparisonPrice = parseNumber(m_f.comparisonPrice.text());

    const auto fuelCost
        = [&] { return mul(mul(mul(div(consumption, kHundred), price), km), trips); };

    // A refused press keeps the old total; everything else is still computed.
    if (checksPass(notices))
        write(m_f.total, add(fuelCost(), oldFurther));

    write(m_f.consumptionPerKm, div(consumption, kHundred));
    write(m_f.costPerKm, mul(div(consumption, kHundred), price));
    write(m_f.fuelPerTrip, mul(div(consumption, kHundred), km));
    write(m_f.shareOfTotal, div(oldTotal, travellers));
    write(m_f.sharePerTrip, div(div(oldTotal, travellers), trips));
    write(m_f.distance, mul(km, trips));
    write(m_f.fuelUsed, mul(mul(div(consumption, kHundred), km), trips));
    write(m_f.comparisonTotal, mul(comparisonCount, comparisonPrice));
    write(m_f.comparisonResult, sub(add(fuelCost(), oldFurther), oldComparison));
    write(m_f.furtherTotal, mul(furtherCount, furtherAmount));

    fixedTexts();
}

// Only the first field whose text is exactly "0" speaks.
bool TripCalculator::checksPass(Notices &notices)
{
    return zeroTestsPass({{m_f.consumption, kNeedConsumption}, {m_f.fuelPrice, kNeedFuelPrice},
                             {m_f.kilometres, kNeedKilometres}, {m_f.trips, kNeedTrips},
                             {m_f.travellers, kNeedTravellers}},
        notices);
}

// Crown amounts get one decimal and a "0" after it; the hidden fields keep
// the bare amount and their shown partners add " Kč".
void TripCalculator::fixedTexts()
{
    crownsOfField(m_f.total, &m_f.totalShown);
    crownsOfField(m_f.costPerKm);
    fixedTextOfField(m_f.consumptionPerKm, 2, kSuffixLitres);
    fixedTextOfField(m_f.fuelPerTrip, 2, kSuffixLitres);
    crownsOfField(m_f.shareOfTotal);
    crownsOfField(m_f.sharePerTrip);
    fixedTextOfField(m_f.distance, 2, kSuffixKm);
    fixedTextOfField(m_f.fuelUsed, 2, kSuffixLitres);
    crownsOfField(m_f.comparisonTotal, &m_f.comparisonTotalShown);
    crownsOfField(m_f.comparisonResult);
    crownsOfField(m_f.furtherTotal, &m_f.furtherTotalShown);
}

void TripCalculator::clear()
{
    const std::pair<TextField *, const char *> starts[] = {
        {&m_f.total, "0"},
        {&m_f.consumptionPerKm, "0,00 l"},
        {&m_f.costPerKm, "0,00 Kč"},
        {&m_f.fuelPerTrip, "0,00 l"},
        {&m_f.shareOfTotal, "0,00 Kč"},
        {&m_f.sharePerTrip, "0,00 Kč"},
        {&m_f.distance, "0,00 km"},
        {&m_f.fuelUsed, "0,00 l"},
        {&m_f.comparisonTotal, "0"},
        {&m_f.comparisonResult, "0,00 Kč"},
        {&m_f.furtherTotal, "0"},
        {&m_f.comparisonTotalShown, "0,00 Kč"},
        {&m_f.furtherTotalShown, "0,00 Kč"},
        {&m_f.totalShown, "0,00 Kč"},
        {&m_f.consumption, "0"},
        {&m_f.fuelPrice, "0"},
        {&m_f.kilometres, "0"},
        {&m_f.trips, "1"},
        {&m_f.travellers, "1"},
        {&m_f.comparisonPrice, "0"},
        {&m_f.comparisonCount, "1"},
        {&m_f.furtherAmount, "0"},
        {&m_f.furtherCount, "1"},
    };
    for (const auto &[field, text] : starts)
        field->setText(QString::fromUtf8(text));
}
