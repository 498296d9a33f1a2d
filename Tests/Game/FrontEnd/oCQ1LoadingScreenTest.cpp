#include "Game/FrontEnd/oCQ1LoadingScreen.h"

#include "Kernel/Time/oIClock.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// A clock that only moves when told to, and when slept on.
class oCLoadingTestClock : public oIClock
{
public:
    std::int64_t NowMicroseconds() override { return m_iNow; }
    void SleepMicroseconds(std::int64_t a_iMicroseconds) override
    {
        m_vSleeps.push_back(a_iMicroseconds);
        m_iNow += a_iMicroseconds;
    }
    std::int64_t m_iNow = 1000000;
    std::vector<std::int64_t> m_vSleeps;
};

bool s_bLoadingTestFocus = true;
bool LoadingTestFocus()
{
    return s_bLoadingTestFocus;
}

// A screen over a tree built in code: the background, the icon with
// a_uFrames frames, the progress bar with its gauge, the logo and the
// timer label. Each callback is counted; the load point takes
// m_iLoadMicroseconds of the clock.
class oCQ1LoadingScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pOldClock = oSetClock(&m_oClock);
        m_pOldFocus = oGetFocusQuery();
        s_bLoadingTestFocus = true;
        oSetFocusQuery(&LoadingTestFocus);
        m_bOldShowProgress = oCEngineSettings::Get().GetValues().m_bShowLoadingProgress;
    }
    void TearDown() override
    {
        m_oScreen.Unload();
        oSetClock(m_pOldClock);
        oSetFocusQuery(m_pOldFocus);
        oCEngineSettings::Get().GetValues().m_bShowLoadingProgress = m_bOldShowProgress;
    }

    void Build(std::uint32_t a_uFrames = 6)
    {
        auto* pRoot = new oCUIWindow();
        auto* pBackground = pRoot->CreateChild<oCUIPicture>();
        pBackground->SetName("BG");
        oCUIWindow* pIcon = pRoot->CreateChild<oCUIWindow>();
        pIcon->SetName("LOADING_ICON");
        for (std::uint32_t i = 0; i < a_uFrames; ++i)
        {
            oCUIWindow* pFrame = pIcon->CreateChild<oCUIWindow>();
            pFrame->SetName(("FRAME" + std::to_string(i)).c_str());
            pFrame->SetVisible(false, true);
        }
        oCUIWindow* pBar = pRoot->CreateChild<oCUIWindow>();
        pBar->SetName("PROGRESS_BAR");
        pBar->CreateChild<oCUIGauge>()->SetName("GAUGE");
        oCUIWindow* pLogo = pRoot->CreateChild<oCUIWindow>();
        pLogo->SetName("LOGO");
        pLogo->SetVisible(false, true);
        pRoot->CreateChild<oCUIWindow>()->SetName("DEBUG_TIMER");
        m_oScreen.m_oStartCallback = {this, &LoadPoint};
        m_oScreen.m_oEndCallback = {this, &Finished};
        m_oScreen.m_oStepCallback = {this, &Step};
        ASSERT_TRUE(m_oScreen.SetupWindow(pRoot, &m_oGame));
        m_pRoot = pRoot;
    }

    static void LoadPoint(void* a_pUser, void*, oCGameLoadingScreen*)
    {
        auto* pTest = static_cast<oCQ1LoadingScreenTest*>(a_pUser);
        ++pTest->m_iLoadPoints;
        pTest->m_oClock.m_iNow += pTest->m_iLoadMicroseconds;
        if (pTest->m_bClearAllowOnLoad)
            pTest->m_oScreen.m_bAllowFinish = false;
    }
    static void Finished(void* a_pUser, oCGameLoadingScreen*) { ++static_cast<oCQ1LoadingScreenTest*>(a_pUser)->m_iFinished; }
    static void Step(void* a_pUser, float) { ++static_cast<oCQ1LoadingScreenTest*>(a_pUser)->m_iSteps; }

    // Updates of a_fDelta until the screen says it is shown; the number of
    // false updates before it (-1 when it never is within a_iLimit).
    int UpdatesUntilShown(float a_fDelta, int a_iLimit = 100)
    {
        for (int i = 0; i < a_iLimit; ++i)
            if (m_oScreen.Update(a_fDelta))
                return i;
        return -1;
    }

    oCLoadingTestClock m_oClock;
    oIClock* m_pOldClock = nullptr;
    oFnFocusQuery m_pOldFocus = nullptr;
    bool m_bOldShowProgress = false;
    oIGame m_oGame;
    oCQ1LoadingScreen m_oScreen;
    oCUIWindow* m_pRoot = nullptr;
    int m_iLoadPoints = 0;
    int m_iFinished = 0;
    int m_iSteps = 0;
    bool m_bClearAllowOnLoad = false;
    std::int64_t m_iLoadMicroseconds = 0;
};
} // namespace

