#pragma once

#include "numbers/notices.h"
#include "trip/tripfields.h"

#include <QString>

// The messages of the five zero tests, in the order the tests run.
inline const QString kNeedConsumption
    = QStringLiteral("Musíte zadat spotřebu paliva (kolik litrů na 100km)!");
inline const QString kNeedFuelPrice
    = QStringLiteral("Musíte zadat cenu paliva (benzínu, nafty nebo LPG)!");
inline const QString kNeedKilometres = QStringLiteral("Musíte zadat počet kilometrů!");
inline const QString kNeedTrips = QStringLiteral("Musíte zadat počet jízd (minimálně 1)!");
inline const QString kNeedTravellers
    = QStringLiteral("Musíte zadat počet cestujících (pokud jede jenom řidič zadejte číslo 1)!");

// The trip cost calculation over the panel's texts.
class TripCalculator
{
public:
    explicit TripCalculator(const TripFields &fields);

    // One press of "Přepočítat": reads all twelve numbers, runs the zero
    // tests, computes and writes every result. A fault (a text that is not a
    // number, a division by zero) ends it at the failing step, with the texts
    // written so far left standing.
    void press(Notices &notices);

    // "Smazat": every field back to its starting text.
    void clear();

private:
    bool checksPass(Notices &notices);
    void fixedTexts();

    TripFields m_f;
};
