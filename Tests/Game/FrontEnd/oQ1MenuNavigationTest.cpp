/*
 * Drives menu navigation with invented input actions and watches what happens to the focus, the
 * actions and the feedback windows. A fixture builds a small grid of linked elements, and Fire
 * sets up the input of one frame. The update functions then move the focus, validate the focused
 * element and mark the actions they used as consumed. The later tests cover paging by category,
 * the prompt buttons and the bounce of highlighted buttons. The feedback windows and the animation
 * manager are global, so what a test registers there is taken out again.
 */
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableListener.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/FrontEnd/oSQ1InputPrompts.h"
#include "Game/FrontEnd/oSQ1LeftRightInputs.h"
#include "Game/FrontEnd/oSQ1SideIndicators.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
typedef oQ1Menu::oSNavigationActions oSActions;

// Counts its replays: each one hides and shows it.
class oCFeedbackWindow : public oCUIWindow
{
public:
    // Counts only the changes that end visible. A replay hides the window and shows it again, so
    // it adds one, not two.
    void OnVisibilityChanged() override
    {
        oCUIWindow::OnVisibilityChanged();
        if (IsVisible())
            ++m_iShown;
    }
    int m_iShown = 0;
};

// Writes the name of each validated element.
struct oSValidations
{
    struct oSElementListener : oINavigableListener
    {
        // All four listeners write to the same string, so the log gives the order of validations
        // too: "AB" would mean A first, then B. The pointer has to be set before an element can be
        // validated.
        std::string* m_psLog = nullptr;
        const char* m_pcName = "";
        void OnNavigableValidated() override { *m_psLog += m_pcName; }
    };
    std::string m_sLog;
    oSElementListener m_aoListeners[4];
};

// A 2 x 2 grid "A" "B" over "C" "D" with the focus on a given element, the
// ten navigation actions and the two feedback windows published.
struct oSNavigationFixture
{
    oCUINavigableZone m_oZone;
    oCUINavigable* m_apElements[4] = {};
    oSInputAction m_aActions[oSActions::Count];
    oSActions m_oActions;
    oCFeedbackWindow m_oMoved, m_oValidated;
    oSValidations m_oListener;

    oSNavigationFixture()
    {
        const char* const apNames[4] = {"A", "B", "C", "D"};
        for (int i = 0; i < 4; ++i)
        {
            m_apElements[i] = m_oZone.CreateChild<oCUINavigable>();
            m_apElements[i]->SetName(apNames[i]);
            m_oZone.AddNavigable(m_apElements[i]);
            m_oListener.m_aoListeners[i].m_psLog = &m_oListener.m_sLog;
            m_oListener.m_aoListeners[i].m_pcName = apNames[i];
            m_apElements[i]->AddListener(&m_oListener.m_aoListeners[i]);
        }
        // A link goes one way only, so each of the four grid edges needs two calls. Directions
        // without a link, such as up from "A", leave the focus where it is.
        auto Link = [this](int a_iFrom, oCUINavigable::EDirection a_eDirection, int a_iTo)
        { m_apElements[a_iFrom]->SetNeighbour(a_eDirection, m_apElements[a_iTo]); };
        Link(0, oCUINavigable::Right, 1);
        Link(1, oCUINavigable::Left, 0);
        Link(0, oCUINavigable::Down, 2);
        Link(2, oCUINavigable::Up, 0);
        Link(1, oCUINavigable::Down, 3);
        Link(3, oCUINavigable::Up, 1);
        Link(2, oCUINavigable::Right, 3);
        Link(3, oCUINavigable::Left, 2);
        // The host focuses the first entry once the links exist.
        m_oZone.FocusFirst(nullptr);
        // Hooks up all the actions, since an entry left null would never fire and its case would
        // pass or fail for the wrong reason.
        for (std::uint32_t i = 0; i < oSActions::Count; ++i)
            m_oActions.m_apActions[i] = &m_aActions[i];
        oQ1Menu::SetNavigationFeedbackWindows(&m_oMoved, &m_oValidated);
    }
    // The feedback windows are published globally by address and die with this fixture, so they
    // have to be withdrawn here.
    ~oSNavigationFixture() { oQ1Menu::SetNavigationFeedbackWindows(nullptr, nullptr); }

    // Sets up one frame of input: old strokes and consumed marks are cleared first, so later
    // checks see only what the next update consumed. The order of the list does not matter,
    // because it only sets flags; the order of moves is decided by the update.
    void Fire(std::initializer_list<oSActions::EAction> a_lActions)
    {
        for (oSInputAction& rAction : m_aActions)
        {
            rAction.m_bJustStroke = false;
            rAction.m_bConsumed = false;
        }
        for (oSActions::EAction eAction : a_lActions)
            m_aActions[eAction].m_bJustStroke = true;
    }
    std::string Current() const { return m_oZone.GetFocus() ? m_oZone.GetFocus()->GetName().GetText() : "-"; }
};
} // namespace

