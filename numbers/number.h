#pragma once

#include <limits>

// Every value a calculator parses or computes: the x87 80-bit extended format.
using Number = long double;

static_assert(std::numeric_limits<long double>::digits == 64,
    "Number must be the 80-bit extended format with a 64-bit significand");
