/*
 * Lays a fading rectangle over a region and removes it when its time is up. The static helpers
 * narrow down to HighlightRect, which creates the child, places it and calls Start. From then on
 * Tick counts m_fRemaining down and Render turns what is left into an alpha. Ticks arrive only
 * while the window is registered with a desktop; m_pTickDesktop remembers which one, and the
 * parent and desktop handlers keep it in step with the window tree.
 */
#include "Engine/UiToolkit/oCUIHighlightWindow.h"

#include "Kernel/Math/oRandom.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

namespace
{
// Brings a 64-bit sum back into 32 bits by saturating: 2147483647 + 10 gives 2147483647 rather
// than a negative coordinate.
int32_t HighlightClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}
} // namespace

oCUIHighlightWindow::oCUIHighlightWindow() { m_uFlags &= ~FlagClipChildren; }

oCUIHighlightWindow::~oCUIHighlightWindow()
{
    // The window's destructor leaves the parent after this class is gone:
    // the update list must not keep this tick.
    LeaveUpdateList();
}

void oCUIHighlightWindow::Start(float a_fDuration)
{
    // An exact float comparison is enough here, as the unset duration is a constant passed through
    // unchanged.
    const float fDuration = a_fDuration == kfUnsetDuration ? 0.2f : a_fDuration;
    SetFullAlpha(0.6f);
    SetVisible(true, true);
    SetTakesMouse(false);
    // Both start equal, so the first frame shows the full alpha. Calling Start again restarts the
    // fade.
    m_fDuration = m_fRemaining = fDuration;
}

void oCUIHighlightWindow::StartRandom()
{
    // With the default members a draw of 500 gives 0.2 x 0.5 + 0.2 = 0.3 seconds.
    Start(m_fRandomExtra * (float(oRand() % 1000) * 0.001f) + m_fMinimumDuration);
}

void oCUIHighlightWindow::Tick(const oSTime& a_rTime)
{
    m_fRemaining -= a_rTime.m_fDelta;
    if (m_fRemaining > 0.0f)
    {
        // Repeated at each tick, since a sibling added or raised in the meantime would otherwise
        // cover the highlight.
        BringToFront();
        return;
    }
    // Once: the window stays in its tree until the deletion list is emptied.
    LeaveUpdateList();
    // This must stay the last step: CloseAndDelete may destroy the window, so no member may be
    // touched after it.
    const oSUIWindowManagerCalls& rCalls = oGetUIWindowManagerCalls();
    if (rCalls.m_pfnQueueDelete)
        rCalls.m_pfnQueueDelete(this);
    else
        CloseAndDelete();
}

void oCUIHighlightWindow::OnParentChanged()
{
    oCUILayoutWindow::OnParentChanged();
    JoinUpdateList();
}

void oCUIHighlightWindow::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    oCUILayoutWindow::OnDesktopChanged(a_pPrevious);
    JoinUpdateList();
}

// Can be called repeatedly: a window already registered with its current desktop returns early, so
// a move that triggers both handlers does not register the tick twice. In the other cases the old
// registration goes first, and a window without a parent or desktop ends up with none.
void oCUIHighlightWindow::JoinUpdateList()
{
    if (m_pTickDesktop && m_pTickDesktop == GetDesktop() && GetParent())
        return;
    LeaveUpdateList();
    if (GetParent() && GetDesktop())
    {
        m_pTickDesktop = GetDesktop();
        RegisterExtraUpdate(oSCallback::Bind<&oCUIHighlightWindow::Tick>(this));
    }
}

void oCUIHighlightWindow::LeaveUpdateList()
{
    if (!m_pTickDesktop)
        return;
    // Uses the remembered desktop rather than GetDesktop(), which may already name another one
    // when the window has moved. The callback is bound exactly as in JoinUpdateList so that it
    // names the same registration.
    m_pTickDesktop->Unregister(oSCallback::Bind<&oCUIHighlightWindow::Tick>(this));
    m_pTickDesktop = nullptr;
    m_bExtraUpdates = false;
}

