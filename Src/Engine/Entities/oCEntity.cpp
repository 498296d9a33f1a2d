#include "Engine/Entities/oCEntity.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntity, oCEntity::ClassId, oCSpawnable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dNodeCpntLocatorSettings, oCEntity3dNodeCpntLocatorSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dLocatorSettings, oCEntity3dLocatorSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntity3dNodeCpntLocatorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Graphic Object Locator"));
}

void oCEntity3dLocatorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity 3d Locator"));
}

oIEntityCpnt::~oIEntityCpnt()
{
    if (m_pEntity != nullptr)
    {
        m_pEntity->m_vpResolved.Remove(this);
        m_pEntity->m_vpLastUpdate.Remove(this);
        m_pEntity->m_vpDeactivations.Remove(this);
    }
}

void oIEntityCpnt::ResolveLinks(oCEntity* a_pEntity)
{
    if (m_pEntity != nullptr)
        UnresolveLinks();
    m_pEntity = a_pEntity;
    if (m_pEntity != nullptr)
        m_pEntity->m_vpResolved.FindOrAppend(this);
    _ResolveLinks();
}

void oIEntityCpnt::UnresolveLinks()
{
    if (m_pEntity == nullptr)
        return;
    _UnresolveLinks();
    Deactivate();
    m_pEntity->m_vpResolved.Remove(this);
    m_pEntity->m_vpLastUpdate.Remove(this);
    m_pEntity->m_vpDeactivations.Remove(this);
    m_pEntity = nullptr;
}

void oIEntityCpnt::Activate()
{
    if (m_bActive || m_pEntity == nullptr)
        return;
    m_bActive = true;
    _OnActivate();
    if (IsOneShot())
        Deactivate();
}

void oIEntityCpnt::Deactivate()
{
    if (!m_bActive)
        return;
    m_bActive = false;
    _OnDeactivate();
}

void oIEntityCpnt::RequestDeactivate()
{
    if (m_pEntity != nullptr && m_bActive)
        m_pEntity->m_vpDeactivations.FindOrAppend(this);
}

bool oIEntityCpnt::IsDeactivating() const
{
    return m_pEntity != nullptr && m_pEntity->m_vpDeactivations.Find(const_cast<oIEntityCpnt*>(this));
}

void oIEntityCpnt::RequestActivate()
{
    if (m_pEntity == nullptr || m_pEntity->IsBeingDestroyed())
        return;
    if (IsDeactivating())
        m_bActivateAfterDeactivation = true;
    else
        Activate();
}

void oIEntityCpnt::SwitchOff()
{
    if (m_bActive && !IsDeactivating())
    {
        Deactivate();
        return;
    }
    if ((m_bActive || m_u8PendingCount < m_u8PendingLimit) && m_u8PendingCount < 0xFF)
        ++m_u8PendingCount;
}

void oRequestEntityCpntActivate(oIEntityCpnt* a_pCpnt)
{
    if (a_pCpnt != nullptr)
        a_pCpnt->RequestActivate();
}

void oIEntityCpnt::RegisterLastUpdate()
{
    if (m_pEntity != nullptr)
        m_pEntity->m_vpLastUpdate.FindOrAppend(this);
}

void oIEntityCpnt::UnregisterLastUpdate()
{
    if (m_pEntity != nullptr)
        m_pEntity->m_vpLastUpdate.Remove(this);
}

oCEntity::~oCEntity()
{
    m_bDestroying = true;
    for (oIEntityCpnt* p : m_vpResolved)
        p->m_pEntity = nullptr;
}

bool oCEntity::GetOutput(const oCString& a_rsName, oCEntityValueUnion& a_rOut) const
{
    for (const oSOutput& r : m_vOutputs)
        if (r.m_sName == a_rsName)
        {
            a_rOut.SetFloat(r.m_fValue);
            return true;
        }
    return false;
}

void oCEntity::SetOutput(const oCString& a_rsName, float a_fValue)
{
    for (oSOutput& r : m_vOutputs)
        if (r.m_sName == a_rsName)
        {
            r.m_fValue = a_fValue;
            return;
        }
    m_vOutputs.Add(oSOutput{a_rsName, a_fValue});
}

void oCEntity::Update()
{
    const oCTVector<oIEntityCpnt*> vpDeactivations = m_vpDeactivations;
    m_vpDeactivations.Clear();
    for (oIEntityCpnt* p : vpDeactivations)
    {
        p->Deactivate();
        if (p->m_bActivateAfterDeactivation)
        {
            p->m_bActivateAfterDeactivation = false;
            if (!m_bDestroying)
                p->Activate();
        }
    }
    const oCTVector<oIEntityCpnt*> vpLast = m_vpLastUpdate;
    for (oIEntityCpnt* p : vpLast)
        if (m_vpLastUpdate.Find(p))
            p->OnLastUpdate();
}

void oCEntity3dLocator::Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings)
{
    m_pEntity = a_pEntity;
    m_pSettings = a_pSettings;
}

void oCEntity3dLocator::Reset()
{
    m_pEntity = nullptr;
    m_pSettings = nullptr;
}

oCVec3 oCEntity3dLocator::GetWorldPosition() const
{
    const oCVec3 v3Offset = m_pSettings ? m_pSettings->m_v3Offset : oCVec3();
    return m_pEntity ? m_pEntity->m_v3Position + v3Offset : v3Offset;
}
