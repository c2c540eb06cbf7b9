#include "numbers/decimalseparator.h"

#include <QLocale>
#include <QString>

namespace {

// The texts of the program are written for the Czech comma; start-up replaces
// this with the user's own separator before any conversion runs.
QChar g_separator = u',';

} // namespace

QChar decimalSeparator()
{
    return g_separator;
}

void setDecimalSeparator(QChar separator)
{
    g_separator = separator;
}

void readDecimalSeparatorFromSystem()
{
    const QString point = QLocale::system().decimalPoint();
    g_separator = point.isEmpty() ? QChar(u'.') : point.front();
}
