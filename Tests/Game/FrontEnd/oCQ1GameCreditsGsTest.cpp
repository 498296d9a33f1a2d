#include "Game/FrontEnd/oCQ1GameCreditsGs.h"

#include "Kernel/Math/oCIntRect.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Game/Texts/oCGameCredits.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"
#include "oSampleCredits.h"
#include "oSampleMainMenu.h"
#include "oSamplePauseMenuLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Every text one line 20 pixels high, 10 pixels a character.
bool CreditsMeasureMono(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                 float& a_rfHeight)
{
    a_rfWidth = 10.0f * float(std::string(a_pText).size()) * a_fScale;
    a_rfHeight = 20.0f * a_fScale;
    return true;
}
float CreditsMonoLineHeight(const void*)
{
    return 20.0f;
}

// The writer's credits screen and line kinds under a game whose UI desktop
// sits in the UI manager's desktop; the keys reach the credits through the
// legacy bridge's navigation actions.
class oCQ1GameCreditsGsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oSampleWriteMainMenu(m_oTree.Root()));
        ASSERT_TRUE(oSampleWritePauseMenuLevels(m_oTree.Root()));
        ASSERT_TRUE(oSampleWriteCreditsTable(m_oTree.Root()));
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        oSUILabelTextCalls oCalls;
        oCalls.m_pfnMeasure = &CreditsMeasureMono;
        oCalls.m_pfnGetLineHeight = &CreditsMonoLineHeight;
        oSetUILabelTextCalls(&oCalls);
        m_oDesktop.SetSize(1280, 720);
        m_oDesktop.SetInsets(0, 0);
        m_oManager.m_vpDesktops.Add(&m_oDesktop);
        m_pGame = std::make_unique<oCQ1Game>();
        m_pGame->CreateUiDesktop();
        ASSERT_NE(m_pGame->GetUiDesktop(), nullptr);
        m_pGame->RegisterGameCategory(m_oTime);
        m_oScene.Attach(m_pGame.get());
        oCQ1GameScene::SetCurrent(&m_oScene);
        oInputResetKeys();
        m_pBridge = oCQ1LegacyInputBridge::Get();
        ASSERT_NE(m_pBridge, nullptr);
        m_pBridge->RebuildActions();
        m_pBridge->ActivateActions();
        m_uModesBefore = oGetActiveInputActions().m_uModeMask;
    }
    void TearDown() override
    {
        if (m_pGame)
            m_pGame->PopAllStates(m_oTime);
        if (m_pBridge)
            m_pBridge->DeactivateActions();
        oGetActiveInputActions().SetModeMask(m_uModesBefore);
        oInputResetKeys();
        oSetUILabelTextCalls(nullptr);
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
        m_pGame.reset();
        m_oManager.m_vpDesktops.Clear();
        m_oCredits.ReleaseLines();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }

    void AddLine(const char* a_pKey)
    {
        auto* pLine = oTCreateSerializable<oCGameCreditsLine>();
        pLine->m_oText.SetId(oSStringRef(a_pKey));
        m_oCredits.m_vpLines.Add(pLine);
    }
    // Pushed (entered) for its owner over the test's credits.
    oCQ1GameCreditsGs* Push(oCQ1GameCreditsGs::EOwner a_eOwner)
    {
        oCQ1GameCreditsGs* pCredits = oCQ1GameCreditsGs::CreateFor(a_eOwner, m_pGame.get(), &m_oScene);
        EXPECT_NE(pCredits, nullptr);
        if (!pCredits)
            return nullptr;
        pCredits->Setup(m_pGame->GetUiDesktop(), &m_oScene, &m_oCredits);
        EXPECT_TRUE(m_pGame->PushState(m_oTime, pCredits));
        return pCredits;
    }
    void Frame(float a_fDelta = 0.04f)
    {
        m_oTime.m_fDelta = a_fDelta;
        m_oTime.m_fTotal += a_fDelta;
        oGetActiveInputActions().Update(m_oTime.m_fDelta, m_oTime.m_fTotal);
        m_oManager.Update(m_oTime);
        m_pGame->Update(m_oTime);
    }
    void SetKey(std::uint32_t a_uKey, bool a_bDown) { oInputSetKeyDown(a_uKey, a_bDown, 0.04f, m_oTime.m_fTotal + 0.04f); }
    bool IsOnStack(const oIGameState* a_pState) const
    {
        for (const oIGameState* pState = m_pGame->GetTopState(); pState; pState = pState->GetParent())
            if (pState == a_pState)
                return true;
        return false;
    }
    // The name line's height and its label's as the writer's kind has them.
    void NameLineSizes(std::int32_t& a_riLine, std::int32_t& a_riLabel)
    {
        oC2dWindowDescHolder oHolder;
        oCUIWindow* pParent = m_pGame->GetUiDesktop()->GetLayerWindow(oCQ1GameCreditsGs::UiLayerId);
        ASSERT_TRUE(oHolder.LoadWindowDesc(&m_oScene,
                                           oCResourceRef(oSStringRef("Ui"),
                                                         oSStringRef("Menus\\CreditsNameUiDesc.level.ot"), nullptr),
                                           pParent, oCIntRect(0, 0, pParent->GetInnerWidth(), pParent->GetInnerHeight())));
        ASSERT_NE(oHolder.GetRootWindow(), nullptr);
        a_riLine = oHolder.GetRootWindow()->m_iHeight;
        ASSERT_NE(oHolder.FindElement("LABEL"), nullptr);
        a_riLabel = oHolder.FindElement("LABEL")->m_iHeight;
        oHolder.UnloadWindowDesc();
    }

    oCResourcesTestTree m_oTree;
    oSUIManager m_oManager;
    oCUIDesktop m_oDesktop;
    std::unique_ptr<oCQ1Game> m_pGame;
    oCQ1GameScene m_oScene;
    oCQ1LegacyInputBridge* m_pBridge = nullptr;
    oCGameCredits m_oCredits;
    oSTime m_oTime;
    std::uint32_t m_uModesBefore = 0;
};
} // namespace

