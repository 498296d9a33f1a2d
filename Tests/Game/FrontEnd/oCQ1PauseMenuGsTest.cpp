/*
 * The tests drive the pause menu through a real game state stack rather than by itself. A
 * hand-built window tree is attached to the menu, the menu is pushed above a play state, and input
 * is faked by setting stroke flags that UpdateNavigation reads. Closing is asked for in one step
 * and takes effect in later game updates, so checks on the stack come after the fixture has run a
 * few. The challenge hook, the HUD feed and the active input actions are shared by the whole
 * process, so each test sets up what it needs from them.
 */
#include "Game/FrontEnd/oCQ1PauseMenuGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1GameOptionsMenuGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
using oEntry = oCQ1PauseMenuGs::EEntry;
using oActions = oQ1Menu::oSNavigationActions;

// The pause menu's window tree as its level holds it: "STANDARD_FRAME" with
// "CENTER_FRAME", the "MENU" zone, its three groups and the nine entries
// (each a navigable with "BG", "LABEL" and "BUTTON") linked up and down by
// name in table order, and the back and select prompts in "BOTTOM_FRAME".
oCUIWindow* PauseMenuTree()
{
    // The tree comes back as a raw pointer, which Open hands to the menu's holder; the tests never
    // delete it themselves.
    auto* pRoot = new oCUIWindow;
    pRoot->SetSize(800, 600);
    auto* pStandard = pRoot->CreateChild<oCUIWindow>();
    pStandard->SetName("STANDARD_FRAME");
    auto* pCenter = pStandard->CreateChild<oCUIWindow>();
    pCenter->SetName("CENTER_FRAME");
    pCenter->SetSize(300, 500);
    auto* pMenu = pCenter->CreateChild<oCUINavigableZone>();
    pMenu->SetName("MENU");
    pMenu->SetPosition(20, 0);
    pMenu->SetSize(260, 500);
    const char* const apGroups[] = {"NAV_ZONE_SUB_LAYOUT_RESUME", "NAV_ZONE_SUB_LAYOUT_OPTIONS",
                                    "NAV_ZONE_SUB_LAYOUT_QUIT"};
    // Indexed by entry, giving the group window each one goes under. Entry 6 is in group 2 but
    // entry 7 is back in group 1, so the up and down links cross between groups. An entry added
    // without a value here would get 0 and land in the resume group.
    const int aiGroupOf[oCQ1PauseMenuGs::EntryCount] = {0, 1, 1, 1, 1, 2, 2, 1, 2};
    oCUIWindow* apGroupWindows[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        apGroupWindows[i] = pMenu->CreateChild<oCUIWindow>();
        apGroupWindows[i]->SetName(apGroups[i]);
        apGroupWindows[i]->SetSize(260, 150);
    }
    // The chain has two open ends: the first entry gets no up name and the last no down name, so
    // nothing wraps around.
    oCUINavigable* pPrevious = nullptr;
    for (int i = 0; i < oCQ1PauseMenuGs::EntryCount; ++i)
    {
        auto* pEntry = apGroupWindows[aiGroupOf[i]]->CreateChild<oCUINavigable>();
        pEntry->SetName(oCQ1PauseMenuGs::EntryNames[i]);
        pEntry->SetSize(200, 30);
        // The entry's parent is a group window, not the zone, so it is registered with the zone
        // explicitly.
        pMenu->AddNavigable(pEntry);
        // Linked by name, as the level links them (the menu resolves them).
        if (pPrevious)
        {
            pPrevious->SetDownName(pEntry->GetName());
            pEntry->SetUpName(pPrevious->GetName());
        }
        pPrevious = pEntry;
        pEntry->CreateChild<oCUIPicture>()->SetName("BG");
        auto* pLabel = pEntry->CreateChild<oCUILabel>();
        pLabel->SetName("LABEL");
        pLabel->SetSize(200, 30);
        auto* pButton = pEntry->CreateChild<oCUIGameButton>();
        pButton->SetName("BUTTON");
        pButton->SetSize(200, 30);
    }
    auto* pBottom = pRoot->CreateChild<oCUIWindow>();
    pBottom->SetName("BOTTOM_FRAME");
    for (const char* pName : {"BACK_INPUT", "SELECT_INPUT"})
    {
        auto* pPrompt = pBottom->CreateChild<oCUIWindow>();
        pPrompt->SetName(pName);
        pPrompt->CreateChild<oCUIGameButton>()->SetName("BUTTON");
    }
    // The cast is needed because a braced list in a range-for must hold a single type, and the
    // zone pointer has a derived one.
    for (oCUIWindow* pWindow : {pRoot, pStandard, pCenter, static_cast<oCUIWindow*>(pMenu), pBottom})
        pWindow->SetVisible(true, true);
    return pRoot;
}

