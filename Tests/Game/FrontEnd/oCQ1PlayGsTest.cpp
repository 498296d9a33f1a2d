#include "Game/FrontEnd/oCQ1PlayGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/FrontEnd/oCQ1GameCreditsGs.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oCQ1SaveMenuGs.h"
#include "Game/FrontEnd/oCQ1ShopMenuGs.h"
#include "Game/FrontEnd/oQ1HudFeed.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Engine/Input/oSInputAction.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSCallbackVector.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1LookTransition.h"
#include "oQ1CinematicBarsFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

TEST(oCQ1PlayGs, OnlyTheShopTheLevelSelectorAndTheCreditsLeaveTheGameRunning)
{
    struct oSCase
    {
        const char* m_pcClass;
        bool m_bPauses;
    };
    const oSCase aCases[] = {
        {"oCQ1ShopMenuGs", false},
        {"oCQ1LevelSelectorGs", false},
        {"oCQ1GameCreditsGs", false},
        {"oCGameCreditsGs", true}, // the engine's credits are another class
        {"oCQ1PauseMenuGs", true},
        {"oCQ1SaveMenuGs", true},
        {"oCQ1ModalSystemMessageGs", true},
        {nullptr, true},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oCQ1PlayGs::PausesGame(rCase.m_pcClass), rCase.m_bPauses)
            << (rCase.m_pcClass ? rCase.m_pcClass : "null");
}

// A menu opened above the play state pauses the legacy game until it closes.
TEST(oCQ1PlayGs, AMenuAboveThePlayStatePausesTheGameUntilItCloses)
{
    oCQ1Game oGame;
    oSTime oTime;
    oCQ1PlayGs* pPlay = oMetaNew<oCQ1PlayGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pPlay));
    EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
    auto* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
    pMenu->RequestClose();
    for (int i = 0; i < 3; ++i)
        oGame.Update(oTime);
    EXPECT_EQ(oGame.GetTopState(), pPlay);
    EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
    oGame.PopAllStates(oTime);
    EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
}

namespace
{
// The saves requests that start, as "<kind> <slot>".
struct oSRequestLog
{
    std::vector<std::string> m_vsLog;
    void OnStarted(oSSaveRequest* a_pRequest)
    {
        m_vsLog.push_back(std::string(a_pRequest->m_eKind == oESaveRequestKind::Apply         ? "apply"
                                      : a_pRequest->m_eKind == oESaveRequestKind::Synchronise ? "capture"
                                      : a_pRequest->m_eKind == oESaveRequestKind::Save        ? "save"
                                                                                              : "other") +
                          " " + std::to_string(a_pRequest->m_iSlot));
    }
};

// A game with a scene whose saves context answers at once, made current.
struct oSPlayFixture
{
    oCQ1Game m_oGame;
    oCQ1GameScene m_oScene;
    oSTime m_oTime;
    oSRequestLog m_oLog;

    oSPlayFixture()
    {
        m_oScene.Attach(&m_oGame);
        oCQ1GameScene::SetCurrent(&m_oScene);
        oSubscribeCallback(Saves()->m_vRequestStarted, &m_oLog, &oSCallback::CallMethod<&oSRequestLog::OnStarted, oSRequestLog>);
    }
    ~oSPlayFixture()
    {
        m_oGame.PopAllStates(m_oTime);
        oRemoveCallback(Saves()->m_vRequestStarted, oSCallback::Bind<&oSRequestLog::OnStarted>(&m_oLog));
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
    }
    oCSavesSceneContext* Saves() { return m_oScene.GetSavesContext(); }
    oCQ1PlayGs* Push(bool a_bLoad, bool a_bContinue)
    {
        auto* pPlay = oMetaNew<oCQ1PlayGs>();
        pPlay->m_pScene = &m_oScene;
        pPlay->m_bLaunchLoad = a_bLoad;
        pPlay->m_bLaunchContinue = a_bContinue;
        EXPECT_TRUE(m_oGame.PushState(m_oTime, pPlay));
        return pPlay;
    }
};

class oCPlayTestCommandLine
{
public:
    explicit oCPlayTestCommandLine(std::vector<const char*> a_vArgs) : m_vArgs(std::move(a_vArgs))
    {
        m_vArgs.insert(m_vArgs.begin(), "Korvel");
        m_oLine.Set(static_cast<int>(m_vArgs.size()), m_vArgs.data());
        m_pPrevious = oGetCommandLine();
        oSetCommandLine(&m_oLine);
    }
    ~oCPlayTestCommandLine() { oSetCommandLine(m_pPrevious); }

private:
    std::vector<const char*> m_vArgs;
    oSCommandLine m_oLine;
    const oSCommandLine* m_pPrevious = nullptr;
};
} // namespace

