/*
 * Casts a ray between two located points and publishes what it met. Linking binds the locators and
 * the target; activation then either casts once or registers a step update that casts again and
 * again, both through CastRay. The settings own the two locators and must hand them their owner
 * before references are resolved. The physics world lookup at the top is shared with the other
 * collision components.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionRaycastSettings, oCEntityCpntCollisionRaycastSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionRaycast, oCEntityCpntCollisionRaycast::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

oIPhysicWorld* oEntityPhysicWorld(const oCEntity* a_pEntity)
{
    if (a_pEntity == nullptr || a_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    oIGameScene* pScene = a_pEntity->m_pSceneContext->GetScene();
    return pScene != nullptr ? pScene->m_pPhysicWorld : nullptr;
}

void oCEntityCpntCollisionRaycastSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision Raycast"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCollisionRaycastSettings::oCEntityCpntCollisionRaycastSettings() : m_oTarget(this)
{
    // The target picker gets its owner from its constructor; the locators need this separate call.
    m_oStart.SetOwner(this);
    m_oEnd.SetOwner(this);
}

bool oCEntityCpntCollisionRaycastSettings::Serialize(oISerializer& a_rSerializer)
{
    // No version is looked at: the same layout is read whatever minor version the stream has.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oStart, nullptr) &&
           a_rSerializer.SerializeObject(&m_oEnd, nullptr) && m_oFilter.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oTarget, nullptr);
}

oIMetaClass* oCEntityCpntCollisionRaycastSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionRaycast::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionRaycastSettings::CreateCpnt() const
{
    return new oCEntityCpntCollisionRaycast(this);
}

void oCEntityCpntCollisionRaycastSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // Owners are set again before ResolveRefs, so that the locators resolve their references
    // against the current owner.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oStart.SetOwner(this);
    m_oEnd.SetOwner(this);
    m_oStart.ResolveRefs();
    m_oEnd.ResolveRefs();
}

void oCEntityCpntCollisionRaycastSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released while the base part still has its owner, the reverse of the order in
    // SetOwner.
    m_oStart.ReleaseRefs();
    m_oEnd.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntCollisionRaycast::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case HitOutputId:
        return &m_oHitOutput;
    case HitPositionOutputId:
        return &m_oHitPositionOutput;
    case HitNormalOutputId:
        return &m_oHitNormalOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntCollisionRaycast::_ResolveLinks()
{
    m_pTarget = Settings().m_oTarget.Resolve(m_pEntity);
    m_oStart.Bind(m_pEntity, &Settings().m_oStart);
    m_oEnd.Bind(m_pEntity, &Settings().m_oEnd);
}

void oCEntityCpntCollisionRaycast::_UnresolveLinks()
{
    m_oStart.Reset();
    m_oEnd.Reset();
    m_pTarget = nullptr;
}

void oCEntityCpntCollisionRaycast::_OnActivate()
{
    // An auto-deactivating component registers no step, so its one cast has to happen here.
    if (Settings().m_bAutoDeactivate)
        CastRay();
    else
        _RegisterStepUpdate(50);
}

void oCEntityCpntCollisionRaycast::_OnDeactivate() { _UnregisterStepUpdate(); }

void oCEntityCpntCollisionRaycast::OnStepUpdate(const oSTime&) { CastRay(); }

void oCEntityCpntCollisionRaycast::CastRay()
{
    oCMatrix4 m4Start, m4End;
    m_oStart.ApplyTransform(m4Start, true);
    m_oEnd.ApplyTransform(m4End, true);
    const oCVec3 v3Start = m4Start.GetTranslation();
    const oCVec3 v3End = m4End.GetTranslation();
    oSClosestRayHit oHit;
    // Without a world oHit keeps its initial fraction, which the test below reads as a miss, so
    // the outputs are still published.
    if (oIPhysicWorld* pWorld = oEntityPhysicWorld(m_pEntity))
        pWorld->RayTest(Settings().m_oFilter, v3Start, v3End, &oKeepClosestRayHit, &oHit, false);
    const bool bHit = oHit.m_fFraction != 3.4028235e38f;
    // These are the values for a miss. With start (0, 0, 0) and end (10, 0, 0), a miss gives
    // position (10, 0, 0) and normal (-1, 0, 0) once normalised; a hit at fraction 0.25 gives
    // position (2.5, 0, 0).
    oCVec3 v3Position = v3End;
    oCVec3 v3Normal = v3Start - v3End;
    if (bHit)
    {
        const float f = oHit.m_fFraction;
        v3Position = v3Start * (1.0f - f) + v3End * f;
        v3Normal = oHit.m_v3Normal;
    }
    const float fSquared = v3Normal.SquaredLength();
    // Lengths up to about 0.0017 (squared, 3e-6) take the fixed normal, which also avoids a
    // division by zero when start and end coincide.
    v3Normal = fSquared > 3e-6f ? v3Normal * (1.0f / std::sqrt(fSquared)) : oCVec3(0.0f, 0.0f, 1.0f);
    // A receiver may destroy the component.
    if (!m_oHitPositionOutput.PublishVec3(v3Position) || !m_oHitNormalOutput.PublishVec3(v3Normal) ||
        !m_oHitOutput.PublishBool(bHit))
        return;
    // The target is requested last, after the outputs hold the results of this cast.
    if (bHit)
        oRequestEntityCpntActivate(m_pTarget);
}
