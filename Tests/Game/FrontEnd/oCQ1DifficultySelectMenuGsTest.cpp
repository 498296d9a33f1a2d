/*
 * Checks the difficulty menu on two kinds of window tree built in memory: a bare prompt bar with a
 * select and a back button, and a full frame of four entries with colour templates. The tests set
 * the menu's flags and callback, push it on a game's state stack, then drive it by button presses,
 * by game updates or by navigation actions passed straight to UpdateNavigation. Results come back
 * through a callback that appends to a vector, so a missing, doubled or wrong delivery shows up.
 * The flags and the callback must be set before the push, because entering the menu already picks
 * its focus and marks.
 */
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// GoogleTest takes ownership of the instance registered below and calls SetUp before the first
// test and TearDown after the last, so no test runs the hooks itself.
class oCFrontEndTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The sort comes before the run so that the hooks are run in their sorted order.
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};
::testing::Environment* const s_pFrontEndTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCFrontEndTestEnvironment);

// A plain state to stack above the menu.
class oCDifficultyTestGs : public oIGameState
{
};

// The callback is a plain function with an object pointer, so Record casts that pointer back to
// reach the vector. Whoever binds it must keep this object alive for as long as the menu can still
// report.
struct oSDifficultyResults
{
    std::vector<bool> m_vResults;
    static void Record(void* a_pObject, bool a_bResult)
    {
        static_cast<oSDifficultyResults*>(a_pObject)->m_vResults.push_back(a_bResult);
    }
};

// A menu whose description holds the two-button bar.
oCQ1DifficultySelectMenuGs* DifficultyTestMenu(oCUIGameButton*& a_rpSelect, oCUIGameButton*& a_rpBack)
{
    // The menu is returned unpushed, which leaves the caller free to set its flags and callback
    // before it is entered.
    oCQ1DifficultySelectMenuGs* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
    oCUIWindow* pRoot = new oCUIWindow;
    // Both buttons are named "BUTTON", so the bar above them is what tells them apart. The first
    // letter of the bar's name picks the output: 'S' fills a_rpSelect, the other a_rpBack.
    for (const char* pcBar : {"SELECT_INPUT", "BACK_INPUT"})
    {
        oCUIWindow* pBar = new oCUIWindow;
        pBar->SetName(pcBar);
        oCUIGameButton* pButton = new oCUIGameButton;
        pButton->SetName("BUTTON");
        pBar->AddChild(pButton);
        pRoot->AddChild(pBar);
        (pcBar[0] == 'S' ? a_rpSelect : a_rpBack) = pButton;
    }
    EXPECT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, pRoot));
    return pMenu;
}
} // namespace

TEST(oCQ1DifficultySelectMenuGs, SelectDeliversOnceAndClosesTheStatesAbove)
{
    // The two vectors are the complete deliveries expected at two moments: right after the clicks,
    // and once the menu has left the stack. For the second case they are {} and {true}, so the
    // result must arrive between the two checks.
    struct oSCase
    {
        bool m_bImmediate;
        bool m_bBound;
        int m_iClicks;
        std::vector<bool> m_vAfterClicks;
        std::vector<bool> m_vAfterLeave;
    };
    const oSCase aCases[] = {
        {true, true, 2, {true}, {true}},  // twice: once
        {false, true, 1, {}, {true}},     // delivered by Leave
        {true, false, 1, {}, {}},         // unbound: marked delivered all the same
    };
    for (const oSCase& rCase : aCases)
    {
        oIGame oGame;
        oSTime oTime;
        // This state lies under the menu and must survive: the final count of 1 proves that
        // closing reaches the menu and what is above it, but not what is below.
        oGame.PushState(oTime, oMetaNew<oCDifficultyTestGs>());
        oCUIGameButton* pSelect = nullptr;
        oCUIGameButton* pBack = nullptr;
        oCQ1DifficultySelectMenuGs* pMenu = DifficultyTestMenu(pSelect, pBack);
        oSDifficultyResults oResults;
        pMenu->m_bUseResultCallback = rCase.m_bImmediate;
        if (rCase.m_bBound)
            pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
        oGame.PushState(oTime, pMenu);
        oCDifficultyTestGs* pAbove = oMetaNew<oCDifficultyTestGs>();
        oCDifficultyTestGs* pTop = oMetaNew<oCDifficultyTestGs>();
        oGame.PushState(oTime, pAbove);
        oGame.PushState(oTime, pTop);
        // The states above cover nothing: the prompt bar stays shown (a
        // hidden button takes no press).
        for (oCUIWindow* pWindow = pSelect; pWindow; pWindow = pWindow->GetParent())
            pWindow->SetVisible(true, true);
        for (int i = 0; i < rCase.m_iClicks; ++i)
            pSelect->Press();
        // These checks run before any update, so the press itself must set the result and finish
        // all three states. They are still on the stack at this point.
        EXPECT_TRUE(pMenu->m_bResult);
        EXPECT_TRUE(pMenu->IsFinished());
        EXPECT_TRUE(pAbove->IsFinished());
        EXPECT_TRUE(pTop->IsFinished());
        // The flag follows m_bImmediate alone. In the unbound case it is true although the vector
        // stays empty, so it records that the report was made, not that someone received it.
        EXPECT_EQ(pMenu->m_bResultReported, rCase.m_bImmediate);
        EXPECT_EQ(oResults.m_vResults, rCase.m_vAfterClicks);
        // Three finished states have to leave, and four updates are enough even if one goes per
        // update.
        for (int i = 0; i < 4; ++i)
            oGame.Update(oTime);
        EXPECT_EQ(oGame.GetStateCount(), 1u);
        EXPECT_EQ(oResults.m_vResults, rCase.m_vAfterLeave);
        // Locals are destroyed in reverse order, so oResults goes before oGame. Emptying the stack
        // here means no state is left to use it afterwards.
        oGame.PopAllStates(oTime);
    }
}

