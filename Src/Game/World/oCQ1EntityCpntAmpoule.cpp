/*
 * Links a legacy light to a component of the entity that shows it lit. Spawn fetches the legacy
 * light, link resolution finds the lit component, and activation uses both to set the first on or
 * off state before joining the scene context's ampoule list. The light's state is read only at
 * activation; later changes have to come in through SetLit. Deactivation and destruction both
 * leave the list.
 */
#include "Game/World/oCQ1EntityCpntAmpoule.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1Entity.h"
#include "Game/World/oCQ1EntitySceneContext.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntAmpouleSettings, oCQ1EntityCpntAmpouleSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntAmpoule, oCQ1EntityCpntAmpoule::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCQ1EntityCpntAmpouleSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 Ampoule"));
    a_pClass->SetVersion(1, 0);
}

bool oCQ1EntityCpntAmpouleSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLitCpntPicker, nullptr);
}

oIMetaClass* oCQ1EntityCpntAmpouleSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntAmpoule::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntAmpouleSettings::CreateCpnt() const { return new oCQ1EntityCpntAmpoule(this); }

// --- runtime -----------------------------------------------------------------

oCQ1EntityCpntAmpoule::~oCQ1EntityCpntAmpoule() { LeaveList(); }

bool oCQ1EntityCpntAmpoule::IsLitState(int a_iState)
{
    // Higher bits of the state are ignored: 7 masks to 3, switching off, and counts as lit, while
    // 5 masks to 1, off, and does not.
    const int iState = a_iState & int(CKHkLight::StateMask);
    return iState == CKHkLight::StateOn || iState == CKHkLight::StateSwitchingOff;
}

void oCQ1EntityCpntAmpoule::SetLit(bool a_bLit) { oSetEntityCpntActive(m_pLitCpnt, a_bLit); }

void oCQ1EntityCpntAmpoule::LeaveList()
{
    // An ampoule in no list has nothing to undo, so the destructor can call this again after a
    // deactivation.
    if (oCTNodeList<oCQ1EntityCpntAmpoule, 0>* pList = GetList())
    {
        oUnlinkListNode(*pList, this);
        m_oListEntry.Invalidate();
    }
}

void oCQ1EntityCpntAmpoule::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // The lookup checks the class word and yields null for another kind of object, so the cast
    // only ever sees a CKHkLight.
    m_pLegacyLight = static_cast<CKHkLight*>(oQ1LegacyObjectOfKind(&a_rEntity, LegacyClassWord));
}

void oCQ1EntityCpntAmpoule::_OnDespawn()
{
    m_pLegacyLight = nullptr;
    oIEntityCpnt::_OnDespawn();
}

void oCQ1EntityCpntAmpoule::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    // The picker is resolved against this entity, so each spawned entity switches its own lit
    // component, not one shared through the settings.
    m_pLitCpnt = static_cast<const oCQ1EntityCpntAmpouleSettings*>(m_pSettings)->m_oLitCpntPicker.Resolve(m_pEntity);
}

void oCQ1EntityCpntAmpoule::_UnresolveLinks()
{
    m_pLitCpnt = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCQ1EntityCpntAmpoule::_OnActivate()
{
    if (m_pLegacyLight)
        SetLit(IsLitState(m_pLegacyLight->GetState()));
    oCEntitySceneContext* pContext = m_pEntity ? m_pEntity->m_pSceneContext.Get() : nullptr;
    // The link test keeps a repeated activation from inserting the same node twice, and the kind
    // test guards the downcast, as only the remaster context has an ampoule list.
    if (!IsLinked() && pContext &&
        oIsKindOfMetaClass(pContext->GetMetaClass(), oCQ1EntitySceneContext::GetStaticMetaClass()))
        oPushListNodeFront(static_cast<oCQ1EntitySceneContext*>(pContext)->GetAmpoules(), this);
}

void oCQ1EntityCpntAmpoule::_OnDeactivate() { LeaveList(); }
