#include "KInGameDisplayTestHelpers.h"
#include "../KTrioTestHero.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"

#include "Legacy/Scene/Effects/CParticlesNodeFx.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using Display = CKHkInterfaceInGame;
using Game = CKTorvikGameManager;
} // namespace

class KInGameDisplayElementsTest : public KInGameDisplayTest
{
protected:
    void SetUp() override
    {
        KInGameDisplayTest::SetUp();
        m_oDisplay.Enter();
        DisplaySounds();
    }
    // The health icons shown, by index.
    std::set<int> ShownLifeIcons() const
    {
        std::set<int> s;
        for (int i = 0; i < Display::LifeIconCount; ++i)
            if (Shown(m_oDisplay.m_apLifeIcons[i]))
                s.insert(i);
        return s;
    }
};

// Rows of five: full rows show their first icon, the current row its partial
// icon; up to 14 the empty hearts of the first three rows are shown dimmed
// behind (z 0.008).
TEST_F(KInGameDisplayElementsTest, TheHealthIconsAreLaidOutInRowsOfFive)
{
    struct SCase
    {
        int m_iHealth;
        std::set<int> m_sShown;
        std::set<int> m_sDimmed;
    };
    const SCase aCases[] = {
        {13, {0, 5, 10, 13}, {10}},
        {14, {0, 5, 10, 14}, {10}},
        {15, {0, 5, 10}, {}},
        {30, {0, 5, 10, 15, 20, 25}, {}},
        {5, {0, 5, 10}, {5, 10}},
        {1, {0, 1, 5, 10}, {0, 5, 10}},
    };
    for (const SCase& c : aCases)
    {
        Player().m_u8Health = std::uint8_t(c.m_iHealth);
        Player().m_u8Hearts = 6;
        m_oDisplay.LayoutHealth();
        EXPECT_EQ(c.m_sShown, ShownLifeIcons()) << c.m_iHealth;
        for (int i : c.m_sShown)
        {
            const float fZ = KDisplayPosition(m_oDisplay.m_apLifeIcons[i]).z;
            EXPECT_FLOAT_EQ(c.m_sDimmed.count(i) ? 0.008f : 0.0f, fZ) << c.m_iHealth << " icon " << i;
        }
    }
}

// A loss of several points at once: one shake, and the loss effect started
// on the icon of the new health.
TEST_F(KInGameDisplayElementsTest, AHealthLossStartsOneShakeWithTheEffectOnTheNewHealth)
{
    Player().m_u8Health = 15;
    m_oGame.m_u32GameFlags |= Game::FlagRestarted;
    ASSERT_TRUE(RunUntil(Display::ElementHealth, 2));
    EXPECT_FALSE(m_oGame.GetGameFlag(Game::FlagRestarted));
    EXPECT_EQ((std::set<int>{0, 5, 10}), ShownLifeIcons());
    Player().m_u8Health = 12;
    m_oGame.m_u32GameFlags |= Game::FlagRestarted;
    Frames(1);
    EXPECT_EQ(12, m_oDisplay.m_i32ShownHealth);
    EXPECT_FLOAT_EQ(-1.0f, m_oDisplay.m_fShakeDirection);
    EXPECT_GT(m_oDisplay.m_fShakeTimer, 0.0f);
    EXPECT_TRUE(KDisplayFxIsActive(m_oDisplay.m_pLifeLossFx));
    const GfxVector3 vFx = KDisplayPosition(m_oDisplay.m_pLifeLossFx);
    const GfxVector3 vIcon = KDisplayPosition(m_oDisplay.m_apLifeIcons[12]);
    EXPECT_FLOAT_EQ(vIcon.x, vFx.x);
    EXPECT_FLOAT_EQ(vIcon.y, vFx.y);
    EXPECT_EQ((std::set<int>{0, 5, 10, 12}), ShownLifeIcons());
    // The shake runs down once; then the icons stay for the display time
    // and slide out.
    const float fShake = m_oDisplay.m_fShakeTimer;
    Frames(int(fShake / Dt) + 2);
    EXPECT_FLOAT_EQ(0.0f, m_oDisplay.m_fShakeTimer);
    ASSERT_TRUE(RunUntil(Display::ElementHealth, 0));
    EXPECT_TRUE(ShownLifeIcons().empty());
}

