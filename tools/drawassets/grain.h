#pragma once

#include <cstdint>

// A small xorshift generator: the grain must come out the same on every build.
class Grain
{
public:
    explicit Grain(std::uint32_t seed)
        : m_state(seed)
    {
    }
    double next() // in [0, 1)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state / 4294967296.0;
    }

private:
    std::uint32_t m_state;
};
