/*
 * Turns mouse steps into clicks and draws a picture with an optional caption over it.
 * DispatchMouse lets the base class handle the step first, checks that the button still takes
 * input and is the window the mouse belongs to, then serves the cursor, the focus and the press
 * helper in that order. Focus changes and events can run handlers, so a window hold is asked after
 * them whether the button still stands. Draw chooses picture, tint and text colour by
 * IsHighlighted.
 */
#include "Engine/UiToolkit/oCUIPictureButton.h"

oCUIPictureButton::oCUIPictureButton()
{
    SetInsets(0, 0);
    m_uFlags |= FlagTabStop;
}

void oCUIPictureButton::SetPictureRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    m_afPictureRect[0] = a_fX;
    m_afPictureRect[1] = a_fY;
    m_afPictureRect[2] = a_fWidth;
    m_afPictureRect[3] = a_fHeight;
}

void oCUIPictureButton::SetHighlightPictureRect(float a_fX, float a_fY, float a_fWidth, float a_fHeight)
{
    m_afHighlightPictureRect[0] = a_fX;
    m_afHighlightPictureRect[1] = a_fY;
    m_afHighlightPictureRect[2] = a_fWidth;
    m_afHighlightPictureRect[3] = a_fHeight;
}

bool oCUIPictureButton::IsHighlighted() const
{
    return m_bHighlightFollowsFocus ? HasFocus() : IsHovered();
}

void oCUIPictureButton::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    // A handler that closed or destroyed a window may have taken this one.
    if (!oHold.Stands() || !IsEnabled() || (m_pParent && !m_pParent->IsEnabledInTree()) ||
        !TakesMouse())
        return;
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    // The window holding the capture comes before the hovered one, so a button under the mouse
    // stays quiet while another window has a drag.
    const oCUIWindow* pMouseWindow = rState.m_ppCapture && *rState.m_ppCapture ? *rState.m_ppCapture
                                     : rState.m_ppHovered                      ? *rState.m_ppHovered
                                                                               : nullptr;
    if (pMouseWindow != this)
        return;
    if (m_bHandCursor && rState.m_pfnSetStandardCursor)
        rState.m_pfnSetStandardCursor(1);
    // Only a real move takes the focus; a mouse resting on the button leaves it where directional
    // navigation put it.
    if (m_bHighlightFollowsFocus && (a_iX != m_aiLastMouse[0] || a_iY != m_aiLastMouse[1]))
    {
        SetFocus(this);
        if (!oHold.Stands())
            return;
    }
    if (m_oPress.Update(a_iX, a_iY, a_rMouse))
    {
        oSUIMouseEvent oEvent;
        oEvent.m_pWindow = this;
        oEvent.m_iX = a_iX;
        oEvent.m_iY = a_iY;
        oEvent.m_oMouse = a_rMouse;
        m_oClickDelegate.Invoke(&oEvent);
        // The click handler may have destroyed the button, and the command would then carry a
        // dangling pointer to it.
        if (!oHold.Stands())
            return;
        oSUICommandEvent oCommand{this, true};
        RaiseCommand(oCommand);
        if (!oHold.Stands())
            return;
    }
    m_aiLastMouse[0] = a_iX;
    m_aiLastMouse[1] = a_iY;
}

void oCUIPictureButton::OnMouseLeave()
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::OnMouseLeave();
    if (oHold.Stands())
        m_oPress.Leave();
}

bool oCUIPictureButton::ClickAtCenter()
{
    if (!m_oClickDelegate.IsSet())
        return true;
    oSUIMouseEvent oEvent;
    oEvent.m_pWindow = this;
    oEvent.m_iX = m_iWidth / 2;
    oEvent.m_iY = m_iHeight / 2;
    m_oClickDelegate.Invoke(&oEvent);
    return true;
}

void oCUIPictureButton::Draw(oIUIDrawer& a_rDrawer)
{
    const float fAlpha = GetEffectiveAlpha();
    const bool bHighlighted = IsHighlighted();
    // Without a highlight picture the normal one stays, with its own rectangle, but the highlight
    // tint and text colour still apply.
    const bool bHighlightPicture = bHighlighted && m_pHighlightPicture != nullptr;
    void* pTexture = bHighlightPicture ? m_pHighlightPicture : m_pPicture;
    const float* pRect = bHighlightPicture ? m_afHighlightPictureRect : m_afPictureRect;
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iWidth = GetInnerWidth(), iHeight = GetInnerHeight();
    if (pTexture)
    {
        const oCColor& rTint = bHighlighted ? m_oHighlightPictureColor : m_oPictureColor;
        const float fRight = pRect[0] + pRect[2], fBottom = pRect[1] + pRect[3];
        // Left, top, width and height become four corners, clockwise from the top left: 0.5, 0,
        // 0.25, 1 gives (0.5, 0), (0.75, 0), (0.75, 1), (0.5, 1).
        const float afCorners[8] = {pRect[0], pRect[1], fRight, pRect[1], fRight, fBottom, pRect[0], fBottom};
        a_rDrawer.DrawTextureCorners(pTexture, afCorners, iX, iY, iWidth, iHeight,
                                     oCColor(rTint.m_fR, rTint.m_fG, rTint.m_fB, rTint.m_fA * fAlpha));
    }
    if (m_sText.IsEmpty())
        return;
    // The caption takes only red, green and blue from its colour; its alpha is the effective alpha
    // alone.
    const oCColor& rText = bHighlighted ? m_oHighlightTextColor : m_oTextColor;
    a_rDrawer.DrawTextInBox(m_sText.GetText(), iX, iY, iWidth, iHeight, 1, 1,
                            oCColor(rText.m_fR, rText.m_fG, rText.m_fB, fAlpha), GetFont(), m_fTextZoom,
                            false, nullptr);
}
