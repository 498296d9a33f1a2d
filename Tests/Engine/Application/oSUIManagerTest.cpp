/*
 * Runs a live oSUIManager and checks which windows its input routing, release queue, modal stack
 * and desktop frames reach, and in what order. Test windows, desktops and callbacks append a line
 * to one shared log, and most tests compare that whole log with an expected list, so a missing,
 * doubled or misplaced call shows up. The fixture makes a new manager with one 200x100 desktop for
 * each test, and deleting the manager deletes the desktop and the windows still in its tree.
 * Destructors log as well, so the log has to be cleared between preparing a case and the step it
 * checks.
 */
#include "Engine/Application/oCursor.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Outlives windows, desktops and managers, so lines written by their destructors can still be read
// afterwards. It also carries over from test to test until SetUp clears it.
std::vector<std::string> g_vUIManagerLog;

// A window that logs what reaches it, in its own coordinates.
class oCUIManagerTestWindow : public oCUIWindow
{
public:
    explicit oCUIManagerTestWindow(const char* a_pName) { SetName(a_pName); }
    // The name is still readable here because the base part of the window is destroyed after this
    // body. For the same reason this line is logged before anything the base destructor does.
    ~oCUIManagerTestWindow() override { g_vUIManagerLog.push_back(std::string(GetName().GetText()) + " deleted"); }
    // Logs the coordinates exactly as they arrive, so the expected text proves that the caller has
    // already converted them from desktop to window space.
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState&) override
    {
        g_vUIManagerLog.push_back(std::string(GetName().GetText()) + " mouse " + std::to_string(a_iX) + "," +
                                  std::to_string(a_iY));
    }
    void RouteDrag(int32_t, int32_t, const oSUIMouseState&, oSUIDragData&) override
    {
        g_vUIManagerLog.push_back(std::string(GetName().GetText()) + " drag");
    }
    // Logs first, then merges the flags, and closes last: CloseAndDelete may destroy this window,
    // so no member may be touched after it.
    void OnKey(oSUIKeyEvent& a_rEvent) override
    {
        g_vUIManagerLog.push_back(std::string(GetName().GetText()) + " key");
        // Or-ing keeps a flag that was set before this window was reached; a plain assignment of
        // false would wipe it out.
        a_rEvent.m_bHandled = a_rEvent.m_bHandled || m_bHandle;
        a_rEvent.m_bStop = a_rEvent.m_bStop || m_bStop;
        if (m_bCloseOnKey)
            CloseAndDelete();
    }
    // The base close runs first, so the hook sees a window that is already closed. The hook may
    // delete this very window, which is why it is called last and why no member is used after it.
    void OnClose() override
    {
        oCUIWindow::OnClose();
        // The hook is moved into a local because the member dies with the window when the hook
        // deletes it; the local keeps the running function and its captures alive until it
        // returns.
        if (std::function<void()> fn = std::move(m_fnOnClose))
        {
            // A moved-from std::function is left in an unspecified state, so it is emptied
            // explicitly; otherwise a second close, or one from within the hook, could run it
            // again.
            m_fnOnClose = nullptr;
            fn();
        }
    }
    bool m_bHandle = false;
    bool m_bStop = false;
    bool m_bCloseOnKey = false;
    // Run once, by the first close.
    std::function<void()> m_fnOnClose;
};

// Replaces the desktop's mouse and drag entry points without calling the base, so nothing is
// passed on to child windows. What appears in the log is therefore the manager's own choice of
// receiver.
class oCUIManagerTestDesktop : public oCUIDesktop
{
public:
    void DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState&) override
    {
        g_vUIManagerLog.push_back("desktop mouse " + std::to_string(a_iX) + "," + std::to_string(a_iY));
    }
    void RouteDrag(int32_t, int32_t, const oSUIMouseState&, oSUIDragData&) override
    {
        g_vUIManagerLog.push_back("desktop drag");
    }
};

// Logs the first delegate's calls; may set handled.
struct oSUIManagerDelegate
{
    std::string m_sName;
    bool m_bHandle = false;
    // Has the signature oSCallback::Bind expects here, with the event passed as an untyped
    // pointer. It sets handled but leaves stop alone, so the key still travels on to the
    // ancestors.
    void OnKey(void* a_pEvent)
    {
        g_vUIManagerLog.push_back(m_sName + " delegate");
        if (m_bHandle)
            static_cast<oSUIKeyEvent*>(a_pEvent)->m_bHandled = true;
    }
};

// Owns the manager directly and the desktop through it. Tests may destroy the manager themselves,
// provided they null m_pManager so that TearDown does not delete it again. Some tests call SetUp
// again to get a new pair within one test.
class oSUIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_vUIManagerLog.clear();
        // The cursor request is global state outside the manager, so it is saved here and put back
        // in TearDown; MouseRoutingCases changes it.
        m_iCursorRequest = oGetCursorHiddenRequest();
        m_pManager = new oSUIManager;
        m_pDesktop = new oCUIManagerTestDesktop;
        // These sizes are the divisors behind the relative mouse values: x 50 gives 50 / 200 =
        // 0.25 and y 20 gives 20 / 100 = 0.2.
        m_pDesktop->m_iWidth = 200;
        m_pDesktop->m_iHeight = 100;
        // Added to the list by hand because CreateDesktop makes its own desktop object, not the
        // logging subclass. From here on the manager deletes it.
        m_pManager->m_vpDesktops.Add(m_pDesktop);
    }
    void TearDown() override
    {
        // Also takes the desktop with it, hence no delete for m_pDesktop. A null pointer, left by
        // tests that ended the manager themselves, is fine for delete.
        delete m_pManager;
        oSetCursorHiddenRequest(m_iCursorRequest);
    }
    oSUIManager* m_pManager = nullptr;
    // Dangles once the manager is gone, until SetUp assigns a new desktop; code that runs after
    // such a case has to read it afresh.
    oCUIManagerTestDesktop* m_pDesktop = nullptr;
    int32_t m_iCursorRequest = 0;
};