void oCUIHighlightWindow::Render(oIUIDrawer& a_rDrawer)
{
    // With a duration of 0.2, 0.1 remaining and a full alpha of 0.6 the result is 0.3. A duration
    // of 0 skips the division and gives 0.
    const float fAlpha = m_fDuration != 0.0f ? m_fRemaining / m_fDuration * m_fFullAlpha : 0.0f;
    if (a_rDrawer.IsScissorApplied())
        a_rDrawer.ResetScissor();
    // With the scissor off, the cut to the clip is done by hand: the larger left and top, the
    // smaller right and bottom. The clip rectangle holds x, y, width and height, so its far edges
    // are sums, taken in 64 bits. A window at 10, 50 wide, under a clip at 30, 100 wide, is filled
    // from 30 to 60.
    const int64_t iLeft = a_rDrawer.m_aiOrigin[0] > a_rDrawer.m_aiClipRect[0] ? a_rDrawer.m_aiOrigin[0]
                                                                               : a_rDrawer.m_aiClipRect[0];
    const int64_t iTop = a_rDrawer.m_aiOrigin[1] > a_rDrawer.m_aiClipRect[1] ? a_rDrawer.m_aiOrigin[1]
                                                                              : a_rDrawer.m_aiClipRect[1];
    const int64_t iRightA = int64_t(a_rDrawer.m_aiOrigin[0]) + m_iWidth;
    const int64_t iRightB = int64_t(a_rDrawer.m_aiClipRect[0]) + a_rDrawer.m_aiClipRect[2];
    const int64_t iBottomA = int64_t(a_rDrawer.m_aiOrigin[1]) + m_iHeight;
    const int64_t iBottomB = int64_t(a_rDrawer.m_aiClipRect[1]) + a_rDrawer.m_aiClipRect[3];
    const int64_t iRight = iRightA < iRightB ? iRightA : iRightB;
    const int64_t iBottom = iBottomA < iBottomB ? iBottomA : iBottomB;
    if (iRight <= iLeft || iBottom <= iTop)
        return;
    a_rDrawer.FillRectangle(HighlightClamp(iLeft), HighlightClamp(iTop), HighlightClamp(iRight - iLeft),
                            HighlightClamp(iBottom - iTop), oCColor(m_oColor.m_fR, m_oColor.m_fG, m_oColor.m_fB, fAlpha));
}

// The highlight queues its own deletion when it expires, so a caller must not keep the returned
// pointer beyond its duration.
oCUIHighlightWindow* oCUIHighlightWindow::HighlightRect(oCUIWindow* a_pParent, float a_fDuration, int32_t a_iX,
                                                        int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight)
{
    if (!a_pParent)
        return nullptr;
    oCUIHighlightWindow* pHighlight = a_pParent->CreateChild<oCUIHighlightWindow>();
    pHighlight->SetPosition(a_iX, a_iY);
    pHighlight->SetSize(a_iWidth, a_iHeight);
    pHighlight->Start(a_fDuration);
    return pHighlight;
}

oCUIHighlightWindow* oCUIHighlightWindow::HighlightInWindow(oCUIWindow* a_pParent, const oCUIWindow* a_pWindow,
                                                            int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                                                            int32_t a_iHeight, float a_fDuration)
{
    if (!a_pWindow)
        return nullptr;
    int32_t iX = 0, iY = 0;
    a_pWindow->GetRootPosition(iX, iY);
    // The position is in root coordinates and is not converted to a_pParent's own space, so it
    // fits a parent lying at the root origin. A root x of 100, a left inset of 4 and a_iX of 10
    // give 114.
    return HighlightRect(a_pParent, a_fDuration,
                         HighlightClamp(int64_t(iX) + a_pWindow->m_aiSpacings[SideLeft] + a_iX),
                         HighlightClamp(int64_t(iY) + a_pWindow->m_aiSpacings[SideTop] + a_iY), a_iWidth, a_iHeight);
}

oCUIHighlightWindow* oCUIHighlightWindow::HighlightWindow(oCUIWindow* a_pParent, float a_fDuration,
                                                          const oCUIWindow* a_pWindow)
{
    // Tested here as well as in HighlightInWindow, because the inner sizes are read before that
    // call.
    if (!a_pWindow)
        return nullptr;
    return HighlightInWindow(a_pParent, a_pWindow, 0, 0, a_pWindow->GetInnerWidth(), a_pWindow->GetInnerHeight(),
                             a_fDuration);
}
