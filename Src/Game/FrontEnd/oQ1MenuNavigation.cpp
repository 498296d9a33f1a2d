/*
 * Turns navigation input into focus moves, category paging and validation on a navigable, and
 * plays an effect window as feedback. Each entry point works on a set of action pointers, given by
 * the caller or read from the input bridge. An action is tested, consumed and then applied, so
 * that one stroke is not answered twice. The two feedback windows are shared by all menus through
 * a file-wide array, which SetNavigationFeedbackWindows has to fill before any feedback can show.
 */
#include "Game/FrontEnd/oQ1MenuNavigation.h"

#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUIVfxWindow.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oSQ1LeftRightInputs.h"
#include "Game/World/oCQ1LegacyInputBridge.h"

namespace
{
// Borrowed windows: index 0 for a move, index 1 for a validation, null for no effect. Whoever sets
// them must replace or clear them before the windows are destroyed, because later feedback still
// reads the pointers.
oCUIWindow* s_apFeedbackWindows[2] = {};

typedef oQ1Menu::oSNavigationActions oSActions;

// Tests the action only when the move is possible; a fired action is
// consumed before the move.
bool MoveOn(oCUINavigable& a_rNavigable, oCUINavigable::EDirection a_eDirection, oSActions::EAction a_eAction,
            const oSActions& a_rActions)
{
    // A move that is not possible leaves its action unconsumed, so at the end of a list the stroke
    // remains for another handler.
    if (!a_rNavigable.CanMove(a_eDirection) || !a_rActions.Fired(a_eAction))
        return false;
    a_rActions.Consume(a_eAction);
    // The stroke is already spent here even if Move answers false; that answer decides only
    // whether feedback plays.
    return a_rNavigable.Move(a_eDirection);
}
} // namespace

oSActions oSActions::FromBridge()
{
    oSActions oActions;
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        for (std::uint32_t i = 0; i < Count; ++i)
            oActions.m_apActions[i] = pBridge->GetAction(oCQ1LegacyInputBridge::Navigation, i);
    return oActions;
}

bool oSActions::Fired(EAction a_eAction) const
{
    // An index out of range or an empty slot reads as not fired.
    const oSInputAction* pAction = a_eAction < Count ? m_apActions[a_eAction] : nullptr;
    return pAction && pAction->IsJustStroke();
}

void oSActions::Consume(EAction a_eAction) const
{
    if (oSInputAction* pAction = a_eAction < Count ? m_apActions[a_eAction] : nullptr)
        pAction->Consume();
}

void oQ1Menu::UpdateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                                   bool a_bHandleValidate, const oSNavigationActions& a_rActions)
{
    if (!a_pNavigable || !a_pNavigable->GetFocused())
        return;
    bool bMoved = MoveOn(*a_pNavigable, oCUINavigable::Up, oSActions::Up, a_rActions);
    // The |= still evaluates its right side after an earlier move, so Up and Left in one update
    // both act. They share a single feedback.
    bMoved |= MoveOn(*a_pNavigable, oCUINavigable::Down, oSActions::Down, a_rActions);
    bMoved |= MoveOn(*a_pNavigable, oCUINavigable::Left, oSActions::Left, a_rActions);
    bMoved |= MoveOn(*a_pNavigable, oCUINavigable::Right, oSActions::Right, a_rActions);
    if (bMoved && (a_uFeedbackFlags & MoveFeedback) != 0)
        PlayNavigationFeedback(1);
    // Runs after the moves, so a stroke that arrives together with a move validates the newly
    // focused element.
    if (a_bHandleValidate)
        ValidateMenuNavigation(a_pNavigable, a_uFeedbackFlags, a_rActions);
}

void oQ1Menu::UpdateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                                   bool a_bHandleValidate)
{
    UpdateMenuNavigation(a_pNavigable, a_uFeedbackFlags, a_bHandleValidate, oSActions::FromBridge());
}