TEST_F(oCQ1LoadingScreenTest, SetupBindsTheElementsAndHidesTheScreen)
{
    Build();
    EXPECT_NE(m_oScreen.GetBackground(), nullptr);
    EXPECT_NE(m_oScreen.GetGauge(), nullptr);
    for (std::uint32_t i = 0; i < 6; ++i)
        EXPECT_NE(m_oScreen.GetIconFrame(i), nullptr) << i;
    EXPECT_FALSE(m_pRoot->IsVisible());
    EXPECT_FALSE(m_pRoot->FindChild("DEBUG_TIMER")->IsVisible());
    EXPECT_TRUE(m_pRoot->FindChild("LOGO")->IsVisible());
    EXPECT_FALSE(m_oScreen.IsActive());
    EXPECT_FALSE(m_oScreen.Update(1.0f)) << "not shown yet";
}

// The show delay is the fade time + 0.1 s; the first true update runs the
// load point once and, without finish on demand, finishes the screen in
// the same call. A load of 0.2 s is padded to 0.5 s by a sleep; one of 2 s
// is not.
TEST_F(oCQ1LoadingScreenTest, TheLoadRunsOnceAfterTheFadeAndLastsAtLeastHalfASecond)
{
    const struct
    {
        float m_fFade;
        std::int64_t m_iLoad;
        int m_iFalseUpdates;
        std::vector<std::int64_t> m_vSleeps;
        bool m_bStep = false;
    } aCases[] = {
        {0.0f, 200000, 1, {300000}, true}, // the step callback, then the load in the finish
        {0.5f, 2000000, 9, {}, true},
        {0.0f, 200000, 1, {300000}},  // 1/16 s is not more than 0.1 s, 2/16 s is
        {0.5f, 200000, 9, {300000}},  // 9/16 s is not more than 0.6 s, 10/16 s is
        {0.5f, 2000000, 9, {}},
        {0.0f, 499500, 1, {}},        // half a millisecond left rounds down to none
        {0.0f, 498500, 1, {1000}},    // 1.5 ms rounds down to 1 ms
        {0.0f, 498400, 1, {2000}},    // 1.6 ms rounds up to 2 ms
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << "fade " << rCase.m_fFade << ", load " << rCase.m_iLoad);
        m_oScreen.Unload();
        m_iLoadPoints = m_iFinished = 0;
        m_oClock.m_vSleeps.clear();
        Build();
        m_iLoadMicroseconds = rCase.m_iLoad;
        m_oScreen.m_bUseStepCallback = rCase.m_bStep;
        m_oScreen.Show(nullptr, false, rCase.m_fFade);
        EXPECT_TRUE(m_oScreen.IsActive());
        EXPECT_TRUE(oCEngineSettings::Get().GetValues().m_bShowLoadingProgress);
        EXPECT_EQ(UpdatesUntilShown(0.0625f), rCase.m_iFalseUpdates);
        EXPECT_EQ(m_iLoadPoints, 1);
        EXPECT_EQ(m_iFinished, 1);
        EXPECT_EQ(m_oClock.m_vSleeps, rCase.m_vSleeps);
        EXPECT_FALSE(m_oScreen.IsActive());
        EXPECT_FALSE(oCEngineSettings::Get().GetValues().m_bShowLoadingProgress);
        EXPECT_FALSE(m_oScreen.Update(0.05f));
        EXPECT_EQ(m_iLoadPoints, 1) << "once only";
    }
}

