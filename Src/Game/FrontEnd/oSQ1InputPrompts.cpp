/*
 * Finds the back and select prompts of a menu and ties their buttons to the menu's own state. Init
 * must come first, because both Bind methods return without effect while the frame or button
 * pointer is null. A click then reaches the menu through a delegate carrying a raw pointer, either
 * to the flag to set or to the navigable to validate.
 */
#include "Game/FrontEnd/oSQ1InputPrompts.h"

#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"

namespace
{
// Only raises the flag; clearing it is left to whoever reads it.
intptr_t SetBackFlag(void* a_pFlag, void*)
{
    *static_cast<bool*>(a_pFlag) = true;
    return 0;
}

// The navigable stands for its zone: the zone's focus is validated.
intptr_t ValidateNavigable(void* a_pNavigable, void*)
{
    // The focus is looked up at the moment of the click, so the button follows a focus that moved
    // after binding. Without a focus the click does nothing.
    if (oCUINavigable* pFocus = static_cast<oCUINavigable*>(a_pNavigable)->GetFocused())
        pFocus->Validate();
    return 0;
}
} // namespace

void oSQ1InputPrompts::Init(const oCUIWindow* a_pRoot)
{
    m_pBackFrame = oQ1Menu::FindMenuElement(a_pRoot, "BACK_INPUT");
    m_pSelectFrame = oQ1Menu::FindMenuElement(a_pRoot, "SELECT_INPUT");
    // Both frames name their parts alike, so each part is searched under its own frame and not
    // from the root.
    m_pBackInput = m_pBackFrame ? m_pBackFrame->FindTypedDescendant<oCUIGameInputDisplay>("INPUT") : nullptr;
    m_pBackButton = m_pBackFrame ? m_pBackFrame->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
    m_pBackLabel = m_pBackFrame ? m_pBackFrame->FindTypedDescendant<oCUILabel>("LABEL") : nullptr;
    m_pSelectInput = m_pSelectFrame ? m_pSelectFrame->FindTypedDescendant<oCUIGameInputDisplay>("INPUT") : nullptr;
    m_pSelectButton = m_pSelectFrame ? m_pSelectFrame->FindTypedDescendant<oCUIGameButton>("BUTTON") : nullptr;
    m_pSelectLabel = m_pSelectFrame ? m_pSelectFrame->FindTypedDescendant<oCUILabel>("LABEL") : nullptr;
    if (m_pSelectFrame && m_pSelectLabel && m_pSelectInput)
        oQ1Menu::FitLabelToText(m_pSelectLabel);
    oQ1Menu::BounceOnFocus(m_pBackButton, m_pBackLabel);
    oQ1Menu::BounceOnFocus(m_pSelectButton, m_pSelectLabel);
}

void oSQ1InputPrompts::BindBack(bool* a_pbBack)
{
    if (!m_pBackFrame || !m_pBackButton || !a_pbBack)
        return;
    m_pbBack = a_pbBack;
    oSCallback oDelegate;
    oDelegate.Set(a_pbBack, &SetBackFlag);
    m_pBackButton->AddClickDelegate(oDelegate);
}

void oSQ1InputPrompts::BindSelect(oCUINavigable* a_pNavigable)
{
    if (!m_pSelectFrame || !m_pSelectButton || !a_pNavigable)
        return;
    // Set only once the checks have passed, so after a bind that was skipped it keeps its former
    // value.
    m_pSelectNavigable = a_pNavigable;
    oSCallback oDelegate;
    oDelegate.Set(a_pNavigable, &ValidateNavigable);
    m_pSelectButton->AddClickDelegate(oDelegate);
}

void oSQ1InputPrompts::SetSelectVisible(bool a_bVisible, bool a_bImmediate)
{
    if (m_pSelectFrame)
        m_pSelectFrame->SetVisible(a_bVisible, a_bImmediate);
}
