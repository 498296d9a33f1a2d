/*
 * Measures a button's caption into a content size, turns mouse steps into clicks, and draws the
 * frame, icon and caption. A text change leads to a new measurement, which is applied only when
 * the size differs. Each mouse step passes through the base window and then the press helper.
 * Handlers may destroy the button, so a window hold is checked after the base dispatch and after
 * the click event.
 */
#include "Engine/UiToolkit/oCUIButton.h"

#include "Engine/UiToolkit/oUiTextMeasure.h"

namespace
{
// Truncates a measured size to whole pixels: 12.9 gives 12. The negated test also sends NaN to 0,
// and the upper bound keeps the cast in range.
int32_t ButtonPixels(float a_f)
{
    if (!(a_f > 0.0f))
        return 0;
    return a_f >= 2147483647.0f ? INT32_MAX : int32_t(a_f);
}
} // namespace

oCUIButton::oCUIButton()
{
    SetInsets(4, 4, 2, 2);
    m_uFlags |= FlagTabStop;
}

void oCUIButton::SetText(const char* a_pText)
{
    oCUIWindow::SetText(a_pText);
    UpdateContentSize();
}

void oCUIButton::UpdateContentSize()
{
    const oSUILabelTextCalls& rCalls = oGetUILabelTextCalls();
    const void* pFont = GetFont();
    int64_t iWidth = 0, iHeight = 0;
    if (!m_sText.IsEmpty())
    {
        float fWidth = 0.0f, fHeight = 0.0f;
        // A missing or failed measurement leaves the previous content size in place.
        if (!rCalls.m_pfnMeasure || !rCalls.m_pfnMeasure(pFont, m_sText.GetText(), 1.0f, nullptr, fWidth, fHeight))
            return;
        iWidth = ButtonPixels(fWidth);
        iHeight = ButtonPixels(fHeight);
    }
    else
    {
        if (!rCalls.m_pfnGetLineHeight)
            return;
        iHeight = ButtonPixels(rCalls.m_pfnGetLineHeight(pFont));
    }
    // The icon is a square as high as the caption, plus a gap of 4: a caption of 50 by 16 becomes
    // 70 by 16.
    if (m_pIcon)
        iWidth += iHeight + 4;
    const int32_t iContentWidth = iWidth > INT32_MAX ? INT32_MAX : int32_t(iWidth);
    if (iContentWidth == m_iContentWidth && iHeight == m_iContentHeight)
        return;
    m_iContentWidth = iContentWidth;
    m_iContentHeight = int32_t(iHeight);
    ApplyContentSize();
}

void oCUIButton::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    // A handler that closed or destroyed a window may have taken this one.
    if (!oHold.Stands() || !IsEnabled())
        return;
    // The press helper is asked last, so under a disabled parent it does not see this step at all.
    if ((m_pParent && !m_pParent->IsEnabledInTree()) || !m_oPress.Update(a_iX, a_iY, a_rMouse))
        return;
    oSUIMouseEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_iX = a_iX;
    oEvent.m_iY = a_iY;
    oEvent.m_oMouse = a_rMouse;
    m_oClickDelegate.Invoke(&oEvent);
    if (!oHold.Stands())
        return;
    oSUICommandEvent oCommand{this, true};
    RaiseCommand(oCommand);
}

void oCUIButton::OnMouseLeave()
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::OnMouseLeave();
    if (oHold.Stands())
        m_oPress.Leave();
}

void oCUIButton::Draw(oIUIDrawer& a_rDrawer)
{
    const float fAlpha = GetEffectiveAlpha();
    DrawFrame(*this, fAlpha, a_rDrawer, IsHovered() ? 3 : 4);
    int64_t iLeft = a_rDrawer.m_aiClientOrigin[0];
    const int32_t iTop = a_rDrawer.m_aiClientOrigin[1];
    int64_t iWidth = GetInnerWidth();
    const int32_t iHeight = GetInnerHeight();
    if (m_pIcon)
    {
        a_rDrawer.DrawTexture(m_pIcon, int32_t(iLeft + 2 > INT32_MAX ? INT32_MAX : iLeft + 2), iTop, iHeight, iHeight,
                              oCColor(m_oIconColor.m_fR, m_oIconColor.m_fG, m_oIconColor.m_fB,
                                      m_oIconColor.m_fA * fAlpha));
        // This mirrors UpdateContentSize: with an inner area of 70 by 16, the caption box starts
        // 20 further right and is 50 wide.
        iLeft += int64_t(iHeight) + 4;
        iWidth -= int64_t(iHeight) + 4;
    }
    // The caption fades with the window's effective alpha alone, while the icon also multiplies in
    // its own colour's alpha.
    const oCColor oColor(m_oTextColor.m_fR, m_oTextColor.m_fG, m_oTextColor.m_fB, fAlpha);
    a_rDrawer.DrawTextInBox(m_sText.GetText(), int32_t(iLeft > INT32_MAX ? INT32_MAX : iLeft), iTop,
                            int32_t(iWidth < 0 ? 0 : iWidth), iHeight, m_iHorzAlign, m_iVertAlign, oColor, GetFont(),
                            1.0f, false, nullptr);
}
