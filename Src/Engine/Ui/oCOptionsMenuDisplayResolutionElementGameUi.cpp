/*
 * Steps through a list of screen modes and writes the chosen one to the bound setting. An arrow
 * step moves the index, stores the mode and then calls the base step, which tells the listeners
 * and refreshes the label. SelectStored goes the other way, from the setting to the index.
 */
#include "Engine/Ui/oCOptionsMenuDisplayResolutionElementGameUi.h"

#include <cstdio>

void oCOptionsMenuDisplayResolutionElementGameUi::StoreValue()
{
    if (!m_pValue)
        return;
    if (m_iIndex >= 0 && std::uint32_t(m_iIndex) < m_vModes.Count())
        *m_pValue = m_vModes[std::uint32_t(m_iIndex)];
    else
        *m_pValue = oSOptionsDisplayMode{};
}

void oCOptionsMenuDisplayResolutionElementGameUi::GoRight()
{
    if (!CanGoRight())
        return;
    // From index 1 two steps give 0 and then -1, where CanGoRight turns false.
    --m_iIndex;
    StoreValue();
    // This comes last because a listener may destroy the element.
    oCOptionsMenuElementGameUi::GoRight();
}

void oCOptionsMenuDisplayResolutionElementGameUi::GoLeft()
{
    if (!CanGoLeft())
        return;
    ++m_iIndex;
    StoreValue();
    oCOptionsMenuElementGameUi::GoLeft();
}

void oCOptionsMenuDisplayResolutionElementGameUi::SelectStored()
{
    m_iIndex = -1;
    if (m_pValue)
        for (std::uint32_t i = 0; i < m_vModes.Count(); ++i)
            if (m_vModes[i] == *m_pValue)
            {
                m_iIndex = std::int32_t(i);
                break;
            }
    Refresh();
}

void oCOptionsMenuDisplayResolutionElementGameUi::Refresh()
{
    if (m_iIndex < -1 || (m_iIndex >= 0 && std::uint32_t(m_iIndex) >= m_vModes.Count()))
        m_iIndex = -1;
    if (m_iIndex < 0)
        SetValueText(m_sDefaultText.GetText());
    else
    {
        const oSOptionsDisplayMode& rMode = m_vModes[std::uint32_t(m_iIndex)];
        char acText[32];
        std::snprintf(acText, sizeof(acText), "%ux%u", unsigned(rMode.m_uWidth), unsigned(rMode.m_uHeight));
        SetValueText(acText);
    }
    UpdateArrows();
}