// With finish on demand and a step callback: the first shown update calls
// the step callback, then the load point in the same call; every later
// update calls the load point while finishing is allowed, none while it is
// held, until the owner finishes the screen.
TEST_F(oCQ1LoadingScreenTest, FinishOnDemandRunsTheLoadPointEveryUpdateUntilFinished)
{
    Build();
    m_oScreen.m_bUseStepCallback = true;
    m_oScreen.Show(nullptr, true, 0.0f);
    EXPECT_EQ(UpdatesUntilShown(0.1f), 1);
    EXPECT_EQ(m_iSteps, 1);
    EXPECT_EQ(m_iLoadPoints, 1);
    EXPECT_TRUE(m_oScreen.Update(0.1f));
    EXPECT_EQ(m_iLoadPoints, 2);
    m_oScreen.m_bAllowFinish = false;
    EXPECT_TRUE(m_oScreen.Update(0.1f));
    EXPECT_EQ(m_iLoadPoints, 2) << "held";
    m_oScreen.m_bAllowFinish = true;
    EXPECT_TRUE(m_oScreen.Update(0.1f));
    EXPECT_EQ(m_iLoadPoints, 3);
    EXPECT_EQ(m_iSteps, 1);
    EXPECT_EQ(m_iFinished, 0);
    m_oScreen.Finish();
    EXPECT_EQ(m_iFinished, 1);
    EXPECT_FALSE(m_oScreen.Update(0.1f));
    EXPECT_EQ(m_iLoadPoints, 3);

    // Without a step callback, finish on demand holds the screen after
    // the one load point.
    m_iLoadPoints = 0;
    m_oScreen.m_bUseStepCallback = false;
    m_oScreen.Show(nullptr, true, 0.0f);
    EXPECT_EQ(UpdatesUntilShown(0.1f), 1);
    EXPECT_TRUE(m_oScreen.Update(0.1f));
    EXPECT_EQ(m_iLoadPoints, 1);
    EXPECT_TRUE(m_oScreen.IsActive());
}

// The icon shows frames 0 to 5 for 0.2 s of draw time each, then fades back
// to frame 0 and rests 0.5 s before frame 1; a draw step counts at most
// 0.1 s.
TEST_F(oCQ1LoadingScreenTest, TheIconCyclesThroughItsSixFramesAndRests)
{
    Build();
    m_oScreen.Show(nullptr, true, 0.0f);
    // Runs of the frame shown, one draw of 0.1 s (a longer step counts
    // 0.1 s) at a time.
    std::vector<std::pair<std::uint32_t, int>> vRuns;
    for (int i = 0; i < 40; ++i)
    {
        m_oScreen.Draw(150000, 0.0f, 1280, 720);
        const std::uint32_t uFrame = m_oScreen.GetIconFrame();
        if (vRuns.empty() || vRuns.back().first != uFrame)
            vRuns.push_back({uFrame, 0});
        ++vRuns.back().second;
        // The frame shown is the only one visible once it is not frame 0
        // (frame 0 fades in and the last one fades out).
        if (uFrame != 0)
            for (std::uint32_t j = 0; j < 6; ++j)
                EXPECT_EQ(m_oScreen.GetIconFrame(j)->IsVisible(), j == uFrame) << i << " " << j;
    }
    ASSERT_GE(vRuns.size(), 7u);
    for (std::uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(vRuns[i].first, i + 1);
        EXPECT_EQ(vRuns[i].second, 3) << "0.2 s after the change";
    }
    EXPECT_EQ(vRuns[5].first, 0u);
    EXPECT_GE(vRuns[5].second, 8) << "the change, the 0.5 s rest and the 0.2 s of the frame";
    EXPECT_LE(vRuns[5].second, 9);
    EXPECT_EQ(vRuns[6].first, 1u);
    EXPECT_EQ(m_oScreen.GetDrawCount(), 40u);
    // A long stall moves the icon by one step only.
    const std::uint32_t uFrame = m_oScreen.GetIconFrame();
    m_oScreen.Draw(5000000, 0.0f, 1280, 720);
    m_oScreen.Draw(5000000, 0.0f, 1280, 720);
    EXPECT_LE((m_oScreen.GetIconFrame() + 6 - uFrame) % 6, 1u);
}

