/*
 * Converts colours between float channels, bytes, hex text, HSL and HSV, with channel arithmetic
 * and small integer helpers beside them. The oCColor conversions that start with From write into
 * the object, while the To methods leave it alone and fill reference parameters. Hue is a fraction
 * of a turn, so 1/3 is green; saturation, lightness, value and the channels read are clamped to
 * 0..1 before the hue mathematics. The free float-to-integer functions share TruncSaturated and
 * differ in what they do with results outside the target type.
 */
#include "Kernel/Math/oColorConversions.h"

#include "Kernel/Math/oScalar.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float g_fColorInv255 = 0.003921569f;
constexpr float g_fThird = 0.33333334f;
constexpr float g_fSixth = 0.16666667f;
constexpr float g_fTwoThirds = 0.6666667f;

inline int64_t TruncSaturated(float a_f)
{
    // Written as a negation so that NaN enters here too and becomes 0. Casting NaN or a value
    // beyond int64_t is undefined, and both limits lie just inside 2^63, about 9.22e18.
    if (!(a_f > -9.0e18f))
        return a_f != a_f ? 0 : INT64_MIN;
    if (!(a_f < 9.0e18f))
        return INT64_MAX;
    return int64_t(a_f);
}

// Piecewise curve over one turn: rises from p to q in the first sixth, stays at q until one half,
// falls back until two thirds, then stays at p. The wrap corrects by a single turn, enough for a
// hue in 0..1 shifted by a third either way.
float HslChannel(float a_fP, float a_fQ, float a_fT)
{
    if (a_fT < 0.0f)
        a_fT += 1.0f;
    else if (a_fT > 1.0f)
        a_fT -= 1.0f;
    float f;
    if (a_fT < g_fSixth)
        f = a_fP + (a_fQ - a_fP) * 6.0f * a_fT;
    else if (a_fT < 0.5f)
        f = a_fQ;
    else if (a_fT < g_fTwoThirds)
        f = a_fP + (a_fQ - a_fP) * (g_fTwoThirds - a_fT) * 6.0f;
    else
        f = a_fP;
    return oClamp01(f);
}
} // namespace

// --- oCColor -----------------------------------------------------------------

void oCColor::FromBytes(unsigned char a_u8R, unsigned char a_u8G, unsigned char a_u8B, unsigned char a_u8A)
{
    Set(a_u8R * g_fColorInv255, a_u8G * g_fColorInv255, a_u8B * g_fColorInv255, a_u8A * g_fColorInv255);
}

// Alpha is taken as given, not scaled by 1/255 like the colour bytes.
void oCColor::FromBytesAlpha(unsigned char a_u8R, unsigned char a_u8G, unsigned char a_u8B, float a_fA)
{
    Set(a_u8R * g_fColorInv255, a_u8G * g_fColorInv255, a_u8B * g_fColorInv255, a_fA);
}

void oCColor::GammaEncode(const oCColor& a_c)
{
    // The exponent is 1 / 2.2, the inverse of the 2.2 used by SetPresetLinear.
    Pow(a_c, 0.45454544f);
}

// Alpha passes through unchanged. A negative channel with a fractional exponent yields NaN from
// std::pow.
void oCColor::Pow(const oCColor& a_c, float a_fExponent)
{
    Set(std::pow(a_c.m_fR, a_fExponent), std::pow(a_c.m_fG, a_fExponent), std::pow(a_c.m_fB, a_fExponent), a_c.m_fA);
}

void oCColor::SetPresetLinear()
{
    // Gives about (0.093, 0.018, 0, 1).
    Pow(oCColor(0.34f, 0.16f, 0.0f, 1.0f), 2.2f);
}

void oCColor::Clamp()
{
    Set(oClamp01(m_fR), oClamp01(m_fG), oClamp01(m_fB), oClamp01(m_fA));
}

void oCColor::Clamp(const oCColor& a_c)
{
    *this = a_c;
    Clamp();
}

