#include "Game/FrontEnd/oCQ1BasicHud.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCIntRect.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/Ui/Game/oCUIVfxWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/Vfx/Effects/oCVfxParticleRuntime.h"
#include "Engine/Vfx/Effects/oCVfxParticleSettings.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "oSampleHudLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <initializer_list>
#include <string>
#include <utility>

namespace
{
// Serializables go back through their meta class.
struct oSSerializableDeleter
{
    void operator()(oISerializable* a_pObject) const { oDestroySerializable(a_pObject); }
};

// The writer's HUD screen built over a 1280 x 720 area.
class oCQ1BasicHudTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oQ1LegacyInterface::SetCurrent(oSQ1LegacyInterface());
        oGetQ1LookTransition().m_bOriginalLookAsked = false;
        m_pScreen.reset(oSampleNewHudScreen());
        ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
    }
    void TearDown() override { m_oHud.Release(); }

    // Which of the six pictures each life of a look shows ("5" full).
    std::string Lives(std::uint32_t a_uLook = oCQ1BasicHud::LookRemaster) const
    {
        std::string sOut;
        const oCUIWindow* pFrame = m_oHud.GetLook(a_uLook).m_pLifeFrame;
        for (const oCUIWindow* pLife : pFrame->GetChildren())
        {
            if (!pLife->IsVisible())
                continue; // the model
            char cShown = '-';
            for (const oCUIWindow* pPicture : pLife->GetChildren())
                if (pPicture->IsVisible())
                    cShown = pPicture->GetName().GetText()[0];
            sOut += cShown;
        }
        return sOut;
    }

    std::unique_ptr<oC2dWindowDescGo, oSSerializableDeleter> m_pScreen;
    oCQ1BasicHud m_oHud;
};
} // namespace

TEST_F(oCQ1BasicHudTest, BindFindsTheThreeLookGroupsAndStartsEmpty)
{
    ASSERT_NE(m_oHud.GetHudRoot(), nullptr);
    EXPECT_FALSE(m_oHud.GetHudRoot()->IsVisible());
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
    {
        const oCQ1BasicHud::oSLookGroup& rGroup = m_oHud.GetLook(u);
        ASSERT_NE(rGroup.m_pLook, nullptr) << u;
        EXPECT_NE(rGroup.m_pLifeTemplate, nullptr) << u;
        EXPECT_NE(rGroup.m_pCollectibleLabel, nullptr) << u;
        EXPECT_TRUE(rGroup.m_pLook->IsDescendantOf(m_oHud.GetHudRoot()));
        for (const oCUIWindow* pSide : rGroup.m_apSides)
        {
            ASSERT_NE(pSide, nullptr);
            EXPECT_FALSE(pSide->IsVisible());
        }
        EXPECT_EQ(Lives(u), "") << "no lives";
    }
    EXPECT_TRUE(m_oHud.HasSubtitles());
    for (std::uint32_t u = 0; u < 3; ++u)
    {
        ASSERT_NE(m_oHud.GetSubtitleLabel(u), nullptr);
        EXPECT_EQ(m_oHud.GetSubtitleLabel(u)->m_pCharFilter, &m_oHud.GetTextHooks()) << "the icon hooks";
    }
    EXPECT_EQ(m_oHud.GetTextHooks().m_pModifier, &m_oHud.GetTextRectModifier());
    EXPECT_FALSE(m_oHud.GetDeathScreen()->IsVisible());
}

// Shown in the remaster look: its four sides, no legacy side; a cinematic
// keeps only the remaster "TOP".
TEST_F(oCQ1BasicHudTest, ShowHudShowsTheCurrentLookOnly)
{
    m_oHud.ShowHud(true, false, false);
    EXPECT_TRUE(m_oHud.GetHudRoot()->IsVisible());
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        for (std::uint32_t s = 0; s < 4; ++s)
            EXPECT_EQ(m_oHud.GetLook(u).m_apSides[s]->IsVisible(), u == oCQ1BasicHud::LookRemaster) << u << s;
    m_oHud.ShowHud(false, false, true);
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        for (std::uint32_t s = 0; s < 4; ++s)
            EXPECT_EQ(m_oHud.GetLook(u).m_apSides[s]->IsVisible(), u == oCQ1BasicHud::LookRemaster && s == 0);
    // The legacy look without a settings profile has no black bars.
    oGetQ1LookTransition().m_bOriginalLookAsked = true;
    m_oHud.ShowHud(true, true, false);
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        EXPECT_EQ(m_oHud.GetLook(u).m_apSides[0]->IsVisible(), u == oCQ1BasicHud::LookOriginal) << u;
    oGetQ1LookTransition().m_bOriginalLookAsked = false;
    m_oHud.ShowHud(false, true, false);
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        EXPECT_FALSE(m_oHud.GetLook(u).m_apSides[0]->IsVisible());
}

// Lives 0, 13, 15 and 30 points over 3 lives of 5: each life shows
// min(points left, 5), more points than the lives hold fill every life.
TEST_F(oCQ1BasicHudTest, LivesShowTheirPointsLifeByLife)
{
    struct oSCase
    {
        float m_fPoints;
        std::int32_t m_iLives;
        const char* m_pShown;
    };
    const oSCase aCases[] = {{0.0f, 3, "000"}, {13.0f, 3, "553"}, {15.0f, 3, "555"}, {30.0f, 3, "555"},
                             {7.0f, 2, "52"},  {5.0f, 0, ""},     {2.5f, 1, "3"}};
    for (const oSCase& rCase : aCases)
    {
        m_oHud.Release();
        ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
        m_oHud.SetLives(rCase.m_fPoints, 5, rCase.m_iLives, true, 0.0f);
        for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
            EXPECT_EQ(Lives(u), rCase.m_pShown) << rCase.m_fPoints << " points, " << rCase.m_iLives << " lives";
    }
}