// The launch mode picks the slots restored and captured and the legacy
// start level; the automatic loop starts on level 0 whatever the mode.
TEST(oCQ1PlayGs, TheLaunchModeRestoresCapturesAndPicksTheStartLevel)
{
    struct oSCase
    {
        const char* m_pcWhat;
        bool m_bLoad;
        bool m_bContinue;
        const char* m_pcSwitch;
        std::vector<std::string> m_vsRequests;
        int m_iLevel;
        bool m_bTutorial;
    };
    const oSCase aCases[] = {
        {"new game", false, false, nullptr, {}, 1, false},
        {"continue", false, true, nullptr, {"apply 0"}, 7, false},
        {"load", true, false, nullptr, {"apply 5", "capture 0"}, 7, true},
        {"-loopLevel", true, false, "-loopLevel", {}, 0, false},
        {"-exportAllData", false, false, "-exportAllData", {}, 0, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCPlayTestCommandLine oLine(rCase.m_pcSwitch ? std::vector<const char*>{rCase.m_pcSwitch}
                                                     : std::vector<const char*>{});
        oSPlayFixture oFixture;
        oFixture.Saves()->SetCurrentSlot(5);
        oCQ1PlayGs* pPlay = oFixture.Push(rCase.m_bLoad, rCase.m_bContinue);
        EXPECT_EQ(oFixture.m_oLog.m_vsLog, rCase.m_vsRequests) << rCase.m_pcWhat;
        EXPECT_EQ(pPlay->GetStartLevel(), rCase.m_iLevel) << rCase.m_pcWhat;
        EXPECT_EQ(pPlay->IsAutoLoop(), rCase.m_pcSwitch != nullptr) << rCase.m_pcWhat;
        EXPECT_FALSE(pPlay->m_bLaunchContinue) << rCase.m_pcWhat;
        EXPECT_EQ(oFixture.m_oScene.IsTutorialShown(3), rCase.m_bTutorial) << rCase.m_pcWhat;
        EXPECT_EQ(oCQ1PlayGs::GetInstance(), pPlay);
        oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
        EXPECT_EQ(oCQ1PlayGs::GetInstance(), nullptr);
    }
}

// From a chapter level a jump stays in it (sectors 0 to 19) or goes to any
// level; from elsewhere it never goes back to the level just left.
TEST(oCQ1PlayGs, TheAutomaticLoopsJumpsCoverEveryTargetButTheLevelLeft)
{
    oSRand(7);
    for (int iFrom : {0, 3, 7, 8})
    {
        std::set<std::pair<int, int>> oSeen;
        for (int i = 0; i < 2000; ++i)
        {
            const oCQ1PlayGs::oSAutoLoopJump oJump = oCQ1PlayGs::ChooseAutoLoopJump(iFrom);
            ASSERT_GE(oJump.m_iLevel, 0);
            ASSERT_LE(oJump.m_iLevel, 8);
            if (oJump.m_iLevel == iFrom && iFrom >= 1 && iFrom <= 6)
            {
                ASSERT_GE(oJump.m_iSector, 0);
                ASSERT_LT(oJump.m_iSector, 20);
            }
            else
            {
                ASSERT_EQ(oJump.m_iSector, 0) << iFrom;
            }
            if (iFrom < 1 || iFrom > 6)
            {
                ASSERT_NE(oJump.m_iLevel, iFrom);
            }
            oSeen.insert({oJump.m_iLevel, oJump.m_iSector});
        }
        // A chapter: its 20 sectors and the 9 levels at sector 0 (its own
        // sector 0 counted once); elsewhere the 8 other levels.
        EXPECT_EQ(oSeen.size(), iFrom == 3 ? 28u : 8u) << iFrom;
    }
}

// With "-loopLevel" a level that came in arms the jump; it happens only
// once more than 2 s have passed, then waits for the next level.
TEST(oCQ1PlayGs, TheAutomaticLoopJumpsOnlyAfterTwoSecondsInALevel)
{
    oCPlayTestCommandLine oLine({"-loopLevel"});
    oSPlayFixture oFixture;
    oCQ1PlayGs* pPlay = oFixture.Push(false, false);
    EXPECT_FALSE(pPlay->IsAutoLoopArmed());
    oCQ1LevelFlow::Get().OnLegacyLevelStarted(0);
    EXPECT_TRUE(pPlay->IsAutoLoopArmed());
    float fTime = 0.0f;
    for (float fDelta : {1.5f, 0.5f})
    {
        fTime += fDelta;
        oFixture.m_oGame.Update(oSTime{fDelta, fTime});
        EXPECT_TRUE(pPlay->IsAutoLoopArmed()) << fTime;
        EXPECT_EQ(pPlay->GetStartLevel(), 0);
    }
    oFixture.m_oGame.Update(oSTime{0.1f, fTime + 0.1f});
    EXPECT_TRUE(pPlay->IsAutoLoopArmed()) << "2 s exactly is not past";
    oFixture.m_oGame.Update(oSTime{0.1f, fTime + 0.2f});
    EXPECT_FALSE(pPlay->IsAutoLoopArmed());
    EXPECT_NE(pPlay->GetStartLevel(), 0) << "never back to the level left";
    EXPECT_FLOAT_EQ(pPlay->GetAutoLoopTime(), 0.1f);
}

// Only the first end-of-game report counts; a refused end-of-game save
// closes the play state at once, an accepted one once the save is written.
TEST(oCQ1PlayGs, TheEndOfGameSaveClosesThePlayState)
{
    for (bool bSaved : {false, true})
    {
        oSPlayFixture oFixture;
        oCQ1PlayGs* pPlay = oFixture.Push(false, false);
        // The save's requests wait: the test ends them itself.
        oFixture.Saves()->SetAcceptingRequests(false);
        pPlay->OnEndOfGame();
        EXPECT_TRUE(pPlay->IsEndOfGame());
        EXPECT_FALSE(pPlay->IsPauseAllowed());
        pPlay->OnSaveMenuClosed(bSaved);
        EXPECT_FALSE(pPlay->IsEndOfGame());
        pPlay->OnEndOfGame();
        EXPECT_FALSE(pPlay->IsEndOfGame()) << "a second report is ignored";
        EXPECT_EQ(pPlay->IsFinished(), !bSaved);
        EXPECT_EQ(pPlay->IsWaitingForEndSave(), bSaved);
        if (!bSaved)
            continue;
        // Another request's end does not close it; the save's does.
        oSSaveRequest oLoad;
        oLoad.m_eKind = oESaveRequestKind::Load;
        EXPECT_TRUE(oCallAllReentrant(oFixture.Saves()->m_vRequestFinished, &oLoad));
        EXPECT_FALSE(pPlay->IsFinished());
        oSSaveRequest oSave;
        oSave.m_eKind = oESaveRequestKind::Save;
        EXPECT_TRUE(oCallAllReentrant(oFixture.Saves()->m_vRequestFinished, &oSave));
        EXPECT_TRUE(pPlay->IsFinished());
        EXPECT_FALSE(pPlay->IsWaitingForEndSave());
    }
}

// The end-of-game save's one-shot handler goes when the play state leaves:
// a save that ends after it has gone must not reach it.
TEST(oCQ1PlayGs, TheEndOfGameSaveHandlerGoesWithThePlayState)
{
    oSPlayFixture oFixture;
    oCQ1PlayGs* pPlay = oFixture.Push(false, false);
    oFixture.Saves()->SetAcceptingRequests(false);
    pPlay->OnEndOfGame();
    pPlay->OnSaveMenuClosed(true);
    ASSERT_TRUE(pPlay->IsWaitingForEndSave());
    oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
    oSSaveRequest oSave;
    oSave.m_eKind = oESaveRequestKind::Save;
    EXPECT_TRUE(oCallAllReentrant(oFixture.Saves()->m_vRequestFinished, &oSave));
}

// The HUD forwarding reaches the HUD's calls only with a scene; the
// indicator group follows the look.
TEST(oCQ1PlayGs, TheHudIsForwardedOnlyWithAScene)
{
    EXPECT_STREQ(oCQ1PlayGs::IndicatorGroupFor(false, false), "REMASTER");
    EXPECT_STREQ(oCQ1PlayGs::IndicatorGroupFor(false, true), "REMASTER");
    EXPECT_STREQ(oCQ1PlayGs::IndicatorGroupFor(true, true), "ORIGINAL_FOR_TMP_VERTICAL_BLACK_BARS");
    EXPECT_STREQ(oCQ1PlayGs::IndicatorGroupFor(true, false), "ORIGINAL");
    static std::vector<std::string> s_vsHud;
    oCQ1PlayGs::oSHudCalls& rCalls = oCQ1PlayGs::GetHudCalls();
    const oCQ1PlayGs::oSHudCalls oKept = rCalls;
    rCalls.m_pfnShowIndicatorGroup = [](oCQ1GameScene*, const char* a_pGroup) { s_vsHud.push_back(a_pGroup); };
    rCalls.m_pfnHideIndicatorGroups = [](oCQ1GameScene*) { s_vsHud.push_back("hide groups"); };
    rCalls.m_pfnShowHud = [](oCQ1GameScene*, bool a_bShow, bool) { s_vsHud.push_back(a_bShow ? "show" : "hide"); };
    {
        oSPlayFixture oFixture;
        oCQ1PlayGs* pPlay = oFixture.Push(false, false);
        auto* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
        ASSERT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, new oCUIWindow));
        ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, pMenu));
        EXPECT_TRUE(oFixture.m_oScene.IsPaused());
        EXPECT_TRUE(oFixture.m_oGame.GetLifeCycle().IsPaused());
        pMenu->RequestClose();
        for (int i = 0; i < 3; ++i)
            oFixture.m_oGame.Update(oFixture.m_oTime);
        EXPECT_EQ(oFixture.m_oGame.GetTopState(), pPlay);
    }
    EXPECT_EQ(s_vsHud, (std::vector<std::string>{"REMASTER", "hide", "show", "hide groups"}));
    s_vsHud.clear();
    oCQ1PlayGs oAlone;
    oAlone.SetHudVisible(true, false);
    EXPECT_TRUE(s_vsHud.empty());
    rCalls = oKept;
}