TEST_F(oSUIManagerTest, KeysGoUpFromTheFocusUntilStop)
{
    struct oSCase
    {
        const char* m_pName;
        // The first two and the last become switches on the child window, while m_bDelegateHandles
        // goes to the delegate that is called ahead of the child's own OnKey.
        bool m_bChildHandles, m_bChildStops, m_bDelegateHandles, m_bChildCloses;
        std::vector<std::string> m_vLog;
    };
    // Handled and stop are separate: handled by the delegate skips that one window's OnKey but the
    // parent still gets the key, and stop is what ends the climb. In the last case the child is
    // deleted inside its own OnKey, and the parent must then receive nothing.
    const oSCase aCases[] = {
        {"handled without stop reaches every ancestor", true, false, false, false,
         {"child delegate", "child key", "parent key", "desktop key"}},
        {"stop ends it", false, true, false, false, {"child delegate", "child key"}},
        {"handled by the delegate skips the window's handler", false, false, true, false,
         {"child delegate", "parent key", "desktop key"}},
        {"a window closed during delivery ends it", false, false, false, true,
         {"child delegate", "child key", "child deleted"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_vUIManagerLog.clear();
        oCUIManagerTestWindow* pParent = new oCUIManagerTestWindow("parent");
        oCUIManagerTestWindow* pChild = new oCUIManagerTestWindow("child");
        // The desktop answers as a logging window too.
        m_pDesktop->SetName("desktop");
        m_pDesktop->AddChild(pParent);
        pParent->AddChild(pChild);
        oSUIManagerDelegate oDelegate{"child", rCase.m_bDelegateHandles};
        pChild->m_aKeyDelegates[0] = oSCallback::Bind<&oSUIManagerDelegate::OnKey>(&oDelegate);
        pChild->m_bHandle = rCase.m_bChildHandles;
        pChild->m_bStop = rCase.m_bChildStops;
        pChild->m_bCloseOnKey = rCase.m_bChildCloses;
        // The test desktop does not override OnKey, so its step in the climb is made visible
        // through a key delegate of its own.
        struct oSDesktopKey
        {
            void OnKey(void*) { g_vUIManagerLog.push_back("desktop key"); }
        } oDesktopKey;
        m_pDesktop->m_aKeyDelegates[0] = oSCallback::Bind<&oSDesktopKey::OnKey>(&oDesktopKey);
        // The climb starts at the focus window, so focusing the child gives the order child,
        // parent, desktop.
        m_pManager->SetFocus(pChild);
        m_pManager->RouteKey(12, true);
        EXPECT_EQ(g_vUIManagerLog, rCase.m_vLog);
        // Checked in every case, including the one where the child died during delivery: the
        // manager must not keep a pointer to the window it was routing to.
        EXPECT_EQ(m_pManager->m_pKeyRoutingWindow, nullptr);
        if (rCase.m_bChildCloses)
        {
            EXPECT_EQ(m_pManager->m_pFocusWindow, nullptr);
        }
        // The delegate points at oDesktopKey, which dies at the end of this iteration while the
        // desktop lives on, so the slot has to be emptied.
        m_pDesktop->m_aKeyDelegates[0] = oSCallback();
        g_vUIManagerLog.clear();
        // Taken out of the tree first, so the desktop holds no pointer to the parent when it is
        // deleted. The child, if it still exists, goes with the parent; their log lines are
        // cleared at the top of the next iteration.
        m_pDesktop->RemoveChild(pParent);
        delete pParent;
    }
}

TEST_F(oSUIManagerTest, CharacterDeliveryEndsWhenTheWindowCloses)
{
    oCUIManagerTestWindow* pParent = new oCUIManagerTestWindow("parent");
    oCUIManagerTestWindow* pChild = new oCUIManagerTestWindow("child");
    m_pDesktop->AddChild(pParent);
    pParent->AddChild(pChild);
    m_pManager->SetFocus(pChild);
    // Here just the second argument is set, and in the later call just the first; both forms have
    // to arrive as a key event at the focus and its parent.
    m_pManager->RouteCharacter(0, 'x');
    EXPECT_EQ(g_vUIManagerLog, (std::vector<std::string>{"child key", "parent key"}));
    g_vUIManagerLog.clear();
    pChild->m_bCloseOnKey = true;
    // The child closes in its handler this time, so the parent, which got the previous character,
    // must be left out.
    m_pManager->RouteCharacter(0x20AC, 0);
    EXPECT_EQ(g_vUIManagerLog, (std::vector<std::string>{"child key", "child deleted"}));
    EXPECT_EQ(m_pManager->m_pKeyRoutingWindow, nullptr);
}

TEST_F(oSUIManagerTest, NoFocusNoKeyEvent)
{
    // Neither call may fall back to the desktop or crash while no window holds the focus.
    m_pManager->RouteKey(12, true);
    m_pManager->RouteCharacter(65, 0);
    EXPECT_TRUE(g_vUIManagerLog.empty());
}

TEST_F(oSUIManagerTest, MouseRoutingCases)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bCapture;
        bool m_bDrag;
        bool m_bLeftDown;
        int32_t m_iCursorRequest;
        std::vector<std::string> m_vLog;
        bool m_bDragAfter;
    };
    // The point 110,60 becomes 6,8 for the capture window: 110 - 100 (its x) - 4 (left spacing) =
    // 6 and 60 - 50 (its y) - 2 (top spacing) = 8. During a drag the desktop's RouteDrag runs
    // first and the capture window still gets its mouse call; without capture, the drag replaces
    // the desktop's own dispatch.
    const oSCase aCases[] = {
        {"desktop", false, false, false, 0, {"desktop mouse 110,60"}, false},
        {"capture takes it in its own coordinates", true, false, false, 0, {"capture mouse 6,8"}, false},
        {"capture also during a drag", true, true, true, 0, {"desktop drag", "capture mouse 6,8"}, true},
        {"capture also with the cursor request 1", true, false, false, 1, {"capture mouse 6,8"}, false},
        {"cursor request 1 keeps the mouse from the desktop", false, false, false, 1, {}, false},
        {"cursor request 2 does not", false, false, false, 2, {"desktop mouse 110,60"}, false},
        {"a drag skips the desktop's routing", false, true, true, 0, {"desktop drag"}, true},
        {"a drag ends when the left button is up", false, true, false, 0, {"desktop drag"}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_vUIManagerLog.clear();
        oSetCursorHiddenRequest(rCase.m_iCursorRequest);
        oCUIManagerTestWindow* pCapture = new oCUIManagerTestWindow("capture");
        pCapture->m_iX = 100;
        pCapture->m_iY = 50;
        // Spacings differ between left and top so that swapped axes, or a forgotten spacing, would
        // change the logged numbers.
        pCapture->m_aiSpacings[oCUIWindow::SideLeft] = 4;
        pCapture->m_aiSpacings[oCUIWindow::SideTop] = 2;
        m_pDesktop->AddChild(pCapture);
        m_pManager->SetCapture(rCase.m_bCapture ? pCapture : nullptr);
        // Merely supplies an address to put on the drag's item list; static storage keeps that
        // address valid for the whole test.
        static int s_iDragItem = 0;
        if (rCase.m_bDrag)
        {
            m_pManager->m_oDrag.m_vItems.Add(&s_iDragItem);
            m_pManager->m_oDrag.m_sText.AssignCStr("dragged");
            m_pManager->m_oDrag.m_sDropText.AssignCStr("drop");
        }
        oSUIMouseState oMouse;
        // With the left button up, the desktop still gets one last RouteDrag before the drag ends,
        // as the last case shows.
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = rCase.m_bLeftDown;
        m_pManager->RouteMouse(m_pDesktop, 110, 60, &oMouse);
        EXPECT_EQ(g_vUIManagerLog, rCase.m_vLog);
        EXPECT_EQ(m_pManager->m_oDrag.IsDragging(), rCase.m_bDragAfter);
        if (rCase.m_bDrag && !rCase.m_bDragAfter)
        {
            // Ending a drag is not a full reset: the state becomes 2 and the drag text is emptied,
            // but the drop text stays readable until Reset.
            EXPECT_EQ(m_pManager->m_oDrag.m_iState, 2);
            EXPECT_TRUE(m_pManager->m_oDrag.m_sText.IsEmpty());
            EXPECT_STREQ(m_pManager->m_oDrag.m_sDropText.GetText(), "drop");
        }
        // One manager serves every case, so the drag and the capture are undone here; a leftover
        // of either would change the routing of the next case.
        m_pManager->m_oDrag.Reset();
        m_pManager->SetCapture(nullptr);
        m_pDesktop->RemoveChild(pCapture);
        g_vUIManagerLog.clear();
        delete pCapture;
    }
}

TEST_F(oSUIManagerTest, MouseBookkeepingOnTheDesktop)
{
    oSUIMouseState oMouse;
    // The last known position starts at 0,0, so the first call reports the whole 50,20 as
    // movement. The same point again must give 0,0.
    m_pManager->RouteMouse(m_pDesktop, 50, 20, &oMouse);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afMouseMovement[0], 50.0f);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afMouseMovement[1], 20.0f);
    m_pManager->RouteMouse(m_pDesktop, 50, 20, &oMouse);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afMouseMovement[0], 0.0f);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afMouseMovement[1], 0.0f);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afMouseRelativePosition[0], 0.25f);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afMouseRelativePosition[1], 0.2f);
    EXPECT_FLOAT_EQ(m_pDesktop->m_afSize[0], 200.0f);
}

