/*
 * Stops an entity at the closest obstacle along a move. Activation registers a listener on the
 * entity, and a reported move goes through OnMoved to OnEntityMove, which tests the segment, pulls
 * the entity back to the hit and requests the target. Deactivation and destruction both go through
 * Leave, which takes the listener off again. The settings class stores the tuning values and
 * creates the component.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionEntityRaycast.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionRaycast.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionEntityRaycastSettings,
                            oCEntityCpntCollisionEntityRaycastSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionEntityRaycast, oCEntityCpntCollisionEntityRaycast::ClassId,
                            oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntCollisionEntityRaycastSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision Entity Move Raycast"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntCollisionEntityRaycastSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // A 1.0 stream holds just the minimum move and the filter after the base part, so the back-off
    // and the target keep the values they had. The chain stops at the first part that fails.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_fMinimumMove, nullptr) &&
           (uVersion < 2 || a_rSerializer.SerializeFloat(&m_fBackOff, nullptr)) && m_oFilter.Serialize(a_rSerializer) &&
           (uVersion < 1 || a_rSerializer.SerializeObject(&m_oTarget, nullptr));
}

oIMetaClass* oCEntityCpntCollisionEntityRaycastSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionEntityRaycast::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionEntityRaycastSettings::CreateCpnt() const
{
    return new oCEntityCpntCollisionEntityRaycast(this);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntCollisionEntityRaycast::_ResolveLinks() { m_pTarget = Settings().m_oTarget.Resolve(m_pEntity); }

void oCEntityCpntCollisionEntityRaycast::_OnActivate()
{
    // A second activation without a Leave in between adds no second listener.
    if (m_pEntity != nullptr && m_pListened == nullptr)
    {
        m_pListened = m_pEntity;
        m_pListened->AddMovedListener(oCEntity::oSMovedListener{this, &OnMoved});
    }
}

void oCEntityCpntCollisionEntityRaycast::Leave()
{
    // The listener comes off the entity it was put on, and clearing the pointer makes a repeated
    // call do nothing.
    if (m_pListened != nullptr)
        m_pListened->RemoveMovedListener(oCEntity::oSMovedListener{this, &OnMoved});
    m_pListened = nullptr;
}

void oCEntityCpntCollisionEntityRaycast::OnMoved(void* a_pThis, const oCVec3& a_rOld, const oCVec3& a_rNew)
{
    static_cast<oCEntityCpntCollisionEntityRaycast*>(a_pThis)->OnEntityMove(a_rOld, a_rNew);
}

oCVec3 oCEntityCpntCollisionEntityRaycast::OnEntityMove(const oCVec3& a_rFrom, const oCVec3& a_rTo)
{
    const float fMinimum = Settings().m_fMinimumMove;
    const oCVec3 v3Move = a_rTo - a_rFrom;
    const float fSquared = v3Move.SquaredLength();
    // Squares are compared to save a root: with a minimum of 0.5, a move of length 0.5 gives 0.25
    // <= 0.25 and passes untested.
    if (fMinimum != 0.0f && fSquared <= fMinimum * fMinimum)
        return a_rTo;
    oIPhysicWorld* pWorld = oEntityPhysicWorld(m_pEntity);
    if (pWorld == nullptr)
        return a_rTo;
    oSClosestRayHit oHit;
    pWorld->RayTest(Settings().m_oFilter, a_rFrom, a_rTo, &oKeepClosestRayHit, &oHit, false);
    if (oHit.m_fFraction == 3.4028235e38f)
        return a_rTo;
    const float f = oHit.m_fFraction;
    // From (0, 0, 0) to (10, 0, 0) with a fraction of 0.4 and a back-off of 0.5, the hit is at x =
    // 4 and the entity goes to x = 3.5.
    const oCVec3 v3Hit = a_rFrom * (1.0f - f) + a_rTo * f;
    const oCVec3 v3Direction = fSquared > 3e-6f ? v3Move * (1.0f / std::sqrt(fSquared)) : oCVec3(0.0f, 0.0f, 1.0f);
    const oCVec3 v3Back = v3Hit - v3Direction * Settings().m_fBackOff;
    // The entity's move listeners may destroy the component.
    const oCLifeGuard oAlive(GetLife());
    // The life guard is asked after SetPosition, before m_pTarget is read from a component that
    // may be gone.
    if (m_pEntity->SetPosition(v3Back, "CollisionEntityRaycast::_OnEntityMove - Raycast Collision") &&
        oAlive.IsAlive())
        oRequestEntityCpntActivate(m_pTarget);
    return v3Back;
}
