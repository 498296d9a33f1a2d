#include "Engine/UiToolkit/oCUISpinner.h"

#include "Engine/UiToolkit/oUIShellCalls.h"

#include "Kernel/Text/oPrintf.h"

#include <cstdlib>

namespace
{
// The text as a float in the "C" locale; text that does not parse is 0.
float ParseSpinnerValue(const char* a_pText)
{
    const oCCLocaleScope oLocale;
    char* pEnd = nullptr;
    const float fValue = std::strtof(a_pText, &pEnd);
    return pEnd == a_pText ? 0.0f : fValue;
}

void SetUICapture(oCUIWindow* a_pWindow)
{
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    if (rState.m_ppCapture)
        *rState.m_ppCapture = a_pWindow;
}
} // namespace

void oCUISpinner::OnMouseButton(const oSUIMouseEvent& a_rEvent)
{
    oCUIWindowHold oHold(*this);
    oCUIEdit::OnMouseButton(a_rEvent);
    if (!oHold.Stands())
        return;
    const oSUIMouseButton& rLeft = a_rEvent.m_oMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIShellCalls& rCalls = oGetUIShellCalls();
    int32_t iDx = 0, iDy = 0;
    if (rLeft.m_bPressed)
    {
        m_iLastX = a_rEvent.m_iX;
        m_iLastY = a_rEvent.m_iY;
        if (!rCalls.m_pfnGetCursorPos || !rCalls.m_pfnGetCursorPos(&m_iAnchorX, &m_iAnchorY))
            m_iAnchorX = m_iAnchorY = 0;
        m_bDragging = true;
        SetUICapture(this);
    }
    else if (m_bDragging && rLeft.m_bReleased)
    {
        m_bDragging = m_bMoved = false;
        const oSUIWindowInputState& rState = oGetUIWindowInputState();
        if (rState.m_ppCapture && *rState.m_ppCapture == this)
            *rState.m_ppCapture = nullptr;
    }
    else if (m_bDragging && rLeft.m_bDown)
    {
        // In 64 bits: positions come from the mouse and may lie far apart.
        const int64_t iWideDx = int64_t(a_rEvent.m_iX) - m_iLastX;
        iDx = iWideDx < INT32_MIN ? INT32_MIN : iWideDx > INT32_MAX ? INT32_MAX : static_cast<int32_t>(iWideDx);
        const int64_t iWideDy = int64_t(a_rEvent.m_iY) - m_iLastY;
        iDy = iWideDy < INT32_MIN ? INT32_MIN : iWideDy > INT32_MAX ? INT32_MAX : static_cast<int32_t>(iWideDy);
        if (iDx != 0 && IsEnabled() && !m_bBlocked)
        {
            m_bMoved = true;
            const float fValue = ParseSpinnerValue(m_sText.GetText());
            const float fStep = m_bWholeSteps                ? 1.0f
                                : oUIIsKeyHeld(oUIKey_Ctrl)  ? 1.0f
                                : oUIIsKeyHeld(oUIKey_Shift) ? 0.01f
                                                             : 0.05f;
            oCString sValue;
            sValue.AppendFloat(fValue + static_cast<float>(iDx) * fStep);
            SetText(sValue.GetText());
            oSUICommandEvent oEvent{this, true};
            RaiseCommand(oEvent);
            if (!oHold.Stands())
                return;
        }
    }
    // The stored position stays the previous one after a move, so every
    // step measures from where the drag started (the cursor goes back there).
    m_iLastX = iDx != 0 ? static_cast<int32_t>(int64_t(a_rEvent.m_iX) - iDx) : a_rEvent.m_iX;
    m_iLastY = iDx != 0 ? static_cast<int32_t>(int64_t(a_rEvent.m_iY) - iDy) : a_rEvent.m_iY;
    if (m_bDragging && rCalls.m_pfnSetCursorPos)
        rCalls.m_pfnSetCursorPos(m_iAnchorX, m_iAnchorY);
}
