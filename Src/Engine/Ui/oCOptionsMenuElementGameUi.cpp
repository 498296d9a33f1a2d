/*
 * Connects the windows of one options line to the setting its derived class edits. An arrow press
 * arrives at a static callback, goes to the virtual GoLeft or GoRight, where the kind changes its
 * value, and ends in Edited, which tells the listeners and refreshes the line. Listeners may
 * destroy the element, so each round of calls reports whether it is still alive.
 */
#include "Engine/Ui/oCOptionsMenuElementGameUi.h"

#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"

bool oCOptionsMenuElementGameUi::Tell(oCTReentrantList<oSCallback>& a_rvListeners)
{
    // The guard lives on the stack, so it can still be asked after a listener has destroyed the
    // element; no member may be read before that check.
    oCLifeGuard oAlive(m_oLife);
    const bool bListAlive = a_rvListeners.ForEach(
        [&](const oSCallback& a_rListener)
        {
            a_rListener.Invoke(this);
            return oAlive.IsAlive();
        });
    return bListAlive && oAlive.IsAlive();
}

intptr_t oCOptionsMenuElementGameUi::OnLeft(void* a_pElement, void*)
{
    // The call is virtual, so the kind's own step runs and not just the one here.
    static_cast<oCOptionsMenuElementGameUi*>(a_pElement)->GoLeft();
    return 0;
}

intptr_t oCOptionsMenuElementGameUi::OnRight(void* a_pElement, void*)
{
    static_cast<oCOptionsMenuElementGameUi*>(a_pElement)->GoRight();
    return 0;
}

void oCOptionsMenuElementGameUi::OnWindowDescLoaded(oCUIWindow* a_pRootWindow)
{
    oC2dWindowDescHolder::OnWindowDescLoaded(a_pRootWindow);
    if (!a_pRootWindow)
        return;
    m_pMainButton = a_pRootWindow->FindTypedDescendant<oCUIGameButton>("MAIN_BUTTON");
    m_pTitleLabel = a_pRootWindow->FindTypedDescendant<oCUILabel>("TITLE_LABEL");
    m_pValueLabel = a_pRootWindow->FindTypedDescendant<oCUILabel>("VALUE_LABEL");
    m_pLeftButton = a_pRootWindow->FindTypedDescendant<oCUIGameButton>("LEFT_BUTTON");
    m_pRightButton = a_pRootWindow->FindTypedDescendant<oCUIGameButton>("RIGHT_BUTTON");
    // The arrows work as a pair: if one is missing, neither gets a listener and the main button is
    // left as it was.
    if (!m_pLeftButton || !m_pRightButton)
        return;
    m_pLeftButton->AddActivatedListener(oSCallback{this, &OnLeft});
    m_pRightButton->AddActivatedListener(oSCallback{this, &OnRight});
    m_bArrowsWired = true;
    if (m_pMainButton)
        m_pMainButton->m_bArrowsOnly = true;
}

void oCOptionsMenuElementGameUi::OnWindowDescUnloading()
{
    // The flag is set only when both listeners were added, so both buttons are known to exist
    // here. The removal names the same element and function as the addition.
    if (m_bArrowsWired)
    {
        m_pLeftButton->RemoveActivatedListener(oSCallback{this, &OnLeft});
        m_pRightButton->RemoveActivatedListener(oSCallback{this, &OnRight});
    }
    m_bArrowsWired = false;
    // The windows go with the tree.
    m_pMainButton = m_pLeftButton = m_pRightButton = nullptr;
    m_pTitleLabel = m_pValueLabel = nullptr;
    oC2dWindowDescHolder::OnWindowDescUnloading();
}

bool oCOptionsMenuElementGameUi::NotifyChanged() { return Tell(m_vChangeListeners); }

bool oCOptionsMenuElementGameUi::NotifyEdited() { return Tell(m_vEditListeners); }

void oCOptionsMenuElementGameUi::Edited()
{
    // If a change listener destroyed the element, the edit listeners are not called, and Refresh
    // needs both rounds survived.
    if (!NotifyChanged() || !NotifyEdited())
        return;
    Refresh();
}

void oCOptionsMenuElementGameUi::GoLeft()
{
    Edited();
}

void oCOptionsMenuElementGameUi::GoRight()
{
    Edited();
}

void oCOptionsMenuElementGameUi::Refresh()
{
    UpdateArrows();
}

void oCOptionsMenuElementGameUi::UpdateArrows()
{
    // Both flags are updated even when the line has no arrow buttons.
    m_bCanDecrease = CanGoLeft();
    m_bCanIncrease = CanGoRight();
    if (!m_pLeftButton || !m_pRightButton)
        return;
    if (m_bCanDecrease)
        m_pLeftButton->Enable();
    else
        m_pLeftButton->Disable();
    if (m_bCanIncrease)
        m_pRightButton->Enable();
    else
        m_pRightButton->Disable();
}

void oCOptionsMenuElementGameUi::SetTitle(const char* a_pTitle)
{
    if (m_pTitleLabel)
        m_pTitleLabel->SetText(a_pTitle ? a_pTitle : "");
}

void oCOptionsMenuElementGameUi::SetValueText(const char* a_pText)
{
    if (m_pValueLabel)
        m_pValueLabel->SetText(a_pText ? a_pText : "");
}
