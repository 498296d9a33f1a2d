#include "Game/World/Vfx/oCQ13dParticleEmitterCylinder.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Game/World/Vfx/oQ1EmitterSpeed.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCQ13dParticleEmitterCylinderSettings, oCQ13dParticleEmitterCylinderSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ13dParticleEmitterCylinder, oCQ13dParticleEmitterCylinder::ClassId,
                            oI3dParticleEmitter, oEMetaRoute::Virtual)

void oCQ13dParticleEmitterCylinderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ13dParticleEmitterCylinderSettings;
    a_pClass->SetLabel(oSStringRef("Cylinder emitter"));
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    oCreateMetaProperty<C>(0xE41D44A, oSStringRef("GetSpeed/UiSetSpeed"), &C::GetSpeed, &C::UiSetSpeed)
        ->SetLabel(oSStringRef("Speed"));
    oCreateMetaProperty<C>(0xE41D44A, oSStringRef("GetSpeedBias/UiSetSpeedBias"), &C::GetSpeedBias, &C::UiSetSpeedBias)
        ->SetLabel(oSStringRef("Speed Bias"));
    auto* pRadius = oCreateMetaProperty<C>(0xE41D44B, oSStringRef("GetRadius/UiSetRadius"), &C::GetRadius, &C::UiSetRadius);
    pRadius->SetLabel(oSStringRef("Radius"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pRadius, 0.0f);
    auto* pHeight = oCreateMetaProperty<C>(0xE41D44C, oSStringRef("GetHeight/UiSetHeight"), &C::GetHeight, &C::UiSetHeight);
    pHeight->SetLabel(oSStringRef("Height"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pHeight, 0.0f);
    oCreateMetaProperty<C>(0x4BEF9BC, oSStringRef("GetAxis/UiSetAxis"), &C::GetAxis, &C::UiSetAxis)
        ->SetLabel(oSStringRef("Axis"));
    oCreateMetaProperty<C>(0x12F7045E, oSStringRef("GetToExternSpeed/UiSetToExternSpeed"), &C::GetToExternSpeed,
                           &C::UiSetToExternSpeed)
        ->SetLabel(oSStringRef("To Extern Speed"));
}

bool oCQ13dParticleEmitterCylinderSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oI3dParticleEmitterSetting::Serialize(s) || !oSerializeVec3(s, m_v3Speed) ||
        !s.SerializeFloat(&m_fRadius, nullptr) || !s.SerializeFloat(&m_fHeight, nullptr) ||
        !s.SerializeBool(&m_bOnSurface, nullptr))
        return false;
    if (uVersion >= 1 && !oSerializeVec3(s, m_v3Axis))
        return false;
    if (uVersion >= 2 && !oSerializeVec3(s, m_v3SpeedBias))
        return false;
    return uVersion < 3 || s.SerializeFloat(&m_fToExternSpeed, nullptr);
}

oIMetaClass* oCQ13dParticleEmitterCylinderSettings::GetRuntimeMetaClass() const
{
    return oCQ13dParticleEmitterCylinder::GetStaticMetaClass();
}

oCQuaternion oCQ13dParticleEmitterCylinderSettings::GetAxisRotation() const
{
    oCQuaternion qAxis;
    if (HasAxis())
        qAxis.SetFromDirectionAndUp(m_v3Axis, oCVec3(0.0f, 1.0f, 0.0f));
    return qAxis;
}

