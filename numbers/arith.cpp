#include "numbers/arith.h"

#include "numbers/faults.h"

#include <cfenv>
#include <cmath>

namespace {

void refuseNaN(Number a, Number b)
{
    if (std::isnan(a) || std::isnan(b))
        throw EInvalidOp();
}

Number checked(Number result, Number a, Number b)
{
    if (std::isnan(result))
        throw EInvalidOp();
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return result;
}

} // namespace

Number add(Number a, Number b)
{
    refuseNaN(a, b);
    return checked(a + b, a, b);
}

Number sub(Number a, Number b)
{
    refuseNaN(a, b);
    return checked(a - b, a, b);
}

Number mul(Number a, Number b)
{
    refuseNaN(a, b);
    return checked(a * b, a, b);
}

Number div(Number a, Number b)
{
    refuseNaN(a, b);
    if (b == 0) {
        if (a == 0)
            throw EInvalidOp();
        // An infinite dividend gives an infinite quotient, as on the x87 unit.
        if (std::isfinite(a))
            throw EZeroDivide();
    }
    return checked(a / b, a, b);
}

void loadArithmeticSettings()
{
    std::fesetenv(FE_DFL_ENV);
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TONEAREST);
}
