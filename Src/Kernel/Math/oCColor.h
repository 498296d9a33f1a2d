#pragma once

template<typename T>
class oCTString;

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

    // Conversions and channel operations (oColorConversions.cpp).

    // Each channel byte / 255.
    void FromBytes(unsigned char a_u8R, unsigned char a_u8G, unsigned char a_u8B, unsigned char a_u8A);
    // r, g, b from bytes (byte / 255) and a as given.
    void FromBytesAlpha(unsigned char a_u8R, unsigned char a_u8G, unsigned char a_u8B, float a_fA);
    // r, g, b of a_c raised to 1/2.2; a copied.
    void GammaEncode(const oCColor& a_c);
    // r, g, b of a_c raised to a_fExponent; a copied.
    void Pow(const oCColor& a_c, float a_fExponent);
    // (0.34, 0.16, 0, 1) with r, g, b raised to 2.2.
    void SetPresetLinear();
    // Every channel clamped to 0..1; the second form clamps a_c into this.
    void Clamp();
    void Clamp(const oCColor& a_c);
    // Per channel (c00 (1 - u) + c10 u)(1 - v) + (c01 (1 - u) + c11 u) v.
    void Bilinear(const oCColor& a_c00, const oCColor& a_c10, const oCColor& a_c01, const oCColor& a_c11,
                  float a_fU, float a_fV);
    // True when a_fTolerance exceeds the sum of the absolute channel
    // differences, alpha included.
    bool NearlyEquals(const oCColor& a_c, float a_fTolerance) const;
    void Scale(float a_fFactor);
    // Channel-wise product a * b into this.
    void Multiply(const oCColor& a_cA, const oCColor& a_cB);
    // Adds a_c channel by channel, each sum capped at 1.
    void AddSaturate(const oCColor& a_c);
    // m = max(r, g, b): when m > 1 writes (r/m, g/m, b/m, a) and m, else this
    // colour and 1.
    void SplitIntensity(oCColor& a_rcOut, float& a_rfIntensity) const;
    // HSL and HSV, hue as a fraction of a turn, every input 0..1: inputs
    // beyond are clamped, NaN taken as 0 (a hue that is not finite as 0), so
    // no NaN comes out. The From forms leave alpha as it is; the To forms
    // ignore it.
    void FromHsl(float a_fH, float a_fS, float a_fL);
    void ToHsl(float& a_rfH, float& a_rfS, float& a_rfL) const;
    void FromHsv(float a_fH, float a_fS, float a_fV);
    void ToHsv(float& a_rfH, float& a_rfS, float& a_rfV) const;
    // Reads "rrggbb" or "rrggbbaa" hexadecimal pairs. With fewer than three
    // pairs the channels stay as they were; in every case they end clamped
    // to 0..1. a_pText need not be zero-terminated.
    void FromHex(const char* a_pText, unsigned a_uLength);
    // Appends eight lowercase hex digits r g b a, each channel clamped to 0..1
    // and truncated from c * 255: white is "ffffffff".
    void ToHex(oCTString<char>& a_rsOut) const;
};