// An icon of fewer than six frames animates those it has: the missing ones
// are skipped, never touched.
TEST_F(oCQ1LoadingScreenTest, AnIconWithFewerFramesAnimatesThoseItHas)
{
    Build(3);
    EXPECT_EQ(m_oScreen.GetIconFrame(3), nullptr);
    m_oScreen.Show(nullptr, true, 0.0f);
    for (int i = 0; i < 40; ++i)
        m_oScreen.Draw(100000, 0.0f, 1280, 720);
    EXPECT_EQ(m_oScreen.GetDrawCount(), 40u);
}

// With the progress shown the gauge is the progress / 4000 in [0, 1], full
// after Finish; without it the gauge is left alone.
TEST_F(oCQ1LoadingScreenTest, TheGaugeFollowsTheProgress)
{
    Build();
    m_oScreen.m_bShowProgress = true;
    m_oScreen.Show(nullptr, true, 0.0f);
    EXPECT_TRUE(m_pRoot->FindChild("PROGRESS_BAR")->IsVisible());
    const std::pair<float, float> aCases[] = {{2000.0f, 0.5f}, {5000.0f, 1.0f}, {0.0f, 0.0f}, {-10.0f, 0.0f},
                                              {1000.0f, 0.25f}};
    for (const auto& rCase : aCases)
    {
        m_oScreen.Draw(50000, rCase.first, 1280, 720);
        EXPECT_FLOAT_EQ(m_oScreen.GetGauge()->GetValue(), rCase.second) << rCase.first;
    }
    m_oScreen.Finish();
    EXPECT_FLOAT_EQ(m_oScreen.GetGauge()->GetValue(), 1.0f);

    m_oScreen.m_bShowProgress = false;
    m_oScreen.Show(nullptr, true, 0.0f);
    EXPECT_FALSE(m_pRoot->FindChild("PROGRESS_BAR")->IsVisible());
    EXPECT_FLOAT_EQ(m_oScreen.GetGauge()->GetValue(), 0.0f);
    m_oScreen.Draw(50000, 2000.0f, 1280, 720);
    EXPECT_FLOAT_EQ(m_oScreen.GetGauge()->GetValue(), 0.0f);
}

// The screen is centred in its parent (a layer of the desktop, placed in
// the window by the desktop), not in the whole window: a 16:9 layer
// letterboxed in a 4:3 window keeps the screen at its origin.
TEST_F(oCQ1LoadingScreenTest, TheScreenIsCentredInItsParentNotInTheWindow)
{
    oCUIWindow oLayer;
    oLayer.SetSize(800, 450);
    Build();
    m_pRoot->SetSize(800, 450);
    oLayer.AddChild(m_pRoot);
    m_oScreen.Show(nullptr, true, 0.0f);
    // The first draw after showing leaves the place alone; later ones centre.
    for (int i = 0; i < 3; ++i)
        m_oScreen.Draw(50000, 0.0f, 800, 600);
    EXPECT_EQ(m_pRoot->m_iX, 0);
    EXPECT_EQ(m_pRoot->m_iY, 0);
    // A smaller screen in the layer sits in its middle.
    m_pRoot->SetSize(400, 250);
    m_oScreen.Draw(50000, 0.0f, 800, 600);
    EXPECT_EQ(m_pRoot->m_iX, 200);
    EXPECT_EQ(m_pRoot->m_iY, 100);
    m_oScreen.Finish();
    // The holder deletes the root window, which leaves the layer.
    m_oScreen.Unload();
    EXPECT_EQ(oLayer.GetChildCount(), 0u);
}

