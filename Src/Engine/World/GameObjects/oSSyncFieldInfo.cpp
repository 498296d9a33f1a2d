/*
 * Publishes three getters to reflection as named properties, so that one member of a synchronised
 * object can be read by name. Nothing is cached: each getter works from the two stored pointers
 * when called and tests them first, so a default-built value can be read too.
 */
#include "Engine/World/GameObjects/oSSyncFieldInfo.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oSSyncFieldInfo, oSSyncFieldInfo::ClassId, oCNullClass, oEMetaRoute::Static)

void oSSyncFieldInfo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Synchronization field info"));
    oCreateMetaProperty<oSSyncFieldInfo>(0, oSStringRef("GetMode"), &oSSyncFieldInfo::GetMode);
    oCreateMetaProperty<oSSyncFieldInfo>(0, oSStringRef("Ui_GetFieldLabel"), &oSSyncFieldInfo::Ui_GetFieldLabel);
    oCreateMetaProperty<oSSyncFieldInfo>(0, oSStringRef("GetMemberId"), &oSSyncFieldInfo::GetMemberId);
}

oISynchronizable::oEMode oSSyncFieldInfo::GetMode() const
{
    // The mode is kept by the object per member, so both pointers are needed.
    return m_pObject && m_pMember ? m_pObject->GetMode(m_pMember) : oISynchronizable::oEMode::Unset;
}

oCString oSSyncFieldInfo::Ui_GetFieldLabel() const
{
    if (!m_pMember)
        return oCString();
    return m_pMember->GetLabel().IsEmpty() ? m_pMember->GetName() : m_pMember->GetLabel();
}

std::uint32_t oSSyncFieldInfo::GetMemberId() const
{
    return m_pMember ? m_pMember->GetId() : 0;
}
