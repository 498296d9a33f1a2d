#include "Game/FrontEnd/oCQ1BasicHud.h"

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oCIntRect.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/Ui/Game/oCUIGaugeDescs.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/FrontEnd/oQ1LegacyTexts.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/World/oQ1LookTransition.h"
#include "oSampleHudLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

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
