#include "Engine/UiToolkit/oUIConfirmDestroy.h"

#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIConfirmDestroyAccess.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <deque>

bool oUIConfirmDestroyWindow(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return true;
    // The variant refers to the window without owning it: releasing the
    // subject leaves the window alone.
    oCRecSubject oSubject(oCVariant(a_pWindow, a_pWindow->GetMetaClass()), nullptr, 0, nullptr, -1);
    oIConfirmDestroyAccess* pAccess = oGetSubjectAccess<oIConfirmDestroyAccess>(oSubject, true);
    return !pAccess || pAccess->ConfirmDestroy(oSubject);
}

void oUIConfirmDestroyChildren(oCUIWindow* a_pWindow, oSUIConfirmDestroyResult& a_rResult)
{
    if (!a_pWindow)
        return;
    oCUIWindowWalk oWalk(*a_pWindow);
    for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
        if (!oUIConfirmDestroyWindow(pChild))
        {
            a_rResult.m_bRefused = true;
            return;
        }
}

bool oUIConfirmDestroyWindows(const oCTVector<oCUIWindow*>& a_rvpWindows)
{
    // One guard per window (a deque builds them in place): a window that an
    // earlier confirmation destroyed is passed over.
    std::deque<oCLifeGuard> aGuards;
    for (uint32_t i = 0; i < a_rvpWindows.Count(); ++i)
        if (a_rvpWindows[i])
            aGuards.emplace_back(a_rvpWindows[i]->GetLifeAnchor());
    uint32_t uGuard = 0;
    for (uint32_t i = 0; i < a_rvpWindows.Count(); ++i)
    {
        if (!a_rvpWindows[i] || !aGuards[uGuard++].IsAlive())
            continue;
        oSUIConfirmDestroyResult oResult;
        oUIConfirmDestroyChildren(a_rvpWindows[i], oResult);
        if (oResult.m_bRefused)
            return false;
    }
    return true;
}
