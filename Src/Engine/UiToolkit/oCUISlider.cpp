#include "Engine/UiToolkit/oCUISlider.h"

#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <cmath>

oCUISlider::oCUISlider()
{
    SetInsets(0, 0);
    SetLayouter(&oGetUILayouters().m_oNull);
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (rCalls.m_pfnFindTexture)
        m_pBackground = rCalls.m_pfnFindTexture("Editor\\Ui\\SliderBg.png");
}

void oCUISlider::UpdateContentSize()
{
    if (m_iContentWidth == 50 && m_iContentHeight == 20)
        return;
    m_iContentWidth = 50;
    m_iContentHeight = 20;
    ApplyContentSize();
}

void oCUISlider::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    oCUILayoutWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    if (!oHold.Stands())
        return;
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    oCUIWindow** ppCapture = oGetUIWindowInputState().m_ppCapture;
    if (rLeft.m_bPressed && ppCapture)
        *ppCapture = this;
    if (rLeft.m_bDown)
    {
        // A slider without client width has no position to map.
        const int64_t iWidth = int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight];
        if (iWidth > 0)
        {
            float fValue = static_cast<float>((double(a_iX) - 1.0) * double(m_fMaximum) / double(iWidth));
            if (oUIIsKeyHeld(oUIKey_Shift) && m_oAdjustDelegate.IsSet())
                m_oAdjustDelegate.Invoke(&fValue);
            fValue = fValue < 0.0f ? 0.0f : fValue > m_fMaximum ? m_fMaximum : fValue;
            m_fValue = fValue;
            oSUICommandEvent oEvent{this, true};
            RaiseCommand(oEvent);
            if (!oHold.Stands())
                return;
        }
    }
    if (rLeft.m_bReleased && ppCapture && *ppCapture == this)
        *ppCapture = nullptr;
}

void oCUISlider::Draw(oIUIDrawer& a_rDrawer)
{
    DrawFrame(*this, 0.0f, a_rDrawer, 0);
    int32_t iTextureWidth = 0, iTextureHeight = 0;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    if (!m_pBackground || !rCalls.m_pfnGetTextureSize ||
        !rCalls.m_pfnGetTextureSize(m_pBackground, iTextureWidth, iTextureHeight))
        return;
    const int32_t aiInner[4] = {3, 3, 12, 12};
    const int64_t iLeft = m_aiSpacings[SideLeft], iTop = m_aiSpacings[SideTop];
    const int64_t iWidth = int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight];
    const int64_t iHeight = int64_t(m_iHeight) - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom];
    oCUISplitPicture::DrawSlices(a_rDrawer, m_pBackground, iTextureWidth, iTextureHeight, aiInner, 3, 3, 1, 1, iLeft,
                                 iTop, iWidth, iHeight, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The filled part: value / maximum of the width (none for a maximum of 0
    // or a value that is not a number).
    const double dRatio = m_fMaximum != 0.0f ? double(m_fValue) / double(m_fMaximum) : 0.0;
    const double dFilled = std::isfinite(dRatio) ? dRatio * double(iWidth) : 0.0;
    const int64_t iFilled = dFilled <= 0.0 ? 0 : dFilled >= double(iWidth) ? iWidth : int64_t(dFilled);
    if (iFilled > 0)
        oCUISplitPicture::DrawSlices(a_rDrawer, m_pBackground, iTextureWidth, iTextureHeight, aiInner, 3, 3, 1, 1,
                                     iLeft, iTop, iFilled, iHeight, oCColor(0.0f, 1.0f, 0.0f, 1.0f));
}
