/*
 * Keeps a list of distinct entities in which each entry goes with one despawn connection back to
 * the list: Add makes both, while Clear and the despawn callback undo both. CopyFrom goes through
 * Add so that the copy gets connections of its own.
 */
#include "Engine/Entities/Action/oCEntityHitList.h"

#include "Engine/Entities/oCEntity.h"

bool oCEntityHitList::Contains(const oCEntity* a_pEntity) const
{
    return m_vpEntities.Find(const_cast<oCEntity*>(a_pEntity));
}

bool oCEntityHitList::Add(oCEntity* a_pEntity)
{
    if (a_pEntity == nullptr || Contains(a_pEntity))
        return false;
    m_vpEntities.Add(a_pEntity);
    a_pEntity->m_oDespawnedSignal.Connect(this, &OnDespawned);
    return true;
}

void oCEntityHitList::Clear()
{
    for (oCEntity* p : m_vpEntities)
        p->m_oDespawnedSignal.Disconnect(this, &OnDespawned);
    m_vpEntities.Clear();
}

void oCEntityHitList::CopyFrom(const oCEntityHitList& a_rOther)
{
    // Without this test, Clear would empty the source before it is read.
    if (&a_rOther == this)
        return;
    Clear();
    for (oCEntity* p : a_rOther.m_vpEntities)
        Add(p);
}

void oCEntityHitList::OnDespawned(void* a_pThis, oCEntity& a_rEntity)
{
    auto* p = static_cast<oCEntityHitList*>(a_pThis);
    if (p->m_vpEntities.Remove(&a_rEntity))
        a_rEntity.m_oDespawnedSignal.Disconnect(p, &OnDespawned);
}