// Each line takes its kind from its key ("BigTitle" before "Title"); keys
// of no kind take no room. A plain line's label becomes one text height
// (20) tall and the line H + 20 - L; three named lines get 4 x 20 - L more
// and keep their label; two get 4 x 20 + L less, and a line that would be
// negative takes no room instead of pulling the next ones up.
TEST_F(oCQ1GameCreditsGsTest, LinesAreStackedByKindWithTheNamedLinesRoom)
{
    std::int32_t iLine = 0, iLabel = 0;
    NameLineSizes(iLine, iLabel);
    ASSERT_GT(iLine, 0);
    ASSERT_GT(iLabel, 0);
    ASSERT_LT(iLine, 80 + iLabel) << "the short name line must be the negative case";
    struct oSCase
    {
        const char* m_pKey;
        std::int32_t m_iHeight; // -1: skipped
        bool m_bLabelKept;
    };
    const oSCase aCases[] = {
        {"Credits_1_Name", iLine + 20 - iLabel, false},   {"Credits_3_Name", iLine + 80 - iLabel, true},
        {"Credits_4_Name", 0, true},                      {"Credits_2_Name", iLine + 20 - iLabel, false},
        {"Credits_118_Name", iLine + 80 - iLabel, true},  {"Credits_9_Nobody", -1, false},
        {"Credits_65_Name", 0, true},                     {"Credits_64_Name", iLine + 80 - iLabel, true},
        {"Credits_5_Name", iLine + 20 - iLabel, false},
    };
    for (const oSCase& rCase : aCases)
        AddLine(rCase.m_pKey);
    AddLine("Credits_6_BigTitle");
    AddLine("Credits_7_Title");
    oCQ1GameCreditsGs* pCredits = Push(oCQ1GameCreditsGs::EOwner::MainMenu);
    ASSERT_NE(pCredits->GetLineFrame(), nullptr);
    ASSERT_EQ(pCredits->GetLineHolderCount(), m_oCredits.m_vpLines.Count());
    std::int32_t iY = 0;
    for (std::uint32_t i = 0; i < sizeof(aCases) / sizeof(aCases[0]); ++i)
    {
        SCOPED_TRACE(aCases[i].m_pKey);
        const oCUIWindow* pLine = pCredits->GetLineHolder(i)->GetRootWindow();
        if (aCases[i].m_iHeight < 0)
        {
            EXPECT_EQ(pLine, nullptr);
            continue;
        }
        ASSERT_NE(pLine, nullptr);
        EXPECT_EQ(pLine->m_iY, iY);
        EXPECT_EQ(pLine->m_iHeight, aCases[i].m_iHeight);
        EXPECT_EQ(pLine->FindDescendant("LABEL")->m_iHeight, aCases[i].m_bLabelKept ? iLabel : 20);
        iY += pLine->m_iHeight;
    }
    // The title kinds: a big title is not read as a title.
    const std::uint32_t uBig = sizeof(aCases) / sizeof(aCases[0]);
    const oCUIWindow* pBig = pCredits->GetLineHolder(uBig)->GetRootWindow();
    const oCUIWindow* pTitle = pCredits->GetLineHolder(uBig + 1)->GetRootWindow();
    ASSERT_NE(pBig, nullptr);
    ASSERT_NE(pTitle, nullptr);
    EXPECT_GT(pBig->m_iHeight, pTitle->m_iHeight) << "the big title's kind is the tallest";
    EXPECT_EQ(pBig->m_iY, iY);
    EXPECT_EQ(pTitle->m_iY, iY + pBig->m_iHeight);
    EXPECT_EQ(pCredits->GetLineFrame()->m_iHeight, iY + pBig->m_iHeight + pTitle->m_iHeight);
    EXPECT_EQ(pCredits->GetMovingFrame()->m_iHeight,
              pCredits->GetLineFrame()->m_iY + pCredits->GetLineFrame()->m_iHeight);
}