void oCQ13dParticleEmitterCylinderSettings::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    const oCColor cColor(1.0f, 0.8f, 0.2f, 1.0f);
    a_rDrawer.DrawSphere(a_m4Transform.GetTranslation(), 0.05f, cColor);
    if (!HasAxis() || m_fRadius <= 0.0f)
        return;
    // The drawer's cylinder runs along its frame's y axis: give y the axis.
    const oCQuaternion qAxis = GetAxisRotation();
    oCMatrix4 m4Local;
    m4Local.SetRow(0, qAxis.Rotate(oCVec3(1.0f, 0.0f, 0.0f)));
    m4Local.SetRow(1, qAxis.Rotate(oCVec3(0.0f, 0.0f, 1.0f)));
    m4Local.SetRow(2, qAxis.Rotate(oCVec3(0.0f, 1.0f, 0.0f)));
    oCMatrix4 m4Frame;
    m4Frame.Multiply(m4Local, a_m4Transform);
    a_rDrawer.DrawPlacedCylinder(m4Frame, m_fRadius, 0.5f * m_fHeight, cColor);
}

oCBox3 oCQ13dParticleEmitterCylinderSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    const oCVec3 v3Half(m_fRadius, m_fRadius, m_fRadius);
    return oCBox3(-v3Half, v3Half);
}

oCVec3 oCQ13dParticleEmitterCylinder::DrawPoint(const oCQ13dParticleEmitterCylinderSettings& a_rSettings,
                                                const oCQuaternion& a_qAxis)
{
    if (a_rSettings.m_fRadius <= 0.0f || !a_rSettings.HasAxis())
        return oCVec3();
    const float fY = DrawSigned();
    const float fX = DrawSigned();
    oCVec3 v3Direction(fX, fY, 0.0f);
    if (v3Direction.SquaredLength() > oDegenerateSquaredLength)
        v3Direction = v3Direction * (1.0f / v3Direction.Length());
    else
        v3Direction = oCVec3();
    const float fRadial = a_rSettings.m_bOnSurface ? 1.0f : DrawSigned();
    const float fHeight = DrawUnit() - 0.5f;
    const float fAcross = a_rSettings.m_fRadius * fRadial;
    return a_qAxis.Rotate(
        oCVec3(v3Direction.m_fX * fAcross, v3Direction.m_fY * fAcross, fHeight * a_rSettings.m_fHeight));
}

std::uint32_t oCQ13dParticleEmitterCylinder::Emit(oSParticleEmission& a_rEmission)
{
    const auto* pSettings = static_cast<const oCQ13dParticleEmitterCylinderSettings*>(m_pSettings);
    if (!pSettings || !a_rEmission.m_pTank)
        return NoParticle;
    const oCQuaternion qAxis = pSettings->GetAxisRotation();
    const oCVec3 v3Offset = DrawPoint(*pSettings, qAxis);
    const oCVec3 v3Speed = oQ1DrawBiasedSpeed(*this, pSettings->m_v3Speed, pSettings->m_v3SpeedBias);
    const std::uint32_t uIndex = NewParticle(a_rEmission.m_pTank, a_rEmission.m_m4Emission);
    if (uIndex == NoParticle)
        return NoParticle;
    const oCMatrix4& rm4 = a_rEmission.m_m4Emission;
    (void)DrawUnit();
    const float fY = DrawSigned();
    const float fX = DrawSigned();
    oCVec3 v3Out(fX, fY, 0.0f);
    if (v3Out.SquaredLength() > oDegenerateSquaredLength)
        v3Out = v3Out * (pSettings->m_fToExternSpeed / v3Out.Length());
    else
        v3Out = oCVec3();
    oSParticle& rParticle = a_rEmission.m_pTank->GetParticle(uIndex);
    rParticle.m_v3Position = rm4.TransformPoint(v3Offset);
    rParticle.m_v3Speed = v3Speed + rm4.RotateVector(qAxis.Rotate(v3Out));
    return uIndex;
}

oCBox3 oCQ13dParticleEmitterCylinder::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oCQ13dParticleEmitterCylinderSettings*>(m_pSettings);
    const oCVec3 v3Position = a_m4Transform.GetTranslation();
    const float fRadius = pSettings ? pSettings->m_fRadius : 0.0f;
    const oCVec3 v3Half(fRadius, fRadius, fRadius);
    return oCBox3(v3Position - v3Half, v3Position + v3Half);
}
