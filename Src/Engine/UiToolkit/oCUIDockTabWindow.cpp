#include "Engine/UiToolkit/oCUIDockTabWindow.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDockManager.h"
#include "Engine/UiToolkit/oCUISizeableWindow.h"
#include "Engine/UiToolkit/oCUISplitterWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIConfirmDestroy.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUIDockTabWindow, oCUIDockTabWindow::kuClassId, oCUILayoutWindow, oEMetaRoute::Virtual)

namespace
{
int32_t DockClamp(int64_t a_i)
{
    return a_i < INT32_MIN ? INT32_MIN : a_i > INT32_MAX ? INT32_MAX : int32_t(a_i);
}
} // namespace

oCUIDockTabWindow::oCUIDockTabWindow()
{
    SetInsets(0, 0, kiStripHeight, 0);
    SetLayouter(&oGetUILayouters().m_oNull);
    oCUIDockManager::Get().AddDock(this);
}

oCUIDockTabWindow::~oCUIDockTabWindow()
{
    oCUIDockManager::Get().RemoveDock(this);
}

uint32_t oCUIDockTabWindow::GetTabCount() const
{
    uint32_t uCount = 0;
    for (const oCUIWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        ++uCount;
    return uCount;
}

bool oCUIDockTabWindow::IsPinned(const oCUIWindow* a_pWindow) const
{
    for (uint32_t i = 0; i < m_vpPinned.Count(); ++i)
        if (m_vpPinned[i] == a_pWindow)
            return true;
    return false;
}

oCUIWindow* oCUIDockTabWindow::GetTabAt(int32_t a_iX, int32_t a_iY) const
{
    if (a_iX < 0 || a_iY >= 0 || a_iY < -kiStripHeight)
        return nullptr;
    int64_t iIndex = a_iX / kiTabWidth;
    for (oCUIWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling(), --iIndex)
        if (iIndex == 0)
            return pChild;
    return nullptr;
}

void oCUIDockTabWindow::AddTab(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return;
    // The tree's notices and the tab's resize handlers may take either.
    oCLifeGuard oAlive(GetLifeAnchor()), oTabAlive(a_pWindow->GetLifeAnchor());
    AddChild(a_pWindow);
    if (!oAlive.IsAlive() || !oTabAlive.IsAlive() || a_pWindow->GetParent() != this)
        return;
    a_pWindow->FillParent(true);
    if (oAlive.IsAlive() && oTabAlive.IsAlive())
        SelectTab(a_pWindow);
}

void oCUIDockTabWindow::SelectTab(oCUIWindow* a_pWindow)
{
    // Show/hide handlers may change the tabs: a tree walk.
    oCUIWindowWalk oWalk(*this);
    for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
        pChild->SetVisible(pChild == a_pWindow, true);
}

void oCUIDockTabWindow::CloseTab(oCUIWindow* a_pWindow)
{
    if (!a_pWindow || a_pWindow->GetParent() != this)
        return;
    oSUICommandEvent oEvent;
    oEvent.m_pSender = this;
    oEvent.m_bCommitted = true;
    // The close delegate, the tree's notices and the tab's close handlers may
    // delete the tab, this dock or the home dock: each step checks.
    oCLifeGuard oAlive(GetLifeAnchor()), oTabAlive(a_pWindow->GetLifeAnchor());
    m_oCloseDelegate.Invoke(&oEvent);
    if (!oAlive.IsAlive() || !oTabAlive.IsAlive() || a_pWindow->GetParent() != this)
        return;
    oCUIDockManager& rManager = oCUIDockManager::Get();
    const oSUIDockableDesc* pKind = rManager.GetDockable(a_pWindow);
    if (pKind && !pKind->m_sHomeDock.IsEmpty())
    {
        oCUIDockTabWindow* pHome = rManager.FindDock(pKind->m_sHomeDock.c_str());
        if (pHome == this)
            return;
        if (pHome)
        {
            oCLifeGuard oHomeAlive(pHome->GetLifeAnchor());
            RemoveChild(a_pWindow);
            if (oHomeAlive.IsAlive() && oTabAlive.IsAlive() && !a_pWindow->GetParent())
                pHome->AddTab(a_pWindow);
            else if (oTabAlive.IsAlive() && !a_pWindow->GetParent())
                delete a_pWindow; // its home went meanwhile: nobody owns it
            return;
        }
    }
    a_pWindow->Close();
    if (oTabAlive.IsAlive())
        delete a_pWindow;
}

void oCUIDockTabWindow::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindowHold oHold(*this);
    oCUILayoutWindow::OnMouseButton(a_rEvent);
    if (!oHold.Stands())
        return;
    oCUIWindow* pTab = GetTabAt(a_rEvent.m_iX, a_rEvent.m_iY);
    if (!pTab)
        return;
    const oSUIMouseButton* pButtons = a_rEvent.m_oMouse.m_aButtons;
    oCUIDockManager& rManager = oCUIDockManager::Get();
    // The confirmation, the show/hide and the tree's handlers may delete the
    // tab or this dock.
    oCLifeGuard oAlive(GetLifeAnchor()), oTabAlive(pTab->GetLifeAnchor());
    const auto fnTabStays = [&] { return oAlive.IsAlive() && oTabAlive.IsAlive() && pTab->GetParent() == this; };
    if (pButtons[oSUIMouseState::Middle].m_bPressed)
    {
        if (IsPinned(pTab) || !oUIConfirmDestroyWindow(pTab) || !fnTabStays())
            return;
        const oSUIDockableDesc* pKind = rManager.GetDockable(pTab);
        if (pKind && !pKind->m_sHomeDock.IsEmpty() && pKind->m_sHomeDock == GetName())
            return;
        if (oCUIWindow* pNext = pTab->GetNextSibling())
            SelectTab(pNext);
        else
            SelectTab(nullptr); // the upkeep shows the first again
        if (fnTabStays())
            CloseTab(pTab);
    }
    else if (pButtons[oSUIMouseState::Left].m_bPressed)
        SelectTab(pTab);
    else if (pButtons[oSUIMouseState::Right].m_bPressed && !m_bFloating && !IsPinned(pTab))
    {
        if (!oGetUIDockWindowCalls().m_pfnCreate)
            return; // no floating dock to take it
        RemoveChild(pTab);
        if (!oTabAlive.IsAlive() || pTab->GetParent())
            return;
        if (!rManager.FloatWindow(pTab, 800, 600) && oTabAlive.IsAlive() && !pTab->GetParent())
        {
            if (oAlive.IsAlive())
                AddTab(pTab);
            else
                delete pTab; // nobody to take it back
        }
    }
}

