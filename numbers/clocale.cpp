#include "numbers/clocale.h"

#include <cstdlib>

locale_t cNumericLocale()
{
    static const locale_t c = [] {
        locale_t made = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (made == locale_t(nullptr))
            std::abort(); // "C" always exists; without it no number can be written
        return made;
    }();
    return c;
}

CLocaleScope::CLocaleScope()
    : m_previous(uselocale(cNumericLocale()))
{
}

CLocaleScope::~CLocaleScope()
{
    uselocale(m_previous);
}
