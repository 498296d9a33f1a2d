#include "Kernel/Time/oIClock.h"
#include "Engine/Application/oRunStatus.h"
#include "Engine/Game/oCGameLoadingScreen.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A clock whose time moves only when the load advances it or a sleep runs.
class oCLoadingScreenFakeClock : public oIClock
{
public:
    int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(int64_t a_iMicroseconds) override
    {
        m_vSleeps.push_back(a_iMicroseconds);
        m_iNow += a_iMicroseconds > 0 ? a_iMicroseconds : 0;
    }
    int64_t m_iNow = 1000000;
    std::vector<int64_t> m_vSleeps;
};

// A load that takes m_iTakes microseconds of the fake clock.
struct oSLoadingScreenLoad
{
    oCLoadingScreenFakeClock* m_pClock = nullptr;
    int64_t m_iTakes = 0;
    int m_iRuns = 0;
    void* m_pArgument = nullptr;
    int m_iEnds = 0;

    static void Run(void* a_pUser, void* a_pArgument, oCGameLoadingScreen*)
    {
        oSLoadingScreenLoad& rLoad = *static_cast<oSLoadingScreenLoad*>(a_pUser);
        ++rLoad.m_iRuns;
        rLoad.m_pArgument = a_pArgument;
        rLoad.m_pClock->m_iNow += rLoad.m_iTakes;
    }
    static void Ended(void* a_pUser, oCGameLoadingScreen*) { ++static_cast<oSLoadingScreenLoad*>(a_pUser)->m_iEnds; }
};

class oGameLoadingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPrevious = oSetClock(&m_oClock);
        m_oLoad.m_pClock = &m_oClock;
        m_oScreen.m_oStartCallback = {&m_oLoad, &oSLoadingScreenLoad::Run};
        m_oScreen.m_oEndCallback = {&m_oLoad, &oSLoadingScreenLoad::Ended};
        m_oScreen.m_pStartArgument = &m_oLoad;
        ShowNewWindow();
    }
    void TearDown() override
    {
        oSetClock(m_pPrevious);
        m_oScreen.Close(); // deletes the window
    }
    // The screen's holder takes the window over; Close deletes it.
    void ShowNewWindow()
    {
        m_pWindow = new oCUIWindow();
        m_pWindow->m_iWidth = 200;
        m_pWindow->m_iHeight = 100;
        m_pParent->AddChild(m_pWindow);
        ASSERT_TRUE(m_oScreen.ShowWindow(nullptr, m_pWindow));
    }

    oCLoadingScreenFakeClock m_oClock;
    oIClock* m_pPrevious = nullptr;
    oSLoadingScreenLoad m_oLoad;
    // A desktop, so that fades run over time.
    std::unique_ptr<oCUIDesktop> m_pParent = std::make_unique<oCUIDesktop>();
    oCUIWindow* m_pWindow = nullptr;
    oCGameLoadingScreen m_oScreen;
};
} // namespace

TEST_F(oGameLoadingScreenTest, DefaultsAndShow)
{
    oCGameLoadingScreen oScreen;
    EXPECT_STREQ(oScreen.m_sTimerLabel.GetText(), "DEBUG_TIMER");
    EXPECT_STREQ(oScreen.m_sDescriptionPath.GetText(), "Menus\\LoadingScreen.level.ot");
    EXPECT_EQ(oScreen.m_iMinimumStepMicroseconds, 500000);
    EXPECT_FALSE(oScreen.IsActive());
    EXPECT_FALSE(oScreen.Update(1.0f)); // not shown: nothing
    EXPECT_TRUE(m_oScreen.IsActive());
    EXPECT_TRUE(oCGameLoadingScreen::IsAnyShown());
}

