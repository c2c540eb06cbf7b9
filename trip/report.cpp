#include "trip/report.h"

#include "trip/programinfo.h"

namespace Report {

namespace {

QString header(Purpose purpose)
{
    const QString word =
        purpose == Purpose::Save ? QStringLiteral("Export") : QStringLiteral("Tisk");
    return word + QStringLiteral(" výpočtů z programu Jezdomat (") + ProgramInfo::kWebAddress
           + QStringLiteral(")");
}

} // namespace

QStringList lines(Purpose purpose, const FieldText &fieldText)
{
    const auto f = [&fieldText](const char *name) { return fieldText(QString::fromLatin1(name)); };
    const QString separator(59, u'=');

    return {
        header(purpose),
        separator,
        QString(),
        QStringLiteral("Spotřeba paliva ") + f("Edit1") + QStringLiteral(" litrů na 100 km."),
        QStringLiteral("Cena paliva ") + f("Edit2") + QStringLiteral(" Kč za litr."),
        QStringLiteral("Za jednu jízdu najeto ") + f("Edit3") + QStringLiteral(" kilometrů."),
        QStringLiteral("Počet jízd: ") + f("Edit4") + QStringLiteral(", počet cestujících: ")
            + f("Edit5") + QStringLiteral("."),
        QStringLiteral("Další náklady ") + f("Edit9") + QStringLiteral(" x ") + f("Edit8")
            + QStringLiteral(" Kč , celkem ") + f("L12") + QStringLiteral("."),
        QStringLiteral("Porovnat s hodnotou ") + f("Edit7") + QStringLiteral(" x ") + f("Edit6")
            + QStringLiteral(" Kč , celkem ") + f("L11") + QStringLiteral("."),
        QString(),
        separator,
        QString(),
        QStringLiteral("Spotřeba na 1 km je ") + f("L01") + QStringLiteral(" paliva."),
        QStringLiteral("Cena za 1 km je ") + f("L02") + QStringLiteral("."),
        QStringLiteral("Na jednu jízdu se spotřebuje ") + f("L03") + QStringLiteral(" paliva."),
        QStringLiteral("Podíl 1 cestujícího z celkové ceny je ") + f("L04") + QStringLiteral("."),
        QStringLiteral("Podíl 1 cestujícího na 1 jízdu je ") + f("L05") + QStringLiteral("."),
        QStringLiteral("Celkem najeto ") + f("L06") + QStringLiteral(" a spotřebováno ") + f("L07")
            + QStringLiteral(" paliva."),
        QStringLiteral("Výsledek porovnání: ") + f("L09") + QStringLiteral("."),
        QString(),
        QStringLiteral("CELKOVÁ CENA: ") + f("LCC") + QStringLiteral("."),
    };
}

} // namespace Report
