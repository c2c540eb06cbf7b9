#pragma once

#include "trip/tripfields.h"

#include <QStringList>

// The 21 lines of the trip report, made from the texts of the trip panel as
// they stand. Nothing is computed here: each line only copies field texts.
namespace Report {

// The first word of the header line tells a saved report from a printed one.
enum class Purpose { Save, Print };

inline constexpr int kLineCount = 21;

QStringList lines(Purpose purpose, const TripFields &fields);

} // namespace Report
