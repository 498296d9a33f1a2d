#pragma once

#include "Kernel/Math/oCColor.h"

class oISerializer;

// Range of colours; defaults to transparent black .. opaque white.
class oCColorInterval
{
public:
    oCColor m_cMin{0.0f, 0.0f, 0.0f, 0.0f};
    oCColor m_cMax{1.0f, 1.0f, 1.0f, 1.0f};

    constexpr oCColorInterval() = default;
    constexpr oCColorInterval(const oCColor& a_cMin, const oCColor& a_cMax) : m_cMin(a_cMin), m_cMax(a_cMax) {}
    // Both ends white.
    static constexpr oCColorInterval White() { return {oCColor(), oCColor()}; }

    // Min when the draw is odd, else max.
    oCColor RandomEnd() const;
    // Per channel lo + (r mod 1000) * 0.001 * (hi - lo), lo and hi the smaller
    // and larger end; drawn for alpha, blue, green, red in that order.
    oCColor RandomBlend() const;

    // The eight floats without keys, min first.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCColorInterval&) const = default;
};
