#include "Kernel/Threads/oSThreadHook.h"

#include "Kernel/Containers/oNodeListWalk.h"

#include <atomic>

namespace
{
std::atomic<bool> g_bThreadHookState{false};
} // namespace

bool oSThreadHook::Call(bool a_bStart) const
{
    if (!m_pfnHook)
        return false;
    m_pfnHook(a_bStart);
    return true;
}

oSThreadHookList* oGetThreadHookList()
{
    return oSThreadHook::GetGlobalList();
}

uint32_t oRunThreadHooks(bool a_bStart)
{
    g_bThreadHookState = a_bStart;
    oSThreadHookList* pList = oGetThreadHookList();
    if (!pList || pList->IsEmpty())
        return 0;
    // A hook may destroy hooks (itself too) or build new ones: one destroyed
    // before its turn is not called, one built waits for the next pass.
    static const oCLifeAnchor s_oListLife;
    uint32_t uCalled = 0;
    (void)oWalkLinkedElements(*pList, s_oListLife, [&](oSThreadHook& a_rHook) {
        if (a_rHook.Call(a_bStart))
            ++uCalled;
    }); // the list's head is never destroyed
    return uCalled;
}

bool oGetThreadHookState()
{
    return g_bThreadHookState;
}