// The owners' switches: the main menu's credits show at once and scroll at
// the first update with their background; the end's credits fade in over
// the screen's fade time, hide "BACKGROUND" and scroll after it. Both fade
// "FADE" out at the end and then close.
TEST_F(oCQ1GameCreditsGsTest, TheOwnersDecideTheFadeInAndTheBackground)
{
    AddLine("Credits_1_Name");
    struct oSCase
    {
        oCQ1GameCreditsGs::EOwner m_eOwner;
        bool m_bFadeIn;
        bool m_bBackground;
    };
    for (const oSCase& rCase : {oSCase{oCQ1GameCreditsGs::EOwner::MainMenu, false, true},
                                oSCase{oCQ1GameCreditsGs::EOwner::EndOfGame, true, false}})
    {
        SCOPED_TRACE(rCase.m_bFadeIn ? "end of game" : "main menu");
        oCQ1GameCreditsGs* pCredits = Push(rCase.m_eOwner);
        EXPECT_EQ(pCredits->m_bFadeIn, rCase.m_bFadeIn);
        EXPECT_EQ(pCredits->m_bShowBackground, rCase.m_bBackground);
        EXPECT_TRUE(pCredits->m_bFadeOutAtEnd);
        ASSERT_NE(pCredits->m_pFade, nullptr);
        const oCUIWindow* pRoot = pCredits->GetHolder().GetRootWindow();
        ASSERT_NE(pRoot, nullptr);
        EXPECT_TRUE(pRoot->IsVisible());
        EXPECT_FLOAT_EQ(pCredits->GetTimer(), rCase.m_bFadeIn ? pRoot->m_fFadeDuration : 0.0f);
        EXPECT_GT(pRoot->m_fFadeDuration, 0.0f);
        const oCUIWindow* pBackground = pCredits->GetHolder().FindElement("BACKGROUND");
        ASSERT_NE(pBackground, nullptr);
        EXPECT_EQ(pBackground->IsVisible(), rCase.m_bBackground);
        const float fTop = pCredits->GetScrollPosition();
        Frame(0.1f);
        if (rCase.m_bFadeIn)
            EXPECT_FLOAT_EQ(pCredits->GetScrollPosition(), fTop) << "held by the fade-in";
        else
            EXPECT_FLOAT_EQ(pCredits->GetScrollPosition(), fTop - 5.0f) << "50 px/s from the first update";
        // Through to the end: "FADE" fades out over its time, then the
        // screen closes.
        for (int i = 0; i < 2000 && pCredits->IsInState(oCGameCreditsGs::oFnState(&oCGameCreditsGs::Scrolling)); ++i)
            Frame(0.1f);
        ASSERT_TRUE(pCredits->IsInState(oCGameCreditsGs::oFnState(&oCGameCreditsGs::Ending)));
        EXPECT_FALSE(pCredits->m_pFade->IsVisible());
        EXPECT_GT(pCredits->m_fEndFadeTime, 0.0f);
        Frame(0.1f);
        EXPECT_TRUE(IsOnStack(pCredits)) << "still fading";
        for (int i = 0; i < 30 && IsOnStack(pCredits); ++i)
            Frame(0.1f);
        EXPECT_FALSE(IsOnStack(pCredits));
    }
}

