#include "numbers/allowedsets.h"

bool isAllowedChar(QChar c, const QString &allowedSet)
{
    return c.unicode() == 8 || allowedSet.contains(c);
}
