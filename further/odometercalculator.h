#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

// The distance of one journey from the odometer readings before and after it.
class OdometerCalculator
{
public:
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
