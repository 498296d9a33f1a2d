#include "Common/Reflection/oCGameObjectEdition.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oERunMode.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

namespace
{
struct oSListedFilter
{
    oFnForEachMetaClass m_pfn;
    void* m_pUser;
};

std::uint32_t oCallIfListed(void* a_pUser, oIMetaClass* a_pClass)
{
    const oSListedFilter& rFilter = *static_cast<oSListedFilter*>(a_pUser);
    return oIsMetaClassListed(a_pClass) ? rFilter.m_pfn(rFilter.m_pUser, a_pClass) : 0;
}
} // namespace

const oCGameObjectEdition& oGetInternalGameObjectEdition()
{
    static const oCGameObjectEdition s_oInternal("Internal");
    static const oCGameObjectEdition s_oUnrestricted;
    return oIsDevelopmentRunMode() ? s_oUnrestricted : s_oInternal;
}

bool oIsMetaClassListed(oIMetaClass* a_pClass)
{
    if (a_pClass->HasFlag(oEMetaItemFlag::Abstract) || a_pClass->HasFlag(oEMetaItemFlag::Hidden))
        return false;
    oIMetaItemUserData* pData = a_pClass->oIMetaItem::FindUserData(oMetaUserDataKinds::GameObjectEdition);
    return !pData || static_cast<oCTMetaItemUserData<oCGameObjectEdition>*>(pData)->m_Value.m_sEdition.IsEmpty();
}

std::uint32_t oForEachListedDerivedMetaClass(oIMetaClass* a_pBase, oFnForEachMetaClass a_pfn, void* a_pUser)
{
    oSListedFilter oFilter = {a_pfn, a_pUser};
    return oForEachDerivedMetaClass(a_pBase, &oCallIfListed, &oFilter);
}
