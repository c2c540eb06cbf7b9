#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

#include <QString>

#include <functional>

// The consumption between two fill-ups: full at A, filled full again at B, so
// the litres added at B were used over the distance B - A.
//
// It works in two steps. The press checks the inputs and fills the two hidden
// fields; the fill-up step then works from the hidden fields alone. In the
// window the press reaches the fill-up step through an action, so the press
// is handed a way to run it.
class FillUpCalculator
{
public:
    // The messages of its checks, in the order the checks run.
    static inline const QString kSameReadings
        = QStringLiteral("Stav kilometrů je stejný - To nejde!");
    static inline const QString kNeedReadingA = QStringLiteral("Musíte zadat stav km A!");
    static inline const QString kNeedReadingB = QStringLiteral("Musíte zadat stav km B!");
    static inline const QString kNeedLitresAtB = QStringLiteral("Musíte zadat natankováno B!");

    struct Fields
    {
        TextField &readingA;       // Edit15, odometer at fill-up A
        TextField &readingB;       // Edit16, odometer at fill-up B
        TextField &litres;         // Edit18, litres added at B
        TextField &litresHidden;   // Label37, general text of the litres
        TextField &distanceHidden; // Label38, general text of B - A
        TextField &distanceShown;  // Label24, with " km"
        TextField &litresShown;    // Label26, with " l"
        TextField &consumption;    // Label28, fixed text with " l"
    };

    explicit FillUpCalculator(const Fields &fields);

    // The distance and the fill-up step follow even a refused press; the
    // litres are then those of an earlier press.
    void compute(Notices &notices, const std::function<void()> &runFillUpStep);
    void fillUpStep();
    void clear();

private:
    Fields m_f;
};
