/*
 * Steps through the displays and writes the chosen device name to the bound setting. The index
 * moves first, since StoreValue reads it, and the base step comes last, since its listeners may
 * destroy the element.
 */
#include "Engine/Ui/oCOptionsMenuDisplayScreenElementGameUi.h"

#include <cstdio>

void oCOptionsMenuDisplayScreenElementGameUi::StoreValue()
{
    if (!m_psValue)
        return;
    if (m_iIndex >= 0 && std::uint32_t(m_iIndex) < m_vDisplays.Count())
        *m_psValue = m_vDisplays[std::uint32_t(m_iIndex)].m_sDeviceName;
    else
        *m_psValue = oCString();
}

void oCOptionsMenuDisplayScreenElementGameUi::GoRight()
{
    if (!CanGoRight())
        return;
    ++m_iIndex;
    StoreValue();
    oCOptionsMenuElementGameUi::GoRight();
}

void oCOptionsMenuDisplayScreenElementGameUi::GoLeft()
{
    if (!CanGoLeft())
        return;
    --m_iIndex;
    StoreValue();
    oCOptionsMenuElementGameUi::GoLeft();
}

void oCOptionsMenuDisplayScreenElementGameUi::SelectStored()
{
    m_iIndex = -1;
    // An empty name stands for the default display, so it is not searched for.
    if (m_psValue && !m_psValue->IsEmpty())
        for (std::uint32_t i = 0; i < m_vDisplays.Count(); ++i)
            if (m_vDisplays[i].m_sDeviceName.Equals(*m_psValue))
            {
                m_iIndex = std::int32_t(i);
                break;
            }
    Refresh();
}

void oCOptionsMenuDisplayScreenElementGameUi::Refresh()
{
    // Only the index is corrected here; the stored name stays until an arrow step replaces it.
    if (m_iIndex < -1 || (m_iIndex >= 0 && std::uint32_t(m_iIndex) >= m_vDisplays.Count()))
        m_iIndex = -1;
    if (m_iIndex < 0)
        SetValueText(m_sDefaultText.GetText());
    else
    {
        const oSOptionsDisplay& rDisplay = m_vDisplays[std::uint32_t(m_iIndex)];
        char acNumber[16];
        // Index 0 with the label "Main" shows "1:Main". The label is appended to a string because
        // its length has no bound here.
        std::snprintf(acNumber, sizeof(acNumber), "%d:", int(m_iIndex) + 1);
        oCString sText(acNumber);
        sText.Append(rDisplay.m_sLabel);
        SetValueText(sText.GetText());
    }
    UpdateArrows();
}
