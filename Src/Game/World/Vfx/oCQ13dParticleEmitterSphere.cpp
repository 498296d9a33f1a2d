#include "Game/World/Vfx/oCQ13dParticleEmitterSphere.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Game/World/Vfx/oQ1EmitterSpeed.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCQ13dParticleEmitterSphereSettings, oCQ13dParticleEmitterSphereSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ13dParticleEmitterSphere, oCQ13dParticleEmitterSphere::ClassId, oI3dParticleEmitter,
                            oEMetaRoute::Virtual)

namespace
{
constexpr float Pi = 3.14159265358979f;
} // namespace

void oCQ13dParticleEmitterSphereSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ13dParticleEmitterSphereSettings;
    a_pClass->SetLabel(oSStringRef("Sphere emitter"));
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    oCreateMetaProperty<C>(0x4BEF9B9, oSStringRef("GetSpeed/UiSetSpeed"), &C::GetSpeed, &C::UiSetSpeed)
        ->SetLabel(oSStringRef("Speed"));
    oCreateMetaProperty<C>(0xE41D44A, oSStringRef("GetSpeedBias/UiSetSpeedBias"), &C::GetSpeedBias, &C::UiSetSpeedBias)
        ->SetLabel(oSStringRef("Speed Bias"));
    auto* pRadius = oCreateMetaProperty<C>(0x4BEF9BA, oSStringRef("GetRadius/UiSetRadius"), &C::GetRadius, &C::UiSetRadius);
    pRadius->SetLabel(oSStringRef("Radius"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pRadius, 0.0f);
    oCreateMetaProperty<C>(0x4BEF9BB, oSStringRef("GetOnSurface/UiSetOnSurface"), &C::GetOnSurface, &C::UiSetOnSurface)
        ->SetLabel(oSStringRef("On surface"));
}

bool oCQ13dParticleEmitterSphereSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!SerializeWithMinorZeroVector(s, uVersion))
        return false;
    if (!oSerializeVec3(s, m_v3Speed) || !s.SerializeFloat(&m_fRadius, nullptr) ||
        !s.SerializeBool(&m_bOnSurface, nullptr))
        return false;
    return uVersion < 2 || oSerializeVec3(s, m_v3SpeedBias);
}

oIMetaClass* oCQ13dParticleEmitterSphereSettings::GetRuntimeMetaClass() const
{
    return oCQ13dParticleEmitterSphere::GetStaticMetaClass();
}

void oCQ13dParticleEmitterSphereSettings::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    const oCColor cColor(1.0f, 0.8f, 0.2f, 1.0f);
    a_rDrawer.DrawSphere(a_m4Transform.GetTranslation(), 0.05f, cColor);
    if (m_fRadius > 0.0f)
        a_rDrawer.DrawPlacedSphere(a_m4Transform, m_fRadius, cColor);
}

oCBox3 oCQ13dParticleEmitterSphereSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    const oCVec3 v3Half(m_fRadius, m_fRadius, m_fRadius);
    return oCBox3(-v3Half, v3Half);
}

oCVec3 oCQ13dParticleEmitterSphere::DrawPoint(const oCQ13dParticleEmitterSphereSettings& a_rSettings)
{
    if (a_rSettings.m_fRadius <= 0.0f)
        return oCVec3();
    const float fTheta = DrawUnit() * 2.0f * Pi - Pi;
    const float fC = DrawSigned();
    const float fPhi = fC * std::fabs(fC) * Pi;
    const float fCosPhi = std::cos(fPhi);
    const oCVec3 v3Direction(std::sin(fTheta) * fCosPhi, std::sin(fPhi), std::cos(fTheta) * fCosPhi);
    const float fDistance = a_rSettings.m_bOnSurface ? a_rSettings.m_fRadius : DrawUnit() * a_rSettings.m_fRadius;
    return v3Direction * fDistance;
}

std::uint32_t oCQ13dParticleEmitterSphere::Emit(oSParticleEmission& a_rEmission)
{
    const auto* pSettings = static_cast<const oCQ13dParticleEmitterSphereSettings*>(m_pSettings);
    if (!pSettings || !a_rEmission.m_pTank)
        return NoParticle;
    const oCVec3 v3Offset = DrawPoint(*pSettings);
    const oCVec3 v3Speed = oQ1DrawBiasedSpeed(*this, pSettings->m_v3Speed, pSettings->m_v3SpeedBias);
    const std::uint32_t uIndex = NewParticle(a_rEmission.m_pTank, a_rEmission.m_m4Emission);
    if (uIndex == NoParticle)
        return NoParticle;
    const oCMatrix4& rm4 = a_rEmission.m_m4Emission;
    oSParticle& rParticle = a_rEmission.m_pTank->GetParticle(uIndex);
    rParticle.m_v3Position = rm4.TransformPoint(v3Offset);
    rParticle.m_v3Speed = rm4.RotateVector(v3Speed);
    return uIndex;
}

oCBox3 oCQ13dParticleEmitterSphere::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oCQ13dParticleEmitterSphereSettings*>(m_pSettings);
    const oCVec3 v3Position = a_m4Transform.GetTranslation();
    const float fRadius = pSettings ? pSettings->m_fRadius : 0.0f;
    const oCVec3 v3Half(fRadius, fRadius, fRadius);
    return oCBox3(v3Position - v3Half, v3Position + v3Half);
}
