/*
 * Checks how updaters animate a window's size and position while the desktop is updated, and how
 * they end, detach and free themselves. The tests attach updaters to a window, call the desktop's
 * Update with chosen times, and compare the window's fields or a log that all updaters share. The
 * log is global, so it is cleared before each stretch that is measured, and the order of its
 * entries shows the order of ticks, finishes and deletions. The later tests change the set of
 * updaters, the window or the desktop from inside a tick or a finish, where the desktop is still
 * walking its updaters.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oIUIWindowUpdater.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_vUpdaterLog;

// A size updater that logs its end and its destruction.
class oCLoggingSizeUpdater : public oCSizeWindowUpdater
{
public:
    explicit oCLoggingSizeUpdater(bool a_bDeleteWhenDone) : oCSizeWindowUpdater(a_bDeleteWhenDone) {}
    // This entry is how the tests see that an updater freed itself, since its pointer can no
    // longer be used then.
    ~oCLoggingSizeUpdater() override { g_vUpdaterLog.push_back("deleted"); }

protected:
    // Does not call the base class. The first test still expects the auto size flags to be set at
    // the end, so that must not depend on this method.
    void OnFinish(const oSTime&) override { g_vUpdaterLog.push_back("finished"); }
};

// Logs each tick; may stop another updater from its tick.
class oCStepUpdater : public oIUIWindowUpdater
{
public:
    explicit oCStepUpdater(const char* a_pName) : oIUIWindowUpdater(false), m_sName(a_pName) {}
    // May point to the updater itself; null stops nothing.
    oIUIWindowUpdater* m_pStopOnTick = nullptr;
    std::string m_sName;

protected:
    bool Update(const oSTime&) override
    {
        g_vUpdaterLog.push_back(m_sName);
        if (m_pStopOnTick)
            m_pStopOnTick->Stop();
        // False means not done: the updater stays attached and is ticked again in the next frame.
        return false;
    }
};

oCUIWindow* NewWindow(oCUIDesktop& a_rDesktop, int32_t a_iWidth, int32_t a_iHeight)
{
    // The window is on the heap because some tests close or delete it while the desktop still
    // exists.
    oCUIWindow* pWindow = new oCUIWindow;
    a_rDesktop.AddChild(pWindow);
    pWindow->SetPosition(10, 20);
    pWindow->SetSize(a_iWidth, a_iHeight);
    return pWindow;
}
} // namespace

TEST(oIUIWindowUpdater, ASizeUpdaterEasesEveryFrameAndHandsTheSizeBackAtTheEnd)
{
    struct oSCase
    {
        const char* m_pName;
        int32_t m_iEasing;
        float m_afStart[2], m_afTarget[2];
        // Width and height at the ticks at 0, 0.25, 0.5 and 0.75 s.
        int32_t m_aaiSizes[4][2];
    };
    // The sizes are cut to whole numbers, not rounded. Sine in at a quarter of the time has
    // covered 1 - cos(pi/8) = 0.076 of the way, so 100 to 200 gives 107.6 and is stored as 107.
    // Shrinking from 200 to 100 gives 192.4, stored as 192.
    const oSCase aCases[] = {
        {"linear", 0, {100, 50}, {200, 150}, {{100, 50}, {125, 75}, {150, 100}, {175, 125}}},
        // Easing 3 is at the midpoint at half time.
        {"sine in-out", 3, {100, 50}, {200, 150}, {{100, 50}, {114, 64}, {150, 100}, {185, 135}}},
        {"sine in", 1, {100, 50}, {200, 150}, {{100, 50}, {107, 57}, {129, 79}, {161, 111}}},
        {"sine out", 2, {100, 50}, {200, 150}, {{100, 50}, {138, 88}, {170, 120}, {192, 142}}},
        // A shrinking window eases down as a growing one eases up, instead
        // of staying at its start size until the end.
        {"sine in, shrinking", 1, {200, 150}, {100, 50}, {{200, 150}, {192, 142}, {170, 120}, {138, 88}}},
        {"sine out, shrinking", 2, {200, 150}, {100, 50}, {{200, 150}, {161, 111}, {129, 79}, {107, 57}}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_vUpdaterLog.clear();
        oCUIDesktop oDesktop;
        oCUIWindow* pWindow = NewWindow(oDesktop, int32_t(rCase.m_afStart[0]), int32_t(rCase.m_afStart[1]));
        oCLoggingSizeUpdater* pUpdater = new oCLoggingSizeUpdater(true);
        pUpdater->m_iEasing = rCase.m_iEasing;
        pUpdater->m_afTargetSize[0] = rCase.m_afTarget[0];
        pUpdater->m_afTargetSize[1] = rCase.m_afTarget[1];
        // The second Attach is refused because the updater already has a window, and the desktop
        // still counts it once.
        ASSERT_TRUE(pUpdater->Attach(pWindow));
        EXPECT_FALSE(pUpdater->Attach(pWindow));
        EXPECT_EQ(oDesktop.GetUpdaterCount(), 1u);
        for (uint32_t i = 0; i < 4; ++i)
        {
            // The clock starts at 5 s, which shows that progress counts from the first tick and
            // not from zero. That tick leaves the window at its start size, and the duration of 1
            // s ends at 6.
            oDesktop.Update(oSTime{0.25f, 5.0f + 0.25f * float(i)});
            EXPECT_EQ(pWindow->m_iWidth, rCase.m_aaiSizes[i][0]) << i;
            EXPECT_EQ(pWindow->m_iHeight, rCase.m_aaiSizes[i][1]) << i;
        }
        EXPECT_TRUE(g_vUpdaterLog.empty());
        // Cleared by hand so that the checks below can tell that the end of the updater sets them
        // again.
        pWindow->m_bAutoWidth = pWindow->m_bAutoHeight = false;
        // At the end time: done, detached and deleted; the size is the
        // window's content's again.
        oDesktop.Update(oSTime{0.25f, 6.0f});
        // The finish has to come before the deletion. From here on pUpdater points to freed
        // memory, so only the log and the window are looked at.
        EXPECT_EQ(g_vUpdaterLog, (std::vector<std::string>{"finished", "deleted"}));
        EXPECT_TRUE(pWindow->m_bAutoWidth);
        EXPECT_TRUE(pWindow->m_bAutoHeight);
        EXPECT_EQ(oDesktop.GetUpdaterCount(), 0u);
    }
}

TEST(oIUIWindowUpdater, EasingMidpointsAndBounds)
{
    for (int32_t iEasing = 0; iEasing < 4; ++iEasing)
    {
        SCOPED_TRACE(iEasing);
        EXPECT_FLOAT_EQ(oUIEase(iEasing, 10.0f, 30.0f, 0.0f), 10.0f);
        EXPECT_FLOAT_EQ(oUIEase(iEasing, 10.0f, 30.0f, 1.0f), 30.0f);
        // A falling range has to reach its target exactly as well.
        EXPECT_FLOAT_EQ(oUIEase(iEasing, 30.0f, 10.0f, 1.0f), 10.0f);
    }
    // Only easing 3 is checked at half time, since the plain sine curves are not at the midpoint
    // there: sine in has covered about 0.29 of the way.
    EXPECT_FLOAT_EQ(oUIEase(3, 10.0f, 30.0f, 0.5f), 20.0f);
    EXPECT_FLOAT_EQ(oUIEase(3, 30.0f, 10.0f, 0.5f), 20.0f);
    // Past the end the sine curves stay at the target; linear goes on.
    EXPECT_FLOAT_EQ(oUIEase(1, 10.0f, 30.0f, 1.5f), 30.0f);
    // 10 + 20 * 1.5 = 40. The linear curve is not clamped, so a caller that must not overshoot has
    // to keep the progress at 1 or below.
    EXPECT_FLOAT_EQ(oUIEase(0, 10.0f, 30.0f, 1.5f), 40.0f);
}

TEST(oIUIWindowUpdater, APositionSizeUpdaterMovesAndWidens)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(400, 300);
    oCUIWindow* pWindow = NewWindow(oDesktop, 40, 30);
    pWindow->m_bAutoWidth = true;
    // The updater is on the stack, so it is told not to delete itself.
    oCPositionSizeWindowUpdater oUpdater(false);
    oUpdater.m_afTargetPosition[0] = 110.0f;
    oUpdater.m_afTargetPosition[1] = 60.0f;
    oUpdater.m_afTargetSize[0] = 80.0f;
    oUpdater.m_afTargetSize[1] = 30.0f;
    oUpdater.Attach(pWindow);
    oDesktop.Update(oSTime{0.5f, 0.0f});
    oDesktop.Update(oSTime{0.5f, 0.5f});
    // Halfway between the start at (10, 20) and the target at (110, 60) lies (60, 40).
    EXPECT_EQ(pWindow->m_iX, 60);
    EXPECT_EQ(pWindow->m_iY, 40);
    EXPECT_EQ(pWindow->m_oPrevRect.m_iX, 60);
    // The width follows the minimum width through the content size (with
    // the window's insets of 5).
    EXPECT_EQ(pWindow->m_iMinWidth, 60);
    // Halfway from 40 to 80 is a minimum width of 60, and an inset of 5 on both sides makes 70.
    // The height starts at its target of 30 and stays there.
    EXPECT_EQ(pWindow->m_iWidth, 70);
    EXPECT_EQ(pWindow->m_iHeight, 30);
    // The point lies right of where the window began, x 10 to 50, so it is found only if the hit
    // test uses the moved rectangle.
    EXPECT_EQ(oDesktop.FindWindowAt(65, 45, false), pWindow);
    oDesktop.Update(oSTime{0.5f, 1.0f});
    // At the end the updater lets go of its window. It is not deleted, so its last position can
    // still be read.
    EXPECT_EQ(oUpdater.GetWindow(), nullptr);
    EXPECT_FLOAT_EQ(oUpdater.m_afCurrentPosition[0], 110.0f);
}

TEST(oIUIWindowUpdater, AWindowClosedDuringAnUpdateFreesItsUpdaterWithoutFinishing)
{
    g_vUpdaterLog.clear();
    oCUIDesktop oDesktop;
    oCUIWindow* pWindow = NewWindow(oDesktop, 100, 100);
    struct oSCloser
    {
        oCUIWindow* m_pWindow;
        void OnResized(void*) { m_pWindow->Close(); }
    } oCloser{pWindow};
    // The callback runs when the updater changes the size, so the window is closed in the middle
    // of that updater's own tick.
    pWindow->m_oResizedDelegate = oSCallback::Bind<&oSCloser::OnResized>(&oCloser);
    oCLoggingSizeUpdater* pUpdater = new oCLoggingSizeUpdater(true);
    pUpdater->m_afTargetSize[0] = pUpdater->m_afTargetSize[1] = 200.0f;
    pUpdater->Attach(pWindow);
    oDesktop.Update(oSTime{0.5f, 0.0f}); // the start size: no change yet
    EXPECT_TRUE(g_vUpdaterLog.empty());
    oDesktop.Update(oSTime{0.5f, 0.5f}); // resized, closed inside the update
    // Without "finished": closing the window ends the updater early and skips OnFinish, but one
    // that deletes itself is still freed.
    EXPECT_EQ(g_vUpdaterLog, (std::vector<std::string>{"deleted"}));
    EXPECT_EQ(oDesktop.GetUpdaterCount(), 0u);
    // Close did not free the window, so the test has to, while the desktop still exists.
    delete pWindow;
}

TEST(oIUIWindowUpdater, UpdatersStoppedDuringTheWalkAreNotTicked)
{
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uStopper, m_uStopped;
        std::vector<std::string> m_vFirst, m_vSecond;
    };
    // The two lists are the ticks of the frame with the stop and of the frame after it. When a
    // stops b, b misses both; when c stops a, a has already been ticked and is missing only from
    // the second; when b stops itself, its own tick is still logged.
    const oSCase aCases[] = {
        {"a later one", 0, 1, {"a", "c"}, {"a", "c"}},
        {"an earlier one", 2, 0, {"a", "b", "c"}, {"b", "c"}},
        {"itself", 1, 1, {"a", "b", "c"}, {"a", "c"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCUIDesktop oDesktop;
        oCUIWindow* pWindow = NewWindow(oDesktop, 10, 10);
        oCStepUpdater aUpdaters[3] = {oCStepUpdater("a"), oCStepUpdater("b"), oCStepUpdater("c")};
        for (oCStepUpdater& rUpdater : aUpdaters)
            rUpdater.Attach(pWindow);
        aUpdaters[rCase.m_uStopper].m_pStopOnTick = &aUpdaters[rCase.m_uStopped];
        g_vUpdaterLog.clear();
        oDesktop.Update(oSTime{0.1f, 0.1f});
        EXPECT_EQ(g_vUpdaterLog, rCase.m_vFirst);
        // Without this the stopper would stop its target again in the second frame, which is meant
        // to show the effect of the first stop alone.
        aUpdaters[rCase.m_uStopper].m_pStopOnTick = nullptr;
        g_vUpdaterLog.clear();
        oDesktop.Update(oSTime{0.1f, 0.2f});
        EXPECT_EQ(g_vUpdaterLog, rCase.m_vSecond);
        // The window closing detaches the rest.
        pWindow->CloseAndDelete();
        EXPECT_EQ(oDesktop.GetUpdaterCount(), 0u);
        for (oCStepUpdater& rUpdater : aUpdaters)
            EXPECT_EQ(rUpdater.GetWindow(), nullptr);
    }
}

TEST(oIUIWindowUpdater, ADesktopThatGoesDetachesItsUpdaters)
{
    // Declared outside the inner scope so that it outlives the desktop and can be asked for its
    // window afterwards.
    oCStepUpdater oUpdater("a");
    {
        oCUIDesktop oDesktop;
        oCUIWindow* pWindow = NewWindow(oDesktop, 10, 10);
        oUpdater.Attach(pWindow);
    }
    // The pointer has to be cleared when the desktop goes, or the updater would keep the address
    // of a window it can no longer use.
    EXPECT_EQ(oUpdater.GetWindow(), nullptr);
}

TEST(oIUIWindowUpdater, AFinishThatClosesOrDeletesTheWindowStillFreesASelfDeletingUpdater)
{
    // Its finish closes or deletes the window it was attached to (a fade
    // that ends by taking its window away).
    class oCClosingUpdater : public oCLoggingSizeUpdater
    {
    public:
        // Takes the address of the test's window pointer, so that deleting the window can also set
        // that pointer to null.
        oCClosingUpdater(oCUIWindow** a_ppWindow, bool a_bDelete)
            : oCLoggingSizeUpdater(true), m_ppWindow(a_ppWindow), m_bDelete(a_bDelete)
        {
        }

    protected:
        void OnFinish(const oSTime& a_rTime) override
        {
            // Logs "finished" before the window is closed or deleted, so the log keeps the order
            // of events.
            oCLoggingSizeUpdater::OnFinish(a_rTime);
            if (!m_bDelete)
                (*m_ppWindow)->Close();
            else
            {
                delete *m_ppWindow;
                *m_ppWindow = nullptr;
            }
        }

    private:
        oCUIWindow** m_ppWindow;
        bool m_bDelete;
    };
    for (bool bDelete : {false, true})
    {
        SCOPED_TRACE(bDelete ? "deleted" : "closed");
        g_vUpdaterLog.clear();
        oCUIDesktop oDesktop;
        oCUIWindow* pWindow = NewWindow(oDesktop, 100, 100);
        oCClosingUpdater* pUpdater = new oCClosingUpdater(&pWindow, bDelete);
        pUpdater->m_afTargetSize[0] = pUpdater->m_afTargetSize[1] = 200.0f;
        // The first tick at 0 s starts the half second, so the second one at 1 s is well past the
        // end and finishes the updater.
        pUpdater->m_fDuration = 0.5f;
        pUpdater->Attach(pWindow);
        oDesktop.Update(oSTime{0.5f, 0.0f});
        oDesktop.Update(oSTime{0.5f, 1.0f}); // past the end: finished
        // Losing its window inside OnFinish must neither keep the updater from being freed nor
        // free it twice: there is exactly one "deleted".
        EXPECT_EQ(g_vUpdaterLog, (std::vector<std::string>{"finished", "deleted"}));
        EXPECT_EQ(oDesktop.GetUpdaterCount(), 0u);
        EXPECT_EQ(pWindow == nullptr, bDelete);
        // Frees the window that was only closed. In the other case the pointer is null and delete
        // does nothing.
        delete pWindow;
    }
}

namespace
{
// Logs each tick; b's first tick runs the case's action.
class oCActUpdater : public oIUIWindowUpdater
{
public:
    explicit oCActUpdater(const char* a_pName) : oIUIWindowUpdater(false), m_sName(a_pName) {}
    std::function<void()> m_fnAct;
    std::string m_sName;

protected:
    bool Update(const oSTime&) override
    {
        g_vUpdaterLog.push_back(m_sName);
        // The action is moved into a local and the member emptied before the call, so that it runs
        // once only and stays alive whatever it does to the updater. The explicit null is needed
        // because a moved-from std::function is not guaranteed to be empty.
        std::function<void()> fnAct = std::move(m_fnAct);
        m_fnAct = nullptr;
        if (fnAct)
            fnAct();
        return false;
    }
};
} // namespace

// An updater's tick that detaches, attaches, deletes or rebuilds updaters,
// or deletes the desktop: one detached or deleted is not ticked, one
// attached meanwhile (new, attached again, or built in a deleted one's
// storage) is first ticked in the next frame.
TEST(oIUIWindowUpdater, TicksThatChangeTheUpdatersLeaveTheNewOnesForTheNextFrame)
{
    struct oSWorld
    {
        // Owned by the world and not by the desktop, so the updaters survive the case that deletes
        // the desktop. The fourth one, "x", starts unattached.
        std::unique_ptr<oCActUpdater> m_apUpdaters[4];
        oCUIDesktop* m_pDesktop = nullptr;
        oCUIWindow* m_pWindow = nullptr;
        oCActUpdater& operator[](uint32_t a_u) { return *m_apUpdaters[a_u]; }
    };
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSWorld&)> m_fnAct;
        std::vector<std::string> m_vFirst, m_vSecond;
    };
    // An updater that is attached goes to the end of the order. Detaching a and attaching it again
    // therefore gives b, c, a in the second frame, while the first frame still shows the tick a
    // had before b acted.
    const oSCase aCases[] = {
        {"nothing", [](oSWorld&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"detaches the next", [](oSWorld& w) { w[2].Detach(); }, {"a", "b"}, {"a", "b"}},
        {"detaches itself", [](oSWorld& w) { w[1].Detach(); }, {"a", "b", "c"}, {"a", "c"}},
        {"attaches a new one", [](oSWorld& w) { w[3].Attach(w.m_pWindow); }, {"a", "b", "c"}, {"a", "b", "c", "x"}},
        {"detaches the next and attaches it again",
         [](oSWorld& w)
         {
             w[2].Detach();
             w[2].Attach(w.m_pWindow);
         },
         {"a", "b"},
         {"a", "b", "c"}},
        {"detaches the first and attaches it again",
         [](oSWorld& w)
         {
             w[0].Detach();
             w[0].Attach(w.m_pWindow);
         },
         {"a", "b", "c"},
         {"b", "c", "a"}},
        {"deletes the next and builds another in its storage",
         [](oSWorld& w)
         {
             // Destroying the updater and building another at the same address shows that the walk
             // cannot tell updaters apart by address alone: c2 must wait for the next frame. The
             // unique_ptr stays valid because an object of the same type lives there again.
             oCActUpdater* pNext = w.m_apUpdaters[2].get();
             pNext->~oCActUpdater();
             new (pNext) oCActUpdater("c2");
             pNext->Attach(w.m_pWindow);
         },
         {"a", "b"},
         {"a", "b", "c2"}},
        {"deletes the desktop",
         [](oSWorld& w)
         {
             // The desktop is deleted from inside its own Update, which must not touch it once the
             // tick returns. So c is not ticked in that frame.
             delete w.m_pDesktop;
             w.m_pDesktop = nullptr;
         },
         {"a", "b"},
         {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSWorld oWorld;
        const char* apNames[] = {"a", "b", "c", "x"};
        for (uint32_t u = 0; u < 4; ++u)
            oWorld.m_apUpdaters[u] = std::make_unique<oCActUpdater>(apNames[u]);
        oWorld.m_pDesktop = new oCUIDesktop;
        oWorld.m_pWindow = NewWindow(*oWorld.m_pDesktop, 10, 10);
        for (uint32_t u = 0; u < 3; ++u)
            oWorld[u].Attach(oWorld.m_pWindow);
        // Only b gets an action, so a has been ticked and c has not when it runs. The captured
        // references hold because the action runs within this pass of the loop.
        oWorld[1].m_fnAct = [&] { rCase.m_fnAct(oWorld); };
        g_vUpdaterLog.clear();
        oWorld.m_pDesktop->Update(oSTime{0.1f, 0.1f});
        EXPECT_EQ(g_vUpdaterLog, rCase.m_vFirst);
        g_vUpdaterLog.clear();
        // After the case that deletes the desktop there is nothing to update, and the second list
        // is expected to be empty.
        if (oWorld.m_pDesktop)
            oWorld.m_pDesktop->Update(oSTime{0.1f, 0.2f});
        EXPECT_EQ(g_vUpdaterLog, rCase.m_vSecond);
        // Goes before the updaters are checked, as the desktop's end has to detach those still
        // attached. A null pointer is allowed here.
        delete oWorld.m_pDesktop;
        for (auto& rpUpdater : oWorld.m_apUpdaters)
            EXPECT_EQ(rpUpdater->GetWindow(), nullptr);
    }
}