// m_bUseResultCallback keeps its default here. Nothing lies under the menu, so one update must
// bring the count to 0, and the callback must get a single false rather than silence.
TEST(oCQ1DifficultySelectMenuGs, BackOnlyClosesTheMenu)
{
    oIGame oGame;
    oSTime oTime;
    oCUIGameButton* pSelect = nullptr;
    oCUIGameButton* pBack = nullptr;
    oCQ1DifficultySelectMenuGs* pMenu = DifficultyTestMenu(pSelect, pBack);
    oSDifficultyResults oResults;
    pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
    oGame.PushState(oTime, pMenu);
    pBack->Press();
    EXPECT_TRUE(pMenu->IsFinished());
    EXPECT_FALSE(pMenu->m_bResult);
    oGame.Update(oTime);
    EXPECT_EQ(oGame.GetStateCount(), 0u);
    EXPECT_EQ(oResults.m_vResults, std::vector<bool>{false});
}

namespace
{
// Four entries under "DIFFICULTIES_FRAME", each with its parts, and the
// four colour templates; a scene with its saves made current.
struct oSDifficultyFixture
{
    oCQ1Game m_oGame;
    oCQ1GameScene m_oScene;
    oSTime m_oTime;
    oCQ1DifficultySelectMenuGs* m_pMenu = nullptr;
    oCUIWindow* m_apEntries[4] = {};
    oCUIGameButton* m_apButtons[4] = {};
    oSInputAction m_aActions[oQ1Menu::oSNavigationActions::Count];
    // Holds pointers into m_aActions of the same fixture, so a copied fixture would still point at
    // the original's actions.
    oQ1Menu::oSNavigationActions m_oActions;

