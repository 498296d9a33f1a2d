/*
 * Halts particles that are on or behind a plane, and draws that plane's normal as a guide. Apply
 * rebuilds the plane from the settings and the world matrix at each call, so it follows a moving
 * effect. It then compares each particle's distance along the normal with that of the plane's
 * point. Particles are not moved back to the surface, so a fast one can come to rest some way
 * behind it.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorCollisionPlane.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorCollisionPlaneSettings,
                            oC3dParticleEffectorCollisionPlaneSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorCollisionPlane, oC3dParticleEffectorCollisionPlane::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorCollisionPlaneSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorCollisionPlaneSettings;
    a_pClass->SetLabel(oSStringRef("Stop plane"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bUseTargetPosition"), oMETA_OFFSETOF(C, m_bUseTargetPosition));
    oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3Position"), oMETA_OFFSETOF(C, m_v3Position));
    oCreateMetaAttribute<oCQuaternion, C>(0, oSStringRef("m_qOrientation"), oMETA_OFFSETOF(C, m_qOrientation));
}

oIMetaClass* oC3dParticleEffectorCollisionPlaneSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorCollisionPlane::GetStaticMetaClass();
}

bool oC3dParticleEffectorCollisionPlaneSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_v3Position) ||
        !SerializeFinite(s, m_qOrientation))
        return false;
    // Data of minor 0 has no target flag; the member keeps its value, which is false in fresh
    // settings.
    return uMinor < 1 || s.SerializeBool(&m_bUseTargetPosition, nullptr);
}

void oC3dParticleEffectorCollisionPlane::Apply(oSParticleStorage& a_rStorage,
                                               const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorCollisionPlaneSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const oCMatrix4& m4 = a_rContext.m_m4World;
    // The target position is used as the context gives it, while the stored position is first
    // taken through the world matrix.
    const oCVec3 v3Point =
        pSettings->m_bUseTargetPosition ? a_rContext.m_v3TargetPosition : m4.TransformPoint(pSettings->m_v3Position);
    // Not normalised: only the side of the plane matters.
    const oCVec3 v3Normal = m4.RotateVector(oQuaternionAxisZ(pSettings->m_qOrientation));
    // The normal's length scales both sides of the later comparison alike. With a normal of (0, 0,
    // 2) and a point at z 1 the offset is 2: a particle at z 0.5 gives 1 and stops, one at z 1.5
    // gives 3 and flies on.
    const float fOffset = oCVec3::Dot(v3Point, v3Normal);
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // Equality counts as a hit, so a particle exactly on the plane stops. The test is repeated
        // at each update, so speed given to a stopped particle before this runs is cleared again.
        if (oCVec3::Dot(r.m_v3Position, v3Normal) <= fOffset)
        {
            r.m_v3Speed = oCVec3();
            r.m_fAngleSpeed = 0.0f;
        }
    }
}

void oC3dParticleEffectorCollisionPlane::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t /*a_uFlags*/,
                                                   oI3dGraphNode* a_pNode, const oCMatrix4& a_m4World)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorCollisionPlaneSettings*>(m_pSettings);
    if (!pSettings)
        return;
    const oCVec3& v3Position = pSettings->m_v3Position;
    const oCVec3 v3From = GuidePoint(v3Position, a_pNode, a_m4World);
    // The axis is added before GuidePoint, so both ends of the arrow go through the same mapping.
    const oCVec3 v3To = GuidePoint(v3Position + oQuaternionAxisZ(pSettings->m_qOrientation), a_pNode, a_m4World);
    a_rDrawer.DrawHeadedArrow(v3From, v3To, 0.3f, GuideColor(), 0.3f);
}
