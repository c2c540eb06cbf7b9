#include "trip/tripcalculator.h"

#include "numbers/arith.h"
#include "numbers/conversions.h"
#include "numbers/fieldtext.h"

#include <utility>

namespace {

const Number kHundred = 100;

void write(TextField *field, Number value)
{
    field->setText(generalText(value));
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
    const Number consumption = parseNumber(m_f.Edit1->text());
    const Number price = parseNumber(m_f.Edit2->text());
    const Number km = parseNumber(m_f.Edit3->text());
    const Number trips = parseNumber(m_f.Edit4->text());
    const Number travellers = parseNumber(m_f.Edit5->text());
    const Number oldFurther = parseNumber(m_f.L10->text());
    const Number oldComparison = parseNumber(m_f.L08->text());
    const Number oldTotal = parseNumber(m_f.L00->text());
    const Number furtherCount = parseNumber(m_f.Edit9->text());
    const Number furtherAmount = parseNumber(m_f.Edit8->text());
    const Number comparisonCount = parseNumber(m_f.Edit7->text());
    const Number comparisonPrice = parseNumber(m_f.Edit6->text());

    const auto fuelCost = [&] {
        return mul(mul(mul(div(consumption, kHundred), price), km), trips);
    };

    // A refused press keeps the old total; everything else is still computed.
    if (checksPass(notices))
        write(m_f.L00, add(fuelCost(), oldFurther));

    write(m_f.L01, div(consumption, kHundred));
    write(m_f.L02, mul(div(consumption, kHundred), price));
    write(m_f.L03, mul(div(consumption, kHundred), km));
    write(m_f.L04, div(oldTotal, travellers));
    write(m_f.L05, div(div(oldTotal, travellers), trips));
    write(m_f.L06, mul(km, trips));
    write(m_f.L07, mul(mul(div(consumption, kHundred), km), trips));
    write(m_f.L08, mul(comparisonCount, comparisonPrice));
    write(m_f.L09, sub(add(fuelCost(), oldFurther), oldComparison));
    write(m_f.L10, mul(furtherCount, furtherAmount));

    fixedTexts();
}

// Only the first field whose text is exactly "0" speaks.
bool TripCalculator::checksPass(Notices &notices)
{
    const std::pair<TextField *, const QString *> checks[] = {
        {m_f.Edit1, &kNeedConsumption}, {m_f.Edit2, &kNeedFuelPrice},
        {m_f.Edit3, &kNeedKilometres},  {m_f.Edit4, &kNeedTrips},
        {m_f.Edit5, &kNeedTravellers},
    };
    for (const auto &[field, message] : checks) {
        if (isZeroText(field->text())) {
            notices.information(*message);
            return false;
        }
    }
    return true;
}

// Crown amounts get one decimal and a "0" after it; the hidden fields keep
// the bare amount and their shown partners add " Kč".
void TripCalculator::fixedTexts()
{
    crownsOfField(*m_f.L00, m_f.LCC);
    crownsOfField(*m_f.L02);
    fixedTextOfField(*m_f.L01, 2, kSuffixLitres);
    fixedTextOfField(*m_f.L03, 2, kSuffixLitres);
    crownsOfField(*m_f.L04);
    crownsOfField(*m_f.L05);
    fixedTextOfField(*m_f.L06, 2, kSuffixKm);
    fixedTextOfField(*m_f.L07, 2, kSuffixLitres);
    crownsOfField(*m_f.L08, m_f.L11);
    crownsOfField(*m_f.L09);
    crownsOfField(*m_f.L10, m_f.L12);
}

void TripCalculator::clear()
{
    const std::pair<TextField *, const char *> starts[] = {
        {m_f.L00, "0"},       {m_f.L01, "0,00 l"},  {m_f.L02, "0,00 Kč"}, {m_f.L03, "0,00 l"},
        {m_f.L04, "0,00 Kč"}, {m_f.L05, "0,00 Kč"}, {m_f.L06, "0,00 km"}, {m_f.L07, "0,00 l"},
        {m_f.L08, "0"},       {m_f.L09, "0,00 Kč"}, {m_f.L10, "0"},       {m_f.L11, "0,00 Kč"},
        {m_f.L12, "0,00 Kč"}, {m_f.LCC, "0,00 Kč"}, {m_f.Edit1, "0"},     {m_f.Edit2, "0"},
        {m_f.Edit3, "0"},     {m_f.Edit4, "1"},     {m_f.Edit5, "1"},     {m_f.Edit6, "0"},
        {m_f.Edit7, "1"},     {m_f.Edit8, "0"},     {m_f.Edit9, "1"},
    };
    for (const auto &[field, text] : starts)
        field->setText(QString::fromUtf8(text));
}
