/*
 * Keeps particles inside a volume by undoing a step that ends outside it and reversing the speed.
 * The settings hold the volume and answer the inside test in the zone's own frame; the runtime
 * brings each particle into that frame and acts on the answer. Only position and speed change, and
 * no state is kept from one update to the next.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorConstraintZone.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorConstraintZoneSettings,
                            oC3dParticleEffectorConstraintZoneSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorConstraintZone, oC3dParticleEffectorConstraintZone::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorConstraintZoneSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorConstraintZoneSettings;
    a_pClass->SetLabel(oSStringRef("Constraint Zone"));
    a_pClass->SetVersion(1, 0);
    // The extent is reached directly by offset, while the force goes through its accessors so that
    // an edited value passes through Bounded.
    oCreateMetaAttribute<oCExtentUnion, C>(0, oSStringRef("m_oExtent"), oMETA_OFFSETOF(C, m_oExtent));
    oCreateMetaProperty<C>(0, oSStringRef("GetForce/UiSetForce"), &C::GetForce, &C::UiSetForce)
        ->SetLabel(oSStringRef("Force"));
}

oC3dParticleEffectorConstraintZoneSettings::oC3dParticleEffectorConstraintZoneSettings()
{
    // Each kind gets usable dimensions in turn, and the sphere is set last because the last call
    // decides which kind is active. The cone's half angle of atan(0.5) over a full height of 2
    // gives a base radius of 2 x 0.5 = 1.
    m_oExtent.SetCylinder(1.0f, 1.0f);
    m_oExtent.SetCone(std::atan(0.5f), 1.0f);
    m_oExtent.SetCapsule(1.0f, 2.0f);
    m_oExtent.SetBox(oCVec3(0.0f, 0.0f, 0.0f));
    m_oExtent.SetSphere(1.0f);
}

oIMetaClass* oC3dParticleEffectorConstraintZoneSettings::GetRuntimeMetaClass() const
{
    // Apply and DebugDraw cast m_pSettings to this settings type without a check, so the class
    // named here must be one that expects it.
    return oC3dParticleEffectorConstraintZone::GetStaticMetaClass();
}

bool oC3dParticleEffectorConstraintZoneSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain fixes the stored order and stops at the first part that fails, leaving later
    // members as they were.
    return oI3dParticleEffectorSetting::Serialize(a_rSerializer) && m_oExtent.Serialize(a_rSerializer) &&
           SerializeFinite(a_rSerializer, m_fForce);
}

bool oC3dParticleEffectorConstraintZoneSettings::Contains(const oCVec3& a_v3Local) const
{
    if (m_oExtent.m_uKind != oCExtentUnion::Capsule)
        return m_oExtent.Contains(a_v3Local, 0.0f);
    const oCVec3& e = m_oExtent.m_v3Extent;
    return std::fabs(a_v3Local.m_fX) < e.m_fX && std::fabs(a_v3Local.m_fY) < e.m_fY &&
           std::fabs(a_v3Local.m_fZ) < e.m_fZ;
}

void oC3dParticleEffectorConstraintZone::Apply(oSParticleStorage& a_rStorage,
                                               const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorConstraintZoneSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    // Into the zone's frame, the placement's rows taken as orthogonal.
    const oCMatrix4& m4 = a_rContext.m_m4World;
    const oCVec3 v3Origin = m4.GetTranslation();
    oCVec3 av3Rows[3];
    for (int i = 0; i < 3; ++i)
    {
        av3Rows[i] = m4.GetRow(i);
        const float fSquared = av3Rows[i].SquaredLength();
        // Dividing by the squared length removes the scale as well as the rotation: along a row of
        // length 2, an offset of 2 gives 2 x 2 / 4 = 1. A row of zero length skips the division.
        av3Rows[i] = fSquared > 0.0f ? av3Rows[i] * (1.0f / fSquared) : oCVec3();
    }
    const float fDelta = a_rContext.m_oTime.m_fDelta;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        const oCVec3 v3Offset = r.m_v3Position - v3Origin;
        const oCVec3 v3Local(oCVec3::Dot(v3Offset, av3Rows[0]), oCVec3::Dot(v3Offset, av3Rows[1]),
                             oCVec3::Dot(v3Offset, av3Rows[2]));
        if (pSettings->Contains(v3Local))
            continue;
        // The position must be corrected before the speed is reversed, or the particle would be
        // pushed further out. In a unit sphere, x = 1.05 with speed 1 and a step of 0.1 goes back
        // to 0.95 and leaves at speed -1.
        r.m_v3Position -= r.m_v3Speed * fDelta;
        r.m_v3Speed = r.m_v3Speed * -1.0f;
    }
}

void oC3dParticleEffectorConstraintZone::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t /*a_uFlags*/,
                                                   oI3dGraphNode* a_pNode, const oCMatrix4& a_m4World)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorConstraintZoneSettings*>(m_pSettings);
    if (!pSettings)
        return;
    oCMatrix4 m4 = a_m4World;
    if (a_pNode)
        m4.Multiply(a_m4World, a_pNode->GetWorldTransform());
    pSettings->m_oExtent.DebugDraw(a_rDrawer, m4, GuideColor(), false);
}