// The lives stand side by side, each after the previous one's width and the
// separator's.
TEST_F(oCQ1BasicHudTest, LifeCopiesAreLaidSideBySide)
{
    m_oHud.SetLives(15.0f, 5, 3, true, 0.0f);
    const oCQ1BasicHud::oSLookGroup& rGroup = m_oHud.GetLook(oCQ1BasicHud::LookRemaster);
    ASSERT_EQ(rGroup.m_vpLives.Count(), 3u);
    const oCUIWindow* pFirst = rGroup.m_vpLives[0];
    const oCUIWindow* pSecond = rGroup.m_vpLives[1];
    const oCUIWindow* pThird = rGroup.m_vpLives[2];
    EXPECT_GT(pFirst->m_iWidth, 0);
    const std::int32_t iStep = pSecond->m_iX - pFirst->m_iX;
    EXPECT_GT(iStep, pFirst->m_iWidth) << "the separator's width lies between them";
    EXPECT_EQ(pThird->m_iX - pSecond->m_iX, iStep);
    m_oHud.SetLives(15.0f, 5, 1, true, 0.0f);
    EXPECT_EQ(rGroup.m_vpLives.Count(), 1u);
}

// Points rise 6 per second towards the target (3 more take half a second)
// and fall at once.
TEST_F(oCQ1BasicHudTest, PointsRiseOverTimeAndDropAtOnce)
{
    m_oHud.SetLives(5.0f, 5, 3, true, 0.0f);
    EXPECT_EQ(Lives(), "500");
    m_oHud.SetLives(8.0f, 5, 3, true, 0.25f);
    EXPECT_FLOAT_EQ(m_oHud.GetDisplayedPoints(), 6.5f);
    EXPECT_EQ(Lives(), "520") << "6.5 shows as 7";
    m_oHud.SetLives(8.0f, 5, 3, true, 0.25f);
    EXPECT_FLOAT_EQ(m_oHud.GetDisplayedPoints(), 8.0f);
    EXPECT_EQ(Lives(), "530");
    m_oHud.SetLives(8.0f, 5, 3, true, 1.0f);
    EXPECT_FLOAT_EQ(m_oHud.GetDisplayedPoints(), 8.0f) << "never past the target";
    m_oHud.SetLives(1.0f, 5, 3, true, 0.0f);
    EXPECT_FLOAT_EQ(m_oHud.GetDisplayedPoints(), 1.0f);
    EXPECT_EQ(Lives(), "100");
}

TEST_F(oCQ1BasicHudTest, CollectiblesWriteTheirCountAndFollowPulseOrShown)
{
    const oCQ1BasicHud::oSLookGroup& rGroup = m_oHud.GetLook(oCQ1BasicHud::LookOriginal);
    m_oHud.SetCollectibles(42, false, false);
    EXPECT_STREQ(rGroup.m_pCollectibleLabel->GetText().GetText(), "42");
    EXPECT_FALSE(rGroup.m_pCollectibleFrame->IsVisible());
    m_oHud.SetCollectibles(42, true, false);
    EXPECT_TRUE(rGroup.m_pCollectibleFrame->IsVisible());
    m_oHud.SetCollectibles(0, false, true);
    EXPECT_STREQ(rGroup.m_pCollectibleLabel->GetText().GetText(), "0");
    EXPECT_TRUE(rGroup.m_pCollectibleFrame->IsVisible());
}

// The death screen waits 5 s of death; a revival at 4 s resets the hold.
TEST_F(oCQ1BasicHudTest, DeathScreenShowsAfterFiveSecondsOnly)
{
    for (int i = 0; i < 4; ++i)
        m_oHud.ShowDeathScreen(true, false, 1.0f);
    EXPECT_FALSE(m_oHud.GetDeathScreen()->IsVisible());
    m_oHud.ShowDeathScreen(false, false, 1.0f);
    EXPECT_FLOAT_EQ(m_oHud.GetDeathScreenTime(), 0.0f);
    for (int i = 0; i < 5; ++i)
        m_oHud.ShowDeathScreen(true, false, 1.0f);
    EXPECT_FALSE(m_oHud.GetDeathScreen()->IsVisible()) << "5 s is not past 5 s";
    m_oHud.ShowDeathScreen(true, false, 0.1f);
    EXPECT_TRUE(m_oHud.GetDeathScreen()->IsVisible());
    m_oHud.ShowDeathScreen(false, false, 0.1f);
    EXPECT_FALSE(m_oHud.GetDeathScreen()->IsVisible());
    m_oHud.ShowDeathScreen(true, true, 0.0f);
    EXPECT_TRUE(m_oHud.GetDeathScreen()->IsVisible()) << "forced";
}

// The combo fill chases its target at (distance x 69/14 + 1/14) per second
// and stops within 0.001; a new target mid-way recomputes the speed.
TEST_F(oCQ1BasicHudTest, ComboFillChasesItsTarget)
{
    m_oHud.SetCombo(0.0f, true, false, false, 0, 0.0f);
    m_oHud.SetCombo(1.0f, true, false, false, 0, 0.1f);
    EXPECT_NEAR(m_oHud.GetComboSpeed(), 4.928571f + 0.071428575f, 1e-5f);
    EXPECT_NEAR(m_oHud.GetDisplayedCombo(), 0.5f, 1e-5f);
    m_oHud.SetCombo(1.0f, true, false, false, 0, 0.05f);
    EXPECT_NEAR(m_oHud.GetDisplayedCombo(), 0.75f, 1e-5f) << "the speed stays for the same target";
    m_oHud.SetCombo(0.8f, true, false, false, 0, 0.0f);
    EXPECT_NEAR(m_oHud.GetComboSpeed(), 0.05f * 4.928571f + 0.071428575f, 1e-5f);
    m_oHud.SetCombo(0.8f, true, false, false, 0, 10.0f);
    EXPECT_FLOAT_EQ(m_oHud.GetDisplayedCombo(), 0.8f) << "never past the target";
    m_oHud.SetCombo(0.8005f, true, false, false, 0, 1.0f);
    EXPECT_FLOAT_EQ(m_oHud.GetComboSpeed(), 0.0f) << "within 0.001 nothing moves";
}

