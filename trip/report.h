#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The 21 lines of the trip report, made from the texts of the trip panel as
// they stand. Nothing is computed here: each line only copies field texts.
namespace Report {

// The first word of the header line tells a saved report from a printed one.
enum class Purpose { Save, Print };

// Gives the current text of a field of the trip panel by its name ("Edit1",
// "L01", "LCC", ...).
using FieldText = std::function<QString(const QString &fieldName)>;

inline constexpr int kLineCount = 21;

QStringList lines(Purpose purpose, const FieldText &fieldText);

} // namespace Report
