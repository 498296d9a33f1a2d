/*
 * Gives birth to particles on or inside a sphere, using settings that can be edited, stored and
 * drawn for debugging. SpawnOne reads those settings through m_pSettings, draws a local point with
 * its direction, and turns the direction into a speed with the three factors. The world matrix of
 * the context then places both, and oSpawnShapedParticle makes the particle. No state of its own
 * is kept between spawns.
 */
#include "Engine/Vfx/Particles/oC3dParticleEmitterSphere.h"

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

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterSphereSettings, oC3dParticleEmitterSphereSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterSphere, oC3dParticleEmitterSphere::ClassId, oI3dParticleEmitter,
                            oEMetaRoute::Virtual)

void oC3dParticleEmitterSphereSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEmitterSphereSettings;
    a_pClass->SetLabel(oSStringRef("Sphere emitter"));
    a_pClass->SetVersion(1, VersionMinor);
    auto* pSpeed = oCreateMetaProperty<C>(0, oSStringRef("GetSpeed/UiSetSpeed"), &C::GetSpeed, &C::UiSetSpeed);
    // Component order of the factors: x for the normal, y for the horizontal tangent, z for the Y
    // direction.
    pSpeed->SetLabel(oSStringRef("Speed *(N,XZ,Y)"));
    oSetMetaFieldUnit(pSpeed, oSUnit::Find("Speed", "m/s"));
    auto* pRadius = oCreateMetaProperty<C>(0, oSStringRef("GetRadius/UiSetRadius"), &C::GetRadius, &C::UiSetRadius);
    pRadius->SetLabel(oSStringRef("Radius"));
    oSetMetaFieldUnit(pRadius, oSUnit::Find("Distance", "m"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pRadius, 0.0f);
    oCreateMetaProperty<C>(0, oSStringRef("GetOnSurface/UiSetOnSurface"), &C::GetOnSurface, &C::UiSetOnSurface)
        ->SetLabel(oSStringRef("On surface"));
}

bool oC3dParticleEmitterSphereSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // A read follows the minor found in the data, a write the current one.
    const std::uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // The base part and the dropped floats of minor 0 come first. Skipping them would make the
    // speed factors start at the wrong place in old data.
    if (!SerializeWithMinorZeroVector(s, uMinor))
        return false;
    // These three exist in both minors, so they need no version test. The chain stops at the first
    // failure and leaves the later members unchanged.
    if (!oSerializeVec3(s, m_v3SpeedFactors) || !s.SerializeFloat(&m_fRadius, nullptr) ||
        !s.SerializeBool(&m_bOnSurface, nullptr))
        return false;
    // The flag has no invalid value, so only the floats are tested, and only after a read.
    return bWriting || (oParticleFinite(m_v3SpeedFactors) && std::isfinite(m_fRadius));
}

oIMetaClass* oC3dParticleEmitterSphereSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEmitterSphere::GetStaticMetaClass();
}

void oC3dParticleEmitterSphereSettings::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    const oCColor cColor(1.0f, 0.8f, 0.2f, 1.0f);
    a_rDrawer.DrawSphere(a_m4Transform.GetTranslation(), 0.05f, cColor);
    // With a zero radius only the marker shows where the emitter is.
    if (m_fRadius > 0.0f)
        a_rDrawer.DrawPlacedSphere(a_m4Transform, m_fRadius, cColor);
}

oCBox3 oC3dParticleEmitterSphereSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    // Local bounds, independent of the matrix; a radius of 2 gives -2 to 2 on each axis.
    const oCVec3 v3(m_fRadius, m_fRadius, m_fRadius);
    return oCBox3(-v3, v3);
}

std::uint32_t oC3dParticleEmitterSphere::Emit(oSParticleEmission& /*a_rEmission*/)
{
    // This emitter places its particles through the holder (SpawnOne).
    return NoParticle;
}

std::uint32_t oC3dParticleEmitterSphere::SpawnOne(const oSParticleEmitContext& a_rContext,
                                                  const oSParticleSpawnRecord* /*a_pRecord*/)
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterSphereSettings*>(m_pSettings);
    // Both are needed below: the settings for the shape, the holder for the new particle.
    if (!pSettings || !a_rContext.m_pHolder)
        return NoParticle;
    oCVec3 v3Point;
    oCVec3 v3Direction;
    // The point and its direction come from the same draw and must be used together.
    oDrawParticleSphere(*this, pSettings->m_fRadius, pSettings->m_bOnSurface, false, v3Point, v3Direction);
    const oCMatrix4& m4 = a_rContext.m_m4World;
    // The speed is only rotated; adding the translation would make it depend on where the emitter
    // stands.
    return oSpawnShapedParticle(*this, a_rContext, m4.TransformPoint(v3Point),
                                m4.RotateVector(oParticleFactorsNxzy(pSettings->m_v3SpeedFactors, v3Direction)));
}

oCBox3 oC3dParticleEmitterSphere::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterSphereSettings*>(m_pSettings);
    // Usable before settings are applied: the radius is then 0.
    return oParticleCubeAround(a_m4Transform, pSettings ? pSettings->m_fRadius : 0.0f);
}
