/*
 * Builds a check box from a picture and a label, and keeps the picture in step with an integer
 * state. The constructor creates both children, and the other methods use them without a null
 * test. A left press changes the state first and then notifies, so handlers read the new state.
 */
#include "Engine/UiToolkit/oCUICheckBox.h"

#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oUILayouters.h"

oCUICheckBox::oCUICheckBox()
{
    SetLayouter(&oGetUILayouters().m_oHorzMini);
    m_uFlags &= ~FlagTakesMouse;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    m_pBox = CreateChild<oCUIPicture>();
    m_pBox->SetTexture(rCalls.m_pfnGetSkinTexture ? rCalls.m_pfnGetSkinTexture() : nullptr);
    m_pBox->SetMinSize(15, 15);
    m_pBox->SetSize(15, 15);
    m_pBox->m_uFlags &= ~FlagTakesMouse;
    m_pLabel = CreateChild<oCUILabel>();
    m_pLabel->m_uFlags &= ~FlagTakesMouse;
    m_pLabel->SetDrawFrame(false);
    m_pLabel->SetVertAlignment(1);
    // This needs m_pBox, so it can only run once the box has been created.
    UpdateBox();
}

void oCUICheckBox::SetState(int32_t a_iState)
{
    m_iState = a_iState;
    UpdateBox();
}

void oCUICheckBox::UpdateBox()
{
    // The two cells lie side by side in the skin, so only the left edge changes. The texture is
    // set again because another state may have left the plain one in the box.
    if (m_iState == 0 || m_iState == 1)
    {
        const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
        if (rCalls.m_pfnGetSkinTexture)
            m_pBox->SetTexture(rCalls.m_pfnGetSkinTexture());
        m_pBox->SetPixelRect(m_iState == 1 ? 25.0f : 0.0f, 301.0f, 25.0f, 25.0f, m_pBox->GetTexture());
        return;
    }
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    m_pBox->SetTexture(rCalls.m_pfnGetPlainTexture ? rCalls.m_pfnGetPlainTexture() : nullptr);
}

void oCUICheckBox::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindowHold oHold(*this);
    oCUILayoutWindow::OnMouseButton(a_rEvent);
    if (!oHold.Stands() || !a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed ||
        !IsEnabled() || (m_pParent && !m_pParent->IsEnabledInTree()))
        return;
    // Only 1 turns into 0; any other state, 2 for instance, becomes 1.
    if (m_bToggleOnPress)
        SetState(m_iState == 1 ? 0 : 1);
    // The event is copied so that it can name the check box as its window.
    oSUIMouseEvent oEvent = a_rEvent;
    oEvent.m_pWindow = this;
    m_oChangeDelegate.Invoke(&oEvent);
    if (!oHold.Stands())
        return;
    oSUICommandEvent oCommand{this, true};
    RaiseCommand(oCommand);
}

void oCUICheckBox::SetText(const char* a_pText)
{
    m_pLabel->SetText(a_pText);
    RequestLayout();
}

void oCUICheckBox::SetTextColor(const oCColor& a_rColor)
{
    m_oTextColor = a_rColor;
    m_pLabel->SetTextColor(a_rColor);
}
