#include "Engine/UiToolkit/oCUIOpenCloseWindow.h"

#include "Common/Files/oCTMapStorage.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <algorithm>

oMETA_CLASS_DEFINE_ABSTRACT(oCUIOpenCloseWindowPanel, oCUIOpenCloseWindowPanel::kuClassId, oCUILayoutWindow,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUIOpenCloseWindow, oCUIOpenCloseWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
void* OpenCloseTexture(const char* a_pPath)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    return rCalls.m_pfnFindTexture && a_pPath ? rCalls.m_pfnFindTexture(a_pPath) : nullptr;
}

int32_t OpenCloseTextureWidth(void* a_pTexture)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iWidth = 0, iHeight = 0;
    if (!a_pTexture || !rCalls.m_pfnGetTextureSize || !rCalls.m_pfnGetTextureSize(a_pTexture, iWidth, iHeight))
        return 0;
    return iWidth;
}

oCColor OpenCloseLighter(const oCColor& a_rColor, float a_fBy)
{
    float fH = 0.0f, fS = 0.0f, fL = 0.0f;
    a_rColor.ToHsl(fH, fS, fL);
    oCColor oResult;
    oResult.FromHsl(fH, fS, std::clamp(fL + a_fBy, 0.0f, 1.0f));
    oResult.m_fA = a_rColor.m_fA;
    return oResult;
}

int32_t OpenCloseClamp(int64_t a_i)
{
    return a_i < INT32_MIN ? INT32_MIN : a_i > INT32_MAX ? INT32_MAX : int32_t(a_i);
}
} // namespace

oCUIOpenCloseWindowPanel::oCUIOpenCloseWindowPanel(oCUIOpenCloseWindow* a_pOwner) : m_pOwnerSection(a_pOwner)
{
    SetLayouter(&oGetUILayouters().m_oVertMini);
    SetInsets(a_pOwner ? a_pOwner->m_iIndent : 0, 0, 0, 0);
}

void oCUIOpenCloseWindowPanel::OnChildAdded(oCUIWindow* a_pChild)
{
    oCUILayoutWindow::OnChildAdded(a_pChild);
    if (IsVisible() && GetLayouter() != &oGetUILayouters().m_oNull)
        RequestLayout();
    if (m_pOwnerSection)
        m_pOwnerSection->Layout(true);
}

oCUIOpenCloseWindow::oCUIOpenCloseWindow()
{
    SetInsets(0, 0);
    SetLayouter(&oGetUILayouters().m_oVertMini);
    oCUILayoutWindow* pHeader = CreateChild<oCUILayoutWindow>();
    pHeader->SetLayouter(&oGetUILayouters().m_oHorzMiniStretch0Right1);
    m_pHeader = pHeader;
    m_pTitle = pHeader->CreateChild<oCUILabel>();
    m_pTitle->DisableWrap();
    m_pTitle->m_uFlags &= ~FlagClipChildren;
    m_pTitle->UpdateContentSize();
    m_pPanel = new oCUIOpenCloseWindowPanel(this);
    AddChild(m_pPanel);
    m_pOpenIcon = OpenCloseTexture("Icon\\open-close-open.png");
    m_pCloseIcon = OpenCloseTexture("Icon\\open-close-close.png");
    SetIcon(nullptr);
}

void oCUIOpenCloseWindow::SetOpen(bool a_bOpen)
{
    if (m_bLocked)
        return;
    m_bOpen = a_bOpen;
    // The panel's show and hide handlers may delete the section.
    oCLifeGuard oAlive(GetLifeAnchor());
    m_pPanel->SetVisible(a_bOpen, false);
    if (!oAlive.IsAlive())
        return;
    if (!m_sPersistKey.IsEmpty())
        oGetNamedStateStorage().Add(m_sPersistKey, a_bOpen);
    oSUICommandEvent oEvent;
    oEvent.m_pSender = this;
    oEvent.m_bCommitted = true;
    m_oOpenCloseDelegate.Invoke(&oEvent);
}

void oCUIOpenCloseWindow::SetOpenRecursive(bool a_bOpen)
{
    // Each section's delegate may delete sections, this one too: the visit
    // passes over those that went and ends with this one.
    oCLifeGuard oAlive(GetLifeAnchor());
    SetOpen(a_bOpen);
    if (!oAlive.IsAlive())
        return;
    VisitDescendants(
        [](oCUIWindow* a_pWindow, void* a_pOpen) {
            if (a_pWindow->GetClassId() == kuClassId)
                static_cast<oCUIOpenCloseWindow*>(a_pWindow)->SetOpen(*static_cast<bool*>(a_pOpen));
            return oEUIVisit::Enter;
        },
        &a_bOpen);
}

