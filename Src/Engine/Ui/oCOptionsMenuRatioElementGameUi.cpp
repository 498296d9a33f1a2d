/*
 * Ties a float with a minimum and a maximum to a scroll bar, two arrows and a percent label. User
 * edits write through m_pfValue and are then passed to the base class, while Refresh carries the
 * value the other way, into the bar position, the text and the arrows. The scroll bar pointer is
 * set on load and dropped on unload, so it may be null when used.
 */
#include "Engine/Ui/oCOptionsMenuRatioElementGameUi.h"

#include "Engine/UiToolkit/oCUIScrollBar.h"

#include <cmath>
#include <cstdio>

intptr_t oCOptionsMenuRatioElementGameUi::OnScrollBarCommand(void* a_pElement, void*)
{
    static_cast<oCOptionsMenuRatioElementGameUi*>(a_pElement)->OnScrollBarMoved();
    return 0;
}

void oCOptionsMenuRatioElementGameUi::OnWindowDescLoaded(oCUIWindow* a_pRootWindow)
{
    oCOptionsMenuElementGameUi::OnWindowDescLoaded(a_pRootWindow);
    m_pScrollBar = a_pRootWindow ? a_pRootWindow->FindTypedDescendant<oCUIScrollBar>("VALUE_SCROLLBAR") : nullptr;
    if (m_pScrollBar)
        m_pScrollBar->m_oCommandDelegate = oSCallback{this, &OnScrollBarCommand};
}

void oCOptionsMenuRatioElementGameUi::OnWindowDescUnloading()
{
    // The delegate holds a bare pointer to this element, so it is emptied before the bar pointer
    // is given up.
    if (m_pScrollBar)
        m_pScrollBar->m_oCommandDelegate = oSCallback{};
    m_pScrollBar = nullptr;
    oCOptionsMenuElementGameUi::OnWindowDescUnloading();
}

bool oCOptionsMenuRatioElementGameUi::CanGoLeft() const
{
    return m_pfValue && *m_pfValue > m_fMinimum;
}

bool oCOptionsMenuRatioElementGameUi::CanGoRight() const
{
    return m_pfValue && *m_pfValue < m_fMaximum;
}

void oCOptionsMenuRatioElementGameUi::GoLeft()
{
    if (!m_pfValue)
        return;
    // With a step of 0.05 and a minimum of 0, a value of 0.03 gives -0.02 and is stored as 0.
    const float fValue = *m_pfValue - m_fStep;
    *m_pfValue = fValue > m_fMinimum ? fValue : m_fMinimum;
    oCOptionsMenuElementGameUi::GoLeft();
}

void oCOptionsMenuRatioElementGameUi::GoRight()
{
    if (!m_pfValue)
        return;
    const float fValue = *m_pfValue + m_fStep;
    *m_pfValue = fValue < m_fMaximum ? fValue : m_fMaximum;
    oCOptionsMenuElementGameUi::GoRight();
}

void oCOptionsMenuRatioElementGameUi::OnScrollBarMoved()
{
    if (!m_pfValue || !m_pScrollBar)
        return;
    const float fPosition = m_pScrollBar->m_fPosition;
    *m_pfValue = (1.0f - fPosition) * m_fMinimum + fPosition * m_fMaximum;
    Edited();
}

void oCOptionsMenuRatioElementGameUi::SetValue(float a_fValue)
{
    if (!m_pfValue)
        return;
    *m_pfValue = a_fValue;
    // A listener may destroy the element (its menu closing).
    if (NotifyChanged())
        Refresh();
}

std::int32_t oCOptionsMenuRatioElementGameUi::Percent(float a_fValue)
{
    const double dPercent = double(a_fValue) * 100.0;
    // Outside the int range (or not a number) the text saturates.
    if (!(dPercent == dPercent))
        return 0;
    if (dPercent >= 2147483647.0)
        return INT32_MAX;
    if (dPercent <= -2147483648.0)
        return INT32_MIN;
    // 0.125 gives 12.5, whose rest is not above 0.5, so 12 is shown. Since floor goes downwards,
    // -0.125 gives -13.
    const double dWhole = std::floor(dPercent);
    return std::int32_t(dPercent - dWhole > 0.5 ? dWhole + 1.0 : dWhole);
}

void oCOptionsMenuRatioElementGameUi::Refresh()
{
    if (m_pfValue)
    {
        if (m_pScrollBar)
        {
            // Equal limits would divide by zero, so the bar then rests at 0.
            const float fRange = m_fMaximum - m_fMinimum;
            m_pScrollBar->m_fPosition = fRange != 0.0f ? (*m_pfValue - m_fMinimum) / fRange : 0.0f;
        }
        char acText[24];
        std::snprintf(acText, sizeof(acText), "%d%%", int(Percent(*m_pfValue)));
        SetValueText(acText);
    }
    UpdateArrows();
}
