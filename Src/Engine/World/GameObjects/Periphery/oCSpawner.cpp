/*
 * Attaches spawnables to a spawner that owns them, and removes them at once or from a queue. Each
 * removal goes through oUnlinkAndDeleteListNode, which keeps the list, the queue and the end mark
 * of a running DespawnAll in step. Despawn handlers may remove other spawnables or destroy the
 * spawner, so the loops read their state again after each deletion.
 */
#include "Engine/World/GameObjects/Periphery/oCSpawner.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/World/GameObjects/Periphery/oCSpawnData.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSpawnable, oCSpawnable::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCSpawner, oCSpawner::ClassId, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCSpawnData, oCSpawnData::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCSpawnData::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spawn Data"));
}

oCSpawnable::~oCSpawnable() = default;

void oCSpawnable::RemoveFromSpawner()
{
    if (m_pSpawner)
        oUnlinkAndDeleteListNode(m_pSpawner, this);
}

oCSpawner::~oCSpawner()
{
    while (m_oSpawned.GetCount() != 0)
        oUnlinkAndDeleteListNode(this, m_oSpawned.GetFirst());
}

void oCSpawner::AttachSpawned(oCSpawnable* a_pSpawnable, const oCSpawnData* a_pData)
{
    // A spawnable that already has a spawner is left where it is.
    if (!a_pSpawnable || a_pSpawnable->m_pSpawner)
        return;
    a_pSpawnable->m_uContextWord = m_uContextWord;
    a_pSpawnable->m_pScene = m_pScene;
    a_pSpawnable->m_puSpawnerCount = &m_oSpawned.m_uCount;
    oPushListNodeBack<0>(m_oSpawned, a_pSpawnable);
    a_pSpawnable->m_pSpawner = this;
    // Comes last so that the handler sees every link set, and nothing touches the spawnable
    // afterwards.
    a_pSpawnable->Spawn(a_pData);
}

void oCSpawner::DespawnAll()
{
    if (m_oSpawned.GetCount() != 0)
    {
        const oCLifeGuard oAlive(m_oLife);
        // With A, B, C held, C is the mark: a D spawned by A's handler lands behind it and stays.
        m_pDespawnEnd = m_oSpawned.GetLast();
        while (m_pDespawnEnd != nullptr && m_oSpawned.GetCount() != 0)
        {
            oCSpawnable* pFirst = m_oSpawned.GetFirst();
            // Cleared before the deletion, so the loop ends after this spawnable.
            if (pFirst == m_pDespawnEnd)
                m_pDespawnEnd = nullptr;
            oUnlinkAndDeleteListNode(this, pFirst);
            // The spawner's members are gone in this case, so not even the mark may be reset.
            if (!oAlive.IsAlive())
                return;
        }
        m_pDespawnEnd = nullptr;
    }
    m_vpPending.Clear();
}

void oCSpawner::DestroyPending()
{
    // Removals by Despawn handlers take entries out of the array, so the
    // count of those still due shrinks with them.
    const oCLifeGuard oAlive(m_oLife);
    std::uint32_t uDue = m_vpPending.Count();
    while (uDue != 0 && !m_vpPending.IsEmpty())
    {
        oCSpawnable* p = m_vpPending[0];
        m_vpPending.RemoveAt(0);
        --uDue;
        const std::uint32_t uBefore = m_vpPending.Count();
        oUnlinkAndDeleteListNode(this, p);
        if (!oAlive.IsAlive())
            return;
        // With A, B, C queued, two are due after A is taken out. If A's handler removes B, the
        // count falls from 2 to 1, leaving one due: C.
        const std::uint32_t uRemoved = uBefore > m_vpPending.Count() ? uBefore - m_vpPending.Count() : 0;
        uDue = uRemoved < uDue ? uDue - uRemoved : 0;
    }
    if (m_vpPending.IsEmpty())
        m_vpPending.Clear();
}

void oCSpawner::QueueDestroy(oCSpawnable* a_pSpawnable)
{
    if (a_pSpawnable && a_pSpawnable->m_pSpawner == this)
        m_vpPending.Add(a_pSpawnable);
}

void oUnlinkAndDeleteListNode(oCSpawner* a_pSpawner, oCSpawnable* a_pSpawnable)
{
    // Has to run before unlinking, while the previous neighbour is still known; a null result ends
    // the DespawnAll loop.
    if (a_pSpawnable == a_pSpawner->m_pDespawnEnd)
        a_pSpawner->m_pDespawnEnd = a_pSpawnable->GetPrevious();
    // QueueDestroy does not check for duplicates, so every entry is removed.
    while (a_pSpawner->m_vpPending.Remove(a_pSpawnable))
    {
    }
    oUnlinkListNode<0>(a_pSpawner->m_oSpawned, a_pSpawnable);
    // Cleared before Despawn, so a handler calling RemoveFromSpawner on this spawnable does not
    // delete it twice.
    a_pSpawnable->m_pSpawner = nullptr;
    a_pSpawnable->m_puSpawnerCount = nullptr;
    a_pSpawnable->Despawn();
    // The context word and scene stay readable during Despawn. The spawner is not touched after
    // it, as the handler may have destroyed it.
    a_pSpawnable->m_uContextWord = 0;
    a_pSpawnable->m_pScene = nullptr;
    oMetaDelete(a_pSpawnable);
}
