#include "Engine/Animation/oSAnimKeyQuantizer.h"

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr float s_fPi = 3.14159265358979f;
constexpr uint32_t s_uCodes = 65535;

void PutCode(uint8_t* a_pOut, uint32_t a_uCode)
{
    a_pOut[0] = uint8_t(a_uCode & 0xFFu);
    a_pOut[1] = uint8_t((a_uCode >> 8) & 0xFFu);
}

uint32_t GetCode(const uint8_t* a_pIn)
{
    return uint32_t(a_pIn[0]) | (uint32_t(a_pIn[1]) << 8);
}

bool SerializeBox(oISerializer& a_rSerializer, oSLinearQuantizer3& a_rBox)
{
    uint8_t u8Reserved = 0;
    return a_rSerializer.SerializeUInt8(&u8Reserved, nullptr) && a_rBox.m_oX.Serialize(a_rSerializer, false) &&
           a_rBox.m_oY.Serialize(a_rSerializer, false) && a_rBox.m_oZ.Serialize(a_rSerializer, false);
}
} // namespace

void oAnimRotationToAxisAngle(const oCQuaternion& a_q, oCVec3& a_rv3Axis, float& a_rfAngle)
{
    const float fSquared = a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY + a_q.m_fZ * a_q.m_fZ;
    if (fSquared > 3e-6f)
    {
        const float fInverse = 1.0f / std::sqrt(fSquared);
        a_rv3Axis = oCVec3(a_q.m_fX * fInverse, a_q.m_fY * fInverse, a_q.m_fZ * fInverse);
        a_rfAngle = 2.0f * std::acos(std::clamp(a_q.m_fW, -1.0f, 1.0f));
        if (a_rfAngle >= s_fPi)
            a_rfAngle -= 2.0f * s_fPi;
        return;
    }
    a_rv3Axis = oCVec3(0.0f, 0.0f, 1.0f);
    a_rfAngle = 0.0f;
}

void oSAnimKeyQuantizer::Setup(const float* /*a_pfTimes*/, const oSBoneTransform* a_pKeys, uint32_t a_uCount,
                               float a_fDuration)
{
    oSAxisRange3 oTranslations, oAxes;
    float fAngleMin = FLT_MAX, fAngleMax = -FLT_MAX;
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const oCVec3& v3 = a_pKeys[i].m_v3Translation;
        oTranslations.Grow(v3.m_fX, v3.m_fY, v3.m_fZ);
        oCVec3 v3Axis;
        float fAngle = 0.0f;
        oAnimRotationToAxisAngle(a_pKeys[i].m_qRotation, v3Axis, fAngle);
        oAxes.Grow(v3Axis.m_fX, v3Axis.m_fY, v3Axis.m_fZ);
        fAngleMin = std::min(fAngleMin, fAngle);
        fAngleMax = std::max(fAngleMax, fAngle);
    }
    m_oTime.Init(0.0f, a_fDuration, s_uCodes);
    m_oTranslation.Init(oTranslations, s_uCodes);
    m_oAxis.Init(oAxes, s_uCodes);
    m_oAngle.Init(fAngleMin, fAngleMax, s_uCodes);
}

void oSAnimKeyQuantizer::SetupAndPack(const float* a_pfTimes, const oSBoneTransform* a_pKeys, uint32_t a_uCount,
                                      float a_fDuration, uint8_t* a_pu8Out)
{
    // The axes and angles first (as Setup measures them), kept for packing.
    struct oSAxisAngle
    {
        oCVec3 m_v3Axis;
        float m_fAngle;
    };
    oCTVector<oSAxisAngle> vRotations;
    vRotations.Resize(a_uCount);
    oSAxisRange3 oTranslations, oAxes;
    float fAngleMin = FLT_MAX, fAngleMax = -FLT_MAX;
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        const oCVec3& v3 = a_pKeys[i].m_v3Translation;
        oTranslations.Grow(v3.m_fX, v3.m_fY, v3.m_fZ);
        oSAxisAngle& r = vRotations[i];
        oAnimRotationToAxisAngle(a_pKeys[i].m_qRotation, r.m_v3Axis, r.m_fAngle);
        oAxes.Grow(r.m_v3Axis.m_fX, r.m_v3Axis.m_fY, r.m_v3Axis.m_fZ);
        fAngleMin = std::min(fAngleMin, r.m_fAngle);
        fAngleMax = std::max(fAngleMax, r.m_fAngle);
    }
    m_oTime.Init(0.0f, a_fDuration, s_uCodes);
    m_oTranslation.Init(oTranslations, s_uCodes);
    m_oAxis.Init(oAxes, s_uCodes);
    m_oAngle.Init(fAngleMin, fAngleMax, s_uCodes);
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        uint8_t* pOut = a_pu8Out + uint64_t(i) * oAnimPackedKeySize;
        const oCVec3& v3 = a_pKeys[i].m_v3Translation;
        const oSAxisAngle& r = vRotations[i];
        PutCode(pOut + 0, m_oTime.Quantize(a_pfTimes[i]));
        PutCode(pOut + 2, m_oTranslation.m_oX.Quantize(v3.m_fX));
        PutCode(pOut + 4, m_oTranslation.m_oY.Quantize(v3.m_fY));
        PutCode(pOut + 6, m_oTranslation.m_oZ.Quantize(v3.m_fZ));
        PutCode(pOut + 8, m_oAngle.Quantize(r.m_fAngle));
        PutCode(pOut + 10, m_oAxis.m_oX.Quantize(r.m_v3Axis.m_fX));
        PutCode(pOut + 12, m_oAxis.m_oY.Quantize(r.m_v3Axis.m_fY));
        PutCode(pOut + 14, m_oAxis.m_oZ.Quantize(r.m_v3Axis.m_fZ));
    }
}