// A combo target far past the gauge (a legacy value over a tiny maximum)
// is the full gauge: the chase stays finite and the effect's place is a
// number of pixels.
TEST(oCQ1BasicHud, ComboTargetPastTheGaugeIsAFullGauge)
{
    oC2dElementDesc oRoot;
    oRoot.m_sName = oCString("HUD");
    auto fnAdd = [](oC2dElementDesc& a_rParent, oIMetaClass* a_pClass, const char* a_pName)
    {
        oC2dElementDesc* pChild = a_rParent.AddNewChild(a_pClass);
        pChild->m_sName = oCString(a_pName);
        return pChild;
    };
    oC2dElementDesc* pLook = fnAdd(*fnAdd(oRoot, oC2dElementDesc::GetStaticMetaClass(), "HUD_ROOT"),
                                   oC2dElementDesc::GetStaticMetaClass(), "REMASTER");
    fnAdd(*pLook, oCUIGaugeDesc::GetStaticMetaClass(), "COMBO_GAUGE_CHARGING")->m_fHeight = 0.5f;
    fnAdd(*pLook, oC2dElementDesc::GetStaticMetaClass(), "FX_CHARGING")->m_fHeight = 0.05f;
    oCQ1BasicHud oHud;
    ASSERT_TRUE(oHud.BindDesc(&oRoot, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
    ASSERT_NE(oHud.GetLook(oCQ1BasicHud::LookRemaster).m_pComboCharging, nullptr);
    oHud.SetCombo(0.0f, true, false, false, 0, 0.0f);
    oHud.SetCombo(3.0e38f, true, false, false, 0, 0.5f);
    EXPECT_TRUE(std::isfinite(oHud.GetDisplayedCombo()));
    EXPECT_LE(oHud.GetDisplayedCombo(), 1.0f);
    oHud.SetCombo(3.0e38f, true, false, false, 1, 1.0e30f);
    EXPECT_FLOAT_EQ(oHud.GetDisplayedCombo(), 1.0f);
    oHud.SetCombo(-3.0e38f, true, false, false, 0, 0.5f);
    EXPECT_GE(oHud.GetDisplayedCombo(), 0.0f);
    oHud.Release();
}

// Time texts: 75.5 s is 01:15:50; a negative or not finite time writes
// zeros.
TEST(oCQ1BasicHud, TimeTextsAndMedals)
{
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(75.5f).c_str(), "01:15:50");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(-3.0f).c_str(), "00:00:00");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(std::nanf("")).c_str(), "00:00:00");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(INFINITY).c_str(), "00:00:00");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(0.0f).c_str(), "00:00:00");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(3599.5f).c_str(), "59:59:50");
    // The plain floor of the hundredths in single precision: no bias, at
    // most 99.
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(75.57f).c_str(), "01:15:56");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(75.58f).c_str(), "01:15:58");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(0.99999994f).c_str(), "00:00:99");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(59.999996f).c_str(), "00:59:99");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(0.01f).c_str(), "00:00:01");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(0.0099999f).c_str(), "00:00:00");
    EXPECT_STREQ(oCQ1BasicHud::FormatTime(0.25f).c_str(), "00:00:25");
    EXPECT_EQ(oCQ1BasicHud::MedalRank(10.0f, 10.0f, 20.0f, 30.0f), 3);
    EXPECT_EQ(oCQ1BasicHud::MedalRank(-1.0f, 0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(oCQ1BasicHud::MedalRank(25.0f, 10.0f, 20.0f, 30.0f), 1);
    EXPECT_EQ(oCQ1BasicHud::MedalRank(31.0f, 10.0f, 20.0f, 30.0f), 0);
    const std::int32_t aiTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 100};
    const std::uint32_t auIcons[] = {6, 4, 5, 2, 2, 4, 4, 3, 3, 6, 6, 6};
    for (std::uint32_t u = 0; u < 12; ++u)
        EXPECT_EQ(oCQ1BasicHud::LockIconOfType(aiTypes[u]), auIcons[u]) << aiTypes[u];
}

// Subtitles by look and age: a text shows "MSG_SUBTITLE" (or the shop box
// during a cinematic); an empty text keeps a visible box only once it is
// 0.5 s old.
TEST_F(oCQ1BasicHudTest, SubtitlesPickTheirBoxAndAge)
{
    m_oHud.SetSceneTime(10.0f);
    m_oHud.ShowSubtitle("Hello");
    EXPECT_TRUE(m_oHud.GetSubtitleBox(0)->IsVisible());
    EXPECT_STREQ(m_oHud.GetSubtitleLabel(0)->GetText().GetText(), "Hello");
    EXPECT_STREQ(m_oHud.GetSubtitleLabel(2)->GetText().GetText(), "Hello");
    m_oHud.StampSubtitle();
    EXPECT_FLOAT_EQ(m_oHud.GetLastSubtitleTime(), 10.0f);
    m_oHud.SetSceneTime(10.2f);
    EXPECT_FALSE(m_oHud.EvaluateSubtitle("")) << "0.2 s: not old yet";
    m_oHud.ShowSubtitle("Again");
    m_oHud.SetSceneTime(11.0f);
    EXPECT_TRUE(m_oHud.EvaluateSubtitle("")) << "a visible box 1 s old stays";
    m_oHud.SetCinematic(true);
    m_oHud.ShowSubtitle("In a cinematic");
    EXPECT_TRUE(m_oHud.GetSubtitleBox(2)->IsVisible());
    EXPECT_FALSE(m_oHud.GetSubtitleBox(0)->IsVisible());
    m_oHud.HideSubtitles();
    EXPECT_FLOAT_EQ(m_oHud.GetLastSubtitleTime(), -1.0f);
    for (std::uint32_t u = 0; u < 3; ++u)
        EXPECT_FALSE(m_oHud.GetSubtitleBox(u)->IsVisible());
}

