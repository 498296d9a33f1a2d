/*
 * Keeps one growing list of strings behind free functions that address it by index. The hook
 * object, constructed during static initialisation, ties filling and clearing the list to the
 * start and stop calls.
 */
#include "Engine/Render/Module/oQualityLevelNames.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cassert>

namespace
{
oCTVector<oCString>& QualityLevelNames()
{
    // Built on the first call, so a name added from another file's static initialiser finds a live
    // list, whatever the initialisation order.
    static oCTVector<oCString> s_vsNames;
    return s_vsNames;
}

oSInitHook s_oQualityLevelNamesHook(&oQualityLevelNamesHook, oQualityLevelNamesHookPriority);
} // namespace

uint32_t AddQualityLevelName(const oCString& a_rsName)
{
    QualityLevelNames().Add(a_rsName);
    return QualityLevelNames().Count() - 1;
}

const oCString& GetQualityLevelName(uint32_t a_uIndex)
{
    assert(a_uIndex < QualityLevelNames().Count());
    return QualityLevelNames()[a_uIndex];
}

uint32_t GetQualityLevelNameCount()
{
    return QualityLevelNames().Count();
}

void oQualityLevelNamesHook(bool a_bStart)
{
    if (a_bStart)
    {
        for (const char* pName : {"Fastest", "Fast", "Good", "Beautiful", "Ultra"})
            AddQualityLevelName(oCString(pName));
        return;
    }
    QualityLevelNames().Clear();
}
