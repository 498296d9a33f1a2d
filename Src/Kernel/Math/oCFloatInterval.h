#pragma once

class oISerializer;

// Range of floats [min, max]; draws use the engine generator (oRand).
class oCFloatInterval
{
public:
    float m_fMin = 0.0f;
    float m_fMax = 0.0f;

    constexpr oCFloatInterval() = default;
    constexpr oCFloatInterval(float a_fMin, float a_fMax) : m_fMin(a_fMin), m_fMax(a_fMax) {}

    void Set(float a_fMin, float a_fMax) { m_fMin = a_fMin; m_fMax = a_fMax; }
    void Clear() { Set(0.0f, 0.0f); }
    bool IsZero() const { return m_fMin == 0.0f && m_fMax == 0.0f; }
    // min = +largest float, max = -largest float: Extend by any value gives that value.
    void SetEmpty();
    void Extend(float a_f);
    // (v - min) / (max - min) clamped to 0..1; an interval of zero width gives
    // 0 for values up to min and 1 above it.
    float Ratio(float a_f) const;
    // The mean of the ends.
    float GetMiddle() const { return (m_fMin + m_fMax) * 0.5f; }
    // The value clamped into [min, max], the lower end tested first.
    float Clamp(float a_f) const { return a_f < m_fMin ? m_fMin : (a_f > m_fMax ? m_fMax : a_f); }
    // min + (r mod 1000) * 0.001 * (max - min): at most min + 0.999 (max - min).
    float Random() const;

    // min, max as floats without keys.
    bool Serialize(oISerializer& a_rSerializer);

    bool operator==(const oCFloatInterval&) const = default;
};
