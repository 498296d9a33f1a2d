#pragma once

#include "Common/Reflection/oIIconMetaItemUserDataApi.h"

// The icon factory: creates oCIconMetaItemUserData records. One
// process-wide object (oGetIconMetaItemUserDataApi) lives from static
// initialisation to the end of the process.
class oCIconMetaItemUserDataApi : public oIIconMetaItemUserDataApi
{
public:
    oCIconMetaItemUserDataBase* CreateIcon(oIMetaItem* a_pItem) override;
    void SetIcon(oCIconMetaItemUserDataBase* a_pRecord, const oSStringRef& a_rName) override;
    const oCTString<char>* GetIconName(const oCIconMetaItemUserDataBase* a_pRecord) override;
};

oIIconMetaItemUserDataApi& oGetIconMetaItemUserDataApi();
