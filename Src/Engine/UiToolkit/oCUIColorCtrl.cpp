/*
 * Shows a colour swatch and edits its colour through a picker opened by a mouse press. While a
 * picker is open, the control points to it and its delegate points back, so DetachPicker cuts both
 * ends together. Reports arrive in ColorCtrlPicked and go on to ApplyColor, which raises the
 * command.
 */
#include "Engine/UiToolkit/oCUIColorCtrl.h"

#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCUIColorCtrl, oCUIColorCtrl::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// The colour is copied out of the picker before the link is cut. ApplyColor comes last, so nothing
// touches the control after a handler may have destroyed it.
intptr_t ColorCtrlPicked(void* a_pCtrl, void* a_pEvent)
{
    oCUIColorCtrl* pCtrl = static_cast<oCUIColorCtrl*>(a_pCtrl);
    const oSUIColorPickEvent& rEvent = *static_cast<oSUIColorPickEvent*>(a_pEvent);
    const oCColorPickWindow* pPicker = static_cast<const oCColorPickWindow*>(rEvent.m_pWindow);
    const oCColor oColor = pPicker->GetColor();
    // Ok and Cancel close the picker: the link ends before the command,
    // whose handler may take the control.
    if (rEvent.m_bFinal && pCtrl->GetPicker() == pPicker)
        pCtrl->DetachPicker();
    pCtrl->ApplyColor(oColor, rEvent.m_bFinal);
    return 0;
}
} // namespace

oCUIColorCtrl::oCUIColorCtrl()
{
    for (int32_t& riSpacing : m_aiSpacings)
        riSpacing = 0;
    for (int32_t& riMargin : m_aiMargins)
        riMargin = 1;
    m_uFlags &= ~FlagClipChildren;
    const oSUILabelTextCalls& rText = oGetUILabelTextCalls();
    const float fLine = rText.m_pfnGetLineHeight ? rText.m_pfnGetLineHeight(GetFont()) : 0.0f;
    m_iContentWidth = 0;
    // A line height that is not finite or not positive gives 0, and a huge one is held at 1000000,
    // which keeps the cast in range; 13.7 gives 13.
    m_iContentHeight = std::isfinite(fLine) && fLine > 0.0f ? fLine < 1.0e6f ? static_cast<int32_t>(fLine) : 1000000 : 0;
    ApplyContentSize();
}

oCUIColorCtrl::~oCUIColorCtrl()
{
    // The picker is only queued for deletion, so its tag and delegate are cleared first. The local
    // pointer is needed because DetachPicker sets m_pPicker to null.
    if (oCColorPickWindow* pPicker = m_pPicker)
    {
        pPicker->m_pUserData = nullptr;
        DetachPicker();
        pPicker->DeleteLater();
    }
}

void oCUIColorCtrl::SetPickerTag(void* a_pTag)
{
    m_pPickerTag = a_pTag;
    if (m_pPicker)
        m_pPicker->m_pUserData = a_pTag;
}

void oCUIColorCtrl::DetachPicker()
{
    if (m_pPicker)
        m_pPicker->m_oColorDelegate = oSCallback();
    m_pPicker = nullptr;
}

void oCUIColorCtrl::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindow::OnMouseButton(a_rEvent);
    const bool bPressed = a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed ||
                          a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Right].m_bPressed;
    if (!m_bOpensPicker || !bPressed || !IsEnabledInTree() || m_pPicker || !m_pDesktop)
        return;
    oCColorPickWindow* pPicker = new oCColorPickWindow;
    pPicker->SetColor(m_oColor);
    // Bound after the starting colour is set, so nothing SetColor does can come back as an edit.
    pPicker->m_oColorDelegate.Set(this, &ColorCtrlPicked);
    pPicker->m_pUserData = m_pPickerTag;
    // Stored before the picker is shown, so a report raised while it opens already matches
    // GetPicker.
    m_pPicker = pPicker;
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    if (rCalls.m_pfnPushModal)
    {
        rCalls.m_pfnPushModal(pPicker, m_pDesktop, true);
        return;
    }
    // Without a manager: shown on the desktop in place.
    m_pDesktop->AddChild(pPicker);
    pPicker->SetVisible(true, true);
}

void oCUIColorCtrl::ApplyColor(const oCColor& a_rColor, bool a_bFinal)
{
    // With red held, a live red is dropped, but a final red still raises a committed command, so
    // listeners learn that the edit ended.
    if (!a_bFinal && a_rColor == m_oColor)
        return;
    m_oColor = a_rColor;
    oSUICommandEvent oEvent;
    oEvent.m_pSender = this;
    oEvent.m_bCommitted = a_bFinal;
    RaiseCommand(oEvent);
}

void oCUIColorCtrl::Draw(oIUIDrawer& a_rDrawer)
{
    oCUIColorZoneWindow::DrawSwatch(*this, m_oColor, a_rDrawer);
}
