#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

#include <QString>

// The distance of one journey from the odometer readings before and after it.
class OdometerCalculator
{
public:
    // The messages of its checks, in the order the checks run.
    static inline const QString kNeedBefore
        = QStringLiteral("Musíte zadat stav tachometru před jízdou!");
    static inline const QString kNeedAfter
        = QStringLiteral("Musíte zadat stav tachometru po jízdě!");

    struct Fields
    {
        TextField &before;     // Edit19
        TextField &after;      // Edit17
        TextField &difference; // Label36, general text without unit
    };

    explicit OdometerCalculator(const Fields &fields);

    // Unlike the other calculators, a refused press writes nothing.
    void compute(Notices &notices);
    void clear();

private:
    Fields m_f;
};