    explicit oSDifficultyFixture(bool a_bExtremeUnlocked)
    {
        m_oScene.Attach(&m_oGame);
        oCQ1GameScene::SetCurrent(&m_oScene);
        // The unlock is written before the menu is pushed, since the tests read the lock state
        // right after the push. Saves() goes through the scene, so it needs the saves context to
        // be there already.
        Saves()->GetQ1Profile()->m_bExtremeUnlocked = a_bExtremeUnlocked;
        m_pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
        oCUIWindow* pRoot = new oCUIWindow;
        oCUIWindow* pFrame = pRoot->CreateChild<oCUIWindow>();
        pFrame->SetName("DIFFICULTIES_FRAME");
        for (int i = 0; i < 4; ++i)
        {
            oCUIWindow* pEntry = pFrame->CreateChild<oCUIWindow>();
            pEntry->SetName(("ENTRY" + std::to_string(i)).c_str());
            for (const char* pName : {"BG", "BG_SHADOW", "ICON_BG", "BG_DESC_SELECTED"})
                pEntry->CreateChild<oCUIPicture>()->SetName(pName);
            // Parts with the "_LOCK" ending are the variants shown for a locked entry, next to
            // their normal counterparts. The menu looks parts up by name, so the names must match
            // exactly.
            for (const char* pName : {"TITLE_FRAME", "ICON_FRAME", "DESC_LABEL", "TITLE_FRAME_LOCK",
                                      "ICON_FRAME_LOCK", "DESC_LABEL_LOCK"})
                pEntry->CreateChild<oCUIWindow>()->SetName(pName);
            pEntry->CreateChild<oCUILabel>()->SetName("TITLE");
            // As the window description has it: the mark hidden.
            pEntry->FindChild("BG_DESC_SELECTED")->SetVisible(false, true);
            m_apButtons[i] = pEntry->CreateChild<oCUIGameButton>();
            m_apButtons[i]->SetName("BUTTON");
            m_apEntries[i] = pEntry;
        }
        // The names come from the menu's own list, so the templates built here stay in step with
        // those it asks for.
        for (const char* pName : oCQ1DifficultySelectMenuGs::TemplateNames)
        {
            oCUIWindow* pTemplate = pRoot->CreateChild<oCUIWindow>();
            pTemplate->SetName(pName);
            pTemplate->CreateChild<oCUIPicture>()->SetName("BG_COLOR_TEMPLATE_SELECTED");
            pTemplate->CreateChild<oCUILabel>()->SetName("TITLE_COLOR_TEMPLATE_SELECTED");
        }
        EXPECT_TRUE(m_pMenu->GetHolder().AttachWindow(nullptr, pRoot));
        for (std::uint32_t i = 0; i < oQ1Menu::oSNavigationActions::Count; ++i)
            m_oActions.m_apActions[i] = &m_aActions[i];
    }
    // The order matters: states leave while the scene is still current and attached, then the
    // scene stops being current, and last it lets go of the game.
    ~oSDifficultyFixture()
    {
        m_oGame.PopAllStates(m_oTime);
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
    }
    // The cast gives null for a saves context of another type, and the callers dereference the
    // result unchecked, so the scene must hold this type.
    oCQ1SavesSceneContext* Saves() { return dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext()); }
    oCQ1GameSaveSlot& Slot0() { return *Saves()->GetQ1Slot(0); }
    // Clears both flags on all actions before setting one, so a stroke from an earlier call cannot
    // linger and a consumed flag seen later was set by the menu.
    void Fire(oQ1Menu::oSNavigationActions::EAction a_eAction)
    {
        for (oSInputAction& rAction : m_aActions)
            rAction.m_bJustStroke = rAction.m_bConsumed = false;
        m_aActions[a_eAction].m_bJustStroke = true;
    }
    void Idle()
    {
        for (oSInputAction& rAction : m_aActions)
            rAction.m_bJustStroke = rAction.m_bConsumed = false;
    }
    // A part that is not found counts as not visible.
    bool Visible(int a_iEntry, const char* a_pPart) const
    {
        const oCUIWindow* pPart = m_apEntries[a_iEntry]->FindDescendant(a_pPart);
        return pPart && pPart->IsVisible();
    }
};
} // namespace

// Extreme takes neither a press nor the focus while locked and shows its
// lock variants; unlocked it is chosen like the others.
TEST(oCQ1DifficultySelectMenuGs, ExtremeIsLockedUntilTheProfileUnlocksIt)
{
    for (bool bUnlocked : {false, true})
    {
        oSDifficultyFixture oFixture(bUnlocked);
        // Starting from 1 makes the locked case readable: after the press on entry 3 the
        // difficulty must still be 1, while the unlocked run must reach 3.
        oFixture.m_oScene.SetDifficulty(1);
        ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, oFixture.m_pMenu));
        EXPECT_EQ(oFixture.m_pMenu->GetFocused(), 1) << "from the main menu, normal first";
        EXPECT_FALSE(oFixture.Visible(1, "BG_DESC_SELECTED")) << "nothing marked";
        EXPECT_EQ(oFixture.m_apEntries[3]->IsEnabled(), bUnlocked);
        EXPECT_EQ(oFixture.m_apButtons[3]->IsEnabled(), bUnlocked);
        EXPECT_EQ(oFixture.Visible(3, "DESC_LABEL"), bUnlocked);
        EXPECT_EQ(oFixture.Visible(3, "DESC_LABEL_LOCK"), !bUnlocked);
        EXPECT_EQ(oFixture.Visible(3, "ICON_FRAME_LOCK"), !bUnlocked);
        oFixture.m_apButtons[3]->Press();
        EXPECT_EQ(oFixture.m_oScene.GetDifficulty(), bUnlocked ? 3 : 1) << bUnlocked;
        EXPECT_EQ(oFixture.m_pMenu->IsApplyPending(), bUnlocked);
    }
}

