/*
 * Hands a value to the entities that a spawner on the same entity creates, publishing it through a
 * constant value component found by name in the new entity. Linking finds the spawner and binds
 * the value; activation connects OnSpawned to the spawner's relays, and each spawn then runs
 * PushInto. m_bJoined records that connection, and Leave, which undoes it, must run while
 * m_pSpawner is still set.
 */
#include "Engine/Entities/oCEntityCpntSpawnerValue.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSpawnerValueSettings, oCEntityCpntSpawnerValueSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntSpawnerValue, oCEntityCpntSpawnerValue::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntSpawnerValueSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetValueMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Spawner Value"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntSpawnerValueSettings::oCEntityCpntSpawnerValueSettings()
    : m_oSpawner(this, oCEntityCpntEntitySpawnerSettings::GetStaticMetaClass(), true), m_oValue(this)
{
    m_oValue.m_oDefaultValue.SetFloat(0.0f);
    // Set here because a virtual call made inside the base constructor could not reach this
    // class's override.
    m_bActivatedOnStart = GetDefaultActivatedOnStart();
}

bool oCEntityCpntSpawnerValueSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSpawner, nullptr) &&
           a_rSerializer.SerializeString(&m_sCpntName, nullptr) && a_rSerializer.SerializeObject(&m_oValue, nullptr);
}

oIMetaClass* oCEntityCpntSpawnerValueSettings::GetCpntMetaClass() const
{
    return oCEntityCpntSpawnerValue::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntSpawnerValueSettings::CreateCpnt() const { return new oCEntityCpntSpawnerValue(this); }

void oCEntityCpntSpawnerValueSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oValue.ResolveRefs();
}

void oCEntityCpntSpawnerValueSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oValue.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntSpawnerValue::_ResolveLinks()
{
    const oCEntityCpntSpawnerValueSettings& rSettings = Settings();
    m_oValue.Bind(m_pEntity, rSettings.m_oValue);
    m_pSpawner = nullptr;
    // A picker that is not mandatory and has a name hash of 0 leaves m_pSpawner null; a mandatory
    // one is looked up even with that hash.
    if (m_pEntity != nullptr &&
        (rSettings.m_oSpawner.m_bMandatory || rSettings.m_oSpawner.GetEffectiveName().GetHash() != 0))
        m_pSpawner = m_pEntity->FindCpnt<oCEntityCpntEntitySpawner>(rSettings.m_oSpawner.GetEffectiveName().GetHash());
}

void oCEntityCpntSpawnerValue::_UnresolveLinks()
{
    // Comes before the pointer is cleared, or Leave would skip the Disconnect and the spawner's
    // relays would still hold this component.
    Leave();
    m_pSpawner = nullptr;
    m_oValue.Unbind();
}

void oCEntityCpntSpawnerValue::_OnActivate()
{
    // With m_bJoined set, a repeated call adds no second connection, which would push the value
    // twice per spawn.
    if (m_pSpawner == nullptr || m_bJoined)
        return;
    m_pSpawner->m_oSpawnedRelays.Connect(this, &OnSpawned);
    m_bJoined = true;
}

void oCEntityCpntSpawnerValue::Leave()
{
    if (m_bJoined && m_pSpawner != nullptr)
        m_pSpawner->m_oSpawnedRelays.Disconnect(this, &OnSpawned);
    // Makes Leave repeatable, as deactivation, unlinking and the destructor all call it.
    m_bJoined = false;
}

void oCEntityCpntSpawnerValue::OnSpawned(void* a_pThis, oCEntity& a_rEntity)
{
    static_cast<oCEntityCpntSpawnerValue*>(a_pThis)->PushInto(a_rEntity);
}

void oCEntityCpntSpawnerValue::PushInto(oCEntity& a_rEntity) const
{
    const oCEntityCpntSpawnerValueSettings& rSettings = Settings();
    const std::uint32_t uName = oCHashId(oSStringRef(rSettings.m_sCpntName)).GetHash();
    auto* pConstant = a_rEntity.FindCpnt<oCEntityCpntConstantValue>(uName);
    // The constant's type is checked against the picker's default value: with a Float default, a
    // constant holding a Color is left alone.
    if (pConstant == nullptr || pConstant->GetValue().GetTag() != rSettings.m_oValue.m_oDefaultValue.GetTag())
        return;
    if (oCEntityCpntOutput* pOutput = pConstant->GetOutput(oEntityValueOutputIdOf(pConstant->GetValue().GetTag())))
        (void)pOutput->Publish(m_oValue.GetValue()); // nothing follows
}
