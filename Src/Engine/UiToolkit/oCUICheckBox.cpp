#include "Engine/UiToolkit/oCUICheckBox.h"

#include "Engine/UiToolkit/oCUILabel.h"

// Laid out like a layout window: no insets.
oCUICheckBox::oCUICheckBox() { SetInsets(0, 0); }

void oCUICheckBox::SetLabel(const char* a_pText)
{
    if (m_pLabel == nullptr)
    {
        m_pLabel = new oCUILabel;
        AddChild(m_pLabel);
    }
    m_pLabel->SetText(a_pText);
}

void oCUICheckBox::Toggle()
{
    m_iState = m_iState == 1 ? 0 : 1;
    if (m_pfnChanged != nullptr)
        m_pfnChanged(this, m_pUser);
}
