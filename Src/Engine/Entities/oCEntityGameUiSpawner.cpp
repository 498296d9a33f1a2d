/*
 * Creates an entity from a linked template, attaches it to a spawner and hands it a user interface
 * window. The link, m_oSettings, has this object as its owner, so each constructor passes its own
 * address and the destructor unlinks. Spawn uses the target the link has at that moment and
 * returns null when there is none.
 */
#include "Engine/Entities/oCEntityGameUiSpawner.h"

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Entities/oIEntityCpntGameUi.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGameUiSpawner, oCEntityGameUiSpawner::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCEntityGameUiSpawner::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("GameUi Entity Spawner"));
}

oCEntityGameUiSpawner::oCEntityGameUiSpawner() : m_oSettings(static_cast<oIGoPtrOwner*>(this)) {}

// The link is rebuilt from the other's path rather than copied, because its owner must be this
// object.
oCEntityGameUiSpawner::oCEntityGameUiSpawner(const oCEntityGameUiSpawner& a_rOther)
    : oISerializable(), oCGoPtrOwnerRelay(), m_oSettings(static_cast<oIGoPtrOwner*>(this))
{
    m_pRelayOwner = a_rOther.m_pRelayOwner;
    m_oSettings.SetPath(oSStringRef(a_rOther.m_oSettings.GetPath()));
}

// Unlinked in the body, while the object that owns the link is still complete.
oCEntityGameUiSpawner::~oCEntityGameUiSpawner() { m_oSettings.Unlink(); }

bool oCEntityGameUiSpawner::Serialize(oISerializer& a_rSerializer) { return m_oSettings.Serialize(a_rSerializer); }

oCEntity* oCEntityGameUiSpawner::Spawn(oCSpawner& a_rSpawner, oCUIWindow* a_pWindow)
{
    oCGameObject* pTarget = m_oSettings.GetTarget();
    // The class check is what makes the static_cast below valid.
    if (pTarget == nullptr || !oIsKindOfMetaClass(pTarget->GetMetaClass(), oCEntitySettingsGo::GetStaticMetaClass()))
        return nullptr;
    oCEntitySettings& rSettings = static_cast<oCEntitySettingsGo*>(pTarget)->GetSettings();
    oCEntity* pEntity = static_cast<oCEntity*>(rSettings.CreateSpawnable());
    if (pEntity == nullptr)
        return nullptr;
    const oCEntitySpawnData oData;
    a_rSpawner.AttachSpawned(pEntity, &oData);
    if (a_pWindow != nullptr)
        for (oIEntityCpnt* pCpnt : pEntity->GetCpnts())
            if (oIEntityCpntGameUi* pUi = dynamic_cast<oIEntityCpntGameUi*>(pCpnt))
            {
                pUi->SetUiWindow(a_pWindow);
                // Later game-UI components of the same entity get no window.
                break;
            }
    return pEntity;
}