void oCUIDockTabWindow::OnDragDrop(oSUIDragEvent& a_rEvent)
{
    oCUILayoutWindow::OnDragDrop(a_rEvent);
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    const oSUIDockWindowCalls& rCalls = oGetUIDockWindowCalls();
    oSUIDragData* pPayload = a_rEvent.m_pPayload;
    if (!pPayload)
        return;
    if (a_rEvent.m_bStarting)
    {
        if (!(a_rEvent.m_iY < 0 && a_rEvent.m_iY >= -kiStripHeight) || !rCalls.m_pfnSetDragWindow)
            return;
        oCUIWindow* pTab = nullptr;
        for (oCUIWindow* pChild = GetFirstChild(); pChild && !pTab; pChild = pChild->GetNextSibling())
            if (pChild->IsVisible())
                pTab = pChild;
        if (!pTab || IsPinned(pTab))
            return;
        a_rEvent.m_bAccepted = true;
        a_rEvent.m_sDescription.Reset();
        const oSUIDockableDesc* pKind = oCUIDockManager::Get().GetDockable(pTab);
        const oSUIWindowResourceCalls& rResources = oGetUIWindowResourceCalls();
        void* pIcon = pKind && pKind->m_pIcon      ? pKind->m_pIcon
                      : rResources.m_pfnFindTexture ? rResources.m_pfnFindTexture("Editor\\Icon\\Document-icon.png")
                                                    : nullptr;
        rCalls.m_pfnSetDragWindow(pPayload, pTab, pTab->GetText().c_str(), pIcon);
        if (rState.m_pfnSetDragAccepted)
            rState.m_pfnSetDragAccepted(pPayload, true, nullptr);
        return;
    }
    oCUIWindow* pWindow = rCalls.m_pfnGetDragWindow ? rCalls.m_pfnGetDragWindow(pPayload) : nullptr;
    // A window already here, or one holding this dock, is not taken.
    if (!pWindow || pWindow->GetParent() == this || pWindow == this || pWindow->IsAncestorOf(this))
        return;
    a_rEvent.m_bAccepted = true;
    a_rEvent.m_sDescription.Reset();
    if (rState.m_pfnSetDragAccepted)
        rState.m_pfnSetDragAccepted(pPayload, true, nullptr);
    if (a_rEvent.m_bDrop)
    {
        // The old parent's notices may take the window or this dock.
        oCLifeGuard oAlive(GetLifeAnchor()), oWindowAlive(pWindow->GetLifeAnchor());
        if (oCUIWindow* pParent = pWindow->GetParent())
            pParent->RemoveChild(pWindow);
        if (oAlive.IsAlive() && oWindowAlive.IsAlive() && !pWindow->GetParent())
            AddTab(pWindow);
    }
}