// Leaving stops the pad motors the game left running.
TEST(oCQ1PlayGs, LeavingStopsThePadVibrations)
{
    oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get();
    ASSERT_NE(pBridge, nullptr);
    static std::vector<float> s_vPlayMotorSpeeds;
    s_vPlayMotorSpeeds.clear();
    oCQ1LegacyInputBridge::oSQueries oQueries = oCQ1LegacyInputBridge::DefaultQueries();
    oQueries.m_pfnSceneTime = [] { return 0.0f; };
    oQueries.m_pfnHasPad = [] { return true; };
    oQueries.m_pfnSetMotor = [](std::uint32_t, float a_fSpeed) { s_vPlayMotorSpeeds.push_back(a_fSpeed); };
    pBridge->SetQueries(oQueries);
    {
        oSPlayFixture oFixture;
        oFixture.Push(false, false);
        pBridge->StartVibration(0, 10.0f, 0.5f);
        pBridge->UpdateVibrations();
        ASSERT_FALSE(pBridge->GetVibrations().empty());
        oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
        EXPECT_TRUE(pBridge->GetVibrations().empty());
        ASSERT_FALSE(s_vPlayMotorSpeeds.empty());
        EXPECT_EQ(s_vPlayMotorSpeeds.back(), 0.0f) << "the motor stopped";
    }
    pBridge->StopAllVibrations();
    pBridge->SetQueries(oCQ1LegacyInputBridge::DefaultQueries());
}

