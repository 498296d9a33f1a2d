/*
 * Drives window fades with made-up frame times and checks the alpha, the visibility flag and the
 * desktop's update list after each step. SetVisible with false as its second argument starts a
 * fade and registers the window with its desktop; the desktop's Update then moves the alpha until
 * it reaches its target and the window leaves the list. Further tests end a fade early or cancel
 * it through the delegate, and the last one works the update list with plain counters instead of
 * windows.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <gtest/gtest.h>

namespace
{
oSTime FadeFrame(float a_fDelta) { return oSTime{a_fDelta, 0.0f}; }

struct oSFadeFixture
{
    oSFadeFixture()
    {
        m_pWindow = m_oDesktop.CreateChild<oCUIWindow>();
        m_pWindow->SetFadeDuration(0.5f);
    }
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pWindow = nullptr;
};

// Vetoes through the event's m_bCancel, not through the return value, and counts the calls in the
// int handed to Set as the first argument.
intptr_t CancelShowHide(void* a_pCount, void* a_pEvent)
{
    ++*static_cast<int*>(a_pCount);
    static_cast<oSUIShowHideEvent*>(a_pEvent)->m_bCancel = true;
    return 0;
}
} // namespace

TEST(oCUIWindowFade, AlphaFollowsTheFadeFrameByFrame)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bStartVisible;
        bool m_bShow;
        float m_afDeltas[3];
        float m_afAlphas[3];
        bool m_abRegistered[3];
    };
    // The step is delta / duration: 0.25 / 0.5 moves the alpha by 0.5, so a fade in goes 0, 0.5, 1
    // and unregisters in the very frame that reaches 1. A delta of 2.0 would be four whole fades;
    // the alpha stops at 1.
    static const oSCase s_aCases[] = {
        {"fade in from hidden", false, true, {0.25f, 0.25f, 0.25f}, {0.5f, 1.0f, 1.0f}, {true, false, false}},
        {"fade out from shown", true, false, {0.25f, 0.25f, 0.25f}, {0.5f, 0.0f, 0.0f}, {true, false, false}},
        {"one long frame ends it", false, true, {2.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 1.0f}, {false, false, false}},
        {"showing a shown window", true, true, {0.25f, 0.25f, 0.25f}, {1.0f, 1.0f, 1.0f}, {false, false, false}},
    };
    for (const oSCase& rCase : s_aCases)
    {
        oSFadeFixture oFixture;
        oCUIWindow& rWindow = *oFixture.m_pWindow;
        rWindow.SetVisible(rCase.m_bStartVisible, true);
        rWindow.SetVisible(rCase.m_bShow, false);
        EXPECT_EQ(rWindow.IsVisible(), rCase.m_bShow) << rCase.m_pName; // the flag changes at the start
        for (uint32_t i = 0; i < 3; ++i)
        {
            oFixture.m_oDesktop.Update(FadeFrame(rCase.m_afDeltas[i]));
            EXPECT_FLOAT_EQ(rWindow.m_fAlpha, rCase.m_afAlphas[i]) << rCase.m_pName << " frame " << i;
            EXPECT_EQ(rWindow.IsUpdateRegistered(), rCase.m_abRegistered[i]) << rCase.m_pName << " frame " << i;
            EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), rCase.m_abRegistered[i] ? 1u : 0u) << rCase.m_pName;
        }
    }
}

TEST(oCUIWindowFade, ImmediateChangesAndFullAlpha)
{
    oSFadeFixture oFixture;
    oCUIWindow& rWindow = *oFixture.m_pWindow;
    // Halfway through a fade out, an immediate hide of the hidden window
    // still ends the fade.
    rWindow.SetVisible(false, false);
    oFixture.m_oDesktop.Update(FadeFrame(0.25f));
    EXPECT_FLOAT_EQ(rWindow.m_fAlpha, 0.5f);
    rWindow.SetVisible(false, true);
    EXPECT_EQ(rWindow.m_fAlpha, 0.0f);
    EXPECT_FALSE(rWindow.IsUpdateRegistered());

    // The full alpha: a hidden window keeps 0, a visible one takes it.
    rWindow.SetFullAlpha(0.5f);
    EXPECT_EQ(rWindow.m_fAlpha, 0.0f);
    rWindow.SetVisible(true, false);
    // The step scales with the full alpha: 0.5 * 0.25 / 0.5 = 0.25 per frame, so the fade still
    // takes the whole duration of 0.5.
    oFixture.m_oDesktop.Update(FadeFrame(0.25f));
    EXPECT_FLOAT_EQ(rWindow.m_fAlpha, 0.25f);
    oFixture.m_oDesktop.Update(FadeFrame(0.25f));
    EXPECT_FLOAT_EQ(rWindow.m_fAlpha, 0.5f);
    rWindow.SetFullAlpha(0.8f);
    EXPECT_FLOAT_EQ(rWindow.m_fAlpha, 0.8f);

    // No duration: at once, nothing registered.
    rWindow.SetFadeDuration(0.0f);
    rWindow.SetVisible(false, false);
    EXPECT_EQ(rWindow.m_fAlpha, 0.0f);
    EXPECT_FALSE(rWindow.IsUpdateRegistered());
}

TEST(oCUIWindowFade, EffectiveAlphaIsTheProductUpTheParents)
{
    oSFadeFixture oFixture;
    oCUIWindow* pChild = oFixture.m_pWindow->CreateChild<oCUIWindow>();
    oFixture.m_oDesktop.m_fAlpha = 0.5f;
    oFixture.m_pWindow->SetAlpha(0.5f);
    pChild->SetAlpha(0.8f);
    // 0.5 (desktop) * 0.5 (parent) * 0.8 (own) = 0.2.
    EXPECT_FLOAT_EQ(pChild->GetEffectiveAlpha(), 0.2f);
}

TEST(oCUIWindowFade, TheShowHideDelegateMayCancelAChange)
{
    oSFadeFixture oFixture;
    oCUIWindow& rWindow = *oFixture.m_pWindow;
    int iAsked = 0;
    rWindow.m_oShowHideDelegate.Set(&iAsked, &CancelShowHide);
    // The window starts visible, so this is a real change and the delegate is asked.
    rWindow.SetVisible(false, false);
    EXPECT_TRUE(rWindow.IsVisible());
    EXPECT_EQ(rWindow.m_fAlpha, 1.0f);
    EXPECT_FALSE(rWindow.IsUpdateRegistered());
    // Not asked when nothing would change.
    rWindow.SetVisible(true, false);
    EXPECT_EQ(iAsked, 1);
}

TEST(oCUIWindowFade, AFadingWindowLeavesTheUpdateListWhenItClosesMovesOrGoes)
{
    oSFadeFixture oFixture;
    oCUIWindow& rWindow = *oFixture.m_pWindow;
    // No Update follows, so the alpha is still 1 when the window moves; the 0 checked below comes
    // from the move alone.
    rWindow.SetVisible(false, false);
    ASSERT_TRUE(rWindow.IsUpdateRegistered());
    // Moved to a window outside the desktop: the fade ends at its target.
    oCUIWindow oOutside;
    oOutside.AddChild(&rWindow);
    EXPECT_FALSE(rWindow.IsUpdateRegistered());
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 0u);
    EXPECT_EQ(rWindow.m_fAlpha, 0.0f);
    // Back on the desktop before oOutside goes out of scope, and so that the next fade has a list
    // to register with.
    oFixture.m_oDesktop.AddChild(&rWindow);

    rWindow.SetVisible(true, false);
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 1u);
    rWindow.Close();
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 0u);
    // Close does not free the window, so the test does; rWindow and the fixture's m_pWindow must
    // not be used after this.
    delete &rWindow;

    oCUIWindow* pGone = oFixture.m_oDesktop.CreateChild<oCUIWindow>();
    pGone->SetFadeDuration(1.0f);
    pGone->SetVisible(false, false);
    delete pGone;
    EXPECT_EQ(oFixture.m_oDesktop.GetUpdateCount(), 0u);
    oFixture.m_oDesktop.Update(FadeFrame(0.1f));
}

TEST(oCUIWindowFade, HidingTheFocusHandsItToTheDesktop)
{
    oSFadeFixture oFixture;
    oCUIWindow* pFocus = nullptr;
    oSUIWindowInputState oState;
    oState.m_ppFocus = &pFocus;
    oSetUIWindowInputState(&oState);
    oCUIWindow::SetFocus(oFixture.m_pWindow);
    // No Update runs: the focus moves as the fade starts, not when it ends.
    oFixture.m_pWindow->SetVisible(false, false);
    EXPECT_EQ(pFocus, &oFixture.m_oDesktop);
    // oState and pFocus are locals, so the shared pointer is cleared before they go out of scope.
    oSetUIWindowInputState(nullptr);
}

TEST(oCUIDesktopUpdateList, ADelegateThatLeavesDuringTheWalkSkipsNoOther)
{
    struct oSCounter
    {
        oCUIDesktop* m_pDesktop = nullptr;
        int m_iCalls = 0;
        bool m_bLeave = false;
        void Tick(const oSTime&)
        {
            ++m_iCalls;
            // A freshly bound callback removes the registered one, so entries match by object and
            // method, not by identity.
            if (m_bLeave)
                m_pDesktop->Unregister(oSCallback::Bind<&oSCounter::Tick>(this));
        }
    };
    oCUIDesktop oDesktop;
    oSCounter aCounters[3];
    for (oSCounter& rCounter : aCounters)
    {
        rCounter.m_pDesktop = &oDesktop;
        oDesktop.Register(oSCallback::Bind<&oSCounter::Tick>(&rCounter));
    }
    aCounters[0].m_bLeave = true;
    // Counter 0 leaves during this first walk. If its removal shifted the entries under the walk,
    // counter 1 would miss this round and end at 1 instead of 2.
    oDesktop.Update(FadeFrame(0.1f));
    oDesktop.Update(FadeFrame(0.1f));
    EXPECT_EQ(aCounters[0].m_iCalls, 1);
    EXPECT_EQ(aCounters[1].m_iCalls, 2);
    EXPECT_EQ(aCounters[2].m_iCalls, 2);
}