TEST_F(oSUIManagerTest, RelativeMouseValuesOfADesktopWithoutExtentAreZero)
{
    struct oSCase
    {
        int32_t m_iWidth, m_iHeight;
        float m_afRelative[2];
    };
    // Each axis stands alone: for 0x100 the x value is forced to 0, while y is still 20 / 100 =
    // 0.2. Dividing by the zero extent would give infinity instead.
    const oSCase aCases[] = {{0, 0, {0.0f, 0.0f}}, {0, 100, {0.0f, 0.2f}}, {200, 0, {0.25f, 0.0f}}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_iWidth) + "x" + std::to_string(rCase.m_iHeight));
        m_pDesktop->SetSize(rCase.m_iWidth, rCase.m_iHeight);
        // Movement is measured from this stored position, so it is put back to 0,0; otherwise
        // every case after the first would see a movement of zero.
        m_pDesktop->m_afMousePosition[0] = m_pDesktop->m_afMousePosition[1] = 0.0f;
        oSUIMouseState oMouse;
        m_pManager->RouteMouse(m_pDesktop, 50, 20, &oMouse);
        for (uint32_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(m_pDesktop->m_afMouseRelativePosition[i], rCase.m_afRelative[i]);
            const float fMovement = i == 0 ? 50.0f : 20.0f;
            // The expected movement is worked out from the size the manager stored, and the zero
            // case is picked first so that the test itself does not divide by zero. For 200x0 this
            // is 50 / 200 = 0.25 in x and 0 in y.
            EXPECT_EQ(m_pDesktop->m_afMouseRelativeMovement[i], rCase.m_afRelative[i] == 0.0f
                                                                     ? 0.0f
                                                                     : fMovement / m_pDesktop->m_afSize[i]);
        }
    }
}

