#pragma once

#include <cstdint>

class oISerializer;

// Range of unsigned integers; Random draws min .. max, max included.
class oCUIntInterval
{
public:
    uint32_t m_uMin = 0;
    uint32_t m_uMax = 0;

    constexpr oCUIntInterval() = default;
    constexpr oCUIntInterval(uint32_t a_uMin, uint32_t a_uMax) : m_uMin(a_uMin), m_uMax(a_uMax) {}

    void Set(uint32_t a_uMin, uint32_t a_uMax) { m_uMin = a_uMin; m_uMax = a_uMax; }
    void Clear() { Set(0, 0); }
    bool IsZero() const { return m_uMin == 0 && m_uMax == 0; }
    // min + r mod (max - min + 1) with one draw of the engine generator; min
    // when that width wraps to 0 (the full 32-bit range).
    uint32_t Random() const;

    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCUIntInterval&) const = default;
};