void oCUIOpenCloseWindow::SetPersistKey(const char* a_pKey, bool a_bDefaultOpen)
{
    m_sPersistKey.AssignCStr(a_pKey ? a_pKey : "");
    const bool* pStored = m_sPersistKey.IsEmpty() ? nullptr : oGetNamedStateStorage().Find(m_sPersistKey);
    SetOpen(pStored ? *pStored : a_bDefaultOpen);
}

void oCUIOpenCloseWindow::SetIcon(void* a_pIcon)
{
    m_pIcon = a_pIcon;
    const int64_t iTitle = m_pTitle ? m_pTitle->m_iHeight : 0;
    int64_t iLeft = 2;
    if (!m_bLocked)
        iLeft = iTitle + 4 + (a_pIcon ? iTitle + 2 : 0);
    m_pHeader->m_aiMargins[SideLeft] = OpenCloseClamp(iLeft);
    m_pHeader->m_aiMargins[SideRight] = OpenCloseClamp(int64_t(OpenCloseTextureWidth(m_pOpenIcon)) + 2);
    m_pHeader->m_aiMargins[SideTop] = 0;
    m_pHeader->m_aiMargins[SideBottom] = 0;
    Layout(true);
}

void oCUIOpenCloseWindow::SetIconByName(const char* a_pPath)
{
    SetIcon(OpenCloseTexture(a_pPath));
}

void oCUIOpenCloseWindow::SetLocked(bool a_bLocked)
{
    if (a_bLocked)
        SetOpen(true);
    m_bLocked = a_bLocked;
}

void oCUIOpenCloseWindow::SetTitleScale(float a_fScale)
{
    // A NaN scale is taken as the smallest.
    m_pTitle->m_fScale = a_fScale >= 0.001f ? std::min(a_fScale, 1000.0f) : 0.001f;
    UpdateContentSize();
}

oCUIWindow* oCUIOpenCloseWindow::GetHeaderExtra()
{
    if (!m_pHeaderExtra)
    {
        oCUILayoutWindow* pExtra = new oCUILayoutWindow;
        pExtra->SetLayouter(&oGetUILayouters().m_oHorzMini);
        pExtra->m_aiMargins[SideLeft] = 5;
        m_pHeader->AddChild(pExtra);
        m_pHeaderExtra = pExtra;
    }
    return m_pHeaderExtra;
}

void oCUIOpenCloseWindow::SetIndent(int32_t a_iIndent)
{
    m_iIndent = a_iIndent;
    m_pPanel->m_aiSpacings[SideLeft] = a_iIndent;
    m_pPanel->m_aiSpacings[SideRight] = a_iIndent;
    m_pPanel->RequestLayout();
}

void oCUIOpenCloseWindow::SetColor(const oCColor& a_rColor)
{
    m_oClosedColor = a_rColor;
    const float fOpenAlpha = m_oOpenColor.m_fA, fLineAlpha = m_oLineColor.m_fA;
    m_oOpenColor = OpenCloseLighter(a_rColor, -0.1f);
    m_oOpenColor.m_fA = fOpenAlpha;
    m_oLineColor = OpenCloseLighter(a_rColor, 0.2f);
    m_oLineColor.m_fA = fLineAlpha;
}

void oCUIOpenCloseWindow::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::OnMouseButton(a_rEvent);
    if (!oHold.Stands() || !m_pHeader->IsVisible() || m_bLocked)
        return;
    if (int64_t(a_rEvent.m_iY) >= int64_t(m_pHeader->m_iY) + m_pHeader->m_iHeight)
        return;
    oCUIWindow* pUnder = FindWindowAt(a_rEvent.m_iX, a_rEvent.m_iY, true);
    if (pUnder != m_pHeader && pUnder != m_pTitle && pUnder != this)
        return;
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    if (rState.m_pfnSetStandardCursor)
        rState.m_pfnSetStandardCursor(1);
    if (a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed)
        SetOpen(!m_bOpen);
    else if (a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Middle].m_bPressed)
    {
        oCLifeGuard oAlive(GetLifeAnchor());
        SuspendLayout();
        SetOpenRecursive(!m_bOpen);
        if (!oAlive.IsAlive())
            return;
        SetFocus(this);
        if (oAlive.IsAlive())
            ResumeLayout();
    }
}