// A game with a play state whose scene is the test's, and the navigation
// actions the menu reads.
struct oSPauseFixture
{
    oCQ1Game m_oGame;
    oSTime m_oTime;
    oCQ1GameScene m_oScene;
    oCQ1PlayGs* m_pPlay = nullptr;
    oSInputAction m_aActions[oActions::Count];
    oActions m_oActions;
    bool m_bChallenge = false;
    // The challenge hook is a lambda without captures, so it reaches the fixture through this
    // pointer. That allows one live fixture at a time.
    static oSPauseFixture* s_pCurrent;

    oSPauseFixture()
    {
        s_pCurrent = this;
        // The flag is read when the hook is called, so a test can still set m_bChallenge after
        // building the fixture, as long as it does so before Open.
        oCQ1PauseMenuGs::s_pfnChallengeRunning = [] { return s_pCurrent->m_bChallenge; };
        m_pPlay = oMetaNew<oCQ1PlayGs>();
        m_oGame.PushState(m_oTime, m_pPlay);
        for (std::uint32_t i = 0; i < oActions::Count; ++i)
            m_oActions.m_apActions[i] = &m_aActions[i];
        // Set after the play state is pushed, so whatever that push did to the bit is overwritten
        // and each test starts with gameplay input on.
        oGetActiveInputActions().SetModeBits(oCQ1RootGs::GameplayInputFlag, true);
    }
    ~oSPauseFixture()
    {
        // The states leave first, while the scene, the actions and the hook they may use still
        // exist. The hook is then removed before the pointer it dereferences.
        m_oGame.PopAllStates(m_oTime);
        oCQ1PauseMenuGs::s_pfnChallengeRunning = nullptr;
        s_pCurrent = nullptr;
    }

    // The tree, the scene and the map flag are set before the push, because the tests check the
    // shown entries straight after it, with no update in between.
    oCQ1PauseMenuGs* Open(bool a_bFromMap)
    {
        auto* pMenu = oMetaNew<oCQ1PauseMenuGs>();
        EXPECT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, PauseMenuTree()));
        pMenu->m_pGameScene = &m_oScene;
        pMenu->m_bFromMap = a_bFromMap;
        EXPECT_TRUE(m_oGame.PushState(m_oTime, pMenu));
        return pMenu;
    }
    void Fire(std::initializer_list<oActions::EAction> a_lActions)
    {
        // Both flags are cleared on all actions, so a stroke lasts until the next Fire and a
        // consumed mark belongs to the latest step. Fire({}) therefore stands for a frame without
        // a press.
        for (oSInputAction& rAction : m_aActions)
            rAction.m_bJustStroke = false, rAction.m_bConsumed = false;
        for (oActions::EAction eAction : a_lActions)
            m_aActions[eAction].m_bJustStroke = true;
    }
    void Settle()
    {
        // The time passed in never advances; the updates are there to let requested state changes
        // happen, not to let time pass.
        for (int i = 0; i < 4; ++i)
            m_oGame.Update(m_oTime);
    }
};
oSPauseFixture* oSPauseFixture::s_pCurrent = nullptr;
} // namespace

