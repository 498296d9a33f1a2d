/*
 * Makes particles bounce off physics collision by changing their speeds and nothing else. The
 * settings class registers and loads the ratios, the ray radius and the collider filter. Apply
 * turns the ratios into two factors once per update, then ray-tests the particles one after
 * another and reflects the speed of those that hit. Two local helpers bound the ratios going in
 * and the speeds coming out.
 */
#include "Engine/Physics/Objects/oC3dParticleEffectorPhysicCollision.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorPhysicCollisionSettings,
                            oC3dParticleEffectorPhysicCollisionSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorPhysicCollision, oC3dParticleEffectorPhysicCollision::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorPhysicCollisionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorPhysicCollisionSettings;
    a_pClass->SetLabel(oSStringRef("Physic Collision"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pRatio = oSUnit::Find(oSStringRef("Ratio"), oSStringRef("x"));
    oSetMetaFieldUnit(
        oCreateMetaAttribute<float, C>(RatioMemberId, oSStringRef("m_fBounceRatio"), oMETA_OFFSETOF(C, m_fBounceRatio)),
        pRatio);
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(RatioMemberId, oSStringRef("m_fBounceDampingRatio"),
                                                     oMETA_OFFSETOF(C, m_fBounceDampingRatio)),
                      pRatio);
    oCreateMetaAttribute<float, C>(RatioMemberId, oSStringRef("m_fRayCastRadius"), oMETA_OFFSETOF(C, m_fRayCastRadius));
    oCreateMetaAttribute<oCPhysicFilter, C>(FilterMemberId, oSStringRef("m_oColliderFilter"),
                                            oMETA_OFFSETOF(C, m_oColliderFilter));
}

bool oC3dParticleEffectorPhysicCollisionSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uVersion = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_fBounceRatio))
        return false;
    // Version 0 data holds neither value, so both members stay as they are: 0 damping and a 0.1
    // radius on a new object.
    if (uVersion >= 1 && (!SerializeFinite(s, m_fBounceDampingRatio) || !SerializeFinite(s, m_fRayCastRadius)))
        return false;
    return m_oColliderFilter.Serialize(a_rSerializer);
}

oIMetaClass* oC3dParticleEffectorPhysicCollisionSettings::GetRuntimeMetaClass() const
{
    // Answers the effector's class, not the settings' own, which ties these settings to the
    // effector that reads them.
    return oC3dParticleEffectorPhysicCollision::GetStaticMetaClass();
}

namespace
{
// The share of a ratio a bounce uses: 0 to 1 (a stored value beyond that,
// finite but huge, would add speed at every bounce until it is infinite).
float CollisionShare(float a_fRatio)
{
    // A NaN fails the comparison and gives 0. A ratio of 1.7 gives 1 and -0.2 gives 0.
    return a_fRatio >= 0.0f ? std::min(a_fRatio, 1.0f) : 0.0f;
}

float CollisionSpeed(double a_d)
{
    // The limits are the largest finite float written as a double. Converting a double beyond them
    // to float has no defined result, so the clamp must come before the cast.
    return static_cast<float>(std::clamp(a_d, -3.4028234663852886e38, 3.4028234663852886e38));
}
} // namespace

void oC3dParticleEffectorPhysicCollision::Apply(oSParticleStorage& a_rStorage,
                                                const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorPhysicCollisionSettings*>(m_pSettings);
    oIPhysicWorld* pWorld = a_rContext.m_pScene ? a_rContext.m_pScene->m_pPhysicWorld : nullptr;
    if (!pSettings || !pWorld || !a_rStorage.m_pParticles)
        return;
    const float fStep = a_rContext.m_oTime.m_fDelta;
    const float fRadius = pSettings->m_fRayCastRadius;
    // Both ratios are shares (0 to 1): a bounce never speeds a particle up,
    // so no stored value can make a speed infinite.
    const double dGiveBack = 1.0 + double(CollisionShare(pSettings->m_fBounceRatio));
    // With a bounce ratio of 0.5 and a damping ratio of 0.25 the factors are 1.5 and 0.75. A speed
    // of (3, -4, 0) on a floor with normal (0, 1, 0) has -4 along the normal; taking away 1.5
    // times that gives (3, 2, 0), and damping leaves (2.25, 1.5, 0).
    const double dKeep = 1.0 - double(CollisionShare(pSettings->m_fBounceDampingRatio));
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& rParticle = a_rStorage.m_pParticles[i];
        const oCVec3& v3Position = rParticle.m_v3Position;
        oCVec3& rv3Speed = rParticle.m_v3Speed;
        const oCVec3 v3Direction = oEffectorDirectionOr(rv3Speed, oCVec3(0.0f, -1.0f, 0.0f));
        // Starting behind the particle lets the ray meet a surface the particle has just reached.
        // With a radius of 0.1, a speed of (0, -10, 0) and a step of 0.02 the ray runs from 0.1
        // above the particle to 0.3 below it.
        const oCVec3 v3From = v3Position - v3Direction * fRadius;
        const oCVec3 v3To = v3Position + v3Direction * fRadius + rv3Speed * fStep;
        // A ray the physics guard refuses (a huge radius, speed or place)
        // finds nothing: the particle goes on unchanged.
        oSClosestRayHit oHit;
        pWorld->RayTest(pSettings->m_oColliderFilter, v3From, v3To, &oKeepClosestRayHit, &oHit, false);
        // A fraction still at the largest float is read as no hit; the normal is used only past
        // this test.
        if (oHit.m_fFraction == 3.4028235e38f)
            continue;
        // In double: the dot product of a speed near the float range with
        // the normal would overflow in float.
        const oCVec3& v3Normal = oHit.m_v3Normal;
        const double dAlong = double(rv3Speed.m_fX) * v3Normal.m_fX + double(rv3Speed.m_fY) * v3Normal.m_fY +
                              double(rv3Speed.m_fZ) * v3Normal.m_fZ;
        const double dNormal = dAlong * dGiveBack;
        rv3Speed = oCVec3(CollisionSpeed((rv3Speed.m_fX - v3Normal.m_fX * dNormal) * dKeep),
                          CollisionSpeed((rv3Speed.m_fY - v3Normal.m_fY * dNormal) * dKeep),
                          CollisionSpeed((rv3Speed.m_fZ - v3Normal.m_fZ * dNormal) * dKeep));
    }
}