// A copy refers to the same windows and owns none: releasing or destroying
// it leaves the original's window in place; only the bound HUD unloads it.
TEST_F(oCQ1BasicHudTest, CopyOwnsNothing)
{
    oCUIWindow* pRoot = m_oHud.GetRootWindow();
    ASSERT_NE(pRoot, nullptr);
    {
        oCQ1BasicHud oCopy(m_oHud);
        EXPECT_EQ(oCopy.GetHudRoot(), m_oHud.GetHudRoot());
        EXPECT_EQ(oCopy.GetRootWindow(), nullptr);
        oCopy.SetCollectibles(3, true, true);
        EXPECT_STREQ(m_oHud.GetLook(0).m_pCollectibleLabel->GetText().GetText(), "3");
        oCopy.Release();
        EXPECT_EQ(oCopy.GetHudRoot(), nullptr);
    }
    EXPECT_EQ(m_oHud.GetRootWindow(), pRoot);
    EXPECT_TRUE(m_oHud.IsBound());
    m_oHud.SetCollectibles(4, true, true);
    EXPECT_STREQ(m_oHud.GetLook(0).m_pCollectibleLabel->GetText().GetText(), "4");
}

TEST_F(oCQ1BasicHudTest, LockShowsTheIconOfItsTypeAndCountColour)
{
    m_oHud.SetLock(2, 3, true);
    const oCQ1BasicHud::oSLookGroup& rGroup = m_oHud.GetLook(oCQ1BasicHud::LookRemaster);
    // The writer's HUD has no lock panel: nothing to show, nothing breaks.
    EXPECT_EQ(rGroup.m_pLockFrame, nullptr);
    m_oHud.SetChallenge(2, 2, true);
    m_oHud.SetLaurels(1, 3, true);
    m_oHud.SetTorch(0.5f, true, 2);
    m_oHud.SetPotion(0.5f, true);
    m_oHud.SetCollectibleMultiplier(2, true, true, true, 0.5f, 0.1f);
    m_oHud.SetInteraction(true, "Open", 5, true);
    m_oHud.SetSpeedrunTimer(75.5f, true);
    const auto* pTimer = dynamic_cast<const oCUILabel*>(oQ1Menu::FindMenuElement(m_oHud.GetRootWindow(), "TIMER_LABEL"));
    ASSERT_NE(pTimer, nullptr);
    EXPECT_STREQ(pTimer->GetText().GetText(), "01:15:50");
}

// The legacy texts' subtitles reach the current HUD: without the table the
// text is its message; hiding sets the last subtitle time to -1.
TEST_F(oCQ1BasicHudTest, LegacySubtitlesGoToTheCurrentHud)
{
    oCQ1BasicHud::SetCurrent(&m_oHud);
    m_oHud.SetSceneTime(3.0f);
    oQ1LegacyTexts::ShowSubtitle(-1);
    EXPECT_FALSE(m_oHud.GetSubtitleBox(0)->IsVisible()) << "the empty text shows nothing";
    oQ1LegacyTexts::ShowTimedSubtitle(12);
    EXPECT_TRUE(m_oHud.GetSubtitleBox(0)->IsVisible());
    EXPECT_STREQ(m_oHud.GetSubtitleLabel(0)->GetText().GetText(), "KTexts not loaded");
    oQ1LegacyTexts::HideSubtitles();
    EXPECT_FALSE(m_oHud.GetSubtitleBox(0)->IsVisible());
    EXPECT_FLOAT_EQ(m_oHud.GetLastSubtitleTime(), -1.0f);
    oCQ1BasicHud::SetCurrent(nullptr);
    oQ1LegacyTexts::ShowSubtitle(12);
}

// The original look's black bars need the black-strips setting: without a
// settings profile they stay hidden.
TEST_F(oCQ1BasicHudTest, BlackBarsNeedTheSetting)
{
    oGetQ1LookTransition().m_bOriginalLookAsked = true;
    EXPECT_FALSE(m_oHud.IsBlackBarsLook());
    m_oHud.UpdateBlackBars();
    oGetQ1LookTransition().m_bOriginalLookAsked = false;
    EXPECT_FALSE(m_oHud.IsBlackBarsLook());
}

namespace
{
bool Shown(const oCUIWindow* a_pWindow) { return a_pWindow && a_pWindow->IsVisible(); }

const char* TextOf(const oCUILabel* a_pLabel) { return a_pLabel ? a_pLabel->GetText().GetText() : "<none>"; }

// A stele of the sample: medals at 40, 60 and 80 seconds.
oSQ1GameMode Stele(bool a_bTimeAttack, float a_fBest)
{
    oSQ1GameMode oStele;
    oStele.m_bTimeAttack = a_bTimeAttack;
    oStele.m_fGoldTime = 40.0f;
    oStele.m_fSilverTime = 60.0f;
    oStele.m_fBronzeTime = 80.0f;
    oStele.m_fBestTime = a_fBest;
    return oStele;
}
} // namespace

// Every look finds its game-mode panels; they start hidden with their two
// containers shown, and the information and frozen screen are hidden.
TEST_F(oCQ1BasicHudTest, GameModePanelsAreFoundAndStartHidden)
{
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
    {
        const oCQ1BasicHud::oSGameModePanel& p = m_oHud.GetLook(u).m_oGameMode;
        for (const oCUIWindow* pWindow : std::initializer_list<const oCUIWindow*>{
                 p.m_pReadyGo, p.m_pGo, p.m_pCounterFrame, p.m_pSteleFrame, p.m_pVictoryFrame, p.m_pGameOverFrame,
              p.m_pLockFrame, p.m_pUnlockFrame, p.m_pAttackGauge, p.m_pParkourHurry})
        {
            ASSERT_NE(pWindow, nullptr) << u;
            EXPECT_FALSE(pWindow->IsVisible()) << u << " " << pWindow->GetName().GetText();
        }
        for (const oCUIWindow* pWindow : std::initializer_list<const oCUIWindow*>{
                 p.m_apVictoryMedalsWon[2], p.m_apWon[0], p.m_apSteleTimes[1], p.m_apVictoryTimes[0], p.m_pNoMedal,
                 p.m_pAttackFrozenBg, p.m_pParkourTotal, p.m_pHeaderAttack, p.m_pVictoryBgParkour})
            EXPECT_NE(pWindow, nullptr) << u;
        EXPECT_TRUE(Shown(p.m_pFrameTop));
        EXPECT_TRUE(Shown(p.m_pFrameRight));
    }
    for (const oCUIWindow* pWindow : {m_oHud.GetIconAttack(), m_oHud.GetIconParkour(), m_oHud.GetGameModeUnlock(),
                                      m_oHud.GetGameModeActivated(), m_oHud.GetGameModeFrozenScreen()})
    {
        ASSERT_NE(pWindow, nullptr);
        EXPECT_FALSE(pWindow->IsVisible());
    }
    for (std::uint32_t u = 0; u < 3; ++u)
        EXPECT_NE(m_oHud.GetEffect(u), nullptr) << oCQ1BasicHud::GetEffectName(u);
    EXPECT_EQ(m_oHud.GetEffect(oCQ1BasicHud::EffectCount), nullptr);
}

