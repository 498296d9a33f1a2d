#pragma once

#include <cstdint>

class oCVec2;
class oISerializer;

// Pair of signed 32-bit integers (pixel positions, grid cells). Defaults to (0, 0).
class oCInt2
{
public:
    int32_t m_iX = 0;
    int32_t m_iY = 0;

    constexpr oCInt2() = default;
    constexpr oCInt2(int32_t a_iX, int32_t a_iY) : m_iX(a_iX), m_iY(a_iY) {}

    // Truncates each component toward zero; values outside the int32 range are the caller's fault.
    static oCInt2 FromVec2(const oCVec2& a_v2);
    // Both components -1, the "no cell" marker.
    void SetInvalid() { m_iX = -1; m_iY = -1; }
    void Set(int32_t a_iX, int32_t a_iY) { m_iX = a_iX; m_iY = a_iY; }

    // Two signed 32-bit values without keys; stops at the first failure.
    bool Serialize(oISerializer& a_rSerializer);

    oCInt2 operator+(const oCInt2& a_i2) const { return {m_iX + a_i2.m_iX, m_iY + a_i2.m_iY}; }
    oCInt2 operator-(const oCInt2& a_i2) const { return {m_iX - a_i2.m_iX, m_iY - a_i2.m_iY}; }
    bool operator==(const oCInt2&) const = default;
    // Both components below (or both not below) the other point's.
    bool AllLess(const oCInt2& a_i2) const { return m_iX < a_i2.m_iX && m_iY < a_i2.m_iY; }
    bool AllNotLess(const oCInt2& a_i2) const { return m_iX >= a_i2.m_iX && m_iY >= a_i2.m_iY; }
};
