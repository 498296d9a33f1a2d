#pragma once

#include "Common/Kernel/Math/oCUInt2.h"

class oISerializer;

// Unsigned rectangle given by its top-left corner and size.
class oCUIntRect
{
public:
    oCUInt2 m_u2TopLeft;
    oCUInt2 m_u2Size;

    constexpr oCUIntRect() = default;
    constexpr oCUIntRect(uint32_t a_uX, uint32_t a_uY, uint32_t a_uW, uint32_t a_uH) : m_u2TopLeft(a_uX, a_uY), m_u2Size(a_uW, a_uH) {}

    // The comment "typeof(oCUIntRect)", then the four unsigned 32-bit values.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCUIntRect&) const = default;
};