TEST_F(oSUIManagerTest, TheDestructorDeletesWindowsLeftQueued)
{
    oCUIManagerTestWindow* pLoose = new oCUIManagerTestWindow("loose");
    oCUIManagerTestWindow* pInTree = new oCUIManagerTestWindow("in tree");
    oCUIManagerTestWindow* pInner = new oCUIManagerTestWindow("inner");
    m_pDesktop->AddChild(pInTree);
    pLoose->AddChild(pInner);
    // The inner window is queued ahead of its parent and is also its child, so it could be reached
    // by two routes. The one in the tree is likewise reachable from both the queue and the
    // desktop.
    m_pManager->QueueRelease(pInner);
    m_pManager->QueueRelease(pLoose);
    m_pManager->QueueRelease(pInTree);
    delete m_pManager;
    // Nulled so that TearDown does not delete the manager a second time.
    m_pManager = nullptr;
    // The tree's window goes with the desktop; the loose one and its queued
    // child once each.
    std::vector<std::string> vLog = g_vUIManagerLog;
    // Sorting drops the order of destruction from the check: what counts is that each name occurs
    // exactly once.
    std::sort(vLog.begin(), vLog.end());
    EXPECT_EQ(vLog, (std::vector<std::string>{"in tree deleted", "inner deleted", "loose deleted"}));
    EXPECT_EQ(oGetUIManager(), nullptr);
}

TEST_F(oSUIManagerTest, ReleaseListLeavesTheModalStackFirst)
{
    oCUIManagerTestWindow* pLower = new oCUIManagerTestWindow("lower");
    oCUIManagerTestWindow* pUpper = new oCUIManagerTestWindow("upper");
    oCUIManagerTestWindow* pOther = new oCUIManagerTestWindow("other");
    m_pDesktop->AddChild(pOther);
    // Pushing a modal window blocks what was usable before it: the first push blocks "other", the
    // second blocks "lower" and gives "upper" the focus.
    m_pManager->PushModal(pLower, false, false, m_pDesktop);
    m_pManager->PushModal(pUpper, false, false, m_pDesktop);
    EXPECT_TRUE(pOther->m_bBlocked);
    EXPECT_TRUE(pLower->m_bBlocked);
    EXPECT_EQ(m_pManager->m_pFocusWindow, pUpper);
    m_pDesktop->AddChild(pOther); // moves "other" to the top of the desktop
    // Queued twice on purpose; the log must still show a single deletion.
    m_pManager->QueueRelease(pUpper);
    m_pManager->QueueRelease(pUpper);
    // The first value is the frame's step and the second the running total, which is read back
    // from m_oFrameTime at the end.
    m_pManager->Update(oSTime{0.1f, 1.0f});
    EXPECT_EQ(g_vUIManagerLog, (std::vector<std::string>{"upper deleted"}));
    // An ASSERT, because the next line indexes the stack and would read past its end if it were
    // empty.
    ASSERT_EQ(m_pManager->m_vpModalStack.Count(), 1u);
    EXPECT_EQ(m_pManager->m_vpModalStack[0], pLower);
    EXPECT_FALSE(pLower->m_bBlocked);
    // The remaining modal window was brought to the front.
    EXPECT_EQ(m_pDesktop->GetLastChild(), pLower);
    // The popped window hid while it held the focus: its desktop has it.
    EXPECT_EQ(m_pManager->m_pFocusWindow, m_pDesktop);
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 0u);
    EXPECT_FLOAT_EQ(m_pManager->m_oFrameTime.m_fTotal, 1.0f);
}

namespace
{
// A show handler that closes, queues or deletes the window shown.
struct oSUIManagerShowCloser
{
    enum class oEAct
    {
        Close,
        DeleteLater,
        CloseAndDelete,
    };
    oEAct m_eAct = oEAct::Close;
    // A plain callback taking the closer as an untyped pointer; the window to act on comes from
    // the event, so one closer works for whichever window is being shown.
    static intptr_t OnShowHide(void* a_pCloser, void* a_pEvent)
    {
        oCUIWindow* pWindow = static_cast<oSUIShowHideEvent*>(a_pEvent)->m_pWindow;
        switch (static_cast<oSUIManagerShowCloser*>(a_pCloser)->m_eAct)
        {
        case oEAct::Close:
            pWindow->Close();
            break;
        case oEAct::DeleteLater:
            pWindow->DeleteLater();
            break;
        case oEAct::CloseAndDelete:
            pWindow->CloseAndDelete();
            break;
        }
        return 0;
    }
};
} // namespace