TEST_F(KInGameDisplayElementsTest, AHealthOfFiveOrLessNeverSlidesOut)
{
    Player().m_u8Health = 5;
    m_oGame.m_u32GameFlags |= Game::FlagRestarted;
    ASSERT_TRUE(RunUntil(Display::ElementHealth, 2));
    Frames(1000); // 20 s, ten times the display time
    EXPECT_EQ(2u, m_oDisplay.GetState(Display::ElementHealth));
}

// The money counts up by a tenth of what is left (at least 1) each frame.
TEST_F(KInGameDisplayElementsTest, MoneyRisingToAThousandCountsByATenthOfTheRest)
{
    Player().m_uMoney = 1;
    ASSERT_TRUE(RunUntil(Display::ElementMoney, 2));
    EXPECT_EQ(1, Var(Display::VarMoney));
    Player().m_uMoney = 0;
    Frames(1);
    EXPECT_EQ(0, Var(Display::VarMoney));
    Player().m_uMoney = 1000;
    std::vector<std::int32_t> vShown;
    for (int i = 0; i < 200 && (vShown.empty() || vShown.back() != 1000); ++i)
    {
        Frames(1);
        vShown.push_back(Var(Display::VarMoney));
    }
    ASSERT_GE(vShown.size(), 6u);
    EXPECT_EQ((std::vector<std::int32_t>{100, 190, 271, 343, 408}), std::vector<std::int32_t>(vShown.begin(), vShown.begin() + 5));
    EXPECT_EQ(1000, vShown.back());
    for (std::size_t i = 1; i < vShown.size(); ++i)
        EXPECT_LT(vShown[i - 1], vShown[i]);
    // Counting down goes the same way and stops at the real value.
    Player().m_uMoney = 995;
    Frames(1);
    EXPECT_EQ(999, Var(Display::VarMoney));
    Frames(10);
    EXPECT_EQ(995, Var(Display::VarMoney));
    EXPECT_EQ(2u, m_oDisplay.GetState(Display::ElementMoney));
    // Left alone, it slides out after the display time and hides.
    ASSERT_TRUE(RunUntil(Display::ElementMoney, 0));
    EXPECT_FALSE(Shown(m_oDisplay.m_pMoneyIcon));
    EXPECT_FALSE(m_oDisplay.m_apTexts[Display::TextMoney]->IsVisible());
}

// With the collectibles active the timer text sits at y 0.635, else 0.789.
TEST_F(KInGameDisplayElementsTest, TheTimerSitsBelowTheCollectiblesWhenTheyShow)
{
    for (bool bCollect : {true, false})
    {
        m_oDisplay.Enter();
        m_oGame.SetGameFlag(Game::FlagCoinQuest, bCollect);
        Player().m_fTimerLeft = 30.0f;
        Player().m_u32TimerValue = 30;
        m_oGame.m_oDisplay.m_fTimerTotal = 60.0f;
        ASSERT_TRUE(RunUntil(Display::ElementTimer, 2));
        const CText2d* pText = m_oDisplay.m_apTexts[Display::TextTimer];
        EXPECT_FLOAT_EQ(bCollect ? 0.635f : 0.789f, pText->GetY()) << bCollect;
        EXPECT_FLOAT_EQ(0.86f, pText->GetX());
        EXPECT_EQ(30, Var(Display::VarTimer));
        Player().m_u32TimerValue = 29;
        Frames(1);
        EXPECT_EQ(29, Var(Display::VarTimer));
        Player().m_fTimerLeft = 0.0f;
        ASSERT_TRUE(RunUntil(Display::ElementTimer, 0));
        EXPECT_FALSE(pText->IsVisible());
        EXPECT_FALSE(Shown(m_oDisplay.m_pTimerIcon));
        m_oGame.SetGameFlag(Game::FlagCoinQuest, false);
    }
}

