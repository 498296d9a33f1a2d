/*
 * Keeps one pattern text per resource class as user data and lets two writers add to it from
 * opposite ends: one appends, the other puts its patterns in front. Both ignore a null class.
 */
#include "Engine/Resources/oResourceFileFilter.h"

#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

oCString* oFindResourceFileFilter(oIMetaClass* a_pClass)
{
    if (!a_pClass)
        return nullptr;
    return oFindMetaUserData<oCString>(static_cast<const oIMetaItem*>(a_pClass), oMetaUserDataKinds::ResourceText);
}

void oAddToFileFilter(oIMetaClass* a_pClass, oSStringRef a_Patterns)
{
    if (!a_pClass)
        return;
    if (oCString* pFilter = oFindResourceFileFilter(a_pClass))
    {
        pFilter->AppendChar(';');
        pFilter->Append(a_Patterns);
        return;
    }
    oAddMetaUserData(a_pClass, oMetaUserDataKinds::ResourceText, oCString(a_Patterns));
}

void oSetResourceFileFilter(oIMetaClass* a_pClass, oSStringRef a_Patterns)
{
    if (!a_pClass)
        return;
    if (oCString* pFilter = oFindResourceFileFilter(a_pClass))
    {
        // Joined in a copy first, since the old text is still needed as the tail: "*.otex" set
        // over "*.png;*.tga" gives "*.otex;*.png;*.tga".
        oCString sJoined(a_Patterns);
        sJoined.AppendChar(';');
        sJoined.Append(*pFilter);
        *pFilter = sJoined;
        return;
    }
    oAddMetaUserData(a_pClass, oMetaUserDataKinds::ResourceText, oCString(a_Patterns));
}
