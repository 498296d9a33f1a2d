#include "Common/Reflection/oCIconMetaItemUserDataApi.h"

#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Common/Reflection/oIMetaItem.h"
#include "Common/Reflection/oMetaAlloc.h"

namespace
{
// Constant-initialised (no state), so usable from any static initialiser.
constinit oCIconMetaItemUserDataApi s_oIconApi;
} // namespace

oCIconMetaItemUserDataBase* oCIconMetaItemUserDataApi::CreateIcon(oIMetaItem* a_pItem)
{
    oCIconMetaItemUserData* pRecord = oMetaNew<oCIconMetaItemUserData>();
    a_pItem->AddUserData(pRecord);
    return pRecord;
}

void oCIconMetaItemUserDataApi::SetIcon(oCIconMetaItemUserDataBase* a_pRecord, const oSStringRef& a_rName)
{
    a_pRecord->SetIcon(a_rName);
}

const oCTString<char>* oCIconMetaItemUserDataApi::GetIconName(const oCIconMetaItemUserDataBase* a_pRecord)
{
    return &a_pRecord->m_sIconName;
}

oIIconMetaItemUserDataApi& oGetIconMetaItemUserDataApi()
{
    return s_oIconApi;
}
