/*
 * Converts four-byte colours to and from packed words, float colours and gamma-coded values, and
 * blends them. Float results return to bytes through TruncToByte, which wraps out-of-range values
 * instead of clamping them. The gamma conversions look bytes up in two tables that are built once
 * and shared with the table getters. Methods that take source colours finish computing before they
 * store, so a source may be the object itself.
 */
#include "Kernel/Math/oCByteColor.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Math/oCColor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float g_fInv255 = 0.003921569f;

struct oSGammaTables
{
    uint8_t m_au8Encode[256];
    uint8_t m_au8Decode[256];
    oSGammaTables()
    {
        for (int i = 0; i < 256; ++i)
        {
            // Both tables round down, so they are not exact inverses: 1 encodes to 20, and 20
            // decodes to 0. The ends 0 and 255 map to themselves.
            m_au8Encode[i] = uint8_t(std::floor(255.0 * std::pow(i / 255.0, 1.0 / 2.2)));
            m_au8Decode[i] = uint8_t(std::floor(255.0 * std::pow(i / 255.0, 2.2)));
        }
    }
};

const oSGammaTables& GammaTables()
{
    // Built on the first call and kept until the program ends, so pointers handed out to the
    // tables stay valid.
    static const oSGammaTables s_oTables;
    return s_oTables;
}

// trunc(x), low eight bits; values beyond the int range saturate first so the
// conversion stays defined.
inline uint8_t TruncToByte(float a_f)
{
    // The tests are negated so that NaN fails the first one and gives 0. Within the range the
    // value wraps: 256.7 becomes 0 and -1.5 becomes 255.
    if (!(a_f > -2.0e9f))
        return 0;
    if (!(a_f < 2.0e9f))
        return uint8_t(int64_t(2.0e9));
    return uint8_t(int32_t(a_f));
}
} // namespace

void oCByteColor::Set(int32_t a_iR, int32_t a_iG, int32_t a_iB, int32_t a_iA)
{
    m_u8R = uint8_t(a_iR);
    m_u8G = uint8_t(a_iG);
    m_u8B = uint8_t(a_iB);
    m_u8A = uint8_t(a_iA);
}

void oCByteColor::SetPacked(uint32_t a_uPacked)
{
    // Shifts make the layout independent of the machine's byte order: 0x80FF4020 gives r 0x20, g
    // 0x40, b 0xFF, a 0x80.
    m_u8R = uint8_t(a_uPacked);
    m_u8G = uint8_t(a_uPacked >> 8);
    m_u8B = uint8_t(a_uPacked >> 16);
    m_u8A = uint8_t(a_uPacked >> 24);
}

void oCByteColor::SetPacked(const uint32_t* a_puPacked)
{
    // Reads through the pointer without a check, so it must not be null.
    SetPacked(*a_puPacked);
}

uint32_t oCByteColor::GetPacked() const
{
    // Each byte is widened to unsigned before the shift; as a plain int, an alpha of 128 or more
    // would be shifted into the sign bit.
    return uint32_t(m_u8R) | uint32_t(m_u8G) << 8 | uint32_t(m_u8B) << 16 | uint32_t(m_u8A) << 24;
}

void oCByteColor::Copy(const oCByteColor& a_c)
{
    *this = a_c;
}

void oCByteColor::FromColor(const oCColor& a_c)
{
    m_u8R = TruncToByte(a_c.m_fR * 255.0f);
    m_u8G = TruncToByte(a_c.m_fG * 255.0f);
    m_u8B = TruncToByte(a_c.m_fB * 255.0f);
    m_u8A = TruncToByte(a_c.m_fA * 255.0f);
}

void oCByteColor::GammaEncode(const oCByteColor& a_c)
{
    const uint8_t* p = GammaTables().m_au8Encode;
    *this = oCByteColor(p[a_c.m_u8R], p[a_c.m_u8G], p[a_c.m_u8B], a_c.m_u8A);
}

void oCByteColor::GammaDecode(const oCByteColor& a_c)
{
    const uint8_t* p = GammaTables().m_au8Decode;
    *this = oCByteColor(p[a_c.m_u8R], p[a_c.m_u8G], p[a_c.m_u8B], a_c.m_u8A);
}

void oCByteColor::ApplyGamma(float a_fExponent)
{
    auto Apply = [a_fExponent](uint8_t a_u8) {
        // With exponent 2, 128 becomes 64 (64.25 truncated). A negative exponent turns 0 into
        // infinity, which TruncToByte maps to 0.
        return TruncToByte(std::pow(float(a_u8) / 255.0f, a_fExponent) * 255.0f);
    };
    m_u8R = Apply(m_u8R);
    m_u8G = Apply(m_u8G);
    m_u8B = Apply(m_u8B);
}

void oCByteColor::Bilinear(const oCByteColor& a_c00, const oCByteColor& a_c10, const oCByteColor& a_c01,
                           const oCByteColor& a_c11, float a_fU, float a_fV)
{
    auto Blend = [&](uint8_t q00, uint8_t q10, uint8_t q01, uint8_t q11) {
        const float f00 = q00 * g_fInv255, f10 = q10 * g_fInv255, f01 = q01 * g_fInv255, f11 = q11 * g_fInv255;
        // Blends along u first, then along v, so c10 is the corner at u = 1 and c01 the one at v =
        // 1. Halfway between 0 and 255 gives 127. The weights are not clamped, and u or v outside
        // 0..1 can make the byte wrap.
        const float f = (f00 * (1.0f - a_fU) + f10 * a_fU) * (1.0f - a_fV) + (f01 * (1.0f - a_fU) + f11 * a_fU) * a_fV;
        return TruncToByte(f * 255.0f);
    };
    const oCByteColor c(Blend(a_c00.m_u8R, a_c10.m_u8R, a_c01.m_u8R, a_c11.m_u8R),
                        Blend(a_c00.m_u8G, a_c10.m_u8G, a_c01.m_u8G, a_c11.m_u8G),
                        Blend(a_c00.m_u8B, a_c10.m_u8B, a_c01.m_u8B, a_c11.m_u8B),
                        Blend(a_c00.m_u8A, a_c10.m_u8A, a_c01.m_u8A, a_c11.m_u8A));
    *this = c;
}

uint8_t oCByteColor::MinChannel() const
{
    return std::min({m_u8R, m_u8G, m_u8B, m_u8A});
}

uint8_t oCByteColor::MaxChannel() const
{
    return std::max({m_u8R, m_u8G, m_u8B, m_u8A});
}

void oCByteColor::ToGrey()
{
    // The weights add up to 85, so greys and white keep their value; pure green 255 gives 61 * 255
    // / 85 = 183.
    const uint8_t y = uint8_t((18 * int32_t(m_u8R) + 61 * int32_t(m_u8G) + 6 * int32_t(m_u8B)) / 85);
    m_u8R = m_u8G = m_u8B = y;
}

bool oSerializeByteColor(oISerializer& a_rSerializer, oCByteColor& a_rColor)
{
    // Stops at the first failure, so channels before it may already have been read.
    return a_rSerializer.SerializeUInt8(&a_rColor.m_u8R, nullptr) &&
           a_rSerializer.SerializeUInt8(&a_rColor.m_u8G, nullptr) &&
           a_rSerializer.SerializeUInt8(&a_rColor.m_u8B, nullptr) &&
           a_rSerializer.SerializeUInt8(&a_rColor.m_u8A, nullptr);
}

const uint8_t* oGetGammaEncodeTable()
{
    return GammaTables().m_au8Encode;
}

const uint8_t* oGetGammaDecodeTable()
{
    return GammaTables().m_au8Decode;
}
