#include "Engine/Vfx/oI3dParticleEmitter.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Vfx/oITank.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEmitterSetting, oI3dParticleEmitterSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dParticleEmitter, oI3dParticleEmitter::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

namespace
{
bool SerializeColorFloats(oISerializer& a_rSerializer, oCColor& a_rColor)
{
    return a_rSerializer.SerializeFloat(&a_rColor.m_fR, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fG, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rColor.m_fB, nullptr) && a_rSerializer.SerializeFloat(&a_rColor.m_fA, nullptr);
}
} // namespace

void oI3dParticleEmitterSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

oI3dParticleEmitterSetting::oI3dParticleEmitterSetting()
{
    const oSParticleEmitterDefaults& rDefaults = oGetParticleEmitterDefaults();
    m_oLifeTime.Set(rDefaults.m_afLifeTime[0], rDefaults.m_afLifeTime[1]);
    m_bInfiniteLife = rDefaults.m_bInfiniteLifeTime;
    m_fEmissionRate = rDefaults.m_fEmissionRate;
    m_uBurst = std::uint32_t(std::max(0, rDefaults.m_iBurst));
    m_uBurstBias = std::uint32_t(std::max(0, rDefaults.m_iBurstBias));
}

bool oI3dParticleEmitterSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeFloat(&m_fEmissionRate, nullptr) || !s.SerializeBool(&m_bPreWarm, nullptr))
        return false;
    if (uVersion >= 1 && !s.SerializeUInt32(&m_uBurst, nullptr))
        return false;
    if (uVersion >= 2 && !m_oLifeTime.Serialize(s))
        return false;
    if (!bWriting && uVersion == 3)
    {
        float afDropped[3] = {};
        for (float& rf : afDropped)
            if (!s.SerializeFloat(&rf, nullptr))
                return false;
    }
    // Before 1.8 the rotation was an angle and a speed mean with its spread.
    float fOldAngle = 0.0f;
    float fOldSpeedMean = 0.0f;
    float fOldSpeedSpread = 0.0f;
    if (!bWriting && uVersion >= 5 && uVersion <= 7 &&
        (!s.SerializeFloat(&fOldAngle, nullptr) || !s.SerializeFloat(&fOldSpeedMean, nullptr) ||
         !s.SerializeFloat(&fOldSpeedSpread, nullptr)))
        return false;
    if (uVersion >= 6)
    {
        if (!s.SerializeUInt32(&m_uBurstBias, nullptr))
            return false;
        if (!bWriting && uVersion < 10)
            m_uBurstBias = std::min<std::uint32_t>(m_uBurstBias, 32766);
    }
    if (uVersion >= 7)
    {
        if (!s.SerializeFloat(&m_fEmissionDuration, nullptr) || !s.SerializeBool(&m_bContinuousEmission, nullptr))
            return false;
    }
    else if (!bWriting)
        m_bContinuousEmission = false;
    if (!bWriting && uVersion >= 8 && uVersion <= 10)
    {
        oCColor cColor(1.0f, 1.0f, 1.0f, 1.0f);
        if (!SerializeColorFloats(s, cColor))
            return false;
        if (uVersion == 10)
            m_oColor.m_cFirst = m_oColor.m_cSecond = cColor;
    }
    if (uVersion >= 8 && (!m_oSize.Serialize(s) || !m_oRotationSpeed.Serialize(s)))
        return false;
    if (uVersion >= 13)
    {
        if (!m_oRotation.Serialize(s))
            return false;
    }
    else if (!bWriting && uVersion >= 9)
    {
        oCFloatInterval oAngle;
        if (!oAngle.Serialize(s))
            return false;
        m_oRotation.m_fSingleMin = oAngle.m_fMin;
        m_oRotation.m_fSingleMax = oAngle.m_fMax;
        m_oRotation.m_oPerAxis.m_v3Min.m_fX = oAngle.m_fMin;
        m_oRotation.m_oPerAxis.m_v3Max.m_fX = oAngle.m_fMax;
    }
    if (!bWriting && uVersion < 8)
    {
        m_oRotationSpeed.Set(fOldSpeedMean - fOldSpeedSpread, fOldSpeedMean + fOldSpeedSpread);
        m_oRotation.m_fSingleMin = -fOldAngle;
        m_oRotation.m_fSingleMax = fOldAngle;
        m_oRotation.m_oPerAxis.m_v3Min.m_fX = -fOldAngle;
        m_oRotation.m_oPerAxis.m_v3Max.m_fX = fOldAngle;
    }
    if (uVersion >= 12)
    {
        if (!m_oColor.Serialize(s))
            return false;
    }
    else if (!bWriting && uVersion == 11)
    {
        oCColor cColor(1.0f, 1.0f, 1.0f, 1.0f);
        if (!SerializeColorFloats(s, cColor))
            return false;
        m_oColor.m_cFirst = m_oColor.m_cSecond = cColor;
    }
    return uVersion < 14 || s.SerializeBool(&m_bInfiniteLife, nullptr);
}

