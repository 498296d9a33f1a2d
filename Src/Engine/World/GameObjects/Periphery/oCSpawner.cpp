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
    if (!a_pSpawnable || a_pSpawnable->m_pSpawner)
        return;
    a_pSpawnable->m_uContextWord = m_uContextWord;
    a_pSpawnable->m_puSpawnerCount = &m_oSpawned.m_uCount;
    oPushListNodeBack<0>(m_oSpawned, a_pSpawnable);
    a_pSpawnable->m_pSpawner = this;
    a_pSpawnable->Spawn(a_pData);
}

void oUnlinkAndDeleteListNode(oCSpawner* a_pSpawner, oCSpawnable* a_pSpawnable)
{
    oUnlinkListNode<0>(a_pSpawner->m_oSpawned, a_pSpawnable);
    a_pSpawnable->m_pSpawner = nullptr;
    a_pSpawnable->m_puSpawnerCount = nullptr;
    a_pSpawnable->Despawn();
    a_pSpawnable->m_uContextWord = 0;
    oMetaDelete(a_pSpawnable);
}