// Kept after finishing, the screen stays at full opacity for the first
// fade-out update, then loses the frame time per update; without the focus
// nothing changes; at 0 it is hidden and idle.
TEST_F(oCQ1LoadingScreenTest, TheFadeOutAfterFinishingWaitsForTheFocus)
{
    Build();
    m_oScreen.m_bKeepAfterFinish = true;
    m_oScreen.Show(nullptr, false, 0.0f);
    EXPECT_EQ(UpdatesUntilShown(0.2f), 0);
    EXPECT_EQ(m_iFinished, 1);
    EXPECT_TRUE(m_oScreen.IsFinishing());
    EXPECT_TRUE(m_pRoot->IsVisible());
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 1.0f);
    m_oScreen.UpdateFadeOut(0.25f);
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 1.0f) << "the first update only clears the skip";
    m_oScreen.UpdateFadeOut(0.25f);
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 0.75f);
    s_bLoadingTestFocus = false;
    m_oScreen.UpdateFadeOut(0.25f);
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 0.75f) << "no focus";
    s_bLoadingTestFocus = true;
    for (int i = 0; i < 3; ++i)
        m_oScreen.UpdateFadeOut(0.25f);
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 0.0f);
    EXPECT_FALSE(m_oScreen.IsFinishing());
    EXPECT_FALSE(m_pRoot->IsVisible());
    m_oScreen.UpdateFadeOut(0.25f);
    EXPECT_FALSE(m_pRoot->IsVisible());
}

// Unload forgets every element and the description; the screen can be set
// up again.
TEST_F(oCQ1LoadingScreenTest, UnloadReturnsTheScreenToItsConstructedState)
{
    Build();
    m_oScreen.Show(nullptr, true, 0.5f);
    m_oScreen.Unload();
    EXPECT_EQ(m_oScreen.GetBackground(), nullptr);
    EXPECT_EQ(m_oScreen.GetGauge(), nullptr);
    EXPECT_EQ(m_oScreen.GetIconFrame(0), nullptr);
    EXPECT_FALSE(m_oScreen.IsActive());
    EXPECT_EQ(m_oScreen.GetHolder().GetRootWindow(), nullptr);
    m_oScreen.Draw(100000, 2000.0f, 1280, 720);
    EXPECT_EQ(m_oScreen.GetDrawCount(), 0u);
    Build();
    EXPECT_NE(m_oScreen.GetGauge(), nullptr);
}

// Without a fade the screen is shown at once; with one it starts hidden and
// fades in over that time; the first shown update puts it at full opacity.
TEST_F(oCQ1LoadingScreenTest, ShowFadesTheScreenInOverTheFadeTime)
{
    Build();
    m_oScreen.Show(nullptr, true, 0.0f);
    EXPECT_TRUE(m_pRoot->IsVisible());
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 1.0f);
    m_oScreen.Finish();
    m_oScreen.Show(nullptr, true, 0.5f);
    EXPECT_TRUE(m_pRoot->IsVisible());
    EXPECT_FLOAT_EQ(m_pRoot->m_fFadeDuration, 0.5f);
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 0.0f) << "the fade starts from nothing";
    EXPECT_EQ(UpdatesUntilShown(0.0625f), 9);
    EXPECT_FLOAT_EQ(m_pRoot->m_fAlpha, 1.0f);
    EXPECT_TRUE(m_oScreen.IsShown());
}
