/*
 * Delivers a named event to the entities that a spawner component tracks at that moment. The
 * settings class holds the picker that names the spawner, and gives the runtime class through
 * GetTargetMetaClass. Bind resolves the picker on the sending entity and caches the component in
 * m_pSpawner, which Send reads and Unbind clears. Until Bind has found a spawner, Send reaches
 * nobody and returns false.
 */
#include "Engine/Entities/oCEntityEventTargetSpawnedEntity.h"

#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityEventTargetSpawnedEntitySettings, oCEntityEventTargetSpawnedEntitySettings::ClassId,
                            oIEntityEventTargetSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityEventTargetSpawnedEntity, oCEntityEventTargetSpawnedEntity::ClassId,
                            oIEntityEventTarget, oEMetaRoute::Virtual)

void oCEntityEventTargetSpawnedEntitySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityEventTargetSpawnedEntitySettings;
    a_pClass->SetLabel(oSStringRef("Spawned Entity Event"));
    // The member id is borrowed from oCEntityEventTargetRetrievedEntitySettings, so changing that
    // constant also changes the id this picker is registered under.
    oCreateMetaAttribute<oCEntityCpntPicker, C>(oCEntityEventTargetRetrievedEntitySettings::TargetMemberId,
                                                "m_oEntitySpawner", oMETA_OFFSETOF(C, m_oEntitySpawner));
}

void oCEntityEventTargetSpawnedEntity::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Spawned Entity Event"));
}

oCEntityEventTargetSpawnedEntitySettings::oCEntityEventTargetSpawnedEntitySettings()
    : m_oEntitySpawner(nullptr, oCEntityCpntEntitySpawnerSettings::GetStaticMetaClass())
{
}

oCEntityEventTargetSpawnedEntitySettings::oCEntityEventTargetSpawnedEntitySettings(
    const oCEntityEventTargetSpawnedEntitySettings& a_rOther)
    : oIEntityEventTargetSettings(a_rOther), m_oEntitySpawner(a_rOther.m_oEntitySpawner)
{
}

bool oCEntityEventTargetSpawnedEntitySettings::Serialize(oISerializer& a_rSerializer)
{
    // The base part goes first; if it fails, the picker is not touched and the failure is
    // returned.
    return oIEntityEventTargetSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oEntitySpawner, nullptr);
}

void oCEntityEventTargetSpawnedEntitySettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    oIEntityEventTargetSettings::SetOwner(a_pOwner);
    m_oEntitySpawner.m_pOwner = a_pOwner;
}

oIMetaClass* oCEntityEventTargetSpawnedEntitySettings::GetTargetMetaClass() const
{
    return oCEntityEventTargetSpawnedEntity::GetStaticMetaClass();
}

void oCEntityEventTargetSpawnedEntity::Bind(oCEntity* a_pEntity, const oIEntityEventTargetSettings* a_pSettings)
{
    oIEntityEventTarget::Bind(a_pEntity, a_pSettings);
    // Cleared before the early return, so that a second Bind that finds nothing cannot leave the
    // spawner of the previous entity in place.
    m_pSpawner = nullptr;
    // The cast is unchecked: the caller must pass settings of this class. A null pointer stays
    // null through it and is caught by the next test.
    const auto* pSettings = static_cast<const oCEntityEventTargetSpawnedEntitySettings*>(a_pSettings);
    if (a_pEntity == nullptr || pSettings == nullptr)
        return;
    const oCEntityCpntPicker& rPicker = pSettings->m_oEntitySpawner;
    // With the flag clear and a name hash of 0 there is nothing to search for, so the lookup is
    // skipped and m_pSpawner stays null.
    if (rPicker.m_bMandatory || rPicker.GetEffectiveName().GetHash() != 0)
        m_pSpawner = a_pEntity->FindCpnt<oCEntityCpntEntitySpawner>(rPicker.GetEffectiveName().GetHash(), false);
}

void oCEntityEventTargetSpawnedEntity::Unbind()
{
    m_pSpawner = nullptr;
    oIEntityEventTarget::Unbind();
}

bool oCEntityEventTargetSpawnedEntity::Send(const oCGameNamedEvent& a_rEvent)
{
    if (m_pSpawner == nullptr || m_pSpawner->GetTrackedEntities().IsEmpty())
        return false;
    // The entities tracked now, each guarded: a delivery may despawn any of
    // them (passed over then), spawn more (told by the next event), or
    // destroy the spawner's entity, and this target with it (the sending
    // ends). A live guard makes the entity the one taken, so asking the
    // spawner whether it still tracks it asks about that entity.
    oCEntityCpntEntitySpawner* const pSpawner = m_pSpawner;
    const oCLifeGuard oSpawnerAlive(pSpawner->GetLife());
    const oCTVector<oCEntity*> vpTargets = pSpawner->GetTrackedEntities();
    oCLifeGuardArray oTargetsAlive(vpTargets.Count());
    for (std::uint32_t u = 0; u < vpTargets.Count(); ++u)
        if (vpTargets[u] != nullptr)
            oTargetsAlive.Guard(u, vpTargets[u]->GetLife());
    // Taken before the first delivery. The loop then works on locals alone, which it must, since a
    // delivery can destroy this target and its members.
    const oCString sName = a_rEvent.GetName();
    for (std::uint32_t u = 0; u < vpTargets.Count(); ++u)
    {
        // Must come before the Find below, which dereferences pSpawner.
        if (!oSpawnerAlive.IsAlive())
            break;
        // With A, B and C tracked, if the delivery to A despawns B, then B is passed over and C is
        // still told.
        if (oTargetsAlive.IsAlive(u) && pSpawner->GetTrackedEntities().Find(vpTargets[u]))
            vpTargets[u]->SendNamedEvent(sName);
    }
    // True means the spawner had tracked entities at the start, even if some were passed over or
    // the loop ended early.
    return true;
}