TEST_F(oGameLoadingScreenTest, LoadStartsAfterTheDelayAndIsPaddedToTheMinimumStep)
{
    struct oSCase
    {
        int64_t m_iTakes;
        bool m_bNoPadding;
        std::vector<int64_t> m_vSleeps;
    };
    const oSCase aCases[] = {
        {200000, false, {300000}}, // a 0.2 s load is padded to 0.5 s
        {700000, false, {}},       // a long load is not followed by a sleep
        {200000, true, {}},        // no padding asked
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iTakes);
        if (!m_oScreen.IsActive())
        {
            m_oScreen.Close();
            ShowNewWindow();
        }
        m_oClock.m_vSleeps.clear();
        m_oLoad = {&m_oClock, rCase.m_iTakes, 0, nullptr, 0};
        m_oScreen.m_bNoPadding = rCase.m_bNoPadding;
        m_oScreen.m_fMinimumDisplayTime = 0.25f;

        EXPECT_FALSE(m_oScreen.Update(0.1f)); // 0.1 + 0.1 is not above 0.25
        EXPECT_EQ(m_oLoad.m_iRuns, 0);
        EXPECT_TRUE(m_oScreen.Update(0.1f));  // 0.2 + 0.1 is
        EXPECT_EQ(m_oLoad.m_iRuns, 1);
        EXPECT_EQ(m_oLoad.m_pArgument, &m_oLoad);
        EXPECT_EQ(m_oClock.m_vSleeps, rCase.m_vSleeps);
        EXPECT_EQ(m_oLoad.m_iEnds, 1);
        EXPECT_FALSE(m_oScreen.IsActive());
        EXPECT_FALSE(m_oScreen.IsStarted());
        EXPECT_FALSE(oCGameLoadingScreen::IsAnyShown());
        // Ended: the load does not run again.
        EXPECT_FALSE(m_oScreen.Update(0.1f));
        EXPECT_EQ(m_oLoad.m_iRuns, 1);
    }
}

TEST_F(oGameLoadingScreenTest, ZeroDelayRunsOnTheFirstUpdateWithAPositiveFrameTime)
{
    EXPECT_FALSE(m_oScreen.Update(0.0f));
    EXPECT_TRUE(m_oScreen.Update(0.016f));
    EXPECT_EQ(m_oLoad.m_iRuns, 1);
}

TEST_F(oGameLoadingScreenTest, FirstFrameDrawsNothingAndTheEndFadesOutOverHalfASecond)
{
    EXPECT_FALSE(m_oScreen.Draw(16000, 1024, 768));
    EXPECT_FALSE(m_oScreen.IsFirstFrame());
    EXPECT_TRUE(m_oScreen.Draw(16000, 1024, 768));
    EXPECT_EQ(m_pWindow->m_iX, 412);
    EXPECT_EQ(m_pWindow->m_iY, 334);

    m_oScreen.End();
    EXPECT_TRUE(m_oScreen.IsFirstFrame());
    EXPECT_FALSE(m_pWindow->IsVisible());
    EXPECT_FLOAT_EQ(m_pWindow->m_fFadeDuration, 0.5f);
    EXPECT_FALSE(m_oScreen.Draw(16000, 1024, 768)); // inactive
    // The fade runs on the window's transition: half done after 0.25 s.
    m_pWindow->UpdateWindow(oSTime{0.25f, 0.0f});
    EXPECT_NEAR(m_pWindow->m_fAlpha, 0.5f, 1e-5f);
}

TEST_F(oGameLoadingScreenTest, DrawAdvancesTheWindowByAtMostATenthOfASecond)
{
    m_pWindow->m_fFadeDuration = 1.0f;
    m_pWindow->SetVisible(false, true);
    m_pWindow->SetVisible(true, false);
    m_oScreen.Draw(2000000, 1024, 768); // two seconds blocked: counts 0.1 s
    EXPECT_NEAR(m_pWindow->m_fAlpha, 0.1f, 1e-5f);
}

TEST_F(oGameLoadingScreenTest, AShownScreenHoldsTheSavedFrameUntilItEndsOrCloses)
{
    // Shown by the fixture.
    EXPECT_TRUE(oIsFrameCaptureHeld());
    // Closed while it is up: neither mark stays behind.
    m_oScreen.Close();
    EXPECT_FALSE(oCGameLoadingScreen::IsAnyShown());
    EXPECT_FALSE(oIsFrameCaptureHeld());
    ShowNewWindow();
    EXPECT_TRUE(oIsFrameCaptureHeld());
    m_oScreen.Hide();
    EXPECT_FALSE(oIsFrameCaptureHeld());
    EXPECT_FALSE(oCGameLoadingScreen::IsAnyShown());
    // Closing a screen that is not up leaves another screen's marks alone.
    oCGameLoadingScreen oOther;
    m_oScreen.Close();
    ShowNewWindow();
    oOther.Close();
    EXPECT_TRUE(oIsFrameCaptureHeld());
    EXPECT_TRUE(oCGameLoadingScreen::IsAnyShown());
}
