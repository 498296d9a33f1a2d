#include "Common/Reflection/oCFuncMemberNotificationAccess.h"

#include "Common/Reflection/oCTMetaAdapterImpl.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaMember.h"
#include "Common/Reflection/oMetaMemberAdapters.h"

std::uintptr_t oCFuncMemberNotificationAccess::Notify(std::uintptr_t a_uA, std::uintptr_t a_uB, std::uintptr_t a_uC)
{
    return m_pfnNotify ? m_pfnNotify(a_uA, a_uB, a_uC) : 0;
}

oCFuncMemberNotificationAccess* oSetMemberNotification(oIMetaMember* a_pMember,
                                                       oCFuncMemberNotificationAccess::oFnNotify a_pfnNotify)
{
    using Adapter = oCTMetaAdapterImpl<oIMemberNotificationAccess, oCFuncMemberNotificationAccess>;
    Adapter* pAdapter = Adapter::Create();
    pAdapter->m_pfnNotify = a_pfnNotify;
    oIMetaAspect* pAspect = a_pMember->GetOwner() ? a_pMember->GetOwner()->GetDefaultAspect() : nullptr;
    oAttachMemberAdapter(a_pMember, pAdapter, pAspect);
    return pAdapter;
}

oIMemberNotificationAccess* oGetMemberNotificationAccess(oIMetaMember* a_pMember, oIMetaAspect* a_pAspect)
{
    return static_cast<oIMemberNotificationAccess*>(
        oFindMemberAccess(a_pMember, oIMemberNotificationAccess::StaticClassId, a_pAspect));
}
