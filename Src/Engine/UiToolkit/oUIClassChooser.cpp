#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Common/Reflection/oCKindMetaClass.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oERunMode.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/UiToolkit/oCUIMenu.h"

#include <algorithm>
#include <string>

namespace
{
const oCTString<char>* ClassIconName(oIMetaClass* a_pClass)
{
    oIMetaItemUserData* pData = a_pClass->GetUserDataCount() != 0 ? a_pClass->FindUserData(oMetaUserDataKinds::Icon)
                                                                   : a_pClass->GetIconUserData();
    const oCIconMetaItemUserData* pIcon = dynamic_cast<oCIconMetaItemUserData*>(pData);
    return pIcon ? &pIcon->GetIconName() : nullptr;
}
} // namespace

void oUIFillClassChooser(oCUIMenu& a_rMenu, oIMetaClass* a_pBase, oFnUIClassFilter a_pfnFilter, void* a_pContext,
                         const char* a_pPrefix, const oCTVector<oSCallback>& a_rvHandlers)
{
    if (!a_pBase)
        return;
    const std::string sPrefix = a_pPrefix ? a_pPrefix : "";
    // The class tree below the base, walked with a list (no recursion),
    // each class once.
    oCTVector<oIMetaClass*> vpPending;
    vpPending.Add(a_pBase);
    oCTVector<oSMetaCategoryEntry> vCategories;
    for (uint32_t i = 0; i < vpPending.Count(); ++i)
        for (oCKindMetaClass* pDerived : vpPending[i]->GetDerivedClasses())
        {
            oIMetaClass* pClass = pDerived;
            if (vpPending.Find(pClass))
                continue;
            vpPending.Add(pClass);
            if ((pClass->GetFlags() & 0xC0u) != 0 || (a_pfnFilter && !a_pfnFilter(a_pContext, pClass)))
                continue;
            oAddClassToCategoryList(vCategories, pClass);
        }
    for (oSMetaCategoryEntry& rEntry : vCategories)
    {
        std::stable_sort(rEntry.m_vpClasses.begin(), rEntry.m_vpClasses.end(),
                         [](oIMetaClass* a_pA, oIMetaClass* a_pB) { return oCompareMetaItemsByDisplayName(a_pA, a_pB) < 0; });
        oSUIMenuItem* pHeader = a_rMenu.AddItem((sPrefix + rEntry.m_oCategory.m_sName.GetText()).c_str());
        pHeader->m_bHeader = true;
        pHeader->m_bDisabled = true;
        pHeader->SetIcon(rEntry.m_oCategory.m_sIconPath.GetText());
        for (oIMetaClass* pClass : rEntry.m_vpClasses)
        {
            const char* pDisplay = pClass->GetDisplayNameText();
            std::string sText = sPrefix + (pDisplay[0] != 0 ? pDisplay : pClass->GetNameText());
            if (oIsDevelopmentRunMode())
                sText += std::string(" (") + pClass->GetNameText() + ")";
            oSUIMenuItem* pRow = a_rMenu.AddItem(sText.c_str());
            pRow->m_iIndent = 10;
            for (const oSCallback& rHandler : a_rvHandlers)
                oSubscribeCallback(pRow->m_voChosenHandlers, rHandler.m_pObject, rHandler.m_pfnFunction);
            pRow->m_pUserData = pClass;
            const oCTString<char>* pIcon = ClassIconName(pClass);
            pRow->SetIcon(pIcon ? pIcon->GetText() : "");
        }
    }
}
