#pragma once

#include <locale.h>

// The "C" locale as an object, for the C library's number conversions. Qt sets
// the process locale from the environment, and a locale with a decimal comma
// would otherwise change what snprintf writes and strtold reads.
locale_t cNumericLocale();

// Makes the calling thread use the "C" locale until the guard ends.
class CLocaleScope
{
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope &) = delete;
    CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
    locale_t m_previous;
};
