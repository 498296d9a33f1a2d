#include "Engine/Render/Resources/Fonts/oCLocGroup.h"

#include <string>

namespace
{
oCTVector<oCLocGroup*>& oLocGroupList()
{
    static oCTVector<oCLocGroup*> s_vGroups;
    return s_vGroups;
}
} // namespace

void oCLocGroup::SetLanguage(std::uint32_t a_uLanguage)
{
    if (a_uLanguage == m_uLanguage)
        return;
    m_uLanguage = a_uLanguage;
    // A listener (a font reloading its pages) may remove or free itself or
    // others, add listeners or destroy the group while it is told.
    // Nothing of the group follows the walk (false: a listener destroyed it).
    (void)m_vListeners.ForEach([](const oSListener& a_rListener) {
        const oSListener oListener = a_rListener;
        oListener.m_pfnChanged(oListener.m_pObject);
    });
}

void oCLocGroup::AddListener(void* a_pObject, oFnChanged a_pfnChanged)
{
    m_vListeners.Add(oSListener{a_pObject, a_pfnChanged});
}

void oCLocGroup::RemoveListener(void* a_pObject, oFnChanged a_pfnChanged)
{
    m_vListeners.Remove(oSListener{a_pObject, a_pfnChanged});
}

oCLocGroup* oFindLocGroup(oSStringRef a_Name)
{
    if (a_Name.Length() == 0)
        return nullptr;
    for (oCLocGroup* pGroup : oLocGroupList())
        if (pGroup->GetName().Equals(a_Name))
            return pGroup;
    return nullptr;
}

void oAddLocGroup(oCLocGroup* a_pGroup)
{
    oLocGroupList().Add(a_pGroup);
}

void oRemoveLocGroup(oCLocGroup* a_pGroup)
{
    oCTVector<oCLocGroup*>& rList = oLocGroupList();
    for (std::uint32_t i = 0; i < rList.Count(); ++i)
        if (rList[i] == a_pGroup)
        {
            rList.RemoveAt(i);
            return;
        }
}

oCString oGetLocGroupNameOfPath(oSStringRef a_Path)
{
    std::string s(a_Path.GetText() ? a_Path.GetText() : "", a_Path.Length());
    if (const std::size_t uSlash = s.find_last_of("\\/"); uSlash != std::string::npos)
        s.erase(0, uSlash + 1);
    const std::size_t uTilde = s.find('~');
    if (uTilde == std::string::npos)
        return oCString();
    s.erase(0, uTilde + 1);
    if (const std::size_t uDot = s.find('.'); uDot != std::string::npos)
        s.erase(uDot);
    return oCString(oSStringRef(s));
}
