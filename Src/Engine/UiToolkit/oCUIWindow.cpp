#include "Engine/UiToolkit/oCUIWindow.h"

#include "Engine/UiToolkit/oCUIDesktop.h"

#include <cstring>

namespace
{
constinit oFnUIWindowForget s_pfnUIWindowForget = nullptr;
} // namespace

oFnUIWindowForget oSetUIWindowForget(oFnUIWindowForget a_pfnForget)
{
    const oFnUIWindowForget pfnPrevious = s_pfnUIWindowForget;
    s_pfnUIWindowForget = a_pfnForget;
    return pfnPrevious;
}

oCUIWindow::oCUIWindow() = default;

oCUIWindow::~oCUIWindow()
{
    // A window deleted with its parent is never closed: it is forgotten here
    // so that no pointer of the manager outlives it.
    if (s_pfnUIWindowForget)
        s_pfnUIWindowForget(this, true);
    if (m_pDesktop && m_pDesktop != this)
        m_pDesktop->RemoveAnimatedWindow(this);
    if (m_pParent)
        m_pParent->RemoveChild(this);
    // Children are detached before they go, so none reaches back here.
    while (m_vpChildren.Count() != 0)
    {
        oCUIWindow* pChild = m_vpChildren[m_vpChildren.Count() - 1];
        RemoveChild(pChild);
        delete pChild;
    }
}

bool oCUIWindow::IsInSubtreeOf(const oCUIWindow* a_pWindow) const
{
    for (const oCUIWindow* pWindow = this; pWindow; pWindow = pWindow->m_pParent)
        if (pWindow == a_pWindow)
            return true;
    return false;
}

void oCUIWindow::SetDesktopOfTree(oCUIDesktop* a_pDesktop)
{
    // Iterative walk: trees from data may be deep.
    oCTVector<oCUIWindow*> vpPending;
    vpPending.Add(this);
    while (vpPending.Count() != 0)
    {
        oCUIWindow* pWindow = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        if (pWindow->m_pDesktop && pWindow->m_pDesktop != a_pDesktop && pWindow->m_pDesktop != pWindow)
            pWindow->m_pDesktop->RemoveAnimatedWindow(pWindow);
        if (pWindow->m_pDesktop != pWindow)
            pWindow->m_pDesktop = a_pDesktop;
        for (uint32_t i = 0; i < pWindow->m_vpChildren.Count(); ++i)
            vpPending.Add(pWindow->m_vpChildren[i]);
    }
}

bool oCUIWindow::AddChild(oCUIWindow* a_pChild)
{
    if (!a_pChild || IsInSubtreeOf(a_pChild))
        return false;
    if (a_pChild->m_pParent)
        a_pChild->m_pParent->RemoveChild(a_pChild);
    m_vpChildren.Add(a_pChild);
    a_pChild->m_pParent = this;
    a_pChild->SetDesktopOfTree(m_pDesktop);
    return true;
}

bool oCUIWindow::RemoveChild(oCUIWindow* a_pChild)
{
    uint32_t uIndex = 0;
    if (!a_pChild || !m_vpChildren.Find(a_pChild, &uIndex))
        return false;
    m_vpChildren.RemoveAt(uIndex);
    a_pChild->m_pParent = nullptr;
    a_pChild->SetDesktopOfTree(nullptr);
    return true;
}

void oCUIWindow::BringToFront()
{
    if (!m_pParent)
        return;
    uint32_t uIndex = 0;
    if (m_pParent->m_vpChildren.Find(this, &uIndex))
    {
        m_pParent->m_vpChildren.RemoveAt(uIndex);
        m_pParent->m_vpChildren.Add(this);
    }
}

oCUIWindow* oCUIWindow::FindChild(const char* a_pName) const
{
    if (!a_pName)
        return nullptr;
    oCTVector<const oCUIWindow*> vpPending;
    for (uint32_t i = m_vpChildren.Count(); i-- > 0;)
        vpPending.Add(m_vpChildren[i]);
    while (vpPending.Count() != 0)
    {
        const oCUIWindow* pWindow = vpPending[vpPending.Count() - 1];
        vpPending.RemoveAt(vpPending.Count() - 1);
        if (std::strcmp(pWindow->m_sName.GetText(), a_pName) == 0)
            return const_cast<oCUIWindow*>(pWindow);
        for (uint32_t i = pWindow->m_vpChildren.Count(); i-- > 0;)
            vpPending.Add(pWindow->m_vpChildren[i]);
    }
    return nullptr;
}

void oCUIWindow::SetVisible(bool a_bVisible, bool a_bImmediately)
{
    if (a_bVisible)
        m_uFlags |= FlagVisible;
    else
        m_uFlags &= ~(FlagVisible | FlagHovered);
    m_fTargetOpacity = a_bVisible ? m_fFullOpacity : 0.0f;
    if (a_bImmediately || m_fTransitionTime <= 0.0f || !m_pDesktop)
    {
        m_fOpacity = m_fTargetOpacity;
        if (m_pDesktop && m_pDesktop != this)
            m_pDesktop->RemoveAnimatedWindow(this);
        return;
    }
    m_pDesktop->AddAnimatedWindow(this);
}