// A window that its own showing closes is not pushed on and given the focus
// afterwards: the manager forgot it as it closed.
TEST_F(oSUIManagerTest, AModalWindowItsShowingClosesIsForgotten)
{
    using oEAct = oSUIManagerShowCloser::oEAct;
    // The three ways differ in when the window dies: Close leaves it alive for its owner to
    // delete, DeleteLater leaves it to the manager's queue, and CloseAndDelete ends it without the
    // test's help. The manager's focus, modal stack and blocking must come out the same for each.
    const std::pair<const char*, oEAct> aCases[] = {
        {"close", oEAct::Close},
        {"delete later", oEAct::DeleteLater},
        {"close and delete", oEAct::CloseAndDelete},
    };
    for (const auto& [pName, eAct] : aCases)
    {
        SCOPED_TRACE(pName);
        oCUIManagerTestWindow* pOther = new oCUIManagerTestWindow("other");
        m_pDesktop->AddChild(pOther);
        oCUIWindow::SetFocus(pOther);
        oCUIManagerTestWindow* pModal = new oCUIManagerTestWindow("modal");
        // Hidden before the delegate is set, so this hiding does not trigger the closer, and
        // PushModal then has a real change to visible to announce.
        pModal->SetVisible(false, true);
        // Taken while the window surely exists, since its pointer cannot be asked afterwards
        // whether it still points at a living object.
        const oCLifeGuard oAlive(pModal->GetLifeAnchor());
        oSUIManagerShowCloser oCloser{eAct};
        pModal->m_oShowHideDelegate.Set(&oCloser, &oSUIManagerShowCloser::OnShowHide);
        m_pManager->PushModal(pModal, true, false, m_pDesktop);
        EXPECT_NE(m_pManager->m_pFocusWindow, pModal);
        EXPECT_EQ(m_pManager->m_vpModalStack.Count(), 0u);
        EXPECT_FALSE(pOther->m_bBlocked);
        // Gives the queue a chance to delete the window. If the guard still reports it alive after
        // that, the test owns it and deletes it, as in the plain close case.
        m_pManager->Update(oSTime{});
        if (oAlive.IsAlive())
            delete pModal;
        // Clears the desktop for the next case, which makes its own "other".
        pOther->CloseAndDelete();
    }
}

TEST_F(oSUIManagerTest, AQueuedWindowInsideAnotherQueuedOneIsDeletedOnce)
{
    // Queued while still in their tree (as script windows and desktops
    // are): the child goes with its parent, before its own turn.
    oCUIManagerTestWindow* pParent = new oCUIManagerTestWindow("parent");
    oCUIManagerTestWindow* pChild = new oCUIManagerTestWindow("child");
    m_pDesktop->AddChild(pParent);
    pParent->AddChild(pChild);
    m_pManager->QueueRelease(pParent);
    m_pManager->QueueRelease(pChild);
    m_pManager->Update(oSTime{});
    // The parent's destructor logs before its base part runs, so "child deleted" coming first
    // means that the child was gone before the parent's destructor began. The child's own queue
    // entry must by then do nothing.
    EXPECT_EQ(g_vUIManagerLog, (std::vector<std::string>{"child deleted", "parent deleted"}));
    EXPECT_EQ(m_pDesktop->GetChildCount(), 0u);
}

TEST_F(oSUIManagerTest, ClosedWindowOnTheReleaseListIsDeletedOnce)
{
    oCUIManagerTestWindow* pWindow = new oCUIManagerTestWindow("closed");
    m_pDesktop->AddChild(pWindow);
    // Closing does not delete the window, so it can still be queued afterwards and its deletion
    // logged once.
    pWindow->Close();
    EXPECT_TRUE(pWindow->IsClosed());
    m_pManager->QueueRelease(pWindow);
    m_pManager->Update(oSTime{});
    EXPECT_EQ(g_vUIManagerLog, (std::vector<std::string>{"closed deleted"}));
}

TEST_F(oSUIManagerTest, ForgottenWindowsLeaveEveryField)
{
    oCUIManagerTestWindow* pWindow = new oCUIManagerTestWindow("w");
    m_pDesktop->AddChild(pWindow);
    m_pManager->SetFocus(pWindow);
    m_pManager->SetCapture(pWindow);
    // These two are set directly, because no call in this test would make the manager fill them
    // in.
    m_pManager->m_pPressWindow = pWindow;
    m_pManager->m_pMouseTarget = pWindow;
    m_pManager->QueueRelease(pWindow);
    delete pWindow; // destroyed elsewhere: forgotten, and off the release list
    EXPECT_EQ(m_pManager->m_pFocusWindow, nullptr);
    EXPECT_EQ(m_pManager->m_pCaptureWindow, nullptr);
    EXPECT_EQ(m_pManager->m_pPressWindow, nullptr);
    EXPECT_EQ(m_pManager->GetMouseTarget(), nullptr);
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 0u);
    // Would touch freed memory if the deleted window were still queued or referenced by the
    // manager.
    m_pManager->Update(oSTime{});
}

TEST_F(oSUIManagerTest, ScriptWindowsStayListedUntilForgottenAndGoOnRequest)
{
    // Made by script methods on the desktop itself: listed; on another
    // window: not.
    oCUIWindow* pPanel = new oCUIWindow;
    m_pDesktop->AddChild(pPanel);
    oCUIWindow* pLabel = static_cast<oCUIWindow*>(m_pDesktop->Sc_AddLabel("Score").m_pObject);
    oCUIWindow* pPicture = static_cast<oCUIWindow*>(m_pDesktop->Sc_AddPicture("ui/pic.png").m_pObject);
    oCUIWindow* pInner = static_cast<oCUIWindow*>(pPanel->Sc_AddLabel("Inner").m_pObject);
    EXPECT_TRUE(m_pManager->IsScriptWindow(pLabel));
    EXPECT_TRUE(m_pManager->IsScriptWindow(pPicture));
    EXPECT_FALSE(m_pManager->IsScriptWindow(pInner));
    EXPECT_FALSE(m_pManager->IsScriptWindow(pPanel));
    // A window that closes leaves the list (the caller owns it then).
    pLabel->Close();
    EXPECT_FALSE(m_pManager->IsScriptWindow(pLabel));
    // The closed label is neither in the tree nor on the script list any more, so the test has to
    // free it.
    delete pLabel;
    // This queues the windows and deletes nothing yet: the picture stays on the script list, and
    // the release list holds one entry, until Update carries out the deletion.
    m_pManager->DeleteScriptWindows();
    EXPECT_TRUE(m_pManager->IsScriptWindow(pPicture)) << "the list stays until the window goes";
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 1u);
    m_pManager->Update(oSTime{});
    EXPECT_FALSE(m_pManager->IsScriptWindow(pPicture));
    // The panel was added by ordinary code, so the request for script windows must leave it, and
    // the label inside it, alone.
    EXPECT_EQ(m_pDesktop->GetChildCount(), 1u);
    EXPECT_EQ(m_pDesktop->GetFirstChild(), pPanel);
}

