#include "trip/report.h"

#include "trip/programinfo.h"

namespace Report {

namespace {

QString header(Purpose purpose)
{
    const QString word
        = purpose == Purpose::Save ? QStringLiteral("Export") : QStringLiteral("Tisk");
    return word + QStringLiteral(" výpočtů z programu Jezdomat (") + ProgramInfo::kWebAddress
        + QStringLiteral(")");
}

} // namespace

QStringList lines(Purpose purpose, const TripFields &f)
{
    const QString separator(59, u'=');

    return {
        header(purpose),
        separator,
        QString(),
        QStringLiteral("Spotřeba paliva ") + f.consumption.text()
            + QStringLiteral(" litrů na 100 km."),
        QStringLiteral("Cena paliva ") + f.fuelPrice.text() + QStringLiteral(" Kč za litr."),
        QStringLiteral("Za jednu jízdu najeto ") + f.kilometres.text()
            + QStringLiteral(" kilometrů."),
        QStringLiteral("Počet jízd: ") + f.trips.text() + QStringLiteral(", počet cestujících: ")
            + f.travellers.text() + QStringLiteral("."),
        QStringLiteral("Další náklady ") + f.furtherCount.text() + QStringLiteral(" x ")
            + f.furtherAmount.text() + QStringLiteral(" Kč , celkem ") + f.furtherTotalShown.text()
            + QStringLiteral("."),
        QStringLiteral("Porovnat s hodnotou ") + f.comparisonCount.text() + QStringLiteral(" x ")
            + f.comparisonPrice.text() + QStringLiteral(" Kč , celkem ")
            + f.comparisonTotalShown.text() + QStringLiteral("."),
        QString(),
        separator,
        QString(),
        QStringLiteral("Spotřeba na 1 km je ") + f.consumptionPerKm.text()
            + QStringLiteral(" paliva."),
        QStringLiteral("Cena za 1 km je ") + f.costPerKm.text() + QStringLiteral("."),
        QStringLiteral("Na jednu jízdu se spotřebuje ") + f.fuelPerTrip.text()
            + QStringLiteral(" paliva."),
        QStringLiteral("Podíl 1 cestujícího z celkové ceny je ") + f.shareOfTotal.text()
            + QStringLiteral("."),
        QStringLiteral("Podíl 1 cestujícího na 1 jízdu je ") + f.sharePerTrip.text()
            + QStringLiteral("."),
        QStringLiteral("Celkem najeto ") + f.distance.text() + QStringLiteral(" a spotřebováno ")
            + f.fuelUsed.text() + QStringLiteral(" paliva."),
        QStringLiteral("Výsledek porovnání: ") + f.comparisonResult.text() + QStringLiteral("."),
        QString(),
        QStringLiteral("CELKOVÁ CENA: ") + f.totalShown.text() + QStringLiteral("."),
    };
}

} // namespace Report
