#pragma once

#include "numbers/notices.h"
#include "numbers/textfield.h"

#include <QString>

// The consumption in litres per 100 km from the tank capacity, the reserve part
// of it and the kilometres driven on a full tank until the reserve lamp lit.
class TankConsumptionCalculator
{
public:
    // The messages of its checks, in the order the checks run.
    static inline const QString kNeedCapacity = QStringLiteral("Musíte zadat kapacitu nádrže!");
    static inline const QString kNeedReserve = QStringLiteral("Musíte zadat počet litrů rezervy!");
    static inline const QString kNeedKilometres
        = QStringLiteral("Musíte zadat počet najetých kilometrů!");

    struct Fields
    {
        TextField &capacity;         // Edit12, litres
        TextField &reserve;          // Edit13, litres
        TextField &kilometres;       // Edit14
        TextField &consumption;      // Label32, hidden: the bare number
        TextField &consumptionShown; // Label17: the consumption with " l"
    };

    explicit TankConsumptionCalculator(const Fields &fields);

    // A refused press still rewrites the shown consumption from the hidden field.
    void compute(Notices &notices);
    void clear();

private:
    Fields m_f;
};