void oCUIOpenCloseWindow::UpdateContentSize()
{
    m_pHeader->UpdateContentSize();
    const int32_t iWidth = OpenCloseClamp(int64_t(m_pHeader->m_iContentWidth) + m_pHeader->m_aiSpacings[SideLeft] +
                                          m_pHeader->m_aiSpacings[SideRight]);
    const int32_t iHeight = OpenCloseClamp(int64_t(m_pHeader->m_iContentHeight) + m_pHeader->m_aiSpacings[SideTop] +
                                           m_pHeader->m_aiSpacings[SideBottom]);
    if (iWidth == m_iContentWidth && iHeight == m_iContentHeight)
        return;
    m_iContentWidth = iWidth;
    m_iContentHeight = iHeight;
    ApplyContentSize();
}

void oCUIOpenCloseWindow::SetText(const char* a_pText)
{
    m_sText.AssignCStr(a_pText ? a_pText : "");
    m_pTitle->SetText(a_pText);
    m_pPanel->SetTooltip(a_pText);
    UpdateContentSize();
}

void oCUIOpenCloseWindow::OnBeforeLayout()
{
    oCUIWindow::OnBeforeLayout();
    if (!m_bAutoHideHeader)
        return;
    m_pHeader->SetVisible(m_pPanel->GetBoundsOfVisibleSubtree().m_iHeight > 5, false);
}

oCColor oCUIOpenCloseWindow::GetHeaderColor() const
{
    const oCColor& rBase = m_bOpen ? m_oOpenColor : m_oClosedColor;
    return IsHovered() ? OpenCloseLighter(rBase, 0.15f) : rBase;
}

void oCUIOpenCloseWindow::Draw(oIUIDrawer& a_rDrawer)
{
    oCUIWindow::Draw(a_rDrawer);
    if (!m_pHeader->IsVisible())
        return;
    const int64_t iX0 = a_rDrawer.m_aiOrigin[0], iY0 = a_rDrawer.m_aiOrigin[1];
    const int64_t iW = GetInnerWidth(), iH = GetInnerHeight(), iHeader = m_pHeader->m_iHeight;
    int32_t iArrowWidth = 0, iArrowHeight = 0;
    if (m_bLocked)
        a_rDrawer.FillRectangle(OpenCloseClamp(iX0 + 1), OpenCloseClamp(iY0 + 1), OpenCloseClamp(iW - 1),
                                OpenCloseClamp(iHeader - 1), m_oOpenColor);
    else
    {
        const oCColor oHeader = GetHeaderColor();
        a_rDrawer.FillRectangle(OpenCloseClamp(iX0 + 1), OpenCloseClamp(iY0 + 1), OpenCloseClamp(iW - 2),
                                OpenCloseClamp(iHeader - 2), oHeader);
        a_rDrawer.DrawLineSegment(OpenCloseClamp(iX0), OpenCloseClamp(iY0), OpenCloseClamp(iX0 + iW),
                                  OpenCloseClamp(iY0), 1.0f, m_oLineColor);
        if (m_bOpen && m_iIndent != 0)
            a_rDrawer.FillRectangle(OpenCloseClamp(iX0 + 1), OpenCloseClamp(iY0 + iHeader - 1),
                                    OpenCloseClamp(int64_t(m_iIndent) - 2), OpenCloseClamp(iH - iHeader), oHeader);
        void* pArrow = m_bOpen ? m_pCloseIcon : m_pOpenIcon;
        const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
        if (pArrow && rCalls.m_pfnGetTextureSize && rCalls.m_pfnGetTextureSize(pArrow, iArrowWidth, iArrowHeight))
            a_rDrawer.DrawTexture(pArrow, OpenCloseClamp(iX0 + 2), OpenCloseClamp(iY0 + 1), iArrowWidth, iArrowHeight,
                                  oHeader);
    }
    if (m_pIcon)
    {
        const int32_t iSide = OpenCloseClamp(iHeader - 2);
        a_rDrawer.DrawTexture(m_pIcon, OpenCloseClamp(m_bLocked ? iX0 : iX0 + iArrowWidth + 4),
                              OpenCloseClamp(m_bLocked ? iY0 : iY0 + 1), iSide, iSide,
                              oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    }
}