void oCUIDockTabWindow::Render(oIUIDrawer& a_rDrawer)
{
    const int64_t iX0 = a_rDrawer.m_aiOrigin[0], iY0 = a_rDrawer.m_aiOrigin[1];
    const bool bShown = a_rDrawer.m_aiClipRect[2] >= 1 && a_rDrawer.m_aiClipRect[3] >= 1 &&
                        !(m_pRenderView && m_pRenderView != a_rDrawer.m_pRenderView);
    if (bShown && !GetFirstChild())
        a_rDrawer.FillRectangle(DockClamp(iX0), DockClamp(iY0), m_iWidth, m_iHeight, oCColor(0.5f, 0.5f, 0.5f, 1.0f));
    int32_t aiClip[4];
    std::memcpy(aiClip, a_rDrawer.m_aiClipRect, sizeof(aiClip));
    oCUIWindowHold oHold(*this);
    oCUILayoutWindow::Render(a_rDrawer);
    if (!oHold.Stands())
        return;
    if (bShown)
    {
        const int64_t iW = GetInnerWidth();
        const int32_t aiStrip[4] = {DockClamp(iX0), DockClamp(iY0), DockClamp(iW), kiStripHeight};
        std::memcpy(a_rDrawer.m_aiClipRect, aiStrip, sizeof(aiStrip));
        a_rDrawer.ApplyClip();
        a_rDrawer.FillRectangle(aiStrip[0], aiStrip[1], aiStrip[2], kiStripHeight, oCColor(0.25f, 0.25f, 0.25f, 1.0f));
        const oCColor oWhite(1.0f, 1.0f, 1.0f, 1.0f), oBlack(0.0f, 0.0f, 0.0f, 1.0f);
        a_rDrawer.DrawLineSegment(aiStrip[0], DockClamp(iY0 + kiStripHeight), DockClamp(iX0 + iW),
                                  DockClamp(iY0 + kiStripHeight), 1.0f, oWhite);
        int64_t iX = iX0;
        for (const oCUIWindow* pTab = GetFirstChild(); pTab; pTab = pTab->GetNextSibling(), iX += kiTabWidth)
        {
            const bool bSelected = pTab->IsVisible();
            if (bSelected)
                a_rDrawer.FillRectangle(DockClamp(iX), DockClamp(iY0 + 2), kiTabWidth - 1, 18,
                                        oCColor(0.75f, 0.75f, 0.75f, 1.0f));
            const oSUIDockableDesc* pKind = oCUIDockManager::Get().GetDockable(const_cast<oCUIWindow*>(pTab));
            int64_t iShift = 0;
            if (pKind && pKind->m_pIcon)
            {
                a_rDrawer.DrawTexture(pKind->m_pIcon, DockClamp(iX + 2), DockClamp(iY0 + 3), 16, 16, oWhite);
                iShift = 20;
            }
            a_rDrawer.DrawTextInBox(pTab->GetText().c_str(), DockClamp(iX + iShift), DockClamp(iY0 + 2),
                                    DockClamp(kiTabWidth - 1 - iShift), bSelected ? 18 : 20, 1, 1,
                                    bSelected ? oBlack : oCColor(0.75f, 0.75f, 0.75f, 1.0f), GetFont(), 1.0f, false,
                                    nullptr);
            const int32_t iLeft = DockClamp(iX), iRight = DockClamp(iX + kiTabWidth - 1);
            if (bSelected)
            {
                a_rDrawer.DrawLineSegment(iLeft, DockClamp(iY0 + 2), iRight, DockClamp(iY0 + 2), 1.0f, oWhite);
                a_rDrawer.DrawLineSegment(iLeft, DockClamp(iY0 + 2), iLeft, DockClamp(iY0 + kiStripHeight), 1.0f,
                                          oWhite);
                a_rDrawer.DrawLineSegment(iRight, DockClamp(iY0 + 2), iRight, DockClamp(iY0 + kiStripHeight), 1.0f,
                                          oWhite);
            }
            else
                a_rDrawer.DrawLineSegment(iRight, DockClamp(iY0 + 2), iRight, DockClamp(iY0 + kiStripHeight - 1),
                                          1.0f, oBlack);
        }
        std::memcpy(a_rDrawer.m_aiClipRect, aiClip, sizeof(aiClip));
        a_rDrawer.ApplyClip();
    }
    UpkeepHostAndSelection();
}

