#pragma once

#include <cstdint>

class oCUINavigable;
class oCUIWindow;
struct oSInputAction;
struct oSQ1LeftRightInputs;

namespace oQ1Menu
{
// The menu navigation actions, in the legacy bridge's order; null entries
// never fire.
struct oSNavigationActions
{
    enum EAction : std::uint32_t
    {
        Up,
        Down,
        Left,
        Right,
        CategRight,
        CategLeft,
        Validate,
        Cancel,
        Reset,
        Start,
        Count
    };
    oSInputAction* m_apActions[Count] = {};

    // The legacy bridge's navigation group (all null without the bridge).
    static oSNavigationActions FromBridge();
    // Fired this frame: triggered, neither consumed, masked nor disabled.
    bool Fired(EAction a_eAction) const;
    // Consumes the action and every active action sharing one of its keys.
    void Consume(EAction a_eAction) const;
};

// Feedback flags: bit 0 the move feedback, bit 1 the validate feedback.
constexpr std::uint32_t MoveFeedback = 1u;
constexpr std::uint32_t ValidateFeedback = 2u;

// One frame of pad navigation: without a focused element nothing. Up, Down,
// Left, Right in turn: an action is tested (and consumed) only when the
// focus can move that way, so an action that cannot be used stays for other
// states; several moves can happen in one frame. The move feedback plays
// once when a move happened and bit 0 is set; then, with a_bHandleValidate,
// the validate step.
void UpdateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags, bool a_bHandleValidate,
                          const oSNavigationActions& a_rActions);
void UpdateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags, bool a_bHandleValidate);
// When "Navigate Validate" fired: consumed, every listener of the focused
// element validated in order, then the validate feedback with bit 1.
void ValidateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                            const oSNavigationActions& a_rActions);
void ValidateMenuNavigation(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags);
// The category paging step: "Navigate Categ Left" then "Navigate Categ
// Right", each when the focus can move that way (consumed, moved, the left
// and right prompts updated when given); the move feedback once with bit 0.
void UpdateCategoryPaging(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                          oSQ1LeftRightInputs* a_pLeftRightInputs, const oSNavigationActions& a_rActions);
void UpdateCategoryPaging(oCUINavigable* a_pNavigable, std::uint32_t a_uFeedbackFlags,
                          oSQ1LeftRightInputs* a_pLeftRightInputs);

// Kind 1 replays the move feedback, kind 2 the validate feedback, any other
// kind nothing. The HUD publishes its two feedback windows while its
// description is loaded ("BUTTON_SELECTED", "BUTTON_CLICKED"); without
// them nothing plays. Replaying hides the window at once and shows it at
// once, restarting its effect, so quick moves restart it each time.
void PlayNavigationFeedback(std::uint32_t a_uKind);
// An effect window played again from its start: a VFX window's effect is
// stopped, the window shown at once and the effect started again; another
// window is hidden and shown at once. Nothing for null.
void RestartEffectWindow(oCUIWindow* a_pWindow);
// A VFX window's effect stopped (the window stays as it is); another window
// hidden at once. Nothing for null.
void StopEffectWindow(oCUIWindow* a_pWindow);
void SetNavigationFeedbackWindows(oCUIWindow* a_pMoved, oCUIWindow* a_pValidated);
} // namespace oQ1Menu
