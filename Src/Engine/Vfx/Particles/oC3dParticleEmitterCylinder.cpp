/*
 * Turns a cylinder shape into particle births, from the stored and editable settings to the spawn.
 * The settings object holds the values, checks them when they are read and names the emitter class
 * that runs them. SpawnOne takes the values from m_pSettings on each call, draws a local point and
 * direction, and scales the direction by the speed factors. Both then go to world space and on to
 * oSpawnShapedParticle.
 */
#include "Engine/Vfx/Particles/oC3dParticleEmitterCylinder.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oParticleEmitterShapes.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterCylinderSettings, oC3dParticleEmitterCylinderSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterCylinder, oC3dParticleEmitterCylinder::ClassId, oI3dParticleEmitter,
                            oEMetaRoute::Virtual)

void oC3dParticleEmitterCylinderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEmitterCylinderSettings;
    a_pClass->SetLabel(oSStringRef("Cylinder emitter"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pMetres = oSUnit::Find("Distance", "m");
    auto* pSpeed = oCreateMetaProperty<C>(0, oSStringRef("GetSpeed/UiSetSpeed"), &C::GetSpeed, &C::UiSetSpeed);
    // The letters give the component order: x scales the normal, y the tangent, z the Y direction.
    pSpeed->SetLabel(oSStringRef("Speed *(N,T,Y)"));
    oSetMetaFieldUnit(pSpeed, oSUnit::Find("Speed", "m/s"));
    auto* pRadius = oCreateMetaProperty<C>(0, oSStringRef("GetRadius/UiSetRadius"), &C::GetRadius, &C::UiSetRadius);
    pRadius->SetLabel(oSStringRef("Radius"));
    oSetMetaFieldUnit(pRadius, pMetres);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pRadius, 0.0f);
    auto* pHeight = oCreateMetaProperty<C>(0, oSStringRef("GetHeight/UiSetHeight"), &C::GetHeight, &C::UiSetHeight);
    pHeight->SetLabel(oSStringRef("Height"));
    oSetMetaFieldUnit(pHeight, pMetres);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pHeight, 0.0f);
    oCreateMetaProperty<C>(0, oSStringRef("GetCorrolarPosition/UiSetCorrolarPosition"), &C::GetCorrolarPosition,
                           &C::UiSetCorrolarPosition);
}

bool oC3dParticleEmitterCylinderSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oI3dParticleEmitterSetting::Serialize(s))
        return false;
    // The stored order is radius, then height, the reverse of the member declarations. Both are
    // plain floats, so exchanging the two calls would still read without an error but swap the
    // values.
    if (!oSerializeVec3(s, m_v3SpeedFactors) || !s.SerializeFloat(&m_fRadius, nullptr) ||
        !s.SerializeFloat(&m_fHeight, nullptr) || !s.SerializeBool(&m_bCorrolarPosition, nullptr))
        return false;
    // Only a read is checked. The members already hold the new values when this returns false, so
    // a failed read does not restore the old ones.
    return s.IsWriting() || (oParticleFinite(m_v3SpeedFactors) && std::isfinite(m_fRadius) && std::isfinite(m_fHeight));
}

oIMetaClass* oC3dParticleEmitterCylinderSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEmitterCylinder::GetStaticMetaClass();
}

void oC3dParticleEmitterCylinderSettings::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    const oCColor cColor(1.0f, 0.8f, 0.2f, 1.0f);
    a_rDrawer.DrawSphere(a_m4Transform.GetTranslation(), 0.05f, cColor);
    // A zero radius leaves just the marker. The drawer takes half the height because the cylinder
    // is centred on the origin: a height of 3 reaches from -1.5 to 1.5.
    if (m_fRadius > 0.0f)
        a_rDrawer.DrawPlacedCylinder(a_m4Transform, m_fRadius, m_fHeight * 0.5f, cColor);
}

oCBox3 oC3dParticleEmitterCylinderSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    // The cube is in local space, which is why the matrix goes unused.
    const oCVec3 v3(m_fRadius, m_fRadius, m_fRadius);
    return oCBox3(-v3, v3);
}

std::uint32_t oC3dParticleEmitterCylinder::Emit(oSParticleEmission& /*a_rEmission*/)
{
    // This emitter places its particles through the holder (SpawnOne).
    return NoParticle;
}

std::uint32_t oC3dParticleEmitterCylinder::SpawnOne(const oSParticleEmitContext& a_rContext,
                                                    const oSParticleSpawnRecord* /*a_pRecord*/)
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterCylinderSettings*>(m_pSettings);
    if (!pSettings || !a_rContext.m_pHolder)
        return NoParticle;
    oCVec3 v3Point;
    oCVec3 v3Direction;
    // One draw fills both outputs, so the direction belongs to the point it came with.
    oDrawParticleCylinder(*this, pSettings->m_fRadius, pSettings->m_fHeight, pSettings->m_bCorrolarPosition, v3Point,
                          v3Direction);
    const oCMatrix4& m4 = a_rContext.m_m4World;
    // The point takes the full transform, the speed no translation. For an unrotated emitter at
    // (10, 0, 0), local point (1, 0, 0) is born at (11, 0, 0), while speed (0, 2, 0) stays (0, 2,
    // 0).
    return oSpawnShapedParticle(*this, a_rContext, m4.TransformPoint(v3Point),
                                m4.RotateVector(oParticleFactorsNty(pSettings->m_v3SpeedFactors, v3Direction)));
}

oCBox3 oC3dParticleEmitterCylinder::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterCylinderSettings*>(m_pSettings);
    // Without settings the radius counts as 0 and the cube shrinks to the matrix translation.
    return oParticleCubeAround(a_m4Transform, pSettings ? pSettings->m_fRadius : 0.0f);
}