// The selected mechanism's icon shows for indexes 0 to 14; 15 is none.
TEST_F(KInGameDisplayElementsTest, TheSelectionIconShowsForIndexesBelowFifteen)
{
    for (int iIcon : {0, 14, 15})
    {
        m_oDisplay.Enter();
        m_oGame.m_u8SelectedIcon = std::uint8_t(iIcon);
        m_oGame.m_oDisplay.m_u32SelectionCount = 3;
        m_oGame.SetGameFlag(Game::FlagLevelStart, true);
        Frames(1);
        const bool bShows = iIcon < 15;
        EXPECT_EQ(bShows ? 1u : 0u, m_oDisplay.GetState(Display::ElementSelect)) << iIcon;
        EXPECT_EQ(bShows ? 3 : 0, Var(Display::VarSelect)) << iIcon;
        EXPECT_EQ(bShows ? 0u : 3u, m_oGame.m_oDisplay.m_u32SelectionCount) << iIcon;
        if (bShows)
        {
            EXPECT_TRUE(Shown(m_oDisplay.m_apSelectIcons[iIcon]));
            EXPECT_EQ((std::vector<std::string>{"Display.Sound(6)"}), DisplaySounds());
            ASSERT_TRUE(RunUntil(Display::ElementSelect, 2));
            // Released: the effect starts, sound 5, and the icon leaves.
            m_oGame.SetGameFlag(Game::FlagLevelStart, false);
            Frames(1);
            EXPECT_TRUE(KDisplayFxIsActive(m_oDisplay.m_pSelectFx));
            EXPECT_EQ((std::vector<std::string>{"Display.Sound(5)"}), DisplaySounds());
            ASSERT_TRUE(RunUntil(Display::ElementSelect, 0));
            EXPECT_FALSE(Shown(m_oDisplay.m_apSelectIcons[iIcon]));
        }
        else
            EXPECT_TRUE(DisplaySounds().empty());
        m_oGame.SetGameFlag(Game::FlagLevelStart, false);
        m_oGame.m_oDisplay.m_u32SelectionCount = 0;
        StopSounds();
    }
}

// The gauge fills by thirds (3 s animations): crossing the first level
// plays sound 7 with a half shake; reaching the full threshold from below
// the first level goes straight to the power mode with sound 2.
TEST_F(KInGameDisplayElementsTest, ThePowerGaugeCrossingTheFullThresholdFirstEntersThePowerMode)
{
    KTorvikDisplayValues& rValues = m_oGame.m_oDisplay;
    rValues.m_au8PowerLevels[0] = 3;
    rValues.m_au8PowerLevels[1] = 6;
    rValues.m_au8PowerLevels[2] = 9;
    rValues.m_fPowerDuration = 4.0f;
    rValues.m_u32PowerCounter = 1;
    ASSERT_TRUE(RunUntil(Display::ElementPower, Display::PowerFilling));
    EXPECT_TRUE(Shown(m_oDisplay.m_pPowerFrame));
    Frames(100);
    EXPECT_NEAR(1.0f / 3.0f, m_oDisplay.m_pPowerGauge->m_fAnimationTime, 1e-4f);
    rValues.m_u32PowerCounter = 4;
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Display.Sound(7)"}), DisplaySounds());
    EXPECT_EQ(1u, m_oDisplay.GetState(Display::ElementShake));
    EXPECT_FLOAT_EQ(1.0f, m_oDisplay.m_pPowerGauge2->m_fAnimationTime);
    rValues.m_u32PowerCounter = 2;
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Display.Sound(8)"}), DisplaySounds());
    EXPECT_FLOAT_EQ(0.0f, m_oDisplay.m_pPowerGauge2->m_fAnimationTime);
    rValues.m_u32PowerCounter = 9;
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"Display.Sound(2)"}), DisplaySounds());
    EXPECT_EQ(Display::PowerMode, m_oDisplay.GetState(Display::ElementPower));
    EXPECT_FALSE(Shown(m_oDisplay.m_pPowerGauge));
    // Started by the gauge, the spinner turns in the same frame.
    EXPECT_EQ(2u, m_oDisplay.GetState(Display::ElementSpinner));
    EXPECT_TRUE(Shown(m_oDisplay.m_pSpinner));
    EXPECT_TRUE(KDisplayFxIsActive(m_oDisplay.m_pSpinnerFx));
    // The spinner turns for its second, then the second gauge drains over
    // the power duration and the mode ends with sound 3.
    ASSERT_TRUE(RunUntil(Display::ElementSpinner, 0));
    EXPECT_FALSE(Shown(m_oDisplay.m_pSpinner));
    ASSERT_TRUE(RunUntil(Display::ElementPower, Display::PowerFilling, 400));
    EXPECT_EQ((std::vector<std::string>{"Display.Sound(3)"}), DisplaySounds());
    EXPECT_EQ(0u, rValues.m_u32PowerCounter);
}

