#pragma once

#include <QString>

// The program's own addresses and names, shown on the about page and written
// into the report header. The addresses are reserved example names.
namespace ProgramInfo {

inline const QString kWebAddress = QStringLiteral("jezdomat.example.com");
inline const QString kEmailAddress = QStringLiteral("jezdomat@example.com");
inline const QString kMailSubject = QStringLiteral("?Subject=Program Jezdomat");
inline const QString kAuthor = QStringLiteral("Tým Jezdomatu");
inline const QString kMaker = QStringLiteral("Jezdosoft 2007");
inline const QString kVersionLabel = QStringLiteral("Verze: 1.5 (13.02.2007)");

} // namespace ProgramInfo