void oCUIDockTabWindow::UpkeepHostAndSelection()
{
    // The collapse toggles and the show/hide handlers may change the tabs or
    // delete this dock.
    oCLifeGuard oAlive(GetLifeAnchor());
    const bool bEmpty = GetFirstChild() == nullptr;
    oCUISizeableWindow* pSizeable = dynamic_cast<oCUISizeableWindow*>(m_pParent);
    oCUISplitterWindow* pSplitter = !pSizeable && m_pParent ? dynamic_cast<oCUISplitterWindow*>(m_pParent->GetParent())
                                                           : nullptr;
    if (pSplitter && pSplitter->GetCollapsiblePane() != m_pParent)
        pSplitter = nullptr;
    if (pSizeable || pSplitter)
    {
        const bool bCollapsed = pSizeable ? pSizeable->IsCollapsed() : pSplitter->IsCollapsed();
        if (bEmpty && !m_bHostCollapsed && !bCollapsed)
        {
            if (pSizeable)
                pSizeable->ToggleCollapse();
            else
                pSplitter->ToggleCollapse();
            if (!oAlive.IsAlive())
                return;
            m_bHostCollapsed = true;
        }
        else if (!bEmpty && m_bHostCollapsed)
        {
            const int32_t iSize = pSizeable ? (pSizeable->m_eEdge <= oCUISizeableWindow::EdgeRight
                                                   ? pSizeable->m_iWidth
                                                   : pSizeable->m_iHeight)
                                            : (pSplitter->m_eSplit < 2 ? m_pParent->m_iWidth : m_pParent->m_iHeight);
            if (iSize <= 8)
            {
                if (pSizeable)
                    pSizeable->ToggleCollapse();
                else
                    pSplitter->ToggleCollapse();
                if (!oAlive.IsAlive())
                    return;
            }
            m_bHostCollapsed = false;
        }
    }
    oCUIWindow* pShown = nullptr;
    {
        oCUIWindowWalk oWalk(*this);
        for (oCUIWindow* pChild = oWalk.Next(); pChild; pChild = oWalk.Next())
        {
            if (!pChild->IsVisible())
                continue;
            if (!pShown)
                pShown = pChild;
            else
                pChild->SetVisible(false, true);
        }
        if (!oAlive.IsAlive())
            return;
    }
    // The shown tab may have gone or been hidden meanwhile: look again.
    pShown = nullptr;
    for (oCUIWindow* pChild = GetFirstChild(); pChild && !pShown; pChild = pChild->GetNextSibling())
        if (pChild->IsVisible())
            pShown = pChild;
    if (!pShown && GetFirstChild())
    {
        oCUIWindow* pFirst = GetFirstChild();
        oCLifeGuard oFirstAlive(pFirst->GetLifeAnchor());
        pFirst->SetVisible(true, true);
        if (!oAlive.IsAlive())
            return;
        if (oFirstAlive.IsAlive() && pFirst->GetParent() == this && pFirst->IsVisible())
            pShown = pFirst;
    }
    if (!m_bFloating || !m_pRenderWindow)
        return;
    const oSUIDockWindowCalls& rCalls = oGetUIDockWindowCalls();
    if (!GetFirstChild())
    {
        if (rCalls.m_pfnRequestClose)
            rCalls.m_pfnRequestClose(m_pRenderWindow);
    }
    else if (pShown && rCalls.m_pfnSetTitle)
        rCalls.m_pfnSetTitle(m_pRenderWindow, pShown->GetText().c_str());
}
