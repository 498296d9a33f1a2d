/*
 * Renders a list of bound windows as one view and can take on its parent's inner size. Each bound
 * window points back through m_pRenderView, and it is drawn only while that pointer names this
 * view. Closing or destroying the view clears those pointers and the list. Draw borrows the
 * drawer's origins for each window and puts them back at the end.
 */
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"

#include "Kernel/Memory/oCLifeGuardArray.h"

#include "Engine/UiToolkit/oIUIDrawer.h"

#include <cstdint>

oMETA_CLASS_DEFINE_CONCRETE(oCUIDeferredRenderWindow, oCUIDeferredRenderWindow::kuClassId, oCUIWindow,
                            oEMetaRoute::Virtual)

void oCUIDeferredRenderWindow::Refresh()
{
    // Without a parent the size stays as it is, but the refresh is still flagged and counted.
    if (m_pParent)
    {
        SetSize(m_pParent->GetInnerWidth(), m_pParent->GetInnerHeight());
    }
    m_bNeedsRender = true;
    ++m_uRefreshCount;
}

oCUIDeferredRenderWindow::~oCUIDeferredRenderWindow()
{
    UnbindAll();
}

// The entries are used without a check, so a bound window must leave the list before it is
// destroyed.
void oCUIDeferredRenderWindow::UnbindAll()
{
    for (uint32_t i = 0; i < m_vpBoundWindows.Count(); ++i)
        m_vpBoundWindows[i]->m_pRenderView = nullptr;
    m_vpBoundWindows.Clear();
}

void oCUIDeferredRenderWindow::OnClose()
{
    oCUIWindow::OnClose();
    UnbindAll();
}

void oCUIDeferredRenderWindow::Draw(oIUIDrawer& a_rDrawer)
{
    const int32_t aiOrigin[2] = {a_rDrawer.m_aiOrigin[0], a_rDrawer.m_aiOrigin[1]};
    const int32_t aiClient[2] = {a_rDrawer.m_aiClientOrigin[0], a_rDrawer.m_aiClientOrigin[1]};
    const oCUIWindow* pView = a_rDrawer.m_pRenderView;
    const auto Clamp = [](int64_t a_i) {
        return a_i < INT32_MIN ? INT32_MIN : a_i > INT32_MAX ? INT32_MAX : int32_t(a_i);
    };
    // The windows bound when the drawing starts, each guarded: a window's
    // drawing may bind windows (drawn from the next frame), unbind or
    // destroy them (passed over), or destroy this view (the drawing ends).
    const oCTVector<oCUIWindow*> vpBound = m_vpBoundWindows;
    // The guards share their indices with the copy, so changes to the member list during the loop
    // do not shift them.
    oCLifeGuardArray oBoundAlive(vpBound.Count());
    for (uint32_t i = 0; i < vpBound.Count(); ++i)
        oBoundAlive.Guard(i, vpBound[i]->GetLifeAnchor());
    oCLifeGuard oAlive(GetLifeAnchor());
    for (uint32_t i = 0; i < vpBound.Count() && oAlive.IsAlive(); ++i)
    {
        oCUIWindow* pWindow = vpBound[i];
        // The life test must come first, since the others read the window. An alpha of 0, below 0
        // or NaN also passes the window over.
        if (!oBoundAlive.IsAlive(i) || pWindow->m_pRenderView != this || !(pWindow->m_fAlpha > 0.0f))
            continue;
        int32_t iX = 0, iY = 0;
        pWindow->GetRootPosition(iX, iY);
        a_rDrawer.m_aiOrigin[0] = iX;
        a_rDrawer.m_aiOrigin[1] = iY;
        // A window at 100, 50 in root coordinates, with a left spacing of 4 and a top spacing of
        // 2, gets the client origin 104, 52.
        a_rDrawer.m_aiClientOrigin[0] = Clamp(int64_t(iX) + pWindow->m_aiSpacings[SideLeft]);
        a_rDrawer.m_aiClientOrigin[1] = Clamp(int64_t(iY) + pWindow->m_aiSpacings[SideTop]);
        a_rDrawer.m_pRenderView = this;
        pWindow->Render(a_rDrawer);
        a_rDrawer.m_pRenderView = nullptr;
    }
    // From here on only the drawer and local values are used, so restoring works even if the view
    // was destroyed in the loop.
    a_rDrawer.m_aiOrigin[0] = aiOrigin[0];
    a_rDrawer.m_aiOrigin[1] = aiOrigin[1];
    a_rDrawer.m_aiClientOrigin[0] = aiClient[0];
    a_rDrawer.m_aiClientOrigin[1] = aiClient[1];
    a_rDrawer.m_pRenderView = pView;
}

bool oCUIDeferredRenderWindow::HitTest(int32_t a_iX, int32_t a_iY) const
{
    // The left and top edges are excluded and the far ones included: a width of 100 accepts 1 to
    // 100.
    if (!(a_iX > 0 && a_iX <= m_iWidth && a_iY > 0 && a_iY <= m_iHeight))
        return false;
    // Only a visible child that is hit makes the view count as hit; its empty area does not.
    for (const oCUIWindow* pChild : GetChildren())
    {
        // The point is made relative to the child in 64 bits and range-checked before narrowing:
        // 30 over a child at 20 becomes 10.
        const int64_t iX = int64_t(a_iX) - pChild->m_iX, iY = int64_t(a_iY) - pChild->m_iY;
        if (pChild->IsVisible() && iX >= INT32_MIN && iX <= INT32_MAX && iY >= INT32_MIN && iY <= INT32_MAX &&
            pChild->HitTest(int32_t(iX), int32_t(iY)))
            return true;
    }
    return false;
}
