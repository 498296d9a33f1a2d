/*
 * Keeps an adapter in an owning record on a single member and finds it again by the identifier of
 * its interface. The aspect is settled when the adapter is attached, and oFindMemberAccess
 * compares against that stored pointer, so a lookup has to name the settled aspect even if null
 * was passed to attach.
 */
#include "Common/Reflection/oMetaMemberAdapters.h"

#include "Common/Reflection/oCTOwnPointerMetaItemUserData.h"
#include "Common/Reflection/oIMetaAdapter.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaMember.h"

oIMetaAdapter* oAttachMemberAdapter(oIMetaMember* a_pMember, oIMetaAdapter* a_pAdapter, oIMetaAspect* a_pAspect)
{
    if (!a_pAspect && a_pMember->GetValueType())
        a_pAspect = a_pMember->GetValueType()->GetDefaultAspect();
    a_pAdapter->m_pAspect = a_pAspect;
    const std::uint32_t uKind = a_pAdapter->GetInterfaceMetaClass()->GetId();
    oAddOwnPointerMetaUserData<oIMetaAdapter>(a_pMember, uKind)->m_Value = a_pAdapter;
    return a_pAdapter;
}

oIMetaAdapter* oFindMemberAdapter(const oIMetaItem* a_pMember, std::uint32_t a_uInterfaceId)
{
    oIMetaAdapter** ppAdapter = oFindMetaUserData<oIMetaAdapter*>(a_pMember, a_uInterfaceId);
    return ppAdapter ? *ppAdapter : nullptr;
}

void* oFindMemberAccess(const oIMetaItem* a_pMember, std::uint32_t a_uInterfaceId, oIMetaAspect* a_pAspect)
{
    oIMetaAdapter* pAdapter = oFindMemberAdapter(a_pMember, a_uInterfaceId);
    // Null is compared like any other aspect: it matches only an adapter stored without one.
    if (!pAdapter || pAdapter->m_pAspect != a_pAspect)
        return nullptr;
    return pAdapter->GetAccess();
}