TEST(oCQ1PauseMenuGs, TheEntriesFollowWhereTheMenuOpensAndWhetherAChallengeRuns)
{
    struct oSCase
    {
        bool m_bFromMap;
        bool m_bChallenge;
        std::vector<oEntry> m_vHidden;
    };
    // Two independent rules make the table: the map swaps Quit to map for Collection, and Give up
    // follows the challenge. With nine entries, seven are shown without a challenge and eight with
    // one.
    const oSCase aCases[] = {
        {false, false, {oEntry::Collection, oEntry::GiveUp}},
        {false, true, {oEntry::Collection}},
        {true, false, {oEntry::GiveUp, oEntry::QuitToMap}},
        {true, true, {oEntry::QuitToMap}},
    };
    for (const oSCase& rCase : aCases)
    {
        oSPauseFixture f;
        f.m_bChallenge = rCase.m_bChallenge;
        oCQ1PauseMenuGs* pMenu = f.Open(rCase.m_bFromMap);
        for (int i = 0; i < oCQ1PauseMenuGs::EntryCount; ++i)
        {
            const auto eEntry = oEntry(i);
            bool bHidden = false;
            for (oEntry eHidden : rCase.m_vHidden)
                bHidden = bHidden || eHidden == eEntry;
            SCOPED_TRACE(std::string(oCQ1PauseMenuGs::EntryNames[i]) + (rCase.m_bFromMap ? " map" : " play") +
                         (rCase.m_bChallenge ? " challenge" : ""));
            EXPECT_EQ(pMenu->IsEntryShown(eEntry), !bHidden);
            EXPECT_EQ(pMenu->GetEntry(eEntry)->IsVisible(), !bHidden);
            EXPECT_EQ(pMenu->GetEntry(eEntry)->IsEnabled(), !bHidden);
        }
        // The two that act on a press are switched off with their buttons.
        for (oEntry eEntry : {oEntry::GiveUp, oEntry::QuitToMap})
            if (!pMenu->IsEntryShown(eEntry))
                EXPECT_FALSE(pMenu->GetButton(eEntry)->IsEnabled());
        // Resume has the focus, drawn dark with its bar shown; the clock
        // stops only over a chapter, not over the map.
        EXPECT_EQ(pMenu->GetFocused(), oEntry::Resume);
        EXPECT_TRUE(pMenu->GetEntry(oEntry::Resume)->FindDescendant("BG")->IsVisible());
        EXPECT_FLOAT_EQ(pMenu->GetEntry(oEntry::Resume)->FindDescendant("LABEL")->m_oTextColor.m_fR, 0.17f);
        EXPECT_FALSE(pMenu->GetEntry(oEntry::Options)->FindDescendant("BG")->IsVisible());
        // The life cycle is paused in all four cases; what tells the map from a chapter is the HUD
        // feed's flag checked next.
        EXPECT_EQ(f.m_oGame.GetLifeCycle().IsPaused(), true);
        EXPECT_EQ(oQ1HudFeed::GetFlags().m_bMapPause, rCase.m_bFromMap);
        // Walking down from resume skips the entries not offered.
        f.Settle();
        ASSERT_EQ(f.m_oGame.GetTopState(), pMenu);
        // A menu ignores presses in its first update, so an empty one is spent before the first
        // Down.
        f.Fire({});
        pMenu->UpdateNavigation(f.m_oActions);
        f.Fire({oActions::Down});
        pMenu->UpdateNavigation(f.m_oActions);
        f.Fire({oActions::Down});
        pMenu->UpdateNavigation(f.m_oActions);
        // The same two presses end on Collection when it is offered and on Options when it is
        // hidden, which shows that the hidden entry takes up no step.
        const oEntry eExpected = rCase.m_bFromMap ? oEntry::Collection : oEntry::Options;
        const oCUINavigable* pFocus = pMenu->GetMenu()->GetFocus();
        ASSERT_NE(pFocus, nullptr);
        EXPECT_EQ(std::string(pFocus->GetName().GetText()), oCQ1PauseMenuGs::EntryNames[eExpected]);
        pMenu->RequestClose();
        f.Settle();
        EXPECT_FALSE(oQ1HudFeed::GetFlags().m_bMapPause);
    }
}

TEST(oCQ1PauseMenuGs, PressesBeforeTheFirstUpdateAreIgnoredExceptTheGiveUp)
{
    oSPauseFixture f;
    f.m_bChallenge = true;
    // The feed is given the address of this local, which is destroyed before the fixture pops its
    // states, so the test sets the feed back to null at its end.
    oSQ1GameMode oMode;
    oMode.m_iState = oSQ1GameMode::StateRunning;
    oMode.m_bTimeAttack = true;
    oQ1HudFeed::SetGameMode(&oMode);
    oCQ1PauseMenuGs* pMenu = f.Open(false);
    // The press that opened the menu is still seen by the first update.
    f.Fire({oActions::Start, oActions::Cancel});
    pMenu->UpdateNavigation(f.m_oActions);
    EXPECT_TRUE(pMenu->IsStarted());
    EXPECT_FALSE(pMenu->IsFinished());
    // Before the first update: resume and quit to map do nothing, give up
    // ends the challenge and keeps the menu open.
    oCQ1PauseMenuGs* pFresh = nullptr;
    {
        // The first menu has had its update and no longer ignores presses, so a fresh one is
        // needed. Settling first takes the old menu off the stack.
        pMenu->RequestClose();
        f.Settle();
        pFresh = f.Open(false);
    }
    // Set again so that the null check after Give up cannot pass because of something the first
    // menu's closing did.
    oQ1HudFeed::SetGameMode(&oMode);
    pFresh->GetButton(oEntry::Resume)->Press();
    // This entry is shown here, as the menu was not opened from the map, so the press is ignored
    // for want of an update and not because the entry is hidden.
    pFresh->GetButton(oEntry::QuitToMap)->Press();
    EXPECT_FALSE(pFresh->IsFinished());
    EXPECT_EQ(f.m_oGame.GetTopState(), pFresh);
    pFresh->GetButton(oEntry::GiveUp)->Press();
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr);
    EXPECT_FALSE(pFresh->IsFinished());
    // After it, resume closes the menu.
    f.Fire({});
    pFresh->UpdateNavigation(f.m_oActions);
    pFresh->GetButton(oEntry::Resume)->Press();
    EXPECT_TRUE(pFresh->IsFinished());
    oQ1HudFeed::SetGameMode(nullptr);
}