void oI3dParticleEmitterSetting::DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oCMatrix4& /*a_m4Transform*/) const {}

oCBox3 oI3dParticleEmitterSetting::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    return oCBox3(oCVec3(), oCVec3());
}

float oI3dParticleEmitterSetting::GetMaxParticleSize() const
{
    const bool bTurns = m_oRotationSpeed.m_fMin != 0.0f || m_oRotationSpeed.m_fMax != 0.0f ||
                        m_oRotation.m_fSingleMin != 0.0f || m_oRotation.m_fSingleMax != 0.0f;
    return bTurns ? m_oSize.m_fMax * 1.41421356f : m_oSize.m_fMax;
}

std::uint32_t& oI3dParticleEmitter::SharedRandomState()
{
    static std::uint32_t s_uState = 1;
    return s_uState;
}

void oI3dParticleEmitter::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    if (const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(m_pSettings))
        pSettings->DebugDraw(a_rDrawer, a_m4Transform);
}

std::uint32_t oI3dParticleEmitter::NewParticle(oSParticleEmission& a_rEmission)
{
    const auto* pSettings = static_cast<const oI3dParticleEmitterSetting*>(m_pSettings);
    oITank* pTank = a_rEmission.m_pTank;
    if (!pSettings || !pTank)
        return NoParticle;
    const std::uint32_t uIndex = pTank->TakeNewParticle();
    if (uIndex == NoParticle)
        return NoParticle;
    oSParticle& rParticle = pTank->m_voParticles[uIndex];
    const oCFloatInterval& rLife = pSettings->m_oLifeTime;
    rParticle.m_fLife = rLife.m_fMin + DrawUnit() * (rLife.m_fMax - rLife.m_fMin);
    rParticle.m_fLifeTime = rParticle.m_fLife;
    rParticle.m_bInfiniteLife = pSettings->m_bInfiniteLife;
    rParticle.m_oColor = pSettings->m_oColor.m_cFirst;
    const oCFloatInterval& rSize = pSettings->m_oSize;
    const float fHalfSize = 0.5f * (rSize.m_fMin + DrawUnit() * (rSize.m_fMax - rSize.m_fMin));
    const oCMatrix4& rm4 = a_rEmission.m_m4Emission;
    rParticle.m_v2Size = oCVec2(fHalfSize * rm4.GetRow(0).Length(), fHalfSize * rm4.GetRow(1).Length());
    const oCVec3ValueCompute& rRotation = pSettings->m_oRotation;
    rParticle.m_fAngle = rRotation.m_fSingleMin + DrawUnit() * (rRotation.m_fSingleMax - rRotation.m_fSingleMin);
    const oCFloatInterval& rSpin = pSettings->m_oRotationSpeed;
    rParticle.m_fAngleSpeed = rSpin.m_fMin + DrawUnit() * (rSpin.m_fMax - rSpin.m_fMin);
    rParticle.m_fRandom = DrawUnit();
    return uIndex;
}