void oCColor::Bilinear(const oCColor& a_c00, const oCColor& a_c10, const oCColor& a_c01, const oCColor& a_c11,
                       float a_fU, float a_fV)
{
    // u blends along the first digit of the corner names, v along the second: u = 0.25, v = 0
    // gives 0.75 * c00 + 0.25 * c10. Neither is clamped, so values outside 0..1 extrapolate.
    auto Blend = [&](float q00, float q10, float q01, float q11) {
        return (q00 * (1.0f - a_fU) + q10 * a_fU) * (1.0f - a_fV) + (q01 * (1.0f - a_fU) + q11 * a_fU) * a_fV;
    };
    Set(Blend(a_c00.m_fR, a_c10.m_fR, a_c01.m_fR, a_c11.m_fR), Blend(a_c00.m_fG, a_c10.m_fG, a_c01.m_fG, a_c11.m_fG),
        Blend(a_c00.m_fB, a_c10.m_fB, a_c01.m_fB, a_c11.m_fB), Blend(a_c00.m_fA, a_c10.m_fA, a_c01.m_fA, a_c11.m_fA));
}

bool oCColor::NearlyEquals(const oCColor& a_c, float a_fTolerance) const
{
    const float fSum = std::fabs(m_fR - a_c.m_fR) + std::fabs(m_fG - a_c.m_fG) + std::fabs(m_fB - a_c.m_fB) +
                       std::fabs(m_fA - a_c.m_fA);
    // The tolerance bounds the sum of the four differences, not each one: four differences of 0.01
    // fail a tolerance of 0.03. The test is strict, so a tolerance of 0 rejects even equal
    // colours.
    return a_fTolerance > fSum;
}

void oCColor::Scale(float a_fFactor)
{
    Set(m_fR * a_fFactor, m_fG * a_fFactor, m_fB * a_fFactor, m_fA * a_fFactor);
}

void oCColor::Multiply(const oCColor& a_cA, const oCColor& a_cB)
{
    Set(a_cA.m_fR * a_cB.m_fR, a_cA.m_fG * a_cB.m_fG, a_cA.m_fB * a_cB.m_fB, a_cA.m_fA * a_cB.m_fA);
}

void oCColor::AddSaturate(const oCColor& a_c)
{
    // Only the upper end is limited; negative sums stay negative.
    Set(std::min(m_fR + a_c.m_fR, 1.0f), std::min(m_fG + a_c.m_fG, 1.0f), std::min(m_fB + a_c.m_fB, 1.0f),
        std::min(m_fA + a_c.m_fA, 1.0f));
}

void oCColor::SplitIntensity(oCColor& a_rcOut, float& a_rfIntensity) const
{
    const float m = std::max({m_fR, m_fG, m_fB});
    // Alpha takes no part in the maximum and is not divided. (4, 2, 1) splits into (1, 0.5, 0.25)
    // and intensity 4; colours already at or below 1 keep their values with intensity 1.
    if (m > 1.0f)
    {
        a_rcOut.Set(m_fR / m, m_fG / m, m_fB / m, m_fA);
        a_rfIntensity = m;
    }
    else
    {
        a_rcOut = *this;
        a_rfIntensity = 1.0f;
    }
}

// Alpha keeps its previous value.
void oCColor::FromHsl(float a_fH, float a_fS, float a_fL)
{
    // Inputs outside 0..1 are clamped (NaN to 0), so no NaN comes out.
    a_fS = oClamp01(a_fS);
    a_fL = oClamp01(a_fL);
    if (!std::isfinite(a_fH))
        a_fH = 0.0f;
    if (a_fS == 0.0f)
    {
        m_fR = m_fG = m_fB = a_fL;
        return;
    }
    // q is the upper channel level and p the lower, with l as their mean. Hue 0, s = 1, l = 0.25
    // gives q = 0.5 and p = 0, hence about (0.5, 0, 0).
    const float q = a_fL < 0.5f ? a_fL * (1.0f + a_fS) : a_fL + a_fS - a_fL * a_fS;
    const float p = 2.0f * a_fL - q;
    m_fR = HslChannel(p, q, a_fH + g_fThird);
    m_fG = HslChannel(p, q, a_fH);
    m_fB = HslChannel(p, q, a_fH - g_fThird);
}

