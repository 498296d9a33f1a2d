// Fuzzes the scrolling widgets with operation sequences: each group of
// input bytes is one operation on a desktop holding a scroll bar, a scroll
// panel and a scroll window with a few children (mouse steps routed to the
// capture window as the manager does, the desktop's mouse movement, wheel
// notches, bar settings and positions of any float, panel content lengths,
// rows brought into view, frames of any length, shown and hidden windows,
// sizes, drawing). After every step: a bar moved by the mouse or by
// ScrollBy is within 0..1, the scroll window's offsets within their range
// once it was drawn or handled the mouse, the capture is none, one of the
// two bars or the scroll window, and the panel is on the update list
// exactly while it is shown in its tree. UndefinedBehaviorSanitizer catches conversions of
// floats out of range and divisions by 0.
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIScrollBar.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUIScrollWindow.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
void ScrollFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (!a_bCondition)
    {
        std::fprintf(stderr, "oUIScrollWidgetsFuzz: check at line %d failed\n", a_iLine);
        std::abort();
    }
}
#define ScrollFuzzCheck(a_bCondition) ScrollFuzzCheckAt((a_bCondition), __LINE__)

int s_iTexture = 0;
bool ScrollFuzzTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    if (a_pTexture != &s_iTexture)
        return false;
    a_riWidth = 24;
    a_riHeight = 48;
    return true;
}

// Counts what it is given; checks nothing but that every call ends.
class oCScrollFuzzDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return m_fScale; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_uCalls; }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_uCalls; }
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_uCalls; }
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override
    {
        ++m_uCalls;
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override { ++m_uCalls; }
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
        ++m_uCalls;
    }
    float m_fScale = 1.0f;
    uint64_t m_uCalls = 0;
};

float ScrollFuzzFloat(const uint8_t* a_pBytes)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, a_pBytes, sizeof(fValue));
    return fValue;
}