// When the credits of the end close, gameplay input is on again and the
// end-of-game save menu opens on the current slot.
TEST(oCQ1PlayGs, TheEndCreditsClosingTurnsGameplayInputBackOn)
{
    oSPlayFixture oFixture;
    oCQ1PlayGs* pPlay = oFixture.Push(false, false);
    oFixture.Saves()->SetCurrentSlot(4);
    pPlay->OnEndOfGame();
    // The end's credits: faded in, faded out, without their background.
    auto* pEndCredits = dynamic_cast<oCQ1GameCreditsGs*>(pPlay->GetPendingChild());
    ASSERT_NE(pEndCredits, nullptr);
    EXPECT_TRUE(pEndCredits->m_bFadeIn);
    EXPECT_TRUE(pEndCredits->m_bFadeOutAtEnd);
    EXPECT_FALSE(pEndCredits->m_bShowBackground);
    oMetaDelete(pPlay->GetPendingChild());
    pPlay->SetPendingChild(nullptr);
    oGetActiveInputActions().SetModeBits(oCQ1RootGs::GameplayInputFlag, false);
    // The credits' place: a plain menu above, closed.
    auto* pCredits = oMetaNew<oCQ1DifficultySelectMenuGs>();
    ASSERT_TRUE(pCredits->GetHolder().AttachWindow(nullptr, new oCUIWindow));
    ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, pCredits));
    pCredits->RequestClose();
    for (int i = 0; i < 3 && oFixture.m_oGame.GetTopState() != pPlay; ++i)
        oFixture.m_oGame.Update(oFixture.m_oTime);
    EXPECT_NE(oGetActiveInputActions().m_uModeMask & oCQ1RootGs::GameplayInputFlag, 0u);
    EXPECT_TRUE(pPlay->IsPauseAllowed());
    auto* pSave = dynamic_cast<oCQ1SaveMenuGs*>(pPlay->GetPendingChild());
    ASSERT_NE(pSave, nullptr);
    EXPECT_TRUE(pSave->m_bSaveMode);
    EXPECT_EQ(pSave->m_uSelectedSlot, 4u);
}

