/*
 * Spawns particles around one local point and handles the versioned settings behind it. SpawnOne
 * draws a jittered position and a speed in local space, moves both to world space and, when
 * interpolation is on, shifts the position along the emitter's path. That path starts at
 * m_v3PreviousPosition, the one piece of state the emitter itself keeps between calls here. Burst
 * resets it before any particle of the burst is placed.
 */
#include "Engine/Vfx/Particles/oC3dParticleEmitterPoint.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oParticleEmitterShapes.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterPointSettings, oC3dParticleEmitterPointSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterPoint, oC3dParticleEmitterPoint::ClassId, oI3dParticleEmitter,
                            oEMetaRoute::Virtual)

void oC3dParticleEmitterPointSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEmitterPointSettings;
    a_pClass->SetLabel(oSStringRef("Point emitter"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pMetres = oSUnit::Find("Distance", "m");
    const oSUnit* pSpeed = oSUnit::Find("Speed", "m/s");
    auto* pOffset = oCreateMetaProperty<C>(0, oSStringRef("GetLocalOffset/UiSetLocalOffset"), &C::GetLocalOffset,
                                           &C::UiSetLocalOffset);
    pOffset->SetLabel(oSStringRef("Local offset"));
    oSetMetaFieldUnit(pOffset, pMetres);
    auto* pRadius = oCreateMetaProperty<C>(0, oSStringRef("GetRandomRadius/UiSetRandomRadius"), &C::GetRandomRadius,
                                           &C::UiSetRandomRadius);
    pRadius->SetLabel(oSStringRef("Random radius"));
    oSetMetaFieldUnit(pRadius, pMetres);
    // Of these properties only the radius carries a minimum. The offset and mean speed may be
    // negative, and the bias is limited in its setter instead.
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pRadius, 0.0f);
    auto* pMean =
        oCreateMetaProperty<C>(0, oSStringRef("GetSpeedMean/UiSetSpeedMean"), &C::GetSpeedMean, &C::UiSetSpeedMean);
    pMean->SetLabel(oSStringRef("Speed mean"));
    oSetMetaFieldUnit(pMean, pSpeed);
    auto* pBias =
        oCreateMetaProperty<C>(0, oSStringRef("GetSpeedBias/UiSetSpeedBias"), &C::GetSpeedBias, &C::UiSetSpeedBias);
    pBias->SetLabel(oSStringRef("Speed bias"));
    oSetMetaFieldUnit(pBias, pSpeed);
    oCreateMetaProperty<C>(0, oSStringRef("GetInterpolateBetweenFrames/UiSetInterpolateBetweenFrames"),
                           &C::GetInterpolateBetweenFrames, &C::UiSetInterpolateBetweenFrames)
        ->SetLabel(oSStringRef("Interpolate between frames"));
}

void oC3dParticleEmitterPointSettings::UiSetSpeedBias(const oCVec3& a_v3)
{
    // For example (-1, 2, 0.5) is stored as (0, 2, 0.5).
    m_v3SpeedBias = oCVec3(std::max(a_v3.m_fX, 0.0f), std::max(a_v3.m_fY, 0.0f), std::max(a_v3.m_fZ, 0.0f));
}

bool oC3dParticleEmitterPointSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the current minor, so every version test below passes. Reading uses the minor
    // recorded in the data, which lets one sequence of calls serve both directions.
    const std::uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!SerializeWithMinorZeroVector(s, uMinor))
        return false;
    if (!s.SerializeFloat(&m_fRandomRadius, nullptr))
        return false;
    // Fields were appended as the minor grew, so the tests must stay in this order. Data of minor
    // 2 supplies the radius, mean and bias and ends there; the offset and the interpolation flag
    // keep what the object already holds. A new field belongs after the last one, with a higher
    // VersionMinor.
    if (uMinor >= 2 && (!oSerializeVec3(s, m_v3SpeedMean) || !oSerializeVec3(s, m_v3SpeedBias)))
        return false;
    if (uMinor >= 3 && !oSerializeVec3(s, m_v3LocalOffset))
        return false;
    if (uMinor >= 4 && !s.SerializeBool(&m_bInterpolateBetweenFrames, nullptr))
        return false;
    // Every value reaches positions, speeds and bounds.
    return bWriting || (std::isfinite(m_fRandomRadius) && oParticleFinite(m_v3SpeedMean) && oParticleFinite(m_v3SpeedBias) &&
                        oParticleFinite(m_v3LocalOffset));
}

