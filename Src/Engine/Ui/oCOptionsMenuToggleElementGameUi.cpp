/*
 * Flips a bool through m_pbValue from the main button or either arrow, and shows one of two texts
 * for it. The button listener is added after the base class has loaded and removed before it
 * unloads, with the same object and function pair both times.
 */
#include "Engine/Ui/oCOptionsMenuToggleElementGameUi.h"

#include "Engine/Ui/oCUIGameButton.h"

intptr_t oCOptionsMenuToggleElementGameUi::OnMainButton(void* a_pElement, void*)
{
    static_cast<oCOptionsMenuToggleElementGameUi*>(a_pElement)->Toggle();
    return 0;
}

void oCOptionsMenuToggleElementGameUi::OnWindowDescLoaded(oCUIWindow* a_pRootWindow)
{
    oCOptionsMenuElementGameUi::OnWindowDescLoaded(a_pRootWindow);
    if (m_pMainButton)
        m_pMainButton->AddActivatedListener(oSCallback{this, &OnMainButton});
}

void oCOptionsMenuToggleElementGameUi::OnWindowDescUnloading()
{
    if (m_pMainButton)
        m_pMainButton->RemoveActivatedListener(oSCallback{this, &OnMainButton});
    oCOptionsMenuElementGameUi::OnWindowDescUnloading();
}

bool oCOptionsMenuToggleElementGameUi::CanGoLeft() const
{
    // With wrap an arrow stays live whatever the value is. Without it, a value of true leaves just
    // the left arrow live, and false just the right one.
    return m_pLeftButton && (m_bWrap || (m_pbValue && *m_pbValue));
}

bool oCOptionsMenuToggleElementGameUi::CanGoRight() const
{
    return m_pRightButton && (m_bWrap || (m_pbValue && !*m_pbValue));
}

void oCOptionsMenuToggleElementGameUi::Toggle()
{
    if (!m_pbValue)
        return;
    *m_pbValue = !*m_pbValue;
    Edited();
}

void oCOptionsMenuToggleElementGameUi::SetValue(bool a_bValue)
{
    if (!m_pbValue)
        return;
    *m_pbValue = a_bValue;
    // A listener may destroy the element.
    if (NotifyChanged())
        Refresh();
}

void oCOptionsMenuToggleElementGameUi::Refresh()
{
    if (m_pbValue)
        SetValueText((*m_pbValue ? m_sOnText : m_sOffText).GetText());
    UpdateArrows();
}