void oCColor::ToHsl(float& a_rfH, float& a_rfS, float& a_rfL) const
{
    const float fR = oClamp01(m_fR), fG = oClamp01(m_fG), fB = oClamp01(m_fB);
    const float fMax = std::max({fR, fG, fB});
    const float fMin = std::min({fR, fG, fB});
    a_rfL = (fMax + fMin) * 0.5f;
    // Grey has no hue, and returning here keeps a zero difference out of the divisions below.
    if (fMax == fMin)
    {
        a_rfH = 0.0f;
        a_rfS = 0.0f;
        a_rfL = fMax;
        return;
    }
    const float fDelta = fMax - fMin;
    a_rfS = a_rfL < 0.5f ? fDelta / (fMax + fMin) : fDelta / (2.0f - fMax - fMin);
    const float k = 1.0f / (6.0f * fDelta);
    // Each term is the channel's distance below the maximum, scaled to at most a sixth of a turn;
    // the added halves cancel in the subtractions. For (0, 1, 0), dr equals db, so h is 1/3.
    const float dr = (fMax - fR) * k + 0.5f;
    const float dg = (fMax - fG) * k + 0.5f;
    const float db = (fMax - fB) * k + 0.5f;
    float h;
    if (fR == fMax)
        h = db - dg;
    else if (fG == fMax)
        h = dr + g_fThird - db;
    else
        h = dg + g_fTwoThirds - dr;
    if (h < 0.0f)
        h += 1.0f;
    else if (h > 1.0f)
        h -= 1.0f;
    a_rfH = h;
}

// Leaves alpha as it was.
void oCColor::FromHsv(float a_fH, float a_fS, float a_fV)
{
    a_fS = oClamp01(a_fS);
    a_fV = oClamp01(a_fV);
    float a = a_fH * oTWO_PI;
    // A hue of -0.25 becomes 0.75 of a turn. The next test is not an else, because a tiny negative
    // hue can round up to exactly one full turn.
    if (a < 0.0f)
        a = oTWO_PI - std::fmod(-a, oTWO_PI);
    if (a >= oTWO_PI)
        a = std::fmod(a, oTWO_PI);
    // NaN and infinite hues end up here as NaN and must go before the integer cast.
    if (!std::isfinite(a))
        a = 0.0f;
    // The factor 0.31830987 is 1 / pi, so k counts sixths of a turn. Hue 0.25 with s = v = 1 gives
    // k = 1.5, sector 1, f = 0.5 and q = 0.5, hence (0.5, 1, 0).
    const float k = a * 3.0f * 0.31830987f;
    const int32_t i = int32_t(k);
    const float f = k - float(i);
    // In each sector one channel sits at v, one at p, and the third falls along q or rises along
    // t.
    const float p = (1.0f - a_fS) * a_fV;
    const float q = (1.0f - f * a_fS) * a_fV;
    const float t = (1.0f - (1.0f - f) * a_fS) * a_fV;
    switch (i)
    {
    case 0: m_fR = a_fV, m_fG = t, m_fB = p; break;
    case 1: m_fR = q, m_fG = a_fV, m_fB = p; break;
    case 2: m_fR = p, m_fG = a_fV, m_fB = t; break;
    case 3: m_fR = p, m_fG = q, m_fB = a_fV; break;
    case 4: m_fR = t, m_fG = p, m_fB = a_fV; break;
    default: m_fR = a_fV, m_fG = p, m_fB = q; break;
    }
}

void oCColor::ToHsv(float& a_rfH, float& a_rfS, float& a_rfV) const
{
    const float fR = oClamp01(m_fR), fG = oClamp01(m_fG), fB = oClamp01(m_fB);
    int iMax = 0;
    float fMax = fR;
    // Strict comparisons let the earlier channel win a tie: (1, 1, 0) counts as red, e is 1 and
    // the hue 1/6.
    if (fG > fMax)
        iMax = 1, fMax = fG;
    if (fB > fMax)
        iMax = 2, fMax = fB;
    const float fMin = std::min({fR, fG, fB});
    a_rfV = fMax;
    // Black leaves here as well, so fMax is above 0 in the saturation division.
    if (fMax == fMin)
    {
        a_rfH = 0.0f;
        a_rfS = 0.0f;
        return;
    }
    const float fDelta = fMax - fMin;
    float e;
    if (iMax == 0)
        e = (fG - fB) / fDelta;
    else if (iMax == 1)
        e = (fB - fR) / fDelta + 2.0f;
    else
        e = (fR - fG) / fDelta + 4.0f;
    if (e < 0.0f)
        e = 6.0f - std::fmod(-e, 6.0f);
    else if (e >= 6.0f)
        e = std::fmod(e, 6.0f);
    a_rfH = oClamp01(e / 6.0f);
    a_rfS = fDelta / fMax;
}

