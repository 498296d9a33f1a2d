#include "Engine/UiToolkit/oCUISplitterWindow.h"

#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oIUILayouter.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUISplitterWindow, oCUISplitterWindow::kuClassId, oCUILayoutWindow,
                            oEMetaRoute::Virtual)

namespace
{
int32_t SplitterClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}
} // namespace

oCUISplitterWindow::oCUISplitterWindow()
{
    SetInsets(0, 0);
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (rCalls.m_pfnFindTexture)
    {
        m_apTextures[0] = rCalls.m_pfnFindTexture("Ui\\border_resize_x.png");
        m_apTextures[1] = rCalls.m_pfnFindTexture("Ui\\border_resize_y.png");
    }
    m_pBarTexture = m_apTextures[0];
    for (oCUIWindow** ppPane : {&m_pPane1, &m_pPane2})
    {
        oCUILayoutWindow* pPane = new oCUILayoutWindow;
        pPane->SetLayouter(&oGetUILayouters().m_oNull);
        pPane->SetWidth(200);
        AddChild(pPane);
        *ppPane = pPane;
    }
    Layout();
}

oCUIWindow* oCUISplitterWindow::GetCollapsiblePane() const
{
    return m_eSplit == 0 || m_eSplit == 3 ? m_pPane1 : m_pPane2;
}

int32_t oCUISplitterWindow::GetSetSize() const
{
    const oCUIWindow* pPane = GetCollapsiblePane();
    return IsSideBySide() ? pPane->m_iWidth : pPane->m_iHeight;
}

void oCUISplitterWindow::SetSetSize(int64_t a_iSize, bool a_bKeepInside)
{
    const int64_t iClient = IsSideBySide() ? GetInnerWidth() : GetInnerHeight();
    const int32_t iSize =
        SplitterClamp(a_bKeepInside ? std::max<int64_t>(0, std::min(a_iSize, iClient - kiBar)) : a_iSize);
    oCUIWindow* pPane = GetCollapsiblePane();
    if (IsSideBySide())
        pPane->SetWidth(iSize);
    else
        pPane->SetHeight(iSize);
}

bool oCUISplitterWindow::IsCollapsed() const
{
    return GetSetSize() < 9;
}

void oCUISplitterWindow::SetSplit(int32_t a_eSplit, int32_t a_iSize)
{
    m_eSplit = a_eSplit < 0 || a_eSplit > 3 ? 0 : a_eSplit;
    m_pBarTexture = m_apTextures[IsSideBySide() ? 0 : 1];
    oCUIWindow* pPane = GetCollapsiblePane();
    int32_t iWidth = 0, iHeight = 0;
    if (const oIUILayouter* pLayouter = pPane->GetLayouter())
        pLayouter->Measure(iWidth, iHeight, *pPane);
    SetSetSize(std::max(a_iSize, IsSideBySide() ? iWidth : iHeight), false);
    Layout();
}

void oCUISplitterWindow::Layout()
{
    const int64_t iW = GetInnerWidth(), iH = GetInnerHeight();
    const auto Place = [](oCUIWindow* a_pPane, int64_t a_iX, int64_t a_iY) {
        a_pPane->m_iX = SplitterClamp(a_iX);
        a_pPane->m_iY = SplitterClamp(a_iY);
        a_pPane->m_oPrevRect.m_iX = a_pPane->m_iX;
        a_pPane->m_oPrevRect.m_iY = a_pPane->m_iY;
    };
    if (IsSideBySide())
    {
        m_pPane1->SetHeight(SplitterClamp(iH));
        m_pPane2->SetHeight(SplitterClamp(iH));
        Place(m_pPane1, 0, 0);
        if (m_eSplit == 0)
            m_pPane2->SetWidth(SplitterClamp(iW - m_pPane1->m_iWidth - kiBar));
        else
            m_pPane1->SetWidth(SplitterClamp(iW - m_pPane2->m_iWidth - kiBar));
        Place(m_pPane2, int64_t(m_pPane1->m_iX) + m_pPane1->m_iWidth + kiBar, 0);
        return;
    }
    m_pPane1->SetWidth(SplitterClamp(iW));
    m_pPane2->SetWidth(SplitterClamp(iW));
    Place(m_pPane1, 0, 0);
    if (m_eSplit == 2)
        m_pPane1->SetHeight(SplitterClamp(iH - m_pPane2->m_iHeight - kiBar));
    else
        m_pPane2->SetHeight(SplitterClamp(iH - m_pPane1->m_iHeight - kiBar));
    Place(m_pPane2, 0, int64_t(m_pPane1->m_iY) + m_pPane1->m_iHeight + kiBar);
}