TEST_F(KInGameDisplayElementsTest, LowEnergyBlinksTheBarWithTheAlarm)
{
    m_oGame.m_oDisplay.m_u32EnergyMax = 100;
    Player().m_u32Energy = 50;
    ASSERT_TRUE(RunUntil(Display::ElementEnergy, 2));
    EXPECT_TRUE(Shown(m_oDisplay.m_pEnergyBar));
    Frames(20);
    EXPECT_TRUE(Shown(m_oDisplay.m_pEnergyBar));
    EXPECT_TRUE(DisplaySounds().empty());
    Player().m_u32Energy = 10; // below 20 percent
    std::set<bool> sShown;
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        sShown.insert(Shown(m_oDisplay.m_pEnergyBar));
    }
    EXPECT_EQ((std::set<bool>{true, false}), sShown);
    EXPECT_EQ((std::vector<std::string>{"Display.Sound(0)"}), DisplaySounds());
    Player().m_u32Energy = 0;
    ASSERT_TRUE(RunUntil(Display::ElementEnergy, 0));
    EXPECT_FALSE(Shown(m_oDisplay.m_pEnergyBar));
}

// The hint slides in while an index other than 14 is set and back out when
// it returns to 14, turning round halfway when it changes its mind.
TEST_F(KInGameDisplayElementsTest, TheHintFollowsTheHintIndex)
{
    m_oGame.SetHintIndex(14);
    Frames(5);
    EXPECT_EQ(0u, m_oDisplay.GetState(Display::ElementHint));
    m_oGame.SetHintIndex(3);
    Frames(3);
    EXPECT_EQ(1u, m_oDisplay.GetState(Display::ElementHint));
    EXPECT_TRUE(m_oDisplay.m_apTexts[Display::TextHint]->IsVisible());
    m_oGame.SetHintIndex(14);
    Frames(1);
    EXPECT_EQ(3u, m_oDisplay.GetState(Display::ElementHint));
    m_oGame.SetHintIndex(5);
    Frames(1);
    EXPECT_EQ(1u, m_oDisplay.GetState(Display::ElementHint));
    ASSERT_TRUE(RunUntil(Display::ElementHint, 2));
    EXPECT_FLOAT_EQ(0.96f, m_oDisplay.m_apTexts[Display::TextHint]->GetX());
    m_oGame.SetHintIndex(14);
    ASSERT_TRUE(RunUntil(Display::ElementHint, 0));
    EXPECT_FALSE(m_oDisplay.m_apTexts[Display::TextHint]->IsVisible());
}

// Health past the thirty icons (a level file or a bonus can give more): the
// display stays on its thirty icons, full rows shown.
TEST_F(KInGameDisplayElementsTest, AHealthPastTheThirtyIconsStaysOnThem)
{
    Player().m_u8Hearts = 60;
    Player().m_u8Health = 30;
    m_oGame.m_u32GameFlags |= Game::FlagRestarted;
    ASSERT_TRUE(RunUntil(Display::ElementHealth, 2));
    for (int iHealth : {36, 41, 255, 31})
    {
        Player().m_u8Health = std::uint8_t(iHealth);
        m_oGame.m_u32GameFlags |= Game::FlagRestarted;
        Frames(1);
        EXPECT_EQ(2u, m_oDisplay.GetState(Display::ElementHealth));
        EXPECT_EQ((std::set<int>{0, 5, 10, 15, 20, 25}), ShownLifeIcons()) << iHealth;
    }
}

