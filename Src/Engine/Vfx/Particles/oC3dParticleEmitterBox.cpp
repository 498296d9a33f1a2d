/*
 * Starts particles at random points inside a box, with a random speed around a mean, both placed
 * by the emitter's world matrix. The settings class offers its values to the editor through
 * accessors, checks them on reading and draws a preview; the runtime class reads them through
 * m_pSettings on each spawn and leaves the creation of the particle to oSpawnShapedParticle.
 */
#include "Engine/Vfx/Particles/oC3dParticleEmitterBox.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oParticleEmitterShapes.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterBoxSettings, oC3dParticleEmitterBoxSettings::ClassId,
                            oI3dParticleEmitterSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEmitterBox, oC3dParticleEmitterBox::ClassId, oI3dParticleEmitter,
                            oEMetaRoute::Virtual)

void oC3dParticleEmitterBoxSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEmitterBoxSettings;
    a_pClass->SetLabel(oSStringRef("Box emitter"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pSpeed = oSUnit::Find("Speed", "m/s");
    // Registered as accessor pairs rather than raw members, so an edit passes through the UiSet
    // methods and their limits.
    oCreateMetaProperty<C>(0, oSStringRef("GetExtent/UiSetExtent"), &C::GetExtent, &C::UiSetExtent)
        ->SetLabel(oSStringRef("Extent"));
    auto* pMean =
        oCreateMetaProperty<C>(0, oSStringRef("GetSpeedMean/UiSetSpeedMean"), &C::GetSpeedMean, &C::UiSetSpeedMean);
    pMean->SetLabel(oSStringRef("Speed mean"));
    oSetMetaFieldUnit(pMean, pSpeed);
    auto* pBias =
        oCreateMetaProperty<C>(0, oSStringRef("GetSpeedBias/UiSetSpeedBias"), &C::GetSpeedBias, &C::UiSetSpeedBias);
    pBias->SetLabel(oSStringRef("Speed bias"));
    oSetMetaFieldUnit(pBias, pSpeed);
}

// Negative components become 0, since the bias is a spread around the mean: (-1, 2, 0) is kept as
// (0, 2, 0). Serialize fills the member directly, without this limit.
void oC3dParticleEmitterBoxSettings::UiSetSpeedBias(const oCVec3& a_v3)
{
    m_v3SpeedBias = oCVec3(std::max(a_v3.m_fX, 0.0f), std::max(a_v3.m_fY, 0.0f), std::max(a_v3.m_fZ, 0.0f));
}

bool oC3dParticleEmitterBoxSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oI3dParticleEmitterSetting::Serialize(s))
        return false;
    if (!oSerializeVec3(s, m_oBox.m_v3Min) || !oSerializeVec3(s, m_oBox.m_v3Max) || !oSerializeVec3(s, m_v3SpeedMean) ||
        !oSerializeVec3(s, m_v3SpeedBias))
        return false;
    // Values are checked after they have been stored, so a failed read leaves them in the members.
    // Writing skips the check.
    return s.IsWriting() || (oParticleFinite(m_oBox) && oParticleFinite(m_v3SpeedMean) && oParticleFinite(m_v3SpeedBias));
}

oIMetaClass* oC3dParticleEmitterBoxSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEmitterBox::GetStaticMetaClass();
}

void oC3dParticleEmitterBoxSettings::DebugDraw(oIDebugDrawer& a_rDrawer, const oCMatrix4& a_m4Transform) const
{
    const oCColor cColor(1.0f, 0.8f, 0.2f, 1.0f);
    a_rDrawer.DrawPlacedBox(m_oBox.m_v3Min, m_oBox.m_v3Max, a_m4Transform, cColor);
    // A mean of almost no length has no direction to show, so only the box is drawn.
    if (m_v3SpeedMean.SquaredLength() > oDegenerateSquaredLength)
    {
        // The middle is taken in the emitter's space and then mapped: corners (-1, 0, -1) and (1,
        // 4, 1) give (0, 2, 0) before the matrix. The line's length is the distance covered in one
        // second at the mean speed.
        const oCVec3 v3Centre = a_m4Transform.TransformPoint((m_oBox.m_v3Min + m_oBox.m_v3Max) * 0.5f);
        a_rDrawer.DrawLine(v3Centre, v3Centre + a_m4Transform.RotateVector(m_v3SpeedMean), cColor, 1.0f);
    }
}

oCBox3 oC3dParticleEmitterBoxSettings::GetBounds(const oCMatrix4& /*a_m4Transform*/) const
{
    // The box stays in the emitter's own space; the runtime's GetBounds is the one that applies
    // the matrix.
    return m_oBox;
}

std::uint32_t oC3dParticleEmitterBox::Emit(oSParticleEmission& /*a_rEmission*/)
{
    // This emitter places its particles through the holder (SpawnOne).
    return NoParticle;
}

std::uint32_t oC3dParticleEmitterBox::SpawnOne(const oSParticleEmitContext& a_rContext,
                                               const oSParticleSpawnRecord* /*a_pRecord*/)
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterBoxSettings*>(m_pSettings);
    // Tested before any draw, so a refused spawn does not advance the random sequence.
    if (!pSettings || !a_rContext.m_pHolder)
        return NoParticle;
    const oCMatrix4& m4 = a_rContext.m_m4World;
    // Point and speed are drawn in separate statements to fix their order. As arguments of a
    // single call they could be evaluated either way round, and the same seed could then give
    // different particles.
    const oCVec3 v3Position = m4.TransformPoint(oDrawParticleBoxPoint(*this, pSettings->m_oBox));
    const oCVec3 v3Speed = m4.RotateVector(oDrawParticleSpeed(*this, pSettings->m_v3SpeedMean, pSettings->m_v3SpeedBias));
    return oSpawnShapedParticle(*this, a_rContext, v3Position, v3Speed);
}

oCBox3 oC3dParticleEmitterBox::GetBounds(const oCMatrix4& a_m4Transform) const
{
    const auto* pSettings = static_cast<const oC3dParticleEmitterBoxSettings*>(m_pSettings);
    // Without settings the bounds shrink to a cube of zero size around the matrix's position, so
    // callers still get a usable place.
    if (!pSettings)
        return oParticleCubeAround(a_m4Transform, 0.0f);
    oCBox3 oOut;
    oOut.Transform(pSettings->m_oBox, a_m4Transform);
    return oOut;
}
