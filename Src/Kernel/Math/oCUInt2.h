#pragma once

#include <cstdint>

class oCVec2;

// Pair of unsigned 32-bit integers (sizes, texture dimensions). Defaults to (0, 0).
class oCUInt2
{
public:
    uint32_t m_uX = 0;
    uint32_t m_uY = 0;

    constexpr oCUInt2() = default;
    constexpr oCUInt2(uint32_t a_uX, uint32_t a_uY) : m_uX(a_uX), m_uY(a_uY) {}

    // Converts each float to unsigned; negative or too large values are the caller's fault.
    static oCUInt2 FromVec2(const oCVec2& a_v2);
    void Set(uint32_t a_uX, uint32_t a_uY) { m_uX = a_uX; m_uY = a_uY; }

    bool operator==(const oCUInt2&) const = default;
};