bool oCUISplitterWindow::HitBar(int32_t a_iX, int32_t a_iY) const
{
    if (IsSideBySide())
        return m_pPane1->m_iWidth < a_iX && int64_t(a_iX) < int64_t(m_pPane1->m_iWidth) + kiBar;
    return m_pPane1->m_iHeight < a_iY && int64_t(a_iY) < int64_t(m_pPane1->m_iHeight) + kiBar;
}

void oCUISplitterWindow::ToggleCollapse()
{
    const int32_t iSize = GetSetSize();
    if (iSize <= 0)
        SetSetSize(m_iSavedSize, false);
    else
    {
        m_iSavedSize = iSize;
        SetSetSize(0, false);
    }
    Layout();
}

void oCUISplitterWindow::OnDragDrop(oSUIDragEvent& a_rEvent)
{
    oCUILayoutWindow::OnDragDrop(a_rEvent);
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    const bool bDragging =
        a_rEvent.m_pPayload && (!rState.m_pfnDragHasItems || rState.m_pfnDragHasItems(a_rEvent.m_pPayload));
    if (bDragging && IsCollapsed() && HitBar(a_rEvent.m_iX, a_rEvent.m_iY))
        ToggleCollapse();
}

void oCUISplitterWindow::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    if (!DispatchBarMouse(HitBar(a_iX, a_iY), IsSideBySide() ? 3 : 4, a_iX, a_iY, a_rMouse, m_bDragging, m_iLastMouseX, m_iLastMouseY,
                          [this]() { ToggleCollapse(); }))
        return;
    // The set pane stays within 0 and the client size less the bar: a drag
    // past the window would leave the other pane a negative size.
    const int64_t iDX = int64_t(a_iX) - m_iLastMouseX, iDY = int64_t(a_iY) - m_iLastMouseY;
    if (IsSideBySide() && iDX != 0)
    {
        SetSetSize(m_eSplit == 0 ? m_pPane1->m_iWidth + iDX : m_pPane2->m_iWidth - iDX, true);
        Layout();
    }
    else if (!IsSideBySide() && iDY != 0)
    {
        SetSetSize(m_eSplit == 3 ? m_pPane1->m_iHeight + iDY : m_pPane2->m_iHeight - iDY, true);
        Layout();
    }
    m_iLastMouseX = a_iX;
    m_iLastMouseY = a_iY;
}

void oCUISplitterWindow::OnRectChanged(const oSUIRect& a_rPrevious)
{
    oCUILayoutWindow::OnRectChanged(a_rPrevious);
    if (m_pPane1 && m_pPane2)
        Layout();
}

