/*
 * Stateless conversions between floats, integers, bytes and colours. The two unsigned roundings
 * share one saturating cast, and the byte clamp reads a table built at compile time, with range
 * checks in front of it. NaN is tested and made through its bits, copied with memcpy.
 */
#include "Engine/Application/oNumberHelpers.h"

#include <array>
#include <cmath>
#include <cstring>

namespace
{
constexpr int32_t s_iByteClampLow = -384;
constexpr int32_t s_iByteClampHigh = 639;

constexpr std::array<uint8_t, 1024> MakeByteClampTable()
{
    std::array<uint8_t, 1024> aTable{};
    for (int32_t i = 0; i < 1024; ++i)
    {
        // Index 0 stands for -384, so index 394 holds 10, and index 700 (value 316) holds 255.
        const int32_t iValue = i + s_iByteClampLow;
        aTable[size_t(i)] = uint8_t(iValue < 0 ? 0 : iValue > 255 ? 255 : iValue);
    }
    return aTable;
}
constexpr std::array<uint8_t, 1024> s_aByteClampTable = MakeByteClampTable();
static_assert(s_aByteClampTable[0] == 0 && s_aByteClampTable[384] == 0 && s_aByteClampTable[384 + 255] == 255 &&
              s_aByteClampTable[1023] == 255);

uint32_t FloatToUnsigned(float a_fWhole)
{
    // The negated comparison also catches NaN, for which a plain "less or equal" test would be
    // false.
    if (!(a_fWhole > 0.0f))
        return 0;
    // The bound is 2 to the power 32, since a float cannot hold UINT32_MAX exactly; casting a
    // value this large would be undefined.
    if (a_fWhole >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(a_fWhole);
}
} // namespace

float oRoundHalfUp(float a_fX)
{
    const float fFloor = std::floor(a_fX);
    // An exact half goes down for negatives too: -2.5 has floor -3 and fraction 0.5, so it gives
    // -3.
    return (a_fX - fFloor) > 0.5f ? std::ceil(a_fX) : fFloor;
}

uint32_t oCeilToUnsigned(float a_fX)
{
    return FloatToUnsigned(std::ceil(a_fX));
}

uint32_t oFloorToUnsigned(float a_fX)
{
    return FloatToUnsigned(std::floor(a_fX));
}

oCColor oColorFromPacked(uint32_t a_uPacked)
{
    oCColor oColor;
    oColor.FromBytes(uint8_t(a_uPacked), uint8_t(a_uPacked >> 8), uint8_t(a_uPacked >> 16), uint8_t(a_uPacked >> 24));
    return oColor;
}

float oHueToRgb(float a_fP, float a_fQ, float a_fT)
{
    // Hue is cyclic, so -0.25 becomes 0.75. One step reaches the range just for t from -1 to 2.
    if (a_fT < 0.0f)
        a_fT += 1.0f;
    if (a_fT > 1.0f)
        a_fT -= 1.0f;
    if (a_fT < 1.0f / 6.0f)
        return a_fP + (a_fQ - a_fP) * 6.0f * a_fT;
    if (a_fT < 0.5f)
        return a_fQ;
    if (a_fT < 2.0f / 3.0f)
        return a_fP + (a_fQ - a_fP) * (2.0f / 3.0f - a_fT) * 6.0f;
    return a_fP;
}

bool oIsNan(float a_fX)
{
    uint32_t uBits = 0;
    std::memcpy(&uBits, &a_fX, sizeof uBits);
    return (uBits & 0x7F800000u) == 0x7F800000u && (uBits & 0x007FFFFFu) != 0;
}

float oMakeNan()
{
    // The mantissa is 2, so oIsNan accepts the result; a zero mantissa would mean infinity.
    const uint32_t uBits = 0x7F800002u;
    float fOut = 0.0f;
    std::memcpy(&fOut, &uBits, sizeof fOut);
    return fOut;
}

uint8_t oClampToByte(int32_t a_iValue)
{
    if (a_iValue < s_iByteClampLow)
        return 0;
    if (a_iValue > s_iByteClampHigh)
        return 255;
    return s_aByteClampTable[size_t(a_iValue - s_iByteClampLow)];
}