// A play state's start clears the scene's legacy-stopping mark; credits of
// the end that close while the legacy game is stopping (the game popping
// every state) open no end-of-game save.
TEST(oCQ1PlayGs, EndCreditsClosedWhileTheLegacyGameStopsSaveNothing)
{
    oSPlayFixture oFixture;
    oFixture.m_oScene.SetLegacyStopping(true);
    oCQ1PlayGs* pPlay = oFixture.Push(false, false);
    EXPECT_FALSE(oFixture.m_oScene.IsLegacyStopping());
    pPlay->OnEndOfGame();
    oMetaDelete(pPlay->GetPendingChild());
    pPlay->SetPendingChild(nullptr);
    auto* pCredits = oMetaNew<oCQ1DifficultySelectMenuGs>();
    ASSERT_TRUE(pCredits->GetHolder().AttachWindow(nullptr, new oCUIWindow));
    ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, pCredits));
    oFixture.m_oScene.SetLegacyStopping(true);
    pCredits->RequestClose();
    for (int i = 0; i < 3 && oFixture.m_oGame.GetTopState() != pPlay; ++i)
        oFixture.m_oGame.Update(oFixture.m_oTime);
    ASSERT_EQ(oFixture.m_oGame.GetTopState(), pPlay);
    EXPECT_EQ(pPlay->GetPendingChild(), nullptr) << "no save menu";
    // The game's own pop marks the scene.
    oFixture.m_oScene.SetLegacyStopping(false);
    oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
    EXPECT_TRUE(oFixture.m_oScene.IsLegacyStopping());
}

