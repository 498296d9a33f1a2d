/*
 * Stores a rotation as a quantised axis and angle in four 16-bit words; Init must run first, as it
 * sets the ranges Pack and Unpack use.
 */
#include "Kernel/Math/oSPackedRotationFormat.h"

#include "Kernel/Math/oScalar.h"

#include <cmath>

void oSPackedRotationFormat::Init()
{
    m_oAxis.Init(-1.0f, 1.0f, 65535);
    m_oAngle.Init(-oPI, oPI, 65535);
}

void oSPackedRotationFormat::Pack(const oCQuaternion& a_q, uint16_t a_au16Words[4]) const
{
    oCQuaternion q = a_q;
    // A quaternion and its negation are the same rotation; a non-negative w keeps the angle within
    // 0 to pi.
    if (q.m_fW < 0.0f)
        q.Set(-q.m_fX, -q.m_fY, -q.m_fZ, -q.m_fW);
    // Rounding can leave w just above 1, where acos would give NaN.
    const float w = q.m_fW > 1.0f ? 1.0f : q.m_fW;
    const float fTheta = 2.0f * std::acos(w);
    const float fInvLength = 1.0f / std::sqrt(q.m_fX * q.m_fX + q.m_fY * q.m_fY + q.m_fZ * q.m_fZ);
    a_au16Words[0] = uint16_t(m_oAxis.Quantize(q.m_fX * fInvLength));
    a_au16Words[1] = uint16_t(m_oAxis.Quantize(q.m_fY * fInvLength));
    a_au16Words[2] = uint16_t(m_oAxis.Quantize(q.m_fZ * fInvLength));
    a_au16Words[3] = uint16_t(m_oAngle.Quantize(fTheta));
}

oCQuaternion oSPackedRotationFormat::Unpack(const uint16_t a_au16Words[4]) const
{
    const float h = m_oAngle.Dequantize(a_au16Words[3]) * 0.5f;
    const float fSin = std::sin(h);
    return {fSin * m_oAxis.Dequantize(a_au16Words[0]), fSin * m_oAxis.Dequantize(a_au16Words[1]),
            fSin * m_oAxis.Dequantize(a_au16Words[2]), std::cos(h)};
}
