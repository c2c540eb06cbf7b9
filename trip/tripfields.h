#pragma once

#include "numbers/textfield.h"

// The controls of the trip cost panel as the calculator sees them; each
// comment names the control. The three hidden result fields carry the total
// price, the comparison total and the further costs total to the next press;
// their shown partners add " Kč".
struct TripFields
{
    TextField &consumption;          // Edit1, litres per 100 km
    TextField &fuelPrice;            // Edit2, crowns per litre
    TextField &kilometres;           // Edit3, of one trip
    TextField &trips;                // Edit4
    TextField &travellers;           // Edit5
    TextField &comparisonPrice;      // Edit6, the fare to compare with
    TextField &comparisonCount;      // Edit7
    TextField &furtherAmount;        // Edit8, one further cost
    TextField &furtherCount;         // Edit9
    TextField &total;                // L00, hidden: the bare total price
    TextField &consumptionPerKm;     // L01
    TextField &costPerKm;            // L02
    TextField &fuelPerTrip;          // L03
    TextField &shareOfTotal;         // L04, per traveller
    TextField &sharePerTrip;         // L05, per traveller and trip
    TextField &distance;             // L06, of all trips
    TextField &fuelUsed;             // L07, on all trips
    TextField &comparisonTotal;      // L08, hidden: the bare comparison total
    TextField &comparisonResult;     // L09, the total less the comparison total
    TextField &furtherTotal;         // L10, hidden: the bare further costs total
    TextField &comparisonTotalShown; // L11, the comparison total with " Kč"
    TextField &furtherTotalShown;    // L12, the further costs total with " Kč"
    TextField &totalShown;           // LCC, the total price with " Kč"
};