// A ready countdown of 2.3 s shows "3", then "2", then "1"; the go label
// then holds 2 s of frame time; every look shows the same; force hides.
TEST_F(oCQ1BasicHudTest, ReadyCountdownThenGoForTwoSeconds)
{
    const auto fnReady = [&](std::uint32_t a_uLook) { return m_oHud.GetLook(a_uLook).m_oGameMode.m_pReadyGo; };
    const auto fnGo = [&](std::uint32_t a_uLook) { return m_oHud.GetLook(a_uLook).m_oGameMode.m_pGo; };
    for (const auto& [fLeft, pShown] : {std::pair{2.3f, "3"}, std::pair{1.3f, "2"}, std::pair{0.3f, "1"}})
    {
        m_oHud.ShowReadyCountdown(fLeft, 1.0f, false);
        for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        {
            EXPECT_TRUE(Shown(fnReady(u))) << fLeft;
            EXPECT_STREQ(TextOf(fnReady(u)), pShown);
            EXPECT_FALSE(Shown(fnGo(u)));
        }
    }
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        m_oHud.ShowReadyCountdown(0.0f, 0.6f, false);
        for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        {
            EXPECT_FALSE(Shown(fnReady(u)));
            EXPECT_TRUE(Shown(fnGo(u))) << "frame " << iFrame << " look " << u;
        }
    }
    m_oHud.ShowReadyCountdown(0.0f, 0.3f, false);
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        EXPECT_FALSE(Shown(fnGo(u))) << "2 s have passed";
    m_oHud.ShowReadyCountdown(1.0f, 0.1f, false);
    m_oHud.ShowReadyCountdown(0.0f, 0.1f, false);
    EXPECT_TRUE(Shown(fnGo(0)));
    m_oHud.ShowReadyCountdown(0.0f, 0.1f, true);
    EXPECT_FALSE(Shown(fnGo(0)));
    EXPECT_FLOAT_EQ(m_oHud.GetReadyHold(), 0.0f);
}

// The parkour clock turns to its hurry label at 10 s or less; the time
// attack shows its frozen clock and gauge while frozen time remains.
TEST_F(oCQ1BasicHudTest, ChallengeCountersShowTheirClocks)
{
    const oCQ1BasicHud::oSGameModePanel& p = m_oHud.GetLook(oCQ1BasicHud::LookOriginal).m_oGameMode;
    m_oHud.ShowParkourCounter(42.5f, 3, 7, true, true);
    EXPECT_TRUE(Shown(p.m_pParkourFrame));
    EXPECT_TRUE(Shown(p.m_pParkourTime));
    EXPECT_FALSE(Shown(p.m_pParkourHurry));
    EXPECT_STREQ(TextOf(p.m_pParkourTime), "00:42:50");
    EXPECT_STREQ(TextOf(p.m_pParkourCurrent), "3");
    EXPECT_STREQ(TextOf(p.m_pParkourTotal), "7");
    m_oHud.ShowParkourCounter(10.0f, 4, 7, true, true);
    EXPECT_FALSE(Shown(p.m_pParkourTime));
    EXPECT_TRUE(Shown(p.m_pParkourHurry));
    EXPECT_STREQ(TextOf(p.m_pParkourHurry), "00:10:00");
    m_oHud.ShowParkourCounter(5.0f, 4, 7, false, true);
    EXPECT_FALSE(Shown(p.m_pParkourFrame));

    struct oSCase
    {
        float m_fRemaining;
        float m_fTotal;
        bool m_bFrozen;
        float m_fGauge;
    };
    for (const oSCase& rCase : {oSCase{0.0f, 4.0f, false, 0.0f}, oSCase{1.0f, 4.0f, true, 0.25f},
                                oSCase{2.0f, 0.0f, true, 0.0f}, oSCase{-1.0f, 4.0f, false, 0.0f}})
    {
        m_oHud.ShowTimeAttackCounter(75.5f, rCase.m_fRemaining, rCase.m_fTotal, true, true);
        EXPECT_TRUE(Shown(p.m_pAttackFrame));
        EXPECT_EQ(Shown(p.m_pAttackFrameStd), !rCase.m_bFrozen) << rCase.m_fRemaining;
        EXPECT_EQ(Shown(p.m_pAttackFrameFrozen), rCase.m_bFrozen) << rCase.m_fRemaining;
        EXPECT_EQ(Shown(m_oHud.GetGameModeFrozenScreen()), rCase.m_bFrozen) << rCase.m_fRemaining;
        EXPECT_STREQ(TextOf(rCase.m_bFrozen ? p.m_pAttackFrozenTime : p.m_pAttackTime), "01:15:50");
        if (rCase.m_bFrozen)
        {
            EXPECT_FLOAT_EQ(p.m_pAttackGauge->GetValue(), rCase.m_fGauge) << rCase.m_fTotal;
        }
    }
    m_oHud.ShowTimeAttackCounter(1.0f, 2.0f, 4.0f, false, true);
    EXPECT_FALSE(Shown(p.m_pAttackFrame));
    EXPECT_FALSE(Shown(m_oHud.GetGameModeFrozenScreen()));
    m_oHud.ShowGameModeCounters(true);
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        EXPECT_TRUE(Shown(m_oHud.GetLook(u).m_oGameMode.m_pCounterFrame));
}