// The money text and icon both come in from the text's height plus 1 (the
// icon leaves by its own height), one slide step a frame.
TEST_F(KInGameDisplayElementsTest, TheMoneyIconComesInWithItsText)
{
    const float fStart = KDisplayHeight2d(m_oDisplay.m_apTexts[Display::TextMoney]) + 1.0f;
    ASSERT_NE(KDisplayHeight(m_oDisplay.m_pMoneyIcon) + 1.0f, fStart);
    Player().m_uMoney = 5;
    for (int i = 0; i < 3; ++i)
    {
        Frames(1);
        const float fY = fStart - float(i) * Dt;
        EXPECT_FLOAT_EQ(fY, KDisplayPosition(m_oDisplay.m_pMoneyIcon).y) << i;
        EXPECT_FLOAT_EQ(fY, m_oDisplay.m_apTexts[Display::TextMoney]->GetY()) << i;
    }
    ASSERT_TRUE(RunUntil(Display::ElementMoney, 3));
    ASSERT_TRUE(RunUntil(Display::ElementMoney, 0));
    EXPECT_FLOAT_EQ(KDisplayHeight(m_oDisplay.m_pMoneyIcon) + 1.0f, KDisplayPosition(m_oDisplay.m_pMoneyIcon).y);
}

// A money change while the timer runs pulses both icons, each from and back
// to its own scale (money 0.04 to 0.06, timer 0.02 to 0.03).
TEST_F(KInGameDisplayElementsTest, AMoneyChangePulsesTheTimerIconOnItsOwnScale)
{
    Player().m_fTimerLeft = 30.0f;
    Player().m_u32TimerValue = 30;
    m_oGame.m_oDisplay.m_fTimerTotal = 60.0f;
    ASSERT_TRUE(RunUntil(Display::ElementTimer, 2));
    ASSERT_TRUE(RunUntil(Display::ElementMoney, 2));
    Player().m_uMoney = 7;
    Frames(1);
    std::vector<float> vTimer;
    std::vector<float> vMoney;
    for (int i = 0; i < 3; ++i)
    {
        Frames(1);
        vTimer.push_back(KDisplayHeight(m_oDisplay.m_pTimerIcon));
        vMoney.push_back(KDisplayHeight(m_oDisplay.m_pMoneyIcon));
    }
    const float aTimer[] = {0.03f, 0.02f, 0.02f};
    const float aMoney[] = {0.06f, 0.04f, 0.04f};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(aTimer[i], vTimer[i], 1e-5f) << i;
        EXPECT_NEAR(aMoney[i], vMoney[i], 1e-5f) << i;
    }
    EXPECT_EQ(0u, m_oDisplay.m_u32Pulses & (Display::PulseTimerIcon | Display::PulseMoneyIcon));
}

// The panel slides in for the first hero's held power and shows that
// power's effect; while another hero leads, the effect loses node flag 0 and
// plays at a twentieth of the frame (a particle effect's frame step).
TEST_F(KInGameDisplayElementsTest, TheHeroPowerEffectSlowsWhileTheFirstHeroIsNotActive)
{
    m_vEffects.push_back(std::make_unique<CParticlesNodeFx>());
    CParticlesNodeFx* pFx = static_cast<CParticlesNodeFx*>(m_vEffects.back().get());
    m_oDisplay.m_apHeroPowerFx[1] = pFx;
    // The first hero holds a torch of flame level 2.
    CKGrpTrio oTrio;
    KTrioTestHero oFirst;
    CKHkTorch oHeld;
    oHeld.SetFlameLevel(2);
    oFirst.m_pHeld = &oHeld;
    oTrio.m_apHero[0] = &oFirst;
    oTrio.m_u8Leader = 1;
    m_oGame.SetLevelObject(1, &oTrio);
    struct SUnset
    {
        KTestTorvikGame& m_rGame;
        ~SUnset() { m_rGame.SetLevelObject(1, nullptr); }
    } oUnset{m_oGame};
    for (int i = 0; i < 2; ++i)
    {
        Frames(1);
        EXPECT_FLOAT_EQ(KDisplayHeight(m_oDisplay.m_pHeroPowerPanel) + 1.0f - float(i) * Dt,
                        KDisplayPosition(m_oDisplay.m_pHeroPowerPanel).x)
            << i;
    }
    EXPECT_TRUE(Shown(m_oDisplay.m_pHeroPowerPanel));
    ASSERT_TRUE(RunUntil(Display::ElementHeroPowers, 2));
    EXPECT_FLOAT_EQ(0.879f, KDisplayPosition(m_oDisplay.m_pHeroPowerPanel).x);
    Frames(1);
    for (int i = 0; i < Display::HeroPowerCount; ++i)
        EXPECT_EQ(i == 1, Shown(m_oDisplay.m_apHeroPowerFx[i])) << i;
    EXPECT_TRUE(pFx->IsActive());
    EXPECT_EQ(0, pFx->m_uFlags & CParticlesNodeFx::FlagKeepTimeStep);
    EXPECT_FLOAT_EQ(Dt / 20.0f, pFx->GetFrameStep());
    // The first hero leads again: the effect keeps the frame's step.
    oTrio.m_u8Leader = 0;
    pFx->SetFrameStep(0.5f);
    Frames(1);
    EXPECT_NE(0, pFx->m_uFlags & CParticlesNodeFx::FlagKeepTimeStep);
    EXPECT_FLOAT_EQ(0.5f, pFx->GetFrameStep());
    // It lets go: the panel leaves and hides.
    oFirst.m_pHeld = nullptr;
    ASSERT_TRUE(RunUntil(Display::ElementHeroPowers, 0));
    EXPECT_FALSE(Shown(m_oDisplay.m_pHeroPowerPanel));
}