// Moves are made before validation, and vertical before horizontal. From "D", up and left pass
// through "B" to "A" and play the move feedback once, not once per step. Right with validate from
// "A" logs "B", the element just reached. An action that has no effect, such as up in the top row,
// stays unconsumed for others to use.
TEST(oQ1MenuNavigation, MovesFeedbackAndValidationFollowTheFiredActions)
{
    struct oSCase
    {
        const char* m_pcName;
        int m_iStart;                                  // element focused first
        std::initializer_list<oSActions::EAction> m_lFired;
        // Bit 0 turns on the move feedback and bit 1 the validate feedback. They affect only the
        // feedback: with flags 2 the focus still moves, and with flags 1 the element is still
        // validated.
        std::uint32_t m_uFlags;
        bool m_bValidate;
        const char* m_pcCurrent;
        std::initializer_list<oSActions::EAction> m_lConsumed;
        int m_iMoveFeedback;
        int m_iValidateFeedback;
        const char* m_pcValidated;
    };
    const oSCase aCases[] = {
        {"up and left in one frame", 3, {oSActions::Up, oSActions::Left}, 3, true, "A",
         {oSActions::Up, oSActions::Left}, 1, 0, ""},
        {"up at the top is left for others", 0, {oSActions::Up}, 3, true, "A", {}, 0, 0, ""},
        {"down then right", 0, {oSActions::Down, oSActions::Right}, 3, false, "D",
         {oSActions::Down, oSActions::Right}, 1, 0, ""},
        {"no move feedback without bit 0", 0, {oSActions::Right}, 2, true, "B", {oSActions::Right}, 0, 0, ""},
        {"validate with flags 3", 1, {oSActions::Validate}, 3, true, "B", {oSActions::Validate}, 0, 1, "B"},
        {"validate with flags 1", 1, {oSActions::Validate}, 1, true, "B", {oSActions::Validate}, 0, 0, "B"},
        {"validate not handled", 1, {oSActions::Validate}, 3, false, "B", {}, 0, 0, ""},
        {"move and validate in one frame", 0, {oSActions::Right, oSActions::Validate}, 3, true, "B",
         {oSActions::Right, oSActions::Validate}, 1, 1, "B"},
        {"category actions are not moves", 0, {oSActions::CategRight}, 3, true, "A", {}, 0, 0, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new fixture for each case starts the feedback counters at 0 and the log empty.
        oSNavigationFixture f;
        f.m_oZone.SetFocus(f.m_apElements[rCase.m_iStart], oINavigableListener::ReasonProgram);
        ASSERT_EQ(f.m_oZone.GetFocus(), f.m_apElements[rCase.m_iStart]);
        f.Fire(rCase.m_lFired);
        // The first element is passed in each case, wherever the focus is. It only leads to the
        // zone; the moves start from the zone's focused element.
        oQ1Menu::UpdateMenuNavigation(f.m_apElements[0], rCase.m_uFlags, rCase.m_bValidate, f.m_oActions);
        EXPECT_EQ(f.Current(), rCase.m_pcCurrent) << rCase.m_pcName;
        for (std::uint32_t i = 0; i < oSActions::Count; ++i)
        {
            // All the actions are compared, not just the expected ones, so an action consumed
            // without being listed fails as well.
            bool bConsumed = false;
            for (oSActions::EAction eAction : rCase.m_lConsumed)
                bConsumed |= eAction == i;
            EXPECT_EQ(f.m_aActions[i].m_bConsumed, bConsumed) << rCase.m_pcName << " action " << i;
        }
        EXPECT_EQ(f.m_oMoved.m_iShown, rCase.m_iMoveFeedback) << rCase.m_pcName;
        EXPECT_EQ(f.m_oValidated.m_iShown, rCase.m_iValidateFeedback) << rCase.m_pcName;
        EXPECT_EQ(f.m_oListener.m_sLog, rCase.m_pcValidated) << rCase.m_pcName;
    }
}

TEST(oQ1MenuNavigation, WithoutAFocusedElementNothingIsConsumed)
{
    oSNavigationFixture f;
    // Belongs to no zone, so there is no focus to move or validate, and the call has to leave the
    // fired actions alone just as it does for null.
    oCUINavigable oLoose;
    f.Fire({oSActions::Up, oSActions::Validate});
    oQ1Menu::UpdateMenuNavigation(&oLoose, 3, true, f.m_oActions);
    oQ1Menu::UpdateMenuNavigation(nullptr, 3, true, f.m_oActions);
    EXPECT_FALSE(f.m_aActions[oSActions::Up].m_bConsumed);
    EXPECT_FALSE(f.m_aActions[oSActions::Validate].m_bConsumed);
    // Null actions never fire.
    oQ1Menu::UpdateMenuNavigation(f.m_apElements[0], 3, true, oSActions());
    // None of the three calls moved the focus away from where the fixture put it, and the log
    // shows that nothing was validated.
    EXPECT_EQ(f.Current(), "A");
    EXPECT_EQ(f.m_oListener.m_sLog, "");
}

// The focus starts on "A" in the left column, so Init already greys the left prompt and leaves the
// right one white. After paging to "B" the two colours swap, which shows that the paging call
// refreshes the prompts itself.
TEST(oQ1MenuNavigation, CategoryPagingMovesLeftThenRightAndUpdatesThePrompts)
{
    oSNavigationFixture f;
    oCUIWindow oRoot;
    oCUIGameInputDisplay* pLeft = oRoot.CreateChild<oCUIGameInputDisplay>();
    pLeft->SetName("LEFT_INPUT");
    oCUIGameInputDisplay* pRight = oRoot.CreateChild<oCUIGameInputDisplay>();
    pRight->SetName("RIGHT_INPUT");
    oSQ1LeftRightInputs oInputs;
    oInputs.Init(f.m_apElements[0], &oRoot);
    const oCColor oCan(1, 1, 1, 1), oCannot(0.5f, 0.5f, 0.5f, 1);
    EXPECT_EQ(pLeft->m_oPictureColor, oCannot);
    EXPECT_EQ(pRight->m_oPictureColor, oCan);
    f.Fire({oSActions::CategRight});
    oQ1Menu::UpdateCategoryPaging(f.m_apElements[0], 1, &oInputs, f.m_oActions);
    EXPECT_EQ(f.Current(), "B");
    EXPECT_EQ(pLeft->m_oPictureColor, oCan);
    EXPECT_EQ(pRight->m_oPictureColor, oCannot);
    EXPECT_EQ(f.m_oMoved.m_iShown, 1);
    // Both in one frame: left first, then right again from there.
    f.Fire({oSActions::CategLeft, oSActions::CategRight});
    // From "B" the left action goes to "A" and the right action back to "B". The focus ends where
    // it began, yet both actions are consumed and the move feedback plays once more, which makes 2
    // in total.
    oQ1Menu::UpdateCategoryPaging(f.m_apElements[0], 1, &oInputs, f.m_oActions);
    EXPECT_EQ(f.Current(), "B");
    EXPECT_TRUE(f.m_aActions[oSActions::CategLeft].m_bConsumed);
    EXPECT_TRUE(f.m_aActions[oSActions::CategRight].m_bConsumed);
    EXPECT_EQ(f.m_oMoved.m_iShown, 2);
    // The plain moves do not page.
    f.Fire({oSActions::Left});
    // "A" does lie to the left of "B", so the focus staying put shows that paging reads only the
    // category actions.
    oQ1Menu::UpdateCategoryPaging(f.m_apElements[0], 1, &oInputs, f.m_oActions);
    EXPECT_EQ(f.Current(), "B");
    EXPECT_FALSE(f.m_aActions[oSActions::Left].m_bConsumed);
}

// The select button is bound to "A" but logs "C", because it validates whatever element is focused
// in that zone when it is pressed. Binding once is therefore enough, however the focus moves
// later.
TEST(oQ1MenuNavigation, PromptButtonsSetTheBackFlagAndValidateTheNavigable)
{
    oSNavigationFixture f;
    f.m_oZone.SetFocus(f.m_apElements[2], oINavigableListener::ReasonProgram);
        ASSERT_EQ(f.m_oZone.GetFocus(), f.m_apElements[2]);
    oCUIWindow oRoot;
    oCUIWindow* apFrames[2] = {oRoot.CreateChild<oCUIWindow>(), oRoot.CreateChild<oCUIWindow>()};
    apFrames[0]->SetName("BACK_INPUT");
    apFrames[1]->SetName("SELECT_INPUT");
    oCUIGameButton* apButtons[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        apButtons[i] = apFrames[i]->CreateChild<oCUIGameButton>();
        apButtons[i]->SetName("BUTTON");
        apFrames[i]->CreateChild<oCUILabel>()->SetName("LABEL");
        apFrames[i]->CreateChild<oCUIGameInputDisplay>()->SetName("INPUT");
    }
    oSQ1InputPrompts oPrompts;
    oPrompts.Init(&oRoot);
    EXPECT_EQ(oPrompts.m_pBackButton, apButtons[0]);
    EXPECT_EQ(oPrompts.m_pSelectButton, apButtons[1]);
    ASSERT_NE(oPrompts.m_pSelectLabel, nullptr);
    ASSERT_NE(oPrompts.m_pBackInput, nullptr);
    bool bBack = false;
    // The prompts keep the address of the flag and set it on a press, so the variable has to
    // outlive the binding.
    oPrompts.BindBack(&bBack);
    oPrompts.BindSelect(f.m_apElements[0]);
    apButtons[1]->Press();
    EXPECT_EQ(f.m_oListener.m_sLog, "C");
    EXPECT_FALSE(bBack);
    apButtons[0]->Press();
    EXPECT_TRUE(bBack);
    oPrompts.SetSelectVisible(false, true);
    // Hiding acts on the whole "SELECT_INPUT" frame, so its button, label and input picture
    // disappear together.
    EXPECT_FALSE(apFrames[1]->IsVisible());
    // Without the frames nothing is bound.
    oCUIWindow oEmpty;
    oSQ1InputPrompts oNone;
    // A menu without these frames can make the same calls. Both bindings stay null instead of
    // keeping pointers that no button would ever use.
    oNone.Init(&oEmpty);
    oNone.BindBack(&bBack);
    oNone.BindSelect(f.m_apElements[0]);
    oNone.SetSelectVisible(true, true);
    EXPECT_EQ(oNone.m_pbBack, nullptr);
    EXPECT_EQ(oNone.m_pSelectNavigable, nullptr);
}

// Highlighting a prompt button bounces the label beside it, while an arrow button bounces the
// whole frame it sits in. The animation is looked up by the name "Bouncy" at the time of the
// highlight, not kept from Init, so removing it later also stops the effect.
TEST(oQ1MenuNavigation, HighlightedPromptAndArrowButtonsBounceTheirLabelAndArrow)
{
    oC2dElementAnim oBouncy;
    oBouncy.m_sName = "Bouncy";
    // The manager is global and is given the address of a local variable, so the animation has to
    // be removed before this test returns.
    oC2dElementAnimMgr::Get().Add(&oBouncy);
    oCUIDesktop oDesktop;
    oCUIWindow* apFrames[4] = {};
    const char* const apNames[4] = {"BACK_INPUT", "SELECT_INPUT", "LEFT", "RIGHT"};
    oCUIGameButton* apButtons[4] = {};
    oCUILabel* apLabels[2] = {};
    for (int i = 0; i < 4; ++i)
    {
        apFrames[i] = oDesktop.CreateChild<oCUIWindow>();
        apFrames[i]->SetName(apNames[i]);
        apButtons[i] = apFrames[i]->CreateChild<oCUIGameButton>();
        apButtons[i]->SetName("BUTTON");
        // Only the two prompt frames get a label. The arrow frames need none, as the frame itself
        // is what bounces.
        if (i < 2)
        {
            apLabels[i] = apFrames[i]->CreateChild<oCUILabel>();
            apLabels[i]->SetName("LABEL");
        }
    }
    oSQ1InputPrompts oPrompts;
    oPrompts.Init(&oDesktop);
    oSQ1SideIndicators oStill, oBouncing;
    oStill.Init(&oDesktop, 3u, false);
    oBouncing.Init(&oDesktop, 3u, true);
    struct oSCase
    {
        int m_iButton;
        oCUIWindow* m_pBounced;
    };
    for (const oSCase& rCase : {oSCase{0, apLabels[0]}, oSCase{1, apLabels[1]}, oSCase{2, apFrames[2]},
                                oSCase{3, apFrames[3]}})
    {
        EXPECT_EQ(rCase.m_pBounced->GetPlayedAnimation(), nullptr) << rCase.m_iButton;
        apButtons[rCase.m_iButton]->RequestState(oCUIGameButton::Hovered);
        EXPECT_EQ(rCase.m_pBounced->GetPlayedAnimation(), &oBouncy) << rCase.m_iButton;
        // Stopped by hand, so that null after the next state change means the return to Standard
        // started nothing. Without this the hover animation could still be the one reported.
        rCase.m_pBounced->StopAnimation();
        // Back to the normal state plays nothing.
        apButtons[rCase.m_iButton]->RequestState(oCUIGameButton::Standard);
        EXPECT_EQ(rCase.m_pBounced->GetPlayedAnimation(), nullptr) << rCase.m_iButton;
    }
    // Without the animation nothing plays.
    oC2dElementAnimMgr::Get().Remove(&oBouncy);
    // The loop left this button in the Standard state, so this is a real change to Hovered and
    // only the missing animation keeps the label still.
    apButtons[0]->RequestState(oCUIGameButton::Hovered);
    EXPECT_EQ(apLabels[0]->GetPlayedAnimation(), nullptr);
}