// The legacy interface's requests reach the running play state: the shop's
// opening pushes the shop menu over that shop hook, and a world map's
// selector request pushes the level selector at the next update, also
// when the map asked before the play state entered; the map's departure
// first leaves the request unanswered.
TEST(oCQ1PlayGs, TheShopAndTheLevelSelectorRequestsPushTheirMenus)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bShop;
        bool m_bRequestBeforeEnter;
        bool m_bMapGone;
        const char* m_pTopClass;
    };
    const oSCase aCases[] = {
        {"shop", true, false, false, "oCQ1ShopMenuGs"},
        {"selector asked while playing", false, false, false, "oCQ1LevelSelectorGs"},
        {"selector asked before the play state", false, true, false, "oCQ1LevelSelectorGs"},
        {"map gone before the update", false, false, true, "oCQ1PlayGs"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSPlayFixture oFixture;
        CKHkTorvikShop oShop;
        int iMap = 0;
        if (rCase.m_bRequestBeforeEnter)
            oQ1HudFeed::RequestLevelSelector(&iMap);
        oCQ1PlayGs* pPlay = oFixture.Push(false, false);
        oFixture.m_oGame.Update(oFixture.m_oTime);
        // A request kept from before is answered at the first update.
        if (!rCase.m_bRequestBeforeEnter)
            ASSERT_EQ(oFixture.m_oGame.GetTopState(), pPlay);
        if (rCase.m_bShop)
            oQ1HudFeed::RequestShop(static_cast<IKBaseClass*>(&oShop));
        else if (!rCase.m_bRequestBeforeEnter)
            oQ1HudFeed::RequestLevelSelector(&iMap);
        if (rCase.m_bMapGone)
            oQ1HudFeed::CloseLevelSelector();
        oFixture.m_oGame.Update(oFixture.m_oTime);
        const oIGameState* pTop = oFixture.m_oGame.GetTopState();
        ASSERT_NE(pTop, nullptr);
        EXPECT_STREQ(pTop->GetMetaClass()->GetName().GetText(), rCase.m_pTopClass);
        if (const auto* pMenu = rCase.m_bShop ? dynamic_cast<const oCQ1ShopMenuGs*>(pTop) : nullptr)
        {
            EXPECT_EQ(pMenu->m_pShop, &oShop);
        }
        oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
        if (oQ1HudFeed::GetLevelSelectorData())
            oQ1HudFeed::CloseLevelSelector();
    }
}

// A cinematic's bars hold the player's control: the gameplay input goes off
// while they show with nothing above the play state, comes back once they
// go, and a menu opened and closed over them does not hand it back early.
TEST(oCQ1PlayGs, ACinematicsBarsHoldThePlayersControlUntilTheyGo)
{
    oSInputActionList& rInput = oGetActiveInputActions();
    const std::uint32_t uKeptMask = rInput.m_uModeMask;
    const auto GameplayOn = [&] { return (rInput.m_uModeMask & oCQ1RootGs::GameplayInputFlag) != 0; };
    {
        oSPlayFixture oFixture;
        oCQ1PlayGs* pPlay = oFixture.Push(false, false);
        oSQ1CinematicBars oBars;
        rInput.SetModeBits(oCQ1RootGs::GameplayInputFlag, true);
        pPlay->UpdateCinematicControl();
        EXPECT_TRUE(GameplayOn()) << "no bars, the control stays";
        ASSERT_TRUE(oBars.Show());
        pPlay->UpdateCinematicControl();
        EXPECT_FALSE(GameplayOn()) << "the bars take the control";
        EXPECT_TRUE(pPlay->IsControlHeldByCinematic());
        // A state above that closes turns the gameplay input on as it goes;
        // the bars still show, so the next frame takes it again.
        rInput.SetModeBits(oCQ1RootGs::GameplayInputFlag, true);
        pPlay->UpdateCinematicControl();
        EXPECT_FALSE(GameplayOn()) << "the bars keep the control";
        oBars.Hide();
        pPlay->UpdateCinematicControl();
        EXPECT_TRUE(GameplayOn()) << "the bars gone, the control is back";
        EXPECT_FALSE(pPlay->IsControlHeldByCinematic());
        // Held when the play state leaves: it hands the control back.
        ASSERT_TRUE(oBars.Show());
        pPlay->UpdateCinematicControl();
        EXPECT_FALSE(GameplayOn());
        oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
        EXPECT_TRUE(GameplayOn()) << "the play state gone, the control is back";
    }
    rInput.SetModeMask(uKeptMask);
}