int32_t ScrollFuzzInt(const uint8_t* a_pBytes)
{
    int32_t iValue = 0;
    std::memcpy(&iValue, a_pBytes, sizeof(iValue));
    return iValue;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    oCUIWindow* pCapture = nullptr;
    oCUIWindow* pHovered = nullptr;
    oCUIWindow* pPressed = nullptr;
    oCUIWindow* pFocus = nullptr;
    oSUIWindowInputState oState;
    oState.m_ppCapture = &pCapture;
    oState.m_ppHovered = &pHovered;
    oState.m_ppPressed = &pPressed;
    oState.m_ppFocus = &pFocus;
    oSetUIWindowInputState(&oState);
    oSUIWindowResourceCalls oCalls;
    oCalls.m_pfnGetTextureSize = &ScrollFuzzTextureSize;
    oSetUIWindowResourceCalls(&oCalls);
    {
        oCUIDesktop oDesktop;
        oDesktop.SetSize(320, 240);
        oCUIScrollBar* pBar = oDesktop.CreateChild<oCUIScrollBar>();
        pBar->SetPosition(10, 10);
        pBar->SetSize(16, 200);
        oCUIScrollPanel* pPanel = oDesktop.CreateChild<oCUIScrollPanel>();
        pPanel->SetPosition(40, 10);
        pPanel->SetSize(120, 100);
        pPanel->m_iBarThickness = 10;
        pPanel->SetUp(0.0f, 1, false, false);
        oCUIScrollWindow* pWindow = oDesktop.CreateChild<oCUIScrollWindow>();
        pWindow->SetPosition(170, 10);
        pWindow->SetSize(100, 115);
        oCUIWindow* apContent[3];
        for (oCUIWindow*& rpChild : apContent)
        {
            rpChild = pWindow->CreateChild<oCUIWindow>();
            rpChild->SetPosition(0, 0);
            rpChild->SetSize(50, 150);
        }
        oCUIWindow* const apWindows[3] = {pBar, pPanel, pWindow};
        bool abHeld[3] = {};
        // The bar's position is checked only after the bar itself moved it.
        bool bBarMoved = false;
        bool bAreaClamped = false;
        size_t uAt = 0;
        const auto fnByte = [&]() -> uint8_t { return uAt < a_uSize ? a_pData[uAt++] : 0; };
        uint8_t aBytes[4];
        const auto fnWord = [&]() -> const uint8_t*
        {
            for (uint8_t& rByte : aBytes)
                rByte = fnByte();
            return aBytes;
        };
        for (uint32_t uStep = 0; uStep < 256 && uAt < a_uSize; ++uStep)
        {
            const uint8_t uOp = fnByte();
            bBarMoved = false;
            bAreaClamped = false;
            switch (uOp % 12)
            {
            case 0: // a mouse step: position, buttons, wheel, the desktop's movement
            {
                const int32_t iX = int32_t(fnByte()) + (uOp & 0x80 ? 80 : 0), iY = fnByte();
                const uint8_t uButtons = fnByte();
                oSUIMouseState oMouse;
                for (uint32_t b = 0; b < 3; ++b)
                {
                    const bool bDown = (uButtons >> b & 1) != 0;
                    oMouse.m_aButtons[b].m_bDown = bDown;
                    oMouse.m_aButtons[b].m_bPressed = bDown && !abHeld[b];
                    oMouse.m_aButtons[b].m_bReleased = !bDown && abHeld[b];
                    abHeld[b] = bDown;
                }
                oMouse.m_iWheel = int32_t(uButtons >> 6) - 1;
                oDesktop.m_afMouseMovement[1] = (uOp & 0x40) ? ScrollFuzzFloat(fnWord()) : float(int8_t(fnByte()));
                pHovered = nullptr;
                pPressed = nullptr;
                const float fBarBefore = pBar->m_fPosition;
                if (pCapture)
                {
                    int32_t iLeft = 0, iTop = 0;
                    pCapture->GetRootPosition(iLeft, iTop);
                    pCapture->DispatchMouse(iX - iLeft - pCapture->m_aiSpacings[oCUIWindow::SideLeft],
                                            iY - iTop - pCapture->m_aiSpacings[oCUIWindow::SideTop], oMouse);
                    bAreaClamped = pCapture == pWindow;
                }
                else
                    oDesktop.DispatchMouse(iX, iY, oMouse);
                // Not a number before and after is no move.
                bBarMoved = !(pBar->m_fPosition == fBarBefore) &&
                            !(pBar->m_fPosition != pBar->m_fPosition && fBarBefore != fBarBefore);
                break;
            }
            case 1: // bar settings: orientation, ratios, dual mode, split mode
                pBar->Setup(fnByte() % 3, ScrollFuzzFloat(fnWord()), ScrollFuzzFloat(fnWord()));
                pBar->SetSecondaryRatio(ScrollFuzzFloat(fnWord()));
                pBar->m_bDualRatio = (uOp & 0x80) != 0;
                pBar->m_bSplit = (uOp & 0x40) != 0;
                for (uint32_t i = 0; i < oCUIScrollBar::kuPictures; ++i)
                    pBar->SetPicture(i, (uOp >> (i + 3) & 1) ? &s_iTexture : nullptr);
                break;
            case 2: // a split description value of the bar
            {
                const uint8_t uWhere = fnByte();
                pBar->m_oSplit[uWhere % 4][(uWhere >> 2) % 3][(uWhere >> 4) & 1] = ScrollFuzzInt(fnWord());
                break;
            }
            case 3:
            {
                pBar->ScrollBy(ScrollFuzzFloat(fnWord()));
                bBarMoved = true;
                break;
            }
            case 4: // the panel's content, thumb options, then its bar's ratios
            {
                oCUIWindow& rLayer = *pPanel->GetScrollLayer();
                rLayer.SetSize(rLayer.m_iWidth, ScrollFuzzInt(fnWord()));
                pPanel->SetCursorOptions((uOp & 0x80) != 0, (uOp & 0x40) != 0, ScrollFuzzFloat(fnWord()));
                pPanel->m_fSpeed = ScrollFuzzFloat(fnWord());
                pPanel->m_bAnchorEnd = (uOp & 0x20) != 0;
                pPanel->UpdateBar();
                break;
            }
            case 5:
                pPanel->SetPosition(ScrollFuzzFloat(fnWord()));
                break;
            case 6:
            {
                const int32_t iTop = ScrollFuzzInt(fnWord());
                pPanel->EnsureVisible(iTop, ScrollFuzzInt(fnWord()));
                break;
            }
            case 7: // a frame of the desktop's update list
            {
                oSTime oTime;
                oTime.m_fDelta = (uOp & 0x80) ? ScrollFuzzFloat(fnWord()) : float(fnByte()) / 60.0f;
                if (uOp & 0x40)
                    pPanel->m_fOffsetSpeed = ScrollFuzzFloat(fnWord());
                oDesktop.Update(oTime);
                break;
            }
            case 8: // shown or hidden, at once or fading
                apWindows[fnByte() % 3]->SetVisible((uOp & 0x80) != 0, (uOp & 0x40) != 0);
                break;
            case 9: // a size, or one of the scroll window's children
            {
                const uint8_t uWhich = fnByte() % 6;
                const int32_t iWidth = int32_t(int8_t(fnByte())) * 4, iHeight = ScrollFuzzInt(fnWord());
                oCUIWindow* pTarget = uWhich < 3 ? apWindows[uWhich] : apContent[uWhich - 3];
                pTarget->SetSize(iWidth, iHeight);
                if (uWhich >= 3)
                    pTarget->SetPosition(int32_t(int8_t(fnByte())), ScrollFuzzInt(fnWord()));
                break;
            }
            case 10: // the scroll window's offsets, or its end or top
                if (uOp & 0x80)
                    pWindow->ScrollToEnd();
                else if (uOp & 0x40)
                    pWindow->ScrollToTop();
                else
                {
                    pWindow->m_iScrollX = ScrollFuzzInt(fnWord());
                    pWindow->m_iScrollY = ScrollFuzzInt(fnWord());
                }
                bAreaClamped = (uOp & 0x80) != 0;
                break;
            case 11: // the desktop drawn at a scale
            {
                oCScrollFuzzDrawer oDrawer;
                oDrawer.m_fScale = float(fnByte() % 8 + 1) * 0.5f;
                oDrawer.m_aiClipRect[2] = oDesktop.m_iWidth;
                oDrawer.m_aiClipRect[3] = oDesktop.m_iHeight;
                oDesktop.Render(oDrawer);
                // Drawn, so measured and clamped, when it shows with an area.
                bAreaClamped = pWindow->IsVisible() && pWindow->m_fAlpha > 0.0f && pWindow->m_iWidth > 0 &&
                               pWindow->m_iHeight > 0;
                break;
            }
            }
            if (bBarMoved)
                ScrollFuzzCheck(pBar->m_fPosition >= 0.0f && pBar->m_fPosition <= 1.0f);
            if (bAreaClamped)
            {
                const oSUIScrollArea& rArea = pWindow->m_oScrollArea;
                const int64_t iWidth = int64_t(pWindow->m_iWidth) - pWindow->m_aiSpacings[oCUIWindow::SideLeft] -
                                       pWindow->m_aiSpacings[oCUIWindow::SideRight];
                const int64_t iHeight = int64_t(pWindow->m_iHeight) - pWindow->m_aiSpacings[oCUIWindow::SideTop] -
                                        pWindow->m_aiSpacings[oCUIWindow::SideBottom];
                const int64_t iMinX = rArea.m_iContentWidth > iWidth ? iWidth - rArea.m_iContentWidth : 0;
                const int64_t iMinY = rArea.m_iContentHeight > iHeight ? iHeight - rArea.m_iContentHeight : 0;
                ScrollFuzzCheck(pWindow->m_iScrollX <= 0 && pWindow->m_iScrollY <= 0);
                ScrollFuzzCheck(pWindow->m_iScrollX >= iMinX || iMinX < INT32_MIN);
                ScrollFuzzCheck(pWindow->m_iScrollY >= iMinY || iMinY < INT32_MIN);
            }
            ScrollFuzzCheck(pCapture == nullptr || pCapture == pBar || pCapture == pWindow ||
                            pCapture == pPanel->GetScrollBar());
            ScrollFuzzCheck(pPanel->IsAnimationRegistered() == pPanel->IsShownInTree());
        }
    }
    oSetUIWindowResourceCalls(nullptr);
    oSetUIWindowInputState(nullptr);
    return 0;
}

#undef ScrollFuzzCheck