void oCUISplitterWindow::Render(oIUIDrawer& a_rDrawer)
{
    int32_t aiClip[4];
    std::memcpy(aiClip, a_rDrawer.m_aiClipRect, sizeof(aiClip));
    const int64_t iX0 = a_rDrawer.m_aiOrigin[0], iY0 = a_rDrawer.m_aiOrigin[1];
    oCUILayoutWindow::Render(a_rDrawer);
    if (aiClip[2] < 1 || aiClip[3] < 1 || (m_pRenderView && m_pRenderView != a_rDrawer.m_pRenderView))
        return;
    std::memcpy(a_rDrawer.m_aiClipRect, aiClip, sizeof(aiClip));
    a_rDrawer.ApplyClip();
    if (IsSideBySide())
        DrawGrip(a_rDrawer, m_pBarTexture, true, iX0 + m_pPane1->m_iWidth, iY0, iX0 + m_pPane1->m_iWidth + kiBar,
                 iY0 + m_iHeight);
    else
        DrawGrip(a_rDrawer, m_pBarTexture, false, iX0, iY0 + m_pPane1->m_iHeight, iX0 + m_iWidth,
                 iY0 + m_pPane1->m_iHeight + kiBar);
}

void oCUISplitterWindow::DrawGrip(oIUIDrawer& a_rDrawer, void* a_pTexture, bool a_bVertical, int64_t a_iX0,
                                  int64_t a_iY0, int64_t a_iX1, int64_t a_iY1)
{
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iTextureWidth = 0, iTextureHeight = 0;
    if (!a_pTexture || !rCalls.m_pfnGetTextureSize ||
        !rCalls.m_pfnGetTextureSize(a_pTexture, iTextureWidth, iTextureHeight) || iTextureWidth <= 0 ||
        iTextureHeight <= 0 || a_iX1 <= a_iX0 || a_iY1 <= a_iY0)
        return;
    static const int32_t s_aiLong[4] = {0, 20, 31, 32};
    static const int32_t s_aiShort[4] = {0, 5, 6, 7};
    const int32_t* piSourceX = a_bVertical ? s_aiShort : s_aiLong;
    const int32_t* piSourceY = a_bVertical ? s_aiLong : s_aiShort;
    // Border slices keep their texel size on screen, the middle stretches;
    // a rectangle too small for both borders squeezes them.
    const auto Edges = [](const int32_t* a_piSource, int64_t a_i0, int64_t a_i1, int64_t a_aiOut[4]) {
        const int64_t iNear = a_piSource[1] - a_piSource[0], iFar = a_piSource[3] - a_piSource[2];
        const int64_t iLength = a_i1 - a_i0;
        const int64_t iNearOut = iLength >= iNear + iFar ? iNear : iLength * iNear / (iNear + iFar);
        const int64_t iFarOut = iLength >= iNear + iFar ? iFar : iLength - iNearOut;
        a_aiOut[0] = a_i0;
        a_aiOut[1] = a_i0 + iNearOut;
        a_aiOut[2] = a_i1 - iFarOut;
        a_aiOut[3] = a_i1;
    };
    int64_t aiX[4], aiY[4];
    Edges(piSourceX, a_iX0, a_iX1, aiX);
    Edges(piSourceY, a_iY0, a_iY1, aiY);
    const oCColor oWhite(1.0f, 1.0f, 1.0f, 1.0f);
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
        {
            if (aiX[iColumn + 1] <= aiX[iColumn] || aiY[iRow + 1] <= aiY[iRow])
                continue;
            const float fU0 = float(piSourceX[iColumn]) / float(iTextureWidth);
            const float fU1 = float(piSourceX[iColumn + 1]) / float(iTextureWidth);
            const float fV0 = float(piSourceY[iRow]) / float(iTextureHeight);
            const float fV1 = float(piSourceY[iRow + 1]) / float(iTextureHeight);
            const float afCorners[8] = {fU0, fV0, fU1, fV0, fU1, fV1, fU0, fV1};
            a_rDrawer.DrawTextureCorners(a_pTexture, afCorners, SplitterClamp(aiX[iColumn]), SplitterClamp(aiY[iRow]),
                                         SplitterClamp(aiX[iColumn + 1] - aiX[iColumn]),
                                         SplitterClamp(aiY[iRow + 1] - aiY[iRow]), oWhite);
        }
}