// The stele panel: header by kind, the three medal times, only the won
// medal and the best time; a locked stele shows its lock instead.
TEST_F(oCQ1BasicHudTest, SteleInfoShowsTheWonMedalOrTheLock)
{
    const oCQ1BasicHud::oSGameModePanel& p = m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_oGameMode;
    struct oSCase
    {
        float m_fBest;
        std::int32_t m_iRank;
        const char* m_pBest;
    };
    for (const oSCase& rCase : {oSCase{40.0f, 3, "00:40:00"}, oSCase{50.0f, 2, "00:50:00"},
                                oSCase{80.0f, 1, "01:20:00"}, oSCase{81.0f, 0, "01:21:00"},
                                oSCase{-1.0f, 0, "--:--:--"}})
    {
        const oSQ1GameMode oStele = Stele(rCase.m_fBest < 60.0f, rCase.m_fBest);
        m_oHud.ShowSteleInfo(&oStele, true, true);
        EXPECT_TRUE(Shown(p.m_pSteleFrame));
        EXPECT_EQ(Shown(p.m_pHeaderAttack), oStele.m_bTimeAttack);
        EXPECT_EQ(Shown(p.m_pHeaderParkour), !oStele.m_bTimeAttack);
        EXPECT_FALSE(Shown(p.m_pLockFrame));
        EXPECT_TRUE(Shown(p.m_pMedals));
        for (std::int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(p.m_apWon[i]), rCase.m_iRank == 3 - i) << rCase.m_fBest << " medal " << i;
        EXPECT_STREQ(TextOf(p.m_pSteleBest), rCase.m_pBest);
        EXPECT_STREQ(TextOf(p.m_apSteleTimes[1]), "01:00:00");
        EXPECT_STREQ(TextOf(p.m_pSteleName), "") << "no root settings: no name";
    }
    oSQ1GameMode oLocked = Stele(true, 30.0f);
    oLocked.m_uHookFlags = oSQ1GameMode::HookFlagLocked;
    m_oHud.ShowSteleInfo(&oLocked, true, true);
    EXPECT_TRUE(Shown(p.m_pLockFrame));
    EXPECT_FALSE(Shown(p.m_pMedals));
    EXPECT_FALSE(Shown(p.m_pSteleBest));
    m_oHud.ShowSteleInfo(nullptr, true, true);
    EXPECT_FALSE(Shown(p.m_pSteleFrame)) << "no stele, no panel";
}

// A won challenge fills the victory panel (won medal, no-medal mark) and
// plays the success effect; it holds 5 s. A lost one shows the game-over
// panel with time's up (2) or out of the zone (anything else).
TEST_F(oCQ1BasicHudTest, ChallengeResultsHoldFiveSeconds)
{
    const oCQ1BasicHud::oSGameModePanel& p = m_oHud.GetLook(oCQ1BasicHud::LookBlackBars).m_oGameMode;
    oCQ1BasicHud::oSChallengeResult oResult;
    oResult.m_iOutcome = 1;
    oResult.m_bTimeAttack = true;
    oResult.m_fTime = 55.25f;
    oResult.m_fBestTime = -1.0f;
    oResult.m_fGoldTime = 40.0f;
    oResult.m_fSilverTime = 60.0f;
    oResult.m_fBronzeTime = 80.0f;
    m_oHud.ShowChallengeResults(&oResult, 0.0f, true, true);
    EXPECT_TRUE(Shown(p.m_pVictoryFrame));
    EXPECT_FALSE(Shown(p.m_pGameOverFrame));
    EXPECT_TRUE(Shown(p.m_pVictoryBgAttack));
    EXPECT_FALSE(Shown(p.m_pVictoryBgParkour));
    EXPECT_STREQ(TextOf(p.m_pVictoryTime), "00:55:25");
    EXPECT_STREQ(TextOf(p.m_pVictoryBest), "--:--:--");
    EXPECT_STREQ(TextOf(p.m_apVictoryTimes[2]), "01:20:00");
    EXPECT_FALSE(Shown(p.m_apVictoryMedalsWon[0]));
    EXPECT_TRUE(Shown(p.m_apVictoryMedalsWon[1])) << "silver";
    EXPECT_FALSE(Shown(p.m_pNoMedal));
    EXPECT_TRUE(Shown(m_oHud.GetEffect(oCQ1BasicHud::EffectChallengeSuccess)));
    for (int iFrame = 0; iFrame < 4; ++iFrame)
        m_oHud.ShowChallengeResults(nullptr, 1.2f, true, true);
    EXPECT_TRUE(Shown(p.m_pVictoryFrame)) << "4.8 s";
    EXPECT_TRUE(Shown(m_oHud.GetEffect(oCQ1BasicHud::EffectChallengeSuccess)));
    m_oHud.ShowChallengeResults(nullptr, 0.3f, true, true);
    EXPECT_FALSE(Shown(p.m_pVictoryFrame)) << "5 s have passed";
    EXPECT_FALSE(Shown(m_oHud.GetEffect(oCQ1BasicHud::EffectChallengeSuccess)));

    for (const auto& [iOutcome, bTimesUp] : {std::pair{2, true}, std::pair{0, false}, std::pair{7, false}})
    {
        oResult.m_iOutcome = iOutcome;
        m_oHud.ShowChallengeResults(&oResult, 0.0f, true, true);
        EXPECT_TRUE(Shown(p.m_pGameOverFrame)) << iOutcome;
        EXPECT_FALSE(Shown(p.m_pVictoryFrame));
        EXPECT_EQ(Shown(p.m_pTimesUp), bTimesUp) << iOutcome;
        EXPECT_EQ(Shown(p.m_pOutOfZone), !bTimesUp) << iOutcome;
        EXPECT_FALSE(Shown(m_oHud.GetEffect(oCQ1BasicHud::EffectChallengeSuccess)));
    }
    m_oHud.ShowChallengeResults(nullptr, 0.0f, false, true);
    EXPECT_FALSE(Shown(p.m_pGameOverFrame)) << "not shown while hidden";
}

