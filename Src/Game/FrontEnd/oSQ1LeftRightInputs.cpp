/*
 * Finds the two paging prompts and tints them by whether the focus can move their way; Update must
 * be called again after each move, since nothing here watches the focus.
 */
#include "Game/FrontEnd/oSQ1LeftRightInputs.h"

#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/Ui/Game/oCUINavigable.h"

void oSQ1LeftRightInputs::Init(oCUINavigable* a_pNavigable, const oCUIWindow* a_pRoot)
{
    m_pLeftInput = a_pRoot ? a_pRoot->FindTypedDescendant<oCUIGameInputDisplay>("LEFT_INPUT") : nullptr;
    m_pRightInput = a_pRoot ? a_pRoot->FindTypedDescendant<oCUIGameInputDisplay>("RIGHT_INPUT") : nullptr;
    Update(a_pNavigable);
}

void oSQ1LeftRightInputs::Update(const oCUINavigable* a_pNavigable)
{
    // Without a focus the displays keep the colours they had.
    if (!a_pNavigable || !a_pNavigable->GetFocused())
        return;
    const oCColor oCan(1.0f, 1.0f, 1.0f, 1.0f), oCannot(0.5f, 0.5f, 0.5f, 1.0f);
    if (m_pLeftInput)
        m_pLeftInput->SetTextColor(a_pNavigable->CanMoveLeft() ? oCan : oCannot);
    if (m_pRightInput)
        m_pRightInput->SetTextColor(a_pNavigable->CanMoveRight() ? oCan : oCannot);
}