TEST_F(oSUIManagerTest, SkinAndTooltipLabel)
{
    m_pManager->InitSkin();
    EXPECT_TRUE(m_pManager->m_bInitialised);
    // An ASSERT, since everything below reads through this pointer.
    ASSERT_NE(m_pManager->m_pTooltipLabel, nullptr);
    oCUILabel* pLabel = m_pManager->m_pTooltipLabel;
    EXPECT_EQ(pLabel->GetParent(), m_pDesktop);
    EXPECT_FALSE(pLabel->IsVisible());
    // Without the flag the label cannot get between the mouse and the window that it describes.
    EXPECT_EQ(pLabel->m_uFlags & oCUIWindow::FlagTakesMouse, 0u);
    EXPECT_TRUE(pLabel->GetDrawFrame());
    EXPECT_EQ(pLabel->m_aiSpacings[oCUIWindow::SideLeft], 4);
    EXPECT_EQ(pLabel->m_aiSpacings[oCUIWindow::SideTop], 2);
    EXPECT_EQ(pLabel->m_aiMargins[oCUIWindow::SideBottom], 10);
    EXPECT_FLOAT_EQ(pLabel->m_fFadeDuration, 0.1f);
    // The owner's window going away hides the label and forgets the owner.
    oCUIManagerTestWindow* pOwner = new oCUIManagerTestWindow("owner");
    m_pDesktop->AddChild(pOwner);
    // Set by hand in place of a hover, to put the manager in the state where a tooltip is showing
    // for a living owner.
    m_pManager->m_pTooltipOwner = pOwner;
    pLabel->SetVisible(true, true);
    pOwner->CloseAndDelete();
    EXPECT_EQ(m_pManager->m_pTooltipOwner, nullptr);
    EXPECT_FALSE(pLabel->IsVisible());
    m_pManager->Clear();
    // Clear drops the texture but keeps the skin object, which is still read here.
    EXPECT_FALSE(m_pManager->m_pSkin->m_pTexture);
}

TEST_F(oSUIManagerTest, DesktopsComeAndGo)
{
    int iOwner = 0;
    oCUIDesktop* pSecond = m_pManager->CreateDesktop(&iOwner, "Second");
    ASSERT_EQ(m_pManager->m_vpDesktops.Count(), 2u);
    EXPECT_EQ(m_pManager->m_vpDesktops[1], pSecond);
    // The render window is compared by address alone, so a local int can stand for one.
    EXPECT_EQ(pSecond->m_pRenderWindow, &iOwner);
    EXPECT_STREQ(pSecond->GetName().GetText(), "Second");
    EXPECT_EQ(pSecond->GetDesktop(), pSecond);
    m_pManager->DestroyDesktop(pSecond);
    // Destroying is done in two steps: the desktop leaves the list at once, but waits on the
    // release list and is deleted by the next Update.
    EXPECT_EQ(m_pManager->m_vpDesktops.Count(), 1u);
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 1u);
    m_pManager->Update(oSTime{});
    EXPECT_EQ(m_pManager->m_vpReleaseList.Count(), 0u);
    EXPECT_EQ(oGetUIManager(), m_pManager);
}

TEST_F(oSUIManagerTest, RemovingADesktopMovesTheFocusWindowAndClosesItsModals)
{
    oCUIDesktop* pSecond = m_pManager->CreateDesktop();
    oCUIWindow* pFocus = new oCUIWindow;
    oCUIWindow* pModal = new oCUIWindow;
    pSecond->AddChild(pFocus);
    m_pManager->PushModal(pModal, false, false, pSecond);
    // Set after the push, so the focus lies on an ordinary window of the second desktop when that
    // desktop is destroyed.
    m_pManager->SetFocus(pFocus);
    m_pManager->DestroyDesktop(pSecond);
    // The focus window is rescued into the remaining desktop's tree, while the modal window is
    // closed and left without a parent.
    EXPECT_EQ(pFocus->GetDesktop(), m_pManager->m_vpDesktops[0]);
    EXPECT_EQ(m_pManager->m_vpModalStack.Count(), 0u);
    EXPECT_EQ(pModal->GetParent(), nullptr);
    m_pManager->Update(oSTime{});
    // The last desktop keeps the focus window in its tree.
    oCUIDesktop* pLast = m_pManager->m_vpDesktops[0];
    // No desktop remains to take the focus window, so it stays where it is. The check on the next
    // line works because the desktop is merely queued until Update runs.
    m_pManager->DestroyDesktop(pLast);
    EXPECT_EQ(pFocus->GetDesktop(), pLast);
    m_pManager->Update(oSTime{});
}

} // namespace

