/*
 * Connects the dock manager to the engine's render windows through a table of plain functions.
 * Installing records the engine and publishes the table; from then on the dock manager passes
 * windows back as untyped handles, which are looked up in the engine's list before use. Closing
 * has two ways in: a request from the dock queues the window's release, while a close asked of the
 * window itself is first put to the dock, which may refuse. Dragging shares one remembered window
 * between the set and get calls.
 */
#include "Engine/Render/Gl/oGlDockWindows.h"

#include "Engine/Application/oSUIManager.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDockManager.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "Platform/Window/oPlatformDisplay.h"

#include <vector>

namespace
{
// Set while the calls are installed. When it is null, handle look-ups find nothing and no window
// is created.
oGlEngine* s_pDockEngine = nullptr;
// The window the dock put in a payload, and the item it stands as: the
// payload's items are untyped, so only this item is taken for a window.
oCUIWindow* s_pDraggedWindow = nullptr;

// The handle is only compared by address until it is found, so one left over from a released
// window gives null instead of being dereferenced.
oCGlRenderWindow* DockRenderWindow(void* a_pWindow)
{
    if (s_pDockEngine == nullptr || a_pWindow == nullptr)
        return nullptr;
    // Only a window the engine still lists is used.
    for (oIRenderWindow* p : s_pDockEngine->GetRenderWindows())
        if (p == a_pWindow)
            return static_cast<oCGlRenderWindow*>(a_pWindow);
    return nullptr;
}

// The floating dock a dock window's desktop holds, or null.
oCUIDockTabWindow* FloatingDockOf(oCGlRenderWindow& a_rWindow)
{
    oCUIDesktop* pDesktop = a_rWindow.GetDesktop();
    for (oCUIWindow* p = pDesktop ? pDesktop->GetFirstChild() : nullptr; p; p = p->GetNextSibling())
        if (auto* pDock = dynamic_cast<oCUIDockTabWindow*>(p); pDock && pDock->m_bFloating)
            return pDock;
    return nullptr;
}

// A close asked of a floating dock's window: its tabs may refuse; else they
// go (home, or closed) before the window is released.
intptr_t OnDockWindowCloseRequest(void*, void* a_pArgument)
{
    auto& rRequest = *static_cast<oCGlRenderWindow::oSCloseRequest*>(a_pArgument);
    oCUIDockTabWindow* pDock = rRequest.m_pWindow ? FloatingDockOf(*rRequest.m_pWindow) : nullptr;
    // A window without a floating dock has nobody to object, so the request is left uncancelled.
    if (pDock == nullptr)
        return 0;
    if (!oCUIDockManager::OnFloatingCloseRequest(pDock))
    {
        rRequest.m_bCancel = true;
        return 0;
    }
    // Reached only once the tabs have agreed; a refusal has already returned with the cancel flag
    // set.
    oCUIDockManager::OnFloatingClosing(pDock);
    return 0;
}

void* DockCreate(void*, int32_t a_iWidth, int32_t a_iHeight, oCUIDesktop** a_ppRoot)
{
    // Cleared first, so each failure below leaves the caller with a null root.
    if (a_ppRoot != nullptr)
        *a_ppRoot = nullptr;
    if (s_pDockEngine == nullptr || a_ppRoot == nullptr)
        return nullptr;
    oCGlRenderWindow* pWindow = s_pDockEngine->CreateRenderWindow(a_iWidth, a_iHeight, false, nullptr, true, true);
    if (!pWindow->HasNativeWindow() || pWindow->GetDesktop() == nullptr)
    {
        // Creation has already added the window to the engine's list, so a failed one must leave
        // through the engine and not by a plain delete.
        s_pDockEngine->ReleaseRenderWindow(pWindow);
        return nullptr;
    }
    *a_ppRoot = pWindow->GetDesktop();
    oSubscribeCallback(pWindow->m_oCloseRequestEvent, nullptr, &OnDockWindowCloseRequest);
    return pWindow;
}

void DockSetTitle(void* a_pWindow, const char* a_pTitle)
{
    if (oCGlRenderWindow* p = DockRenderWindow(a_pWindow))
        p->SetTitle(a_pTitle ? a_pTitle : "");
}

void DockRequestClose(void* a_pWindow)
{
    if (oCGlRenderWindow* p = DockRenderWindow(a_pWindow))
        s_pDockEngine->QueueRenderWindowRelease(p);
}

void DockActivate(void* a_pWindow)
{
    if (oCGlRenderWindow* p = DockRenderWindow(a_pWindow))
    {
        p->BringToFront();
        p->TakeFocus();
    }
}

bool DockGetRect(void* a_pWindow, oCIntRect& a_rRect)
{
    oCGlRenderWindow* p = DockRenderWindow(a_pWindow);
    if (p == nullptr || !p->HasNativeWindow())
        return false;
    int32_t iX = 0, iY = 0, iWidth = 0, iHeight = 0;
    p->GetPosition(iX, iY);
    // The rectangle joins the window's position with its client size. DockSetRect writes the same
    // two measures, so a rectangle read here can be given back there.
    p->GetClientSize(iWidth, iHeight);
    a_rRect = oCIntRect(iX, iY, iWidth, iHeight);
    return true;
}

void DockSetRect(void* a_pWindow, const oCIntRect& a_rRect)
{
    oCGlRenderWindow* p = DockRenderWindow(a_pWindow);
    if (p == nullptr || !p->HasNativeWindow())
        return;
    p->SetPosition(a_rRect.m_i2TopLeft.m_iX, a_rRect.m_i2TopLeft.m_iY);
    // A rectangle without a positive width and height only moves the window: (100, 50, 0, 0) puts
    // it at 100, 50 and keeps its size.
    if (a_rRect.m_i2Size.m_iX > 0 && a_rRect.m_i2Size.m_iY > 0)
        p->SetClientSize(a_rRect.m_i2Size.m_iX, a_rRect.m_i2Size.m_iY);
}

void DockGetMonitors(oCTVector<oCIntRect>& a_rvRects)
{
    std::vector<oSDisplayMonitor> vMonitors;
    oEnumDisplayMonitors(vMonitors);
    // Rectangles are appended; what the caller's list already holds stays.
    for (const oSDisplayMonitor& r : vMonitors)
        a_rvRects.Add(oCIntRect(r.m_iLeft, r.m_iTop, r.m_iWidth, r.m_iHeight));
}

void DockSetDragWindow(oSUIDragData* a_pPayload, oCUIWindow* a_pWindow, const char* a_pDescription, void*)
{
    if (a_pPayload == nullptr)
        return;
    // Earlier items are dropped because DockGetDragWindow accepts a payload only with exactly one
    // item.
    a_pPayload->m_vItems.Clear();
    a_pPayload->m_vItems.Add(a_pWindow);
    a_pPayload->m_sText.AssignCStr(a_pDescription ? a_pDescription : "");
    s_pDraggedWindow = a_pWindow;
}

oCUIWindow* DockGetDragWindow(const oSUIDragData* a_pPayload)
{
    // The remembered window must also be the payload's single item, so a payload filled by someone
    // else gives null even while an old window is still remembered.
    if (a_pPayload == nullptr || s_pDraggedWindow == nullptr || a_pPayload->m_vItems.Count() != 1 ||
        a_pPayload->m_vItems[0] != s_pDraggedWindow)
        return nullptr;
    return s_pDraggedWindow;
}
} // namespace

