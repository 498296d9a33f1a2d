/*
 * Links spawn settings to their owning game object and creates the default spawnable and spawn
 * data.
 */
#include "Engine/World/GameObjects/Periphery/oCSpawnableSettings.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/World/GameObjects/Periphery/oCSpawnData.h"
#include "Engine/World/GameObjects/Periphery/oCSpawner.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCSpawnableSettings, oCSpawnableSettings::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCSpawnableSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spawnable Settings"));
}

oCSpawnableSettings::oCSpawnableSettings(const oCSpawnableSettings& a_rOther)
    : oISerializable(), oCGoPtrOwnerRelay(), m_pOwnerGo(a_rOther.m_pOwnerGo)
{
    // The relay base is default-constructed above, so its target has to be copied by hand.
    m_pRelayOwner = a_rOther.m_pRelayOwner;
}

void oCSpawnableSettings::SetOwner(oCGameObject* a_pOwner)
{
    m_pOwnerGo = a_pOwner;
    // Changes together with m_pOwnerGo, so the relay never points at a former owner's pointer
    // part.
    m_pRelayOwner = a_pOwner != nullptr ? static_cast<oIGoPtrOwner*>(a_pOwner) : nullptr;
}

// Allocated with oMetaNew because removal from a spawner frees with oMetaDelete.
oCSpawnable* oCSpawnableSettings::CreateSpawnable() { return oMetaNew<oCSpawnable>(); }

oCSpawnData* oCSpawnableSettings::CreateSpawnData() { return oMetaNew<oCSpawnData>(); }