// Lock (1) and unlock (2) messages hold 4 s; force hides at once.
TEST_F(oCQ1BasicHudTest, LockMessagesHoldFourSeconds)
{
    const oCQ1BasicHud::oSGameModePanel& p = m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_oGameMode;
    m_oHud.ShowLockMessage(1, 0.0f, false);
    EXPECT_TRUE(Shown(p.m_pLockFrame));
    EXPECT_FALSE(Shown(p.m_pUnlockFrame));
    m_oHud.ShowLockMessage(0, 3.9f, false);
    EXPECT_TRUE(Shown(p.m_pLockFrame));
    m_oHud.ShowLockMessage(0, 0.2f, false);
    EXPECT_FALSE(Shown(p.m_pLockFrame));
    m_oHud.ShowLockMessage(2, 0.0f, false);
    EXPECT_TRUE(Shown(p.m_pUnlockFrame));
    EXPECT_FALSE(Shown(p.m_pLockFrame));
    m_oHud.ShowLockMessage(0, 1.0f, true);
    EXPECT_FALSE(Shown(p.m_pUnlockFrame));
    EXPECT_FLOAT_EQ(m_oHud.GetLockHold(), 0.0f);
}

// The information: name, the mode's icon, unlock mark and the activated
// message; a stele past index 2 or a level outside 1 to 6 has no name;
// no mode hides it all.
TEST_F(oCQ1BasicHudTest, GameModeInformationShowsAndHides)
{
    m_oHud.SetGameModeInfo("Olive grove", "Challenge activated!", false, true);
    EXPECT_STREQ(TextOf(m_oHud.GetGameModeName()), "Olive grove");
    EXPECT_TRUE(Shown(m_oHud.GetGameModeName()));
    EXPECT_TRUE(Shown(m_oHud.GetIconParkour()));
    EXPECT_FALSE(Shown(m_oHud.GetIconAttack()));
    EXPECT_TRUE(Shown(m_oHud.GetGameModeUnlock()));
    EXPECT_STREQ(TextOf(dynamic_cast<const oCUILabel*>(m_oHud.GetGameModeActivated())), "Challenge activated!");
    EXPECT_TRUE(Shown(m_oHud.GetGameModeActivated()));
    oSQ1GameMode oMode = Stele(true, -1.0f);
    oMode.m_uSteleIndex = 3;
    m_oHud.SetGameModeInfo(&oMode, false);
    EXPECT_STREQ(TextOf(m_oHud.GetGameModeName()), "");
    EXPECT_TRUE(Shown(m_oHud.GetIconAttack()));
    EXPECT_FALSE(Shown(m_oHud.GetIconParkour()));
    EXPECT_FALSE(Shown(m_oHud.GetGameModeUnlock()));
    m_oHud.SetGameModeInfo(nullptr, true);
    for (const oCUIWindow* pWindow : std::initializer_list<const oCUIWindow*>{m_oHud.GetGameModeName(),
                                      m_oHud.GetIconAttack(), m_oHud.GetIconParkour(), m_oHud.GetGameModeUnlock(),
                                      m_oHud.GetGameModeActivated()})
        EXPECT_FALSE(Shown(pWindow));
    for (const auto& [iLevel, iStele] : {std::pair{0, 0}, std::pair{7, 1}, std::pair{1, 3}, std::pair{1, -1}})
        EXPECT_STREQ(oCQ1BasicHud::GetSteleName(nullptr, iLevel, iStele).c_str(), "");
    EXPECT_STREQ(oCQ1Game::GetCommonTextKey(oCQ1BasicHud::ActivatedTextKey), "DefiText_Activated");
}

// The bound HUD gives the menus its two navigation feedback windows; a
// copy's release keeps them, the bound HUD's release takes them back.
TEST_F(oCQ1BasicHudTest, FeedbackWindowsServeTheMenusWhileBound)
{
    oCUIWindow* pSelected = m_oHud.GetEffect(oCQ1BasicHud::EffectButtonSelected);
    oCUIWindow* pClicked = m_oHud.GetEffect(oCQ1BasicHud::EffectButtonClicked);
    ASSERT_NE(pSelected, nullptr);
    EXPECT_FALSE(pSelected->IsVisible());
    oQ1Menu::PlayNavigationFeedback(1);
    EXPECT_TRUE(pSelected->IsVisible());
    EXPECT_FALSE(pClicked->IsVisible());
    oQ1Menu::PlayNavigationFeedback(2);
    EXPECT_TRUE(pClicked->IsVisible());
    m_oHud.StopEffect(oCQ1BasicHud::EffectButtonClicked);
    EXPECT_FALSE(pClicked->IsVisible());
    {
        oCQ1BasicHud oCopy(m_oHud);
        oCopy.Release();
    }
    pClicked->SetVisible(false, true);
    oQ1Menu::PlayNavigationFeedback(2);
    EXPECT_TRUE(pClicked->IsVisible()) << "still the bound HUD's";
    m_oHud.Release();
    oQ1Menu::PlayNavigationFeedback(1);
    oQ1Menu::PlayNavigationFeedback(2);
}

