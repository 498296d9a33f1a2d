#include "Kernel/Threads/oSThreadHook.h"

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
    uint32_t uCalled = 0;
    for (oSThreadHook* pHook : *pList)
        if (pHook->Call(a_bStart))
            ++uCalled;
    return uCalled;
}

bool oGetThreadHookState()
{
    return g_bThreadHookState;
}
