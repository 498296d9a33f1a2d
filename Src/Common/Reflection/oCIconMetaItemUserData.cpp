#include "Common/Reflection/oCIconMetaItemUserData.h"

#include "Kernel/Memory/oCRefCountObject.h"

oCIconMetaItemUserData::~oCIconMetaItemUserData()
{
    oCRefCountObject::ReleaseAndClear(&m_pLoadedIcon);
}

void oCIconMetaItemUserData::SetIcon(const oSStringRef& a_rName)
{
    oCIconMetaItemUserDataBase::SetIcon(a_rName);
    oCRefCountObject::ReleaseAndClear(&m_pLoadedIcon);
}

void oCIconMetaItemUserData::SetLoadedIcon(oCRefCountObject* a_pIcon)
{
    oCRefCountObject::ReleaseAndClear(&m_pLoadedIcon);
    m_pLoadedIcon = a_pIcon;
}
