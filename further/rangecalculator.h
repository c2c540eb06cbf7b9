#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

#include <QString>

// How far an amount of fuel goes at a given consumption. The hidden range
// field is the calculator's only memory between presses.
class RangeCalculator
{
public:
    // The messages of its checks, in the order the checks run.
    static inline const QString kNeedConsumption = QStringLiteral("Musíte zadat spotřebu paliva!");
    static inline const QString kNeedLitres = QStringLiteral("Musíte zadat počet litrů paliva!");

    struct Fields
    {
        TextField &consumption; // Edit10, litres per 100 km
        TextField &litres;      // Edit11
        TextField &range;       // Label31, hidden: the bare number of kilometres
        TextField &rangeShown;  // Label13: the range with " km"
    };

    explicit RangeCalculator(const Fields &fields);

    // A refused press still rewrites the shown range from the hidden field.
    void compute(Notices &notices);
    void clear();

private:
    Fields m_f;
};