TEST(oCQ1PauseMenuGs, StartOrCancelCloseTheMenuWhichResumesTheSceneAndTheInput)
{
    for (bool bScenePausedBefore : {false, true})
        for (oActions::EAction eClose : {oActions::Start, oActions::Cancel})
        {
            oSPauseFixture f;
            if (bScenePausedBefore)
                f.m_oScene.SetPaused(true);
            oCQ1PauseMenuGs* pMenu = f.Open(false);
            EXPECT_TRUE(f.m_oScene.IsPaused());
            EXPECT_EQ(oGetActiveInputActions().m_uModeMask & oCQ1RootGs::GameplayInputFlag, 0u);
            // Without this empty update the closing press would fall in the first one and be
            // ignored.
            f.Fire({});
            pMenu->UpdateNavigation(f.m_oActions);
            f.Fire({eClose});
            pMenu->UpdateNavigation(f.m_oActions);
            // The consumed mark tells later readers of the same stroke that it has been used.
            EXPECT_TRUE(f.m_aActions[eClose].m_bConsumed);
            EXPECT_TRUE(pMenu->IsFinished());
            f.Settle();
            EXPECT_EQ(f.m_oGame.GetTopState(), f.m_pPlay);
            // A scene already paused when the menu opened is resumed too.
            EXPECT_FALSE(f.m_oScene.IsPaused());
            EXPECT_FALSE(f.m_oGame.GetLifeCycle().IsPaused());
            EXPECT_NE(oGetActiveInputActions().m_uModeMask & oCQ1RootGs::GameplayInputFlag, 0u);
        }
}

TEST(oCQ1PauseMenuGs, TheEntriesOpenTheirMenusAboveTheMenu)
{
    oSPauseFixture f;
    oCQ1PauseMenuGs* pMenu = f.Open(false);
    f.Fire({});
    pMenu->UpdateNavigation(f.m_oActions);
    pMenu->GetButton(oEntry::Options)->Press();
    // The press only leaves the new menu as the pending child; no update runs here, so it is not
    // on the stack yet. The Difficulty press below puts its own menu in the same place.
    auto* pOptions = dynamic_cast<oCQ1GameOptionsMenuGs*>(pMenu->GetPendingChild());
    ASSERT_NE(pOptions, nullptr);
    EXPECT_EQ(pOptions->m_pGameScene, &f.m_oScene);
    EXPECT_TRUE(pOptions->m_bInGame);
    EXPECT_FALSE(pOptions->m_bOfferLanguages);
    pMenu->GetButton(oEntry::Difficulty)->Press();
    auto* pDifficulty = dynamic_cast<oCQ1DifficultySelectMenuGs*>(pMenu->GetPendingChild());
    ASSERT_NE(pDifficulty, nullptr);
    EXPECT_FALSE(pDifficulty->m_bStartOnNormal);
    EXPECT_TRUE(pDifficulty->m_bAnimateChoice);
    EXPECT_TRUE(pDifficulty->m_bShowMainBackground);
    // The quit question is pushed at once; confirmed, it closes the play
    // state and everything above it.
    pMenu->GetButton(oEntry::Quit)->Press();
    auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(f.m_oGame.GetTopState());
    ASSERT_NE(pMessage, nullptr);
    // Calls the stored result handler by hand with its own user pointer, as an answer to the
    // question would; true is the confirmation.
    pMessage->m_oResult.m_pfnResult(pMessage->m_oResult.m_pUser, pMessage, true);
    // Both states are only marked as finished at this point. No update has removed them, so the
    // pointers are still good to read.
    EXPECT_TRUE(f.m_pPlay->IsFinished());
    EXPECT_TRUE(pMenu->IsFinished());
}
