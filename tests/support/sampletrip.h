#pragma once

#include <QStringList>

// A sample trip for the trip calculator: the inputs, and the texts of the result
// fields at the start and after each of the first three presses.
namespace SampleTrip {

inline const QStringList kInputs {
    "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};
// The result fields, in the order of the result lists below.
inline const QStringList kResults {"L01", "L02", "L03", "L04", "L05", "L06", "L07", "L08", "L09",
    "L10", "L11", "L12", "L00", "LCC"};

inline const QStringList kStartInputs {"0", "0", "0", "1", "1", "0", "1", "0", "1"};
inline const QStringList kStartResults {"0,00 l", "0,00 Kč", "0,00 l", "0,00 Kč", "0,00 Kč",
    "0,00 km", "0,00 l", "0", "0,00 Kč", "0", "0,00 Kč", "0,00 Kč", "0", "0,00 Kč"};
// Edit1..Edit9: 6,2 l/100 km, 24,50 Kč/l, 140 km, 3 trips, 4 travellers,
// comparison 3 x 88, further costs 3 x 120.
inline const QStringList kExample {"6,2", "24,50", "140", "3", "4", "88", "3", "120", "3"};

inline const QStringList kAfterPress1 {"0,06 l", "1,50 Kč", "8,68 l", "0,00 Kč", "0,00 Kč",
    "420,00 km", "26,04 l", "264,00", "638,00 Kč", "360,00", "264,00 Kč", "360,00 Kč", "638,00",
    "638,00 Kč"};
inline const QStringList kAfterPress2 {"0,06 l", "1,50 Kč", "8,68 l", "159,50 Kč", "53,20 Kč",
    "420,00 km", "26,04 l", "264,00", "734,00 Kč", "360,00", "264,00 Kč", "360,00 Kč", "998,00",
    "998,00 Kč"};
inline const QStringList kAfterPress3 {"0,06 l", "1,50 Kč", "8,68 l", "249,50 Kč", "83,20 Kč",
    "420,00 km", "26,04 l", "264,00", "734,00 Kč", "360,00", "264,00 Kč", "360,00 Kč", "998,00",
    "998,00 Kč"};

} // namespace SampleTrip