void oQ1Menu::ValidateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                                     const oSNavigationActions& a_rActions)
{
    if (!a_pNavigable || !a_rActions.Fired(oSActions::Validate))
        return;
    // The stroke is consumed and the feedback plays even when nothing has the focus.
    a_rActions.Consume(oSActions::Validate);
    // The navigable stands for its zone: the zone's focus is validated.
    if (oCUINavigable* pFocus = a_pNavigable->GetFocused())
        pFocus->Validate();
    if ((a_uFeedbackFlags & ValidateFeedback) != 0)
        PlayNavigationFeedback(2);
}

void oQ1Menu::ValidateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags)
{
    ValidateMenuNavigation(a_pNavigable, a_uFeedbackFlags, oSActions::FromBridge());
}

void oQ1Menu::UpdateCategoryPaging(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                                   oSQ1LeftRightInputs* a_pLeftRightInputs, const oSNavigationActions& a_rActions)
{
    if (!a_pNavigable || !a_pNavigable->GetFocused())
        return;
    bool bMoved = false;
    // Paging uses the navigable's ordinary Left and Right moves but listens to the category
    // actions, so UpdateMenuNavigation does not compete for the same strokes.
    if (MoveOn(*a_pNavigable, oCUINavigable::Left, oSActions::CategLeft, a_rActions))
    {
        bMoved = true;
        // Called after the move, so the inputs are updated from the navigable's new position.
        if (a_pLeftRightInputs)
            a_pLeftRightInputs->Update(a_pNavigable);
    }
    if (MoveOn(*a_pNavigable, oCUINavigable::Right, oSActions::CategRight, a_rActions))
    {
        bMoved = true;
        if (a_pLeftRightInputs)
            a_pLeftRightInputs->Update(a_pNavigable);
    }
    if (bMoved && (a_uFeedbackFlags & MoveFeedback) != 0)
        PlayNavigationFeedback(1);
}

void oQ1Menu::UpdateCategoryPaging(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                                   oSQ1LeftRightInputs* a_pLeftRightInputs)
{
    UpdateCategoryPaging(a_pNavigable, a_uFeedbackFlags, a_pLeftRightInputs, oSActions::FromBridge());
}

void oQ1Menu::SetNavigationFeedbackWindows(oCUIWindow* a_pMoved, oCUIWindow* a_pValidated)
{
    s_apFeedbackWindows[0] = a_pMoved;
    s_apFeedbackWindows[1] = a_pValidated;
}

void oQ1Menu::PlayNavigationFeedback(std::uint32_t a_uKind)
{
    // Keeps the index below within the two slots: kind 1 reads slot 0, kind 2 reads slot 1.
    if (a_uKind != 1 && a_uKind != 2)
        return;
    RestartEffectWindow(s_apFeedbackWindows[a_uKind - 1]);
}

void oQ1Menu::RestartEffectWindow(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return;
    if (oCUIVfxWindow* pVfx = dynamic_cast<oCUIVfxWindow*>(a_pWindow))
    {
        // Stopping first makes Play begin anew when the effect is still running from an earlier
        // stroke.
        pVfx->Stop();
        pVfx->SetVisible(true, true);
        pVfx->Play();
        return;
    }
    // Hiding and showing at once runs the window's fade and animation from
    // their beginning.
    a_pWindow->SetVisible(false, true);
    a_pWindow->SetVisible(true, true);
}

void oQ1Menu::StopEffectWindow(oCUIWindow* a_pWindow)
{
    // An effect window is stopped but not hidden here; another window is hidden, and only if
    // visible. The cast gives null for a null window, which the second branch then rejects.
    if (oCUIVfxWindow* pVfx = dynamic_cast<oCUIVfxWindow*>(a_pWindow))
        pVfx->Stop();
    else if (a_pWindow && a_pWindow->IsVisible())
        a_pWindow->SetVisible(false, true);
}
