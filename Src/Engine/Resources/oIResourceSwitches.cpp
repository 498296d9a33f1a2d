/*
 * Answers switch queries from a plain argument list and holds the pointer to the switches in
 * effect. Lookups compare the start of an argument with the switch; the first hit in list order
 * wins, except in GetValues, which gathers them all.
 */
#include "Engine/Resources/oIResourceSwitches.h"

#include <cstring>

bool oCResourceSwitchList::HasArg(const char* a_pSwitch) const
{
    const std::size_t uLength = std::strlen(a_pSwitch);
    for (const oCString& sArg : m_vArgs)
    {
        if (sArg.Length() < uLength || std::strncmp(sArg.GetText(), a_pSwitch, uLength) != 0)
            continue;
        // "-usecache" accepts "-usecache" and "-usecache=1" but not "-usecached". The index is
        // valid because equal lengths were accepted just before.
        if ((uLength && a_pSwitch[uLength - 1] == '=') || sArg.Length() == uLength || sArg[uLength] == '=')
            return true;
    }
    return false;
}

const char* oCResourceSwitchList::GetValue(const char* a_pSwitch) const
{
    const std::size_t uLength = std::strlen(a_pSwitch);
    // The result points into the stored argument, so it lasts no longer than that argument; an
    // exact match gives an empty string, not null.
    for (const oCString& sArg : m_vArgs)
        if (sArg.Length() >= uLength && std::strncmp(sArg.GetText(), a_pSwitch, uLength) == 0)
            return sArg.GetText() + uLength;
    return nullptr;
}

void oCResourceSwitchList::GetValues(const char* a_pSwitch, oCTVector<oCString>& a_rvOut) const
{
    const std::size_t uLength = std::strlen(a_pSwitch);
    for (const oCString& sArg : m_vArgs)
        if (sArg.Length() >= uLength && std::strncmp(sArg.GetText(), a_pSwitch, uLength) == 0)
            a_rvOut.Add(oCString(sArg.GetText() + uLength));
}

namespace
{
const oIResourceSwitches* s_pInstalledResourceSwitches = nullptr;
} // namespace

const oIResourceSwitches& oGetResourceSwitches()
{
    static const oCResourceSwitchList s_oNone;
    return s_pInstalledResourceSwitches ? *s_pInstalledResourceSwitches : s_oNone;
}

const oIResourceSwitches* oSetResourceSwitches(const oIResourceSwitches* a_pSwitches)
{
    const oIResourceSwitches* pPrevious = s_pInstalledResourceSwitches;
    s_pInstalledResourceSwitches = a_pSwitches;
    return pPrevious;
}