void oCColor::FromHex(const char* a_pText, unsigned a_uLength)
{
    // The scan needs a terminated text; eight digits plus any leading blanks
    // fit well within the copy.
    char acText[64];
    const unsigned uCopy = a_pText ? std::min(a_uLength, unsigned(sizeof(acText) - 1)) : 0;
    if (uCopy)
        std::memcpy(acText, a_pText, uCopy);
    acText[uCopy] = 0;
    unsigned auValue[4] = {255, 255, 255, 255};
    // With fewer than three pairs read, the channels keep their values apart from the closing
    // Clamp.
    const int iRead = std::sscanf(acText, "%02x%02x%02x%02x", &auValue[0], &auValue[1], &auValue[2], &auValue[3]);
    if (iRead >= 3)
    {
        m_fR = float(auValue[0]) / 255.0f;
        m_fG = float(auValue[1]) / 255.0f;
        m_fB = float(auValue[2]) / 255.0f;
        // Without a fourth pair alpha is set to 255, which Clamp then brings down to 1, so that
        // call must stay after this block.
        m_fA = iRead == 4 ? float(auValue[3]) / 255.0f : 255.0f;
    }
    Clamp();
}

void oCColor::ToHex(oCTString<char>& a_rsOut) const
{
    // Truncates rather than rounds: 0.5 becomes 127, written as 7f. The text is appended to what
    // the string already holds.
    auto Byte = [](float a_f) { return unsigned(oClamp01(a_f) * 255.0f); };
    a_rsOut.AppendFormat("%02x%02x%02x%02x", Byte(m_fR), Byte(m_fG), Byte(m_fB), Byte(m_fA));
}

// --- channel conversions ------------------------------------------------------

uint8_t oUnitFloatToByte(float a_fX)
{
    // The limits are applied to the integer, so 2.0 gives 255 and -1.0 gives 0.
    const int64_t i = TruncSaturated(a_fX * 255.0f);
    if (i <= 0)
        return 0;
    return i >= 255 ? 255 : uint8_t(i);
}

uint8_t oFloatToByteTruncated(float a_fX)
{
    // Keeps the low eight bits instead of limiting: 2.0 gives 510, which wraps to 254.
    return uint8_t(TruncSaturated(a_fX * 255.0f));
}

uint16_t oFloatToUShortTruncated(float a_fX)
{
    // Wraps modulo 65536 in the same way.
    return uint16_t(TruncSaturated(a_fX * 65535.0f));
}

float oByteToUnitFloat(uint8_t a_u8)
{
    return oClamp01(a_u8 * g_fColorInv255);
}

float oUShortToUnitFloat(uint16_t a_u16)
{
    return oClamp01(a_u16 * 1.5259022e-5f);
}

float oBoolByteToFloat(uint8_t a_u8)
{
    return a_u8 ? 1.0f : 0.0f;
}

float oBoolByteToSign(uint8_t a_u8)
{
    return a_u8 ? 1.0f : -1.0f;
}

int32_t oSignedByteToInt(uint8_t a_u8)
{
    // Reads the byte as two's complement: 255 becomes -1, 128 becomes -128.
    return int32_t(int8_t(a_u8));
}

int32_t oByteToInt(uint8_t a_u8)
{
    return int32_t(a_u8);
}

int32_t oUShortToInt(uint16_t a_u16)
{
    return int32_t(a_u16);
}

uint16_t oShortToBiasedUShort(int16_t a_i16)
{
    // Shifts the range while keeping its order: -32768 maps to 0, 0 to 32768, 32767 to 65535.
    return uint16_t(int32_t(a_i16) + 32768);
}

// The pointer must address three writable bytes; null is not tested.
void oSetByteTriple(uint8_t* a_pu8Triple, uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C)
{
    a_pu8Triple[0] = a_u8A;
    a_pu8Triple[1] = a_u8B;
    a_pu8Triple[2] = a_u8C;
}

uint8_t oLargestOfFourBytes(uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C, uint8_t a_u8D)
{
    return std::max({a_u8A, a_u8B, a_u8C, a_u8D});
}

uint8_t oSmallestOfFourBytes(uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C, uint8_t a_u8D)
{
    return std::min({a_u8A, a_u8B, a_u8C, a_u8D});
}

const oCColor& oGetPaletteColor(int32_t a_iIndex)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Entries 4 and 5 are equal.
    static const oCColor s_aPalette[6] = {{1, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 0, 1},
                                          {1, 1, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    if (a_iIndex < 0 || a_iIndex > 5)
        return s_aPalette[0];
    return s_aPalette[a_iIndex];
}