void oRemoveGlDockWindowCalls(oGlEngine* a_pEngine)
{
    // A repeated removal ends here: StopRendering and the engine's destructor both call this, and
    // the second finds the engine already cleared.
    if (a_pEngine == nullptr || s_pDockEngine != a_pEngine)
        return;
    // The table may have been replaced since; it is taken down only if its create function is
    // still this one, while the state below is cleared either way.
    if (oGetUIDockWindowCalls().m_pfnCreate == &DockCreate)
        oSetUIDockWindowCalls(nullptr);
    s_pDockEngine = nullptr;
    s_pDraggedWindow = nullptr;
}

void oInstallGlDockWindowCalls(oGlEngine* a_pEngine)
{
    if (a_pEngine == nullptr)
        return;
    // A later engine takes over from an earlier one, whose own removal then does nothing.
    s_pDockEngine = a_pEngine;
    oSUIDockWindowCalls oCalls;
    oCalls.m_pfnCreate = &DockCreate;
    oCalls.m_pfnSetTitle = &DockSetTitle;
    oCalls.m_pfnRequestClose = &DockRequestClose;
    oCalls.m_pfnActivate = &DockActivate;
    oCalls.m_pfnGetRect = &DockGetRect;
    oCalls.m_pfnSetRect = &DockSetRect;
    oCalls.m_pfnGetMonitors = &DockGetMonitors;
    oCalls.m_pfnSetDragWindow = &DockSetDragWindow;
    oCalls.m_pfnGetDragWindow = &DockGetDragWindow;
    oSetUIDockWindowCalls(&oCalls);
}
