#include "Engine/UiToolkit/oUIConfirmDestroy.h"

#include "Common/Reflection/oCRecSubject.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIConfirmDestroyAccess.h"
#include "Engine/UiToolkit/oCUIWindow.h"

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
    for (oCUIWindow* pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        if (!oUIConfirmDestroyWindow(pChild))
        {
            a_rResult.m_bRefused = true;
            return;
        }
}

bool oUIConfirmDestroyWindows(const oCTVector<oCUIWindow*>& a_rvpWindows)
{
    for (uint32_t i = 0; i < a_rvpWindows.Count(); ++i)
    {
        oSUIConfirmDestroyResult oResult;
        oUIConfirmDestroyChildren(a_rvpWindows[i], oResult);
        if (oResult.m_bRefused)
            return false;
    }
    return true;
}