// A case of the walk tests below: what the handler does, then the log of
// the walk it runs in (Update, or Clear) and of the next Update.
namespace
{
// Templated on the act so that the release walks and the desktop frame walk can each use their own
// enum with the same two-log layout. The second log is not compared when the act destroyed the
// manager.
template <class TAct> struct oSUIManagerWalkCase
{
    const char* m_pName;
    TAct m_eAct;
    std::vector<std::string> m_vsFirst;
    std::vector<std::string> m_vsSecond;
};

// What the close of "a" does in the release walks below.
enum class oEReleaseAct
{
    DeleteSelf,
    DeleteNext,
    DeleteTheOthers,
    QueueNew,
    // Destroys "b" and builds a new window at the same address, so a walk that recognises its
    // entries by address alone would mistake the new window for the old one.
    RebuildNextInPlace,
    DestroyManager,
};

// Queues "a" (loose: the manager's end leaves it to the walk), then "b" and
// "c" (on the desktop); a's first close does a_eAct. a_rpManager is nulled
// when the act destroys the manager.
void QueueThreeWithCloseAct(oSUIManager*& a_rpManager, oCUIDesktop* a_pDesktop, oEReleaseAct a_eAct)
{
    auto* pA = new oCUIManagerTestWindow("a");
    auto* pB = new oCUIManagerTestWindow("b");
    auto* pC = new oCUIManagerTestWindow("c");
    a_pDesktop->AddChild(pB);
    a_pDesktop->AddChild(pC);
    for (oCUIWindow* p : {static_cast<oCUIWindow*>(pA), static_cast<oCUIWindow*>(pB), static_cast<oCUIWindow*>(pC)})
        a_rpManager->QueueRelease(p);
    g_vUIManagerLog.clear();
    // The hook runs after this function has returned. The manager reference refers to the caller's
    // own pointer and so stays valid, while the three window pointers are locals and must be
    // copied.
    pA->m_fnOnClose = [&a_rpManager, a_eAct, pA, pB, pC] {
        switch (a_eAct)
        {
        case oEReleaseAct::DeleteSelf:
            // The window dies while its own OnClose is still on the stack, which works because
            // OnClose holds the hook in a local.
            delete pA;
            break;
        case oEReleaseAct::DeleteNext:
            delete pB;
            break;
        case oEReleaseAct::DeleteTheOthers:
            delete pB;
            delete pC;
            break;
        case oEReleaseAct::QueueNew:
            a_rpManager->QueueRelease(new oCUIManagerTestWindow("d"));
            break;
        case oEReleaseAct::RebuildNextInPlace:
            // Ends the object without freeing its memory, which the next line reuses. Both objects
            // have the same type, so a later delete can release the storage as usual.
            pB->~oCUIManagerTestWindow();
            a_rpManager->QueueRelease(new (pB) oCUIManagerTestWindow("d"));
            break;
        case oEReleaseAct::DestroyManager:
            // Runs inside the manager's own walk, which must then return without touching its
            // members. Nulling the reference tells the case loop and TearDown that the manager is
            // gone.
            delete a_rpManager;
            a_rpManager = nullptr;
            break;
        }
    };
}

// Each case on a fresh queue (a_fnSetUp makes a manager again when a case
// destroyed it; a_fnDesktop answers the current one's desktop): a_fnWalk's
// log, then the next Update's, after which nothing stays queued.
void RunReleaseCases(const std::vector<oSUIManagerWalkCase<oEReleaseAct>>& a_vCases, oSUIManager*& a_rpManager,
                     const std::function<oCUIDesktop*()>& a_fnDesktop, const std::function<void()>& a_fnSetUp,
                     const std::function<void(oSUIManager&)>& a_fnWalk)
{
    for (const oSUIManagerWalkCase<oEReleaseAct>& r : a_vCases)
    {
        SCOPED_TRACE(r.m_pName);
        if (a_rpManager == nullptr)
            a_fnSetUp();
        // The desktop is asked for here, after a possible SetUp, because a pointer passed in once
        // would dangle after a case that destroyed the manager.
        QueueThreeWithCloseAct(a_rpManager, a_fnDesktop(), r.m_eAct);
        a_fnWalk(*a_rpManager);
        EXPECT_EQ(r.m_vsFirst, g_vUIManagerLog);
        g_vUIManagerLog.clear();
        // No manager means no second walk to check; the next case makes a new one.
        if (a_rpManager == nullptr)
            continue;
        // Picks up whatever the first walk left for later, such as a window queued during it. An
        // empty second log proves that nothing was deleted twice or forgotten.
        a_rpManager->Update(oSTime{});
        EXPECT_EQ(r.m_vsSecond, g_vUIManagerLog);
        EXPECT_EQ(a_rpManager->m_vpReleaseList.Count(), 0u);
    }
}
} // namespace

// The release walk while the closes of the windows it releases delete,
// queue or rebuild windows, or destroy the manager.
TEST_F(oSUIManagerTest, ReleaseWhileClosesEditTheQueue)
{
    // In the rebuild case, a's close runs the hook and logs "b deleted"; then "a" itself is
    // deleted, then "c". The new "d" sits at b's address but was queued during the walk, so it
    // must wait for the second Update.
    RunReleaseCases(
        {
            {"a deletes b", oEReleaseAct::DeleteNext, {"b deleted", "a deleted", "c deleted"}, {}},
            {"a queues d", oEReleaseAct::QueueNew, {"a deleted", "b deleted", "c deleted"}, {"d deleted"}},
            {"a rebuilds b as d in its storage and queues it", oEReleaseAct::RebuildNextInPlace,
             {"b deleted", "a deleted", "c deleted"}, {"d deleted"}},
            // a, closed, still goes; b and c go with the manager.
            {"a destroys the manager", oEReleaseAct::DestroyManager, {"b deleted", "c deleted", "a deleted"}, {}},
        },
        m_pManager, [this] { return m_pDesktop; }, [this] { SetUp(); },
        [](oSUIManager& a_rManager) { a_rManager.Update(oSTime{}); });
}

