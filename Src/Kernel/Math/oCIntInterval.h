#pragma once

#include <cstdint>

class oISerializer;

// Range of signed integers; Random draws min .. max - 1 (max itself never).
class oCIntInterval
{
public:
    int32_t m_iMin = 0;
    int32_t m_iMax = 0;

    constexpr oCIntInterval() = default;
    constexpr oCIntInterval(int32_t a_iMin, int32_t a_iMax) : m_iMin(a_iMin), m_iMax(a_iMax) {}

    void Set(int32_t a_iMin, int32_t a_iMax) { m_iMin = a_iMin; m_iMax = a_iMax; }
    void Clear() { Set(0, 0); }
    bool IsZero() const { return m_iMin == 0 && m_iMax == 0; }
    // min + r mod (max - min) with one draw of the engine generator; min when
    // max is not above min.
    int32_t Random() const;

    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCIntInterval&) const = default;
};