// Choosing writes the scene's and slot 0's difficulty; the lowest only
// falls. Over the main menu the next update hands true to the callback and
// disables the entries, the menu staying open.
TEST(oCQ1DifficultySelectMenuGs, AChoiceWritesTheSceneAndSlotZeroAndTheLowestOnlyFalls)
{
    oSDifficultyFixture oFixture(true);
    oFixture.m_oScene.SetDifficulty(1);
    oFixture.m_oScene.ResetRun();
    oSDifficultyResults oResults;
    oFixture.m_pMenu->m_bUseResultCallback = true;
    oFixture.m_pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
    ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, oFixture.m_pMenu));
    // From 1, the press on entry 0 takes both values to 0. The press on entry 2 then raises the
    // difficulty to 2 but leaves the lowest at 0. It also shows that a second choice is accepted
    // while the first is still pending.
    oFixture.m_apButtons[0]->Press();
    oFixture.m_apButtons[2]->Press();
    EXPECT_EQ(oFixture.m_oScene.GetDifficulty(), 2);
    EXPECT_EQ(oFixture.m_oScene.GetLowestDifficulty(), 0);
    EXPECT_EQ(oFixture.Slot0().m_uDifficulty, 2u);
    EXPECT_EQ(oFixture.Slot0().m_uLowestDifficulty, 0u);
    EXPECT_TRUE(oResults.m_vResults.empty()) << "applied at the next update";
    // With no stroke set, the true delivered by the next call can only come from the pending
    // choice, not from a new validation.
    oFixture.Idle();
    oFixture.m_pMenu->UpdateNavigation(oFixture.m_oActions);
    EXPECT_EQ(oResults.m_vResults, std::vector<bool>{true});
    EXPECT_FALSE(oFixture.m_pMenu->GetHolder().GetRootWindow()->FindDescendant("DIFFICULTIES_FRAME")->IsEnabled());
    EXPECT_FALSE(oFixture.m_pMenu->IsFinished()) << "the main menu replaces it";
}

// A press then a back-out before the next update: the difficulty stays
// written, the result reported is false.
TEST(oCQ1DifficultySelectMenuGs, BackingOutAfterAPressKeepsTheDifficultyButReportsFalse)
{
    oSDifficultyFixture oFixture(false);
    oFixture.m_oScene.SetDifficulty(1);
    oSDifficultyResults oResults;
    oFixture.m_pMenu->m_bUseResultCallback = true;
    oFixture.m_pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
    ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, oFixture.m_pMenu));
    oFixture.m_apButtons[2]->Press();
    // Cancel arrives in the same UpdateNavigation call that would have applied the pending choice,
    // so this checks that cancel wins.
    oFixture.Fire(oQ1Menu::oSNavigationActions::Cancel);
    oFixture.m_pMenu->UpdateNavigation(oFixture.m_oActions);
    EXPECT_TRUE(oFixture.m_aActions[oQ1Menu::oSNavigationActions::Cancel].m_bConsumed);
    EXPECT_TRUE(oFixture.m_pMenu->IsFinished());
    oFixture.m_oGame.Update(oFixture.m_oTime);
    EXPECT_EQ(oResults.m_vResults, std::vector<bool>{false});
    EXPECT_EQ(oFixture.m_oScene.GetDifficulty(), 2);
    EXPECT_EQ(oFixture.Slot0().m_uDifficulty, 2u);
}

// Over the pause menu: the difficulty in force is focused and marked; a
// choice plays out for a second, then the menu closes with true. Without
// navigable entries, "Navigate Validate" chooses the focused entry.
TEST(oCQ1DifficultySelectMenuGs, FromThePauseMenuTheChoiceClosesTheMenuAfterASecond)
{
    oSDifficultyFixture oFixture(false);
    oFixture.m_oScene.SetDifficulty(2);
    oFixture.m_pMenu->m_bStartOnNormal = false;
    oFixture.m_pMenu->m_bAnimateChoice = true;
    oSDifficultyResults oResults;
    oFixture.m_pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
    ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, oFixture.m_pMenu));
    EXPECT_EQ(oFixture.m_pMenu->GetFocused(), 2);
    EXPECT_TRUE(oFixture.Visible(2, "BG_DESC_SELECTED"));
    EXPECT_TRUE(oFixture.Visible(2, "BG_SHADOW")) << "drawn focused";
    EXPECT_FALSE(oFixture.Visible(1, "BG_SHADOW"));
    // Moves the focus from 2 to 0 through the button, so the validation below must write 0. Had
    // the entry focus stayed behind, the difficulty would remain 2.
    oFixture.m_apButtons[0]->Hover(true);
    EXPECT_EQ(oFixture.m_pMenu->GetFocused(), 0) << "a button's focus moves the entry focus";
    oFixture.Fire(oQ1Menu::oSNavigationActions::Validate);
    oFixture.m_pMenu->UpdateNavigation(oFixture.m_oActions);
    EXPECT_EQ(oFixture.m_oScene.GetDifficulty(), 0);
    ASSERT_TRUE(oFixture.m_pMenu->IsClosing());
    // The time holds the step and then the running total. After 0.6 s the one-second wait is not
    // over, so the menu must still be on top; the next step brings it to 1.2 s and closes it.
    oFixture.m_oGame.Update(oSTime{0.6f, 0.6f});
    EXPECT_EQ(oFixture.m_oGame.GetTopState(), oFixture.m_pMenu);
    EXPECT_FALSE(oFixture.m_pMenu->IsFinished());
    oFixture.m_oGame.Update(oSTime{0.6f, 1.2f});
    EXPECT_EQ(oFixture.m_oGame.GetStateCount(), 0u) << "closed by itself";
    EXPECT_EQ(oResults.m_vResults, std::vector<bool>{true});
}
