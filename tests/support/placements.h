#pragma once

#include "trip/printlayout.h"

#include <QList>
#include <QTest>

using PrintLayout::Placement;
using Placements = QList<Placement>;

// How QCOMPARE shows a placement that differs.
namespace QTest {
template <>
inline char *toString(const Placement &p)
{
    const QString text = QStringLiteral("(page %1, %2, %3, \"%4\")").arg(p.page).arg(p.x).arg(p.y);
    return qstrdup(qPrintable(text.arg(p.text)));
}
} // namespace QTest