// Clear's walk of the release list (the engine's shutdown) while the closes
// of the windows it releases delete windows of the list (the closing one
// too), queue or rebuild windows, or destroy the manager.
TEST_F(oSUIManagerTest, ClearWhileClosesEditTheQueue)
{
    // Clear has to keep the same promises as Update, down to leaving "d" queued. A window deleting
    // itself in its close must not be deleted again by the walk.
    RunReleaseCases(
        {
            {"a deletes itself", oEReleaseAct::DeleteSelf, {"a deleted", "b deleted", "c deleted"}, {}},
            // Queued meanwhile: it waits for the next Update.
            {"a queues d", oEReleaseAct::QueueNew, {"a deleted", "b deleted", "c deleted"}, {"d deleted"}},
            {"a rebuilds b as d in its storage and queues it", oEReleaseAct::RebuildNextInPlace,
             {"b deleted", "a deleted", "c deleted"}, {"d deleted"}},
            {"a deletes b", oEReleaseAct::DeleteNext, {"b deleted", "a deleted", "c deleted"}, {}},
            {"a deletes b and c", oEReleaseAct::DeleteTheOthers, {"b deleted", "c deleted", "a deleted"}, {}},
            // b and c go with the manager's desktop; a, closed, still goes.
            {"a destroys the manager", oEReleaseAct::DestroyManager, {"b deleted", "c deleted", "a deleted"}, {}},
        },
        m_pManager, [this] { return m_pDesktop; }, [this] { SetUp(); },
        [](oSUIManager& a_rManager) { a_rManager.Clear(); });
}

namespace
{
// A desktop's frame listener: logs its name and runs its hook once.
struct oSUIManagerFrameHook
{
    std::string m_sName;
    std::function<void()> m_fnOnce;
    // The hook objects belong to the test, not to the desktop, so pHook stays valid even when the
    // function it runs deletes the desktop or the manager.
    static intptr_t OnFrame(void* a_pObject, void*)
    {
        auto* pHook = static_cast<oSUIManagerFrameHook*>(a_pObject);
        g_vUIManagerLog.push_back(pHook->m_sName);
        if (std::function<void()> fn = std::move(pHook->m_fnOnce))
        {
            // Emptied before the call so that the second Update just logs the name and does not
            // repeat the edit.
            pHook->m_fnOnce = nullptr;
            fn();
        }
        return 0;
    }
};
} // namespace

// Each desktop's frame, while frames destroy desktops, take them off the
// list, add some or destroy the manager.
TEST_F(oSUIManagerTest, DesktopFramesWhileFramesEditTheDesktops)
{
    enum class oEAct
    {
        DeleteSelf,
        TakeOffTheOneBefore,
        TakeOffTheNext,
        AddOne,
        DestroyManager,
    };
    using oSCase = oSUIManagerWalkCase<oEAct>;
    // Removing an earlier desktop is the subtle case. The list is fixture, 1, 2, 3; when 2, at
    // index 2, takes 1 off, 3 slides from index 3 to 2, and a plain step on to index 3 would skip
    // it. A desktop added during the walk gets its first frame in the next Update.
    const oSCase aCases[] = {
        {"2 deletes itself", oEAct::DeleteSelf, {"1", "2", "3"}, {"1", "3"}},
        {"2 takes 1 off", oEAct::TakeOffTheOneBefore, {"1", "2", "3"}, {"2", "3"}},
        {"2 takes 3 off", oEAct::TakeOffTheNext, {"1", "2"}, {"1", "2"}},
        {"2 adds 4", oEAct::AddOne, {"1", "2", "3"}, {"1", "2", "3", "4"}},
        {"2 destroys the manager", oEAct::DestroyManager, {"1", "2"}, {}},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        // Every case ends without a manager, so from the second case on the fixture is built anew.
        if (m_pManager == nullptr)
            SetUp();
        // Must outlive the desktops that call into it, so the manager is deleted before the
        // iteration ends. The fourth hook is used when a desktop is added.
        oSUIManagerFrameHook aHooks[4] = {{"1", {}}, {"2", {}}, {"3", {}}, {"4", {}}};
        oCUIDesktop* apDesktops[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            apDesktops[i] = m_pManager->CreateDesktop();
            oSCallback oFrame;
            oFrame.Set(&aHooks[i], &oSUIManagerFrameHook::OnFrame);
            apDesktops[i]->Register(oFrame);
        }
        // Setting this after registering works because the callback points at the hook object and
        // reads the function when the frame runs.
        aHooks[1].m_fnOnce = [&] {
            switch (r.m_eAct)
            {
            case oEAct::DeleteSelf:
                // A direct delete, bypassing DestroyDesktop: the desktop vanishes from the list
                // while its own frame is being delivered.
                delete apDesktops[1];
                break;
            case oEAct::TakeOffTheOneBefore:
                m_pManager->DestroyDesktop(apDesktops[0]);
                break;
            case oEAct::TakeOffTheNext:
                m_pManager->DestroyDesktop(apDesktops[2]);
                break;
            case oEAct::AddOne:
            {
                oSCallback oFrame;
                oFrame.Set(&aHooks[3], &oSUIManagerFrameHook::OnFrame);
                m_pManager->CreateDesktop()->Register(oFrame);
                break;
            }
            case oEAct::DestroyManager:
                delete m_pManager;
                m_pManager = nullptr;
                break;
            }
        };
        g_vUIManagerLog.clear();
        m_pManager->Update(oSTime{});
        EXPECT_EQ(r.m_vsFirst, g_vUIManagerLog);
        if (m_pManager == nullptr)
            continue;
        g_vUIManagerLog.clear();
        m_pManager->Update(oSTime{});
        EXPECT_EQ(r.m_vsSecond, g_vUIManagerLog);
        // Frees the desktops while the hooks they point at still exist, and lets the next case
        // start from a list with just the fixture's desktop.
        delete m_pManager;
        m_pManager = nullptr;
    }
}