// "Navigate Down" scrolls at 300 px/s, also with "Navigate Up" held; "Up"
// alone at 10. "Navigate Cancel" during the fade-in does nothing; after it,
// it presses the back button and the credits end.
TEST_F(oCQ1GameCreditsGsTest, TheSpeedsAndTheCancelAfterTheStartDelay)
{
    AddLine("Credits_1_Name");
    AddLine("Credits_2_Name");
    oCQ1GameCreditsGs* pCredits = Push(oCQ1GameCreditsGs::EOwner::EndOfGame);
    ASSERT_NE(pCredits->GetBackButton(), nullptr);
    // Long enough never to reach its end here.
    pCredits->GetMovingFrame()->SetHeight(100000);
    SetKey(oQ1KeyBindings::KeyEscape, true);
    Frame(0.1f);
    SetKey(oQ1KeyBindings::KeyEscape, false);
    Frame(0.1f);
    EXPECT_TRUE(pCredits->IsInState(oCGameCreditsGs::oFnState(&oCGameCreditsGs::Scrolling)))
        << "cancel during the start delay";
    for (int i = 0; i < 20 && pCredits->GetTimer() > 0.0f; ++i)
        Frame(0.1f);
    Frame(0.1f);
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bDown;
        bool m_bUp;
        float m_fSpeed;
    };
    const oSCase aCases[] = {{"none", false, false, 50.0f},
                             {"down", true, false, 300.0f},
                             {"both", true, true, 300.0f},
                             {"up", false, true, 10.0f}};
    for (const oSCase& rCase : aCases)
    {
        SetKey(oQ1KeyBindings::KeyDown, rCase.m_bDown);
        SetKey(oQ1KeyBindings::KeyUp, rCase.m_bUp);
        Frame(0.1f);
        const float fBefore = pCredits->GetScrollPosition();
        Frame(0.1f);
        EXPECT_NEAR(fBefore - pCredits->GetScrollPosition(), 0.1f * rCase.m_fSpeed, 1e-3f) << rCase.m_pWhat;
    }
    SetKey(oQ1KeyBindings::KeyDown, false);
    SetKey(oQ1KeyBindings::KeyUp, false);
    Frame(0.1f);
    SetKey(oQ1KeyBindings::KeyEscape, true);
    Frame(0.1f);
    SetKey(oQ1KeyBindings::KeyEscape, false);
    EXPECT_TRUE(pCredits->IsInState(oCGameCreditsGs::oFnState(&oCGameCreditsGs::Ending))) << "cancel after the delay";
}

// While the credits run, the gameplay (0x4) and interface (0x10) modes are
// on and the bridge is in its credits mode; leaving puts each mode back as
// it was, so that a game below that had gameplay input keeps it.
TEST_F(oCQ1GameCreditsGsTest, TheInputModesGoBackAsTheyWereAtTheStart)
{
    AddLine("Credits_1_Name");
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uModes;
    };
    const oSCase aCases[] = {{"neither", 0u}, {"gameplay", 0x4u}, {"interface", 0x10u}, {"both", 0x14u}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSInputActionList& rInputs = oGetActiveInputActions();
        rInputs.SetModeMask((rInputs.m_uModeMask & ~oCQ1GameCreditsGs::InputModes) | rCase.m_uModes);
        oCQ1GameCreditsGs* pCredits = Push(oCQ1GameCreditsGs::EOwner::MainMenu);
        EXPECT_EQ(rInputs.m_uModeMask & oCQ1GameCreditsGs::InputModes, oCQ1GameCreditsGs::InputModes);
        EXPECT_TRUE(m_pBridge->m_bCreditsMode);
        pCredits->RequestClose();
        for (int i = 0; i < 3 && IsOnStack(pCredits); ++i)
            Frame();
        ASSERT_FALSE(IsOnStack(pCredits));
        EXPECT_EQ(rInputs.m_uModeMask & oCQ1GameCreditsGs::InputModes, rCase.m_uModes);
        EXPECT_FALSE(m_pBridge->m_bCreditsMode);
    }
}

// With the fade-out on but no "FADE" to fade, the end closes at once; with
// the fade-out off too. Without lines the scroll ends at its first update.
TEST_F(oCQ1GameCreditsGsTest, WithoutFadeTheEndClosesAtOnce)
{
    for (bool bFadeOut : {true, false})
    {
        SCOPED_TRACE(bFadeOut ? "fade-out, no FADE" : "no fade-out");
        oCQ1GameCreditsGs* pCredits = Push(oCQ1GameCreditsGs::EOwner::MainMenu);
        pCredits->m_pFade = nullptr;
        pCredits->m_bFadeOutAtEnd = bFadeOut;
        Frame();
        Frame();
        EXPECT_FALSE(IsOnStack(pCredits));
    }
}

// The sample's own credits: eight lines of the written table, their texts
// read from it.
TEST_F(oCQ1GameCreditsGsTest, TheSampleCreditsShowTheirTexts)
{
    oSampleFillCredits(m_oCredits);
    m_oCredits.ResolveLines();
    ASSERT_EQ(m_oCredits.m_vpLines.Count(), 8u);
    oCQ1GameCreditsGs* pCredits = Push(oCQ1GameCreditsGs::EOwner::MainMenu);
    std::vector<std::string> vTexts;
    for (std::uint32_t i = 0; i < pCredits->GetLineHolderCount(); ++i)
        if (const oCUIWindow* pLine = pCredits->GetLineHolder(i)->GetRootWindow())
            vTexts.push_back(pLine->FindDescendant("LABEL")->GetText().GetText());
    ASSERT_EQ(vTexts.size(), 8u);
    EXPECT_EQ(vTexts.front(), "Korvel");
    EXPECT_EQ(vTexts[2], "The engine team");
    EXPECT_EQ(vTexts.back(), "Thank you for playing");
}
