#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

#include <QString>

// The controls of the trip cost panel as the calculator sees them, named after
// them. L00, L08 and L10 are the hidden result fields that carry the total
// price, the comparison total and the further costs total to the next press;
// LCC, L11 and L12 show them with " Kč".
struct TripFields
{
    TextField *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9;
    TextField *L00, *L01, *L02, *L03, *L04, *L05, *L06, *L07, *L08, *L09, *L10, *L11, *L12;
    TextField *LCC;
};

// The messages of the five zero tests, in the order the tests run.
inline const QString kNeedConsumption =
    QStringLiteral("Musíte zadat spotřebu paliva (kolik litrů na 100km)!");
inline const QString kNeedFuelPrice =
    QStringLiteral("Musíte zadat cenu paliva (benzínu, nafty nebo LPG)!");
inline const QString kNeedKilometres = QStringLiteral("Musíte zadat počet kilometrů!");
inline const QString kNeedTrips = QStringLiteral("Musíte zadat počet jízd (minimálně 1)!");
inline const QString kNeedTravellers = QStringLiteral(
    "Musíte zadat počet cestujících (pokud jede jenom řidič zadejte číslo 1)!");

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