bool oCUIWindow::IsShownInTree() const
{
    for (const oCUIWindow* pWindow = this; pWindow; pWindow = pWindow->m_pParent)
        if (!pWindow->IsVisible())
            return false;
    return true;
}

void oCUIWindow::GetDesktopPosition(int32_t& a_riX, int32_t& a_riY) const
{
    int64_t iX = m_iX, iY = m_iY;
    for (const oCUIWindow* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
    {
        iX += int64_t(pAncestor->m_iX) + pAncestor->m_aiSpacings[SideLeft] + pAncestor->m_iScrollX;
        iY += int64_t(pAncestor->m_iY) + pAncestor->m_aiSpacings[SideTop] + pAncestor->m_iScrollY;
    }
    a_riX = static_cast<int32_t>(iX < INT32_MIN ? INT32_MIN : iX > INT32_MAX ? INT32_MAX : iX);
    a_riY = static_cast<int32_t>(iY < INT32_MIN ? INT32_MIN : iY > INT32_MAX ? INT32_MAX : iY);
}

void oCUIWindow::Close()
{
    if (s_pfnUIWindowForget)
        s_pfnUIWindowForget(this, false);
    if (m_pDesktop && m_pDesktop != this)
        m_pDesktop->RemoveAnimatedWindow(this);
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_uFlags |= FlagClosed;
}

bool oCUIWindow::AdvanceTransition(float a_fFrameTime)
{
    if (m_fOpacity == m_fTargetOpacity)
        return false;
    const float fStep = m_fTransitionTime > 0.0f ? m_fFullOpacity * a_fFrameTime / m_fTransitionTime : 1.0f;
    if (m_fOpacity < m_fTargetOpacity)
        m_fOpacity = m_fOpacity + fStep >= m_fTargetOpacity ? m_fTargetOpacity : m_fOpacity + fStep;
    else
        m_fOpacity = m_fOpacity - fStep <= m_fTargetOpacity ? m_fTargetOpacity : m_fOpacity - fStep;
    return m_fOpacity != m_fTargetOpacity;
}

void oCUIWindow::CloseAndDelete()
{
    Close();
    delete this;
}

void oCUIWindow::OnKey(oSUIKeyEvent&)
{
}

void oCUIWindow::RouteMouse(int32_t, int32_t, const oSUIMouseState&)
{
}

void oCUIWindow::RouteDrag(int32_t, int32_t, const oSUIMouseState&, oSUIDragData&)
{
}

namespace
{
int32_t UIWindowClampedExtent(int64_t a_iExtent)
{
    return a_iExtent < 0 ? 0 : a_iExtent > INT32_MAX ? INT32_MAX : int32_t(a_iExtent);
}
} // namespace

int32_t oCUIWindow::GetInnerWidth() const
{
    return UIWindowClampedExtent(int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight]);
}

int32_t oCUIWindow::GetInnerHeight() const
{
    return UIWindowClampedExtent(int64_t(m_iHeight) - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom]);
}

void oCUIWindow::Draw(oCUiDrawer& a_rDrawer)
{
    for (uint32_t i = 0; i < m_vpChildren.Count(); ++i)
        if (m_vpChildren[i]->IsVisible())
            m_vpChildren[i]->Draw(a_rDrawer);
}

oCUIWindow* oCUIWindow::FindWindowAt(int32_t a_iX, int32_t a_iY, uint32_t /*a_uFlags*/)
{
    // Whether (x, y) lies in the window whose top-left corner is at (left, top).
    const auto Contains = [a_iX, a_iY](const oCUIWindow* a_pWindow, int64_t a_iLeft, int64_t a_iTop)
    {
        return a_pWindow->IsVisible() && a_iX >= a_iLeft && a_iY >= a_iTop && a_iX < a_iLeft + a_pWindow->m_iWidth &&
               a_iY < a_iTop + a_pWindow->m_iHeight;
    };
    int32_t iX = 0, iY = 0;
    GetDesktopPosition(iX, iY);
    if (!Contains(this, iX, iY))
        return nullptr;
    // Down the tree without recursion: trees come from screen files.
    oCUIWindow* pFound = this;
    int64_t iLeft = iX, iTop = iY;
    for (;;)
    {
        const int64_t iClientLeft = iLeft + pFound->m_aiSpacings[SideLeft] + pFound->m_iScrollX;
        const int64_t iClientTop = iTop + pFound->m_aiSpacings[SideTop] + pFound->m_iScrollY;
        oCUIWindow* pHit = nullptr;
        for (uint32_t i = pFound->m_vpChildren.Count(); i-- > 0;)
        {
            oCUIWindow* pChild = pFound->m_vpChildren[i];
            if (Contains(pChild, iClientLeft + pChild->m_iX, iClientTop + pChild->m_iY))
            {
                pHit = pChild;
                iLeft = iClientLeft + pChild->m_iX;
                iTop = iClientTop + pChild->m_iY;
                break;
            }
        }
        if (pHit == nullptr)
            return pFound;
        pFound = pHit;
    }
}

void oCUIWindow::OnFileDrop(const oSUIFileDrop&) {}