oIMetaClass* oC3dParticleEmitterPointSettings::GetRuntimeMetaClass() const
{
    // Names the emitter class that runs these settings, not the settings class itself.
    return oC3dParticleEmitterPoint::GetStaticMetaClass();
}

void oC3dParticleEmitterPointSettings::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    const oCColor cColor(1.0f, 0.8f, 0.2f, 1.0f);
    // The marker and the arrow need a world position, so the offset is transformed once here.
    const oCVec3 v3At = a_m4Transform.TransformPoint(m_v3LocalOffset);
    a_rDrawer.DrawSphere(v3At, 0.05f, cColor);
    if (m_fRandomRadius > 0.0f)
    {
        const oCVec3 v3Half(m_fRandomRadius, m_fRandomRadius, m_fRandomRadius);
        // The corners stay local because the matrix is passed along. Offset (0, 1, 0) with radius
        // 0.5 gives (-0.5, 0.5, -0.5) to (0.5, 1.5, 0.5).
        a_rDrawer.DrawPlacedBox(m_v3LocalOffset - v3Half, m_v3LocalOffset + v3Half, a_m4Transform, cColor);
    }
    // A mean speed near zero has no usable direction and gets no arrow. Otherwise the arrow is as
    // long as the speed: 3 m/s draws 3 m under a plain rotation.
    if (m_v3SpeedMean.SquaredLength() > oDegenerateSquaredLength)
        a_rDrawer.DrawLine(v3At, v3At + a_m4Transform.RotateVector(m_v3SpeedMean), cColor, 1.0f);
}

oCBox3 oC3dParticleEmitterPointSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    const oCVec3 v3(m_fRandomRadius, m_fRandomRadius, m_fRandomRadius);
    return oCBox3(-v3, v3);
}

std::uint32_t oC3dParticleEmitterPoint::Emit(oSParticleEmission& /*a_rEmission*/)
{
    // This emitter places its particles through the holder (SpawnOne).
    return NoParticle;
}

std::uint32_t oC3dParticleEmitterPoint::SpawnOne(const oSParticleEmitContext& a_rContext,
                                                 const oSParticleSpawnRecord* a_pRecord)
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterPointSettings*>(m_pSettings);
    // Leaves before any random draw when there are no settings to read or no holder to take the
    // particle.
    if (!pSettings || !a_rContext.m_pHolder)
        return NoParticle;
    const oCMatrix4& m4 = a_rContext.m_m4World;
    // Offset and jitter are combined in local space, so the jitter cube turns with the emitter.
    oCVec3 v3Position = m4.TransformPoint(oDrawParticlePoint(*this, pSettings->m_v3LocalOffset, pSettings->m_fRandomRadius));
    const oCVec3 v3Speed = m4.RotateVector(oDrawParticleSpeed(*this, pSettings->m_v3SpeedMean, pSettings->m_v3SpeedBias));
    // Works on the finished world position, after the jitter, and leaves the speed alone. The
    // spawn record is used for this step only.
    if (pSettings->m_bInterpolateBetweenFrames)
        oInterpolateParticlePosition(m_v3PreviousPosition, m4, a_pRecord, v3Position);
    return oSpawnShapedParticle(*this, a_rContext, v3Position, v3Speed);
}

void oC3dParticleEmitterPoint::Burst(const oSParticleEmitContext& a_rContext, oCTVector<std::uint32_t>& a_rvIndices)
{
    // Must come before the base call. With the previous position still at x = 0 and the emitter
    // now at x = 10, interpolation could spread the burst between the two; after this line the
    // path starts and ends at 10. It also replaces the FLT_MAX start value.
    m_v3PreviousPosition = a_rContext.m_m4World.GetTranslation();
    oI3dParticleEmitter::Burst(a_rContext, a_rvIndices);
}

oCBox3 oC3dParticleEmitterPoint::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterPointSettings*>(m_pSettings);
    // A missing settings object gives a cube of size 0 at the translation.
    return oParticleCubeAround(a_m4Transform, pSettings ? pSettings->m_fRandomRadius : 0.0f);
}