// A feedback effect that is a VFX window replays its effect: the menus'
// feedback and the HUD's restart stop it, show the window at once and play
// it from its first particles; a stop stops the effect and leaves the window.
TEST(oQ1EffectWindows, AVfxWindowReplaysItsEffectFromTheStart)
{
    oCUIDesktop oDesktop;
    oCUIVfxWindow* pVfx = oDesktop.CreateChild<oCUIVfxWindow>();
    oCVfxParticleSettings oSettings;
    oSParticle oParticle;
    oParticle.m_fLife = 1.0f;
    oSettings.m_vParticles.Add(oParticle);
    pVfx->SetVfxSettings(&oSettings);
    pVfx->SetVisible(false, true);
    oQ1Menu::SetNavigationFeedbackWindows(pVfx, nullptr);
    oQ1Menu::PlayNavigationFeedback(1);
    EXPECT_TRUE(pVfx->IsVisible());
    ASSERT_TRUE(pVfx->IsPlaying());
    const auto* pParticles = static_cast<const oCVfxParticleRuntime*>(
        pVfx->GetVfx().FindRuntimeByType(oCVfxParticleRuntime::GetStaticMetaClass()));
    ASSERT_NE(pParticles, nullptr);
    oSTime oFrame;
    oFrame.m_fDelta = 2.0f;
    oDesktop.Update(oFrame);
    EXPECT_EQ(pParticles->GetLiveCount(), 0u) << "the effect ran out";
    // Still visible and still playing: a second move restarts it.
    oQ1Menu::PlayNavigationFeedback(1);
    EXPECT_EQ(pParticles->GetLiveCount(), 1u);
    EXPECT_EQ(oDesktop.GetUpdateCount(), 1u) << "one frame update";
    oQ1Menu::StopEffectWindow(pVfx);
    EXPECT_FALSE(pVfx->IsPlaying());
    EXPECT_TRUE(pVfx->IsVisible());
    EXPECT_EQ(oDesktop.GetUpdateCount(), 0u);
    oQ1Menu::RestartEffectWindow(pVfx);
    EXPECT_TRUE(pVfx->IsPlaying());
    // A plain window is hidden and shown instead.
    oCUIWindow* pPlain = oDesktop.CreateChild<oCUIWindow>();
    oQ1Menu::StopEffectWindow(pPlain);
    EXPECT_FALSE(pPlain->IsVisible());
    oQ1Menu::RestartEffectWindow(pPlain);
    EXPECT_TRUE(pPlain->IsVisible());
    oQ1Menu::SetNavigationFeedbackWindows(nullptr, nullptr);
}

// The play state's HUD calls exist while a HUD is current; a named group
// shows alone.
TEST_F(oCQ1BasicHudTest, PlayStateCallsReachTheCurrentHud)
{
    oCQ1BasicHud::SetCurrent(&m_oHud);
    EXPECT_NE(oCQ1PlayGs::GetHudCalls().m_pfnShowIndicatorGroup, nullptr);
    EXPECT_NE(oCQ1PlayGs::GetHudCalls().m_pfnHideIndicatorGroups, nullptr);
    EXPECT_NE(oCQ1PlayGs::GetHudCalls().m_pfnShowHud, nullptr);
    m_oHud.ShowIndicatorGroup("ORIGINAL");
    EXPECT_TRUE(m_oHud.GetHudRoot()->IsVisible());
    for (std::uint32_t u = 0; u < oCQ1BasicHud::LookCount; ++u)
        for (const oCUIWindow* pSide : m_oHud.GetLook(u).m_apSides)
            EXPECT_EQ(pSide->IsVisible(), u == oCQ1BasicHud::LookOriginal) << u;
    // Another scene's HUD is not this one: nothing changes.
    oCQ1PlayGs::GetHudCalls().m_pfnHideIndicatorGroups(nullptr);
    EXPECT_TRUE(m_oHud.GetLook(oCQ1BasicHud::LookOriginal).m_apSides[0]->IsVisible());
    m_oHud.HideAllSides();
    EXPECT_FALSE(m_oHud.GetLook(oCQ1BasicHud::LookOriginal).m_apSides[0]->IsVisible());
    oCQ1BasicHud::SetCurrent(nullptr);
    EXPECT_EQ(oCQ1PlayGs::GetHudCalls().m_pfnShowHud, nullptr);
}

// The bound HUD's black borders are the legacy cinematics' letterbox bars:
// the call table reaches them while the HUD is bound (a copy installs
// nothing), they show while the cinematic's request holds them and take
// its size, place and colour; released, the table no longer has bars.
TEST_F(oCQ1BasicHudTest, TheBlackBordersAreTheCinematicBarsWhileBound)
{
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    const oCUIWindow* pTop = m_oHud.GetRootWindow()->FindDescendant("BLACK_BORDER_TOP");
    const oCUIWindow* pBottom = m_oHud.GetRootWindow()->FindDescendant("BLACK_BORDER_BOTTOM");
    ASSERT_NE(pTop, nullptr);
    ASSERT_NE(pBottom, nullptr);
    ASSERT_NE(oCLegacyCinematicWindows::GetInstalled(), nullptr);
    oCLegacyCinematicWindows& rBars = *oCLegacyCinematicWindows::GetInstalled();
    EXPECT_EQ(rBars.m_pTopBar, pTop);
    EXPECT_EQ(rBars.m_pBottomBar, pBottom);
    ASSERT_TRUE(rLayer.m_pfnCinematicBarsExist && rLayer.m_pfnCinematicBarsExist());
    EXPECT_FALSE(pTop->IsVisible());
    {
        oCQ1BasicHud oCopy(m_oHud);
        EXPECT_EQ(oCLegacyCinematicWindows::GetInstalled(), &rBars);
    }
    EXPECT_EQ(oCLegacyCinematicWindows::GetInstalled(), &rBars) << "the copy's end leaves them installed";

    rBars.SetScreenSize(1000, 600);
    rLayer.m_pfnCinematicBarsSize(1.5f, 1.0f);
    rLayer.m_pfnCinematicBarsPlace(0.5f, 0.5f);
    rLayer.m_pfnCinematicBarsColour(0.0f, 0.0f, 0.0f, 0.5f);
    rLayer.m_pfnCinematicBarsRequest(true);
    EXPECT_TRUE(pTop->IsVisible());
    EXPECT_TRUE(pBottom->IsVisible());
    EXPECT_EQ(pTop->m_iWidth, 1500);
    EXPECT_EQ(pTop->m_iHeight, 60);
    EXPECT_EQ(pTop->m_iX, -250);
    EXPECT_EQ(pTop->m_iY, 0);       // an opening of 1: the top edge at 0
    EXPECT_EQ(pBottom->m_iY, 541); // (1 - 0.1) x 600 + 1
    rLayer.m_pfnCinematicBarsRequest(false);
    EXPECT_FALSE(pTop->IsVisible());

    m_oHud.Release();
    EXPECT_EQ(oCLegacyCinematicWindows::GetInstalled(), nullptr);
    EXPECT_EQ(rLayer.m_pfnCinematicBarsExist, nullptr);
}
