/*
 * Packs a unit vector into two 16-bit words by quantising two components and rebuilding the third
 * from the unit length. Pack and Unpack must run with the same axes, which Serialize carries
 * alongside the data. Both share two quantisers over [-1, 1], built on first use.
 */
#include "Kernel/Math/oSPackedNormalFormat.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oSLinearQuantizer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by 3 A + B. The -1 entries stand where A equals B, a pair Init rejects before the
// lookup.
const int32_t g_aiThirdAxis[9] = {-1, 2, 1, 2, -1, 0, 1, 0, -1};

const oSLinearQuantizer& QuantizerA()
{
    static const oSLinearQuantizer s_o = [] {
        oSLinearQuantizer o;
        o.Init(-1.0f, 1.0f, 65535);
        return o;
    }();
    return s_o;
}

const oSLinearQuantizer& QuantizerB()
{
    static const oSLinearQuantizer s_o = [] {
        oSLinearQuantizer o;
        // The last index, 32766, fits in 15 bits and leaves bit 15 free for the sign of C.
        o.Init(-1.0f, 1.0f, 32767);
        return o;
    }();
    return s_o;
}

inline float& Component(oCVec3& a_rv3, int32_t a_i)
{
    return a_i == 0 ? a_rv3.m_fX : (a_i == 1 ? a_rv3.m_fY : a_rv3.m_fZ);
}

inline float Component(const oCVec3& a_v3, int32_t a_i)
{
    return a_i == 0 ? a_v3.m_fX : (a_i == 1 ? a_v3.m_fY : a_v3.m_fZ);
}
} // namespace

bool oSPackedNormalFormat::Init(int32_t a_iA, int32_t a_iB)
{
    if (a_iA < 0 || a_iA > 2 || a_iB < 0 || a_iB > 2 || a_iA == a_iB)
        return false;
    m_iA = a_iA;
    m_iB = a_iB;
    m_iC = g_aiThirdAxis[a_iA * 3 + a_iB];
    return true;
}

void oSPackedNormalFormat::ChooseAxes(float a_fM0, float a_fM1, float a_fM2)
{
    const float afM[3] = {a_fM0, a_fM1, a_fM2};
    // The arguments are compared as given, so they must be magnitudes. For (0.2, 0.9, 0.4), A is
    // 0, B is 2 since 0.9 exceeds 0.4, and C becomes 1.
    const int32_t iA = std::min(a_fM0, a_fM1) > a_fM2 ? 2 : (a_fM0 > a_fM1 ? 1 : 0);
    const int32_t iFirst = (iA + 1) % 3, iSecond = (iA + 2) % 3;
    Init(iA, afM[iFirst] > afM[iSecond] ? iSecond : iFirst);
}

bool oSPackedNormalFormat::Serialize(oISerializer& a_rSerializer)
{
    uint8_t u8Version = 0, u8A = uint8_t(m_iA), u8B = uint8_t(m_iB);
    if (!a_rSerializer.SerializeUInt8(&u8Version, nullptr) || !a_rSerializer.SerializeUInt8(&u8A, nullptr) ||
        !a_rSerializer.SerializeUInt8(&u8B, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    return u8Version == 0 && Init(u8A, u8B);
}

void oSPackedNormalFormat::Pack(const oCVec3& a_v3, uint16_t& a_ru16Word0, uint16_t& a_ru16Word1) const
{
    const oCVec3 v = a_v3 * (1.0f / a_v3.Length());
    a_ru16Word0 = uint16_t(QuantizerA().Quantize(Component(v, m_iA)));
    const bool bNegative = std::signbit(Component(v, m_iC));
    a_ru16Word1 = uint16_t(QuantizerB().Quantize(Component(v, m_iB)) | (bNegative ? 0x8000u : 0u));
}

oCVec3 oSPackedNormalFormat::Unpack(uint16_t a_u16Word0, uint16_t a_u16Word1) const
{
    const float a = QuantizerA().Dequantize(a_u16Word0);
    const float b = QuantizerB().Dequantize(a_u16Word1 & 0x7FFFu);
    // Quantising can push a * a + b * b slightly above 1; the clamp keeps the root's argument from
    // going negative and giving NaN.
    float c = std::sqrt(1.0f - std::min(1.0f, a * a + b * b));
    if (a_u16Word1 & 0x8000u)
        c = -c;
    oCVec3 v;
    Component(v, m_iA) = a;
    Component(v, m_iB) = b;
    Component(v, m_iC) = c;
    return v * (1.0f / v.Length());
}

oCVec3 oSPackedNormalFormat::Unpack(uint32_t a_uPacked) const
{
    return Unpack(uint16_t(a_uPacked), uint16_t(a_uPacked >> 16));
}