// Reaching the full threshold at once enters the power mode; while the
// spinner turns the gauge follows the manager's counter and nothing else:
// the second gauge stays full.
TEST_F(KInGameDisplayElementsTest, WhileTheSpinnerTurnsThePowerGaugeOnlyFollowsTheCounter)
{
    KTorvikDisplayValues& rValues = m_oGame.m_oDisplay;
    rValues.m_au8PowerLevels[0] = 3;
    rValues.m_au8PowerLevels[1] = 6;
    rValues.m_au8PowerLevels[2] = 9;
    rValues.m_fPowerDuration = 4.0f;
    rValues.m_u32PowerCounter = 9;
    ASSERT_TRUE(RunUntil(Display::ElementPower, Display::PowerMode));
    EXPECT_EQ(0u, m_oDisplay.m_u32LastPowerCounter);
    ASSERT_EQ(2u, m_oDisplay.GetState(Display::ElementSpinner));
    for (std::uint32_t uCounter : {9u, 4u, 0u})
    {
        rValues.m_u32PowerCounter = uCounter;
        Frames(1);
        EXPECT_EQ(uCounter, m_oDisplay.m_u32LastPowerCounter);
        EXPECT_FLOAT_EQ(3.0f, m_oDisplay.m_pPowerGauge2->m_fAnimationTime) << uCounter;
        EXPECT_EQ(Display::PowerMode, m_oDisplay.GetState(Display::ElementPower));
    }
}

// Each time the gauge comes in, its frame and both gauges show (the gauge
// leaves hidden after its hold time).
TEST_F(KInGameDisplayElementsTest, ThePowerGaugeComesBackWithItsFrame)
{
    m_oGame.m_oDisplay.m_au8PowerLevels[0] = 3;
    m_oGame.m_oDisplay.m_au8PowerLevels[1] = 6;
    m_oGame.m_oDisplay.m_au8PowerLevels[2] = 9;
    for (std::uint32_t uCounter : {1u, 2u})
    {
        m_oGame.m_oDisplay.m_u32PowerCounter = uCounter;
        Frames(1);
        EXPECT_EQ(Display::PowerSlidingIn, m_oDisplay.GetState(Display::ElementPower)) << uCounter;
        for (const CSGLeaf* pNode : {static_cast<const CSGLeaf*>(m_oDisplay.m_pPowerFrame),
                                     static_cast<const CSGLeaf*>(m_oDisplay.m_pPowerGauge),
                                     static_cast<const CSGLeaf*>(m_oDisplay.m_pPowerGauge2)})
            EXPECT_TRUE(Shown(pNode)) << uCounter;
        m_oGame.m_oDisplay.m_u32PowerCounter = 0;
        ASSERT_TRUE(RunUntil(Display::ElementPower, Display::PowerHidden));
        EXPECT_FALSE(Shown(m_oDisplay.m_pPowerFrame));
    }
}
