#pragma once

#include "numbers/number.h"

// Checked arithmetic of the calculators, in the extended format, rounded to
// nearest. The faults are found by looking at operands and results, never by
// hardware traps, so the floating-point environment keeps every exception masked.
//   non-zero / 0                 -> EZeroDivide
//   0 / 0, inf - inf, NaN, ...   -> EInvalidOp
//   finite operands, result beyond the extended range -> EOverflow
// Underflow is no fault: the result is rounded, down to zero if need be.
//
// Call these with Numbers: div(int, int) is the C library's.
Number add(Number a, Number b);
Number sub(Number a, Number b);
Number mul(Number a, Number b);
Number div(Number a, Number b);

// Puts the floating-point environment into its start state: all exceptions
// masked and their flags cleared, round to nearest, 64-bit x87 precision.
void loadArithmeticSettings();
