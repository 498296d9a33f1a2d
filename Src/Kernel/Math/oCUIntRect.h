#pragma once

#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Text/oCTString.h"

class oCFloatRect;
class oISerializer;

// Unsigned rectangle given by its top-left corner and size. Its arithmetic
// wraps as 32-bit unsigned integers do, and every comparison is unsigned.
class oCUIntRect
{
public:
    oCUInt2 m_u2TopLeft;
    oCUInt2 m_u2Size;

    constexpr oCUIntRect() = default;
    constexpr oCUIntRect(uint32_t a_uX, uint32_t a_uY, uint32_t a_uW, uint32_t a_uH) : m_u2TopLeft(a_uX, a_uY), m_u2Size(a_uW, a_uH) {}

    // Each field of the float rectangle truncated toward zero.
    static oCUIntRect FromFloatRect(const oCFloatRect& a_fr);

    bool IsEmpty() const { return m_u2Size.m_uX == 0 && m_u2Size.m_uY == 0; }
    // Left and top move out by (dx, dy), width and height grow by twice that
    // (wrapping).
    void Inflate(uint32_t a_uDx, uint32_t a_uDy);
    void Inflate(uint32_t a_uD) { Inflate(a_uD, a_uD); }
    // The smallest rectangle holding both; an empty operand gives the other.
    static void Union(const oCUIntRect& a_rA, const oCUIntRect& a_rB, oCUIntRect& a_rOut);
    // False with a_rOut untouched when either is empty; false with a_rOut
    // zeroed when they do not overlap; else true with the common part.
    static bool Intersect(const oCUIntRect& a_rA, const oCUIntRect& a_rB, oCUIntRect& a_rOut);
    // Each field read as a signed 32-bit integer, a (1 - t) + b t in single
    // precision, truncated toward zero.
    static oCUIntRect Blend(const oCUIntRect& a_rA, const oCUIntRect& a_rB, float a_fT);
    // "[[x,y]|[w,h]]", each number as a signed decimal.
    oCString ToText() const;
    oCWString ToWideText() const;

    // The comment "typeof(oCUIntRect)", then x, y, width and height as signed
    // 32-bit values (the stored form of oCIntRect).
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCUIntRect&) const = default;
};