void oSAnimKeyQuantizer::Encode(float a_fTime, const oSBoneTransform& a_rKey,
                                uint8_t (&a_au8Out)[oAnimPackedKeySize]) const
{
    const oCVec3& v3 = a_rKey.m_v3Translation;
    oCVec3 v3Axis;
    float fAngle = 0.0f;
    oAnimRotationToAxisAngle(a_rKey.m_qRotation, v3Axis, fAngle);
    PutCode(a_au8Out + 0, m_oTime.Quantize(a_fTime));
    PutCode(a_au8Out + 2, m_oTranslation.m_oX.Quantize(v3.m_fX));
    PutCode(a_au8Out + 4, m_oTranslation.m_oY.Quantize(v3.m_fY));
    PutCode(a_au8Out + 6, m_oTranslation.m_oZ.Quantize(v3.m_fZ));
    PutCode(a_au8Out + 8, m_oAngle.Quantize(fAngle));
    PutCode(a_au8Out + 10, m_oAxis.m_oX.Quantize(v3Axis.m_fX));
    PutCode(a_au8Out + 12, m_oAxis.m_oY.Quantize(v3Axis.m_fY));
    PutCode(a_au8Out + 14, m_oAxis.m_oZ.Quantize(v3Axis.m_fZ));
}

void oSAnimKeyQuantizer::Decode(const uint8_t* a_pu8In, float& a_rfTime, oSBoneTransform& a_rKey) const
{
    a_rfTime = m_oTime.Dequantize(GetCode(a_pu8In + 0));
    a_rKey.m_v3Translation = oCVec3(m_oTranslation.m_oX.Dequantize(GetCode(a_pu8In + 2)),
                                    m_oTranslation.m_oY.Dequantize(GetCode(a_pu8In + 4)),
                                    m_oTranslation.m_oZ.Dequantize(GetCode(a_pu8In + 6)));
    float fAngle = m_oAngle.Dequantize(GetCode(a_pu8In + 8));
    if (fAngle < 0.0f)
        fAngle += 2.0f * s_fPi;
    // One call for both halves of the turn.
    float fSin = 0.0f, fCos = 1.0f;
    sincosf(fAngle * 0.5f, &fSin, &fCos);
    a_rKey.m_qRotation.m_fX = m_oAxis.m_oX.Dequantize(GetCode(a_pu8In + 10)) * fSin;
    a_rKey.m_qRotation.m_fY = m_oAxis.m_oY.Dequantize(GetCode(a_pu8In + 12)) * fSin;
    a_rKey.m_qRotation.m_fZ = m_oAxis.m_oZ.Dequantize(GetCode(a_pu8In + 14)) * fSin;
    a_rKey.m_qRotation.m_fW = fCos;
}

bool oSAnimKeyQuantizer::Serialize(oISerializer& a_rSerializer)
{
    uint32_t uReserved = 0;
    return a_rSerializer.SerializeUInt32(&uReserved, nullptr) && m_oTime.Serialize(a_rSerializer, false) &&
           SerializeBox(a_rSerializer, m_oTranslation) && SerializeBox(a_rSerializer, m_oAxis) &&
           m_oAngle.Serialize(a_rSerializer, false);
}
