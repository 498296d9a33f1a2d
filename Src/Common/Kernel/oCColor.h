#pragma once

// Four-channel float colour, channels nominally 0..1 but not clamped by
// storage. A default colour is opaque white, so arrays of colours inside other
// objects start white.
class oCColor
{
public:
    float m_fR = 1.0f;
    float m_fG = 1.0f;
    float m_fB = 1.0f;
    float m_fA = 1.0f;

    constexpr oCColor() = default;
    constexpr oCColor(float a_fR, float a_fG, float a_fB, float a_fA) : m_fR(a_fR), m_fG(a_fG), m_fB(a_fB), m_fA(a_fA) {}

    void Set(float a_fR, float a_fG, float a_fB, float a_fA) { m_fR = a_fR; m_fG = a_fG; m_fB = a_fB; m_fA = a_fA; }
    void SetWhite() { Set(1.0f, 1.0f, 1.0f, 1.0f); }
    // a * (1 - t) + b * t per channel, t not clamped.
    static oCColor Lerp(const oCColor& a_cA, const oCColor& a_cB, float a_fT)
    {
        const float fU = 1.0f - a_fT;
        return {a_cA.m_fR * fU + a_cB.m_fR * a_fT, a_cA.m_fG * fU + a_cB.m_fG * a_fT, a_cA.m_fB * fU + a_cB.m_fB * a_fT,
                a_cA.m_fA * fU + a_cB.m_fA * a_fT};
    }

    bool operator==(const oCColor&) const = default;
};
