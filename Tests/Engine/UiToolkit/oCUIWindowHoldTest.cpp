// Code that stands on a window while it calls out (a click handler, a change
// handler, a draw handler) holds the window: what a handler does to that
// window ends what follows, what it does to other windows does not. Run
// under AddressSanitizer: code that goes on with a window a handler freed
// fails there.
#include "Engine/UiToolkit/oCUIButton.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "../Ui/oUiRecordingDrawer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A window that builds others of its kind in a destroyed one's storage.
template <class T> T* RebuildWindowInPlace(T* a_pWindow)
{
    a_pWindow->~T();
    return new (a_pWindow) T();
}

// A top "T" holding a panel "P" and another window "O"; the panel holds the
// window "W" (of class T) and its sibling "S". Every window still alive
// and out of the tree at the end is deleted.
template <class T> struct oSHoldTree
{
    oSHoldTree()
    {
        m_mWindows["T"] = m_pTop = new oCUIWindow;
        m_mWindows["P"] = m_pTop->CreateChild<oCUIWindow>();
        m_mWindows["O"] = m_pTop->CreateChild<oCUIWindow>();
        m_mWindows["W"] = m_pWindow = m_mWindows["P"]->template CreateChild<T>();
        m_mWindows["S"] = m_mWindows["P"]->template CreateChild<oCUIWindow>();
        for (auto& rPair : m_mWindows)
            m_mAlive.emplace(rPair.first, std::make_unique<oCLifeGuard>(rPair.second->GetLifeAnchor()));
    }
    ~oSHoldTree()
    {
        // Parents first: a deleted parent takes its children along.
        for (const char* pName : {"T", "P", "O", "S", "W", "x"})
        {
            auto it = m_mAlive.find(pName);
            if (it == m_mAlive.end() || !it->second->IsAlive())
                continue;
            oCUIWindow* pWindow = m_mWindows[pName];
            if (pWindow == m_pTop || !pWindow->GetParent())
                delete pWindow;
        }
    }
    oSHoldTree(const oSHoldTree&) = delete;
    oSHoldTree& operator=(const oSHoldTree&) = delete;

    oCUIWindow* operator[](const std::string& a_sName) { return m_mWindows[a_sName]; }
    // Destroys W and builds another one in its storage, added to the panel.
    void RebuildWindow()
    {
        m_pWindow = RebuildWindowInPlace(m_pWindow);
        m_mWindows["P"]->AddChild(m_pWindow);
        m_mAlive["W"] = std::make_unique<oCLifeGuard>(m_pWindow->GetLifeAnchor());
    }
    // A new window "x" under a_pParent.
    void AddNew(oCUIWindow* a_pParent)
    {
        m_mWindows["x"] = a_pParent->CreateChild<oCUIWindow>();
        m_mAlive["x"] = std::make_unique<oCLifeGuard>(m_mWindows["x"]->GetLifeAnchor());
    }

    oCUIWindow* m_pTop;
    T* m_pWindow;
    std::map<std::string, oCUIWindow*> m_mWindows;
    std::map<std::string, std::unique_ptr<oCLifeGuard>> m_mAlive;
};

typedef oSHoldTree<oCUIWindow> oSPlainTree;

// What a handler does to the tree, and whether the window W still lives and
// still stands after it.
struct oSHoldAct
{
    const char* m_pName;
    std::function<void(oSPlainTree&)> m_fnAct;
    bool m_bAlive;
    bool m_bStands;
};

const oSHoldAct s_aHoldActs[] = {
    {"nothing", [](oSPlainTree&) {}, true, true},
    {"destroys it", [](oSPlainTree& t) { delete t["W"]; }, false, false},
    {"takes it out of its parent", [](oSPlainTree& t) { t["P"]->RemoveChild(t["W"]); }, true, false},
    {"takes its parent out of the tree", [](oSPlainTree& t) { t["T"]->RemoveChild(t["P"]); }, true, false},
    {"puts its parent under a new top",
     [](oSPlainTree& t)
     {
         t.AddNew(t["T"]);
         t["T"]->RemoveChild(t["x"]);
         t["x"]->AddChild(t["P"]);
     },
     true, false},
    {"rebuilds it in its storage", [](oSPlainTree& t) { t.RebuildWindow(); }, false, false},
    {"closes it", [](oSPlainTree& t) { t["W"]->Close(); }, true, false},
    {"destroys its parent", [](oSPlainTree& t) { delete t["P"]; }, false, false},
    {"destroys the top", [](oSPlainTree& t) { delete t["T"]; }, false, false},
    // Moves within the tree keep it standing.
    {"moves it under its sibling", [](oSPlainTree& t) { t["S"]->AddChild(t["W"]); }, true, true},
    {"brings it to front", [](oSPlainTree& t) { t["W"]->BringToFront(); }, true, true},
    // Changes elsewhere do not matter to it.
    {"destroys its sibling", [](oSPlainTree& t) { delete t["S"]; }, true, true},
    {"destroys a window beside its parent", [](oSPlainTree& t) { delete t["O"]; }, true, true},
    {"takes its sibling out", [](oSPlainTree& t) { t["P"]->RemoveChild(t["S"]); }, true, true},
    {"adds a window to its parent", [](oSPlainTree& t) { t.AddNew(t["P"]); }, true, true},
    {"closes its sibling", [](oSPlainTree& t) { t["S"]->Close(); }, true, true},
};
} // namespace

TEST(oCUIWindowHold, AWindowStandsUntilItIsDestroyedClosedOrTakenOutOfItsTree)
{
    for (const oSHoldAct& rAct : s_aHoldActs)
    {
        SCOPED_TRACE(rAct.m_pName);
        oSPlainTree oTree;
        oCUIWindowHold oHold(*oTree["W"]);
        rAct.m_fnAct(oTree);
        EXPECT_EQ(oHold.IsAlive(), rAct.m_bAlive);
        EXPECT_EQ(oHold.Stands(), rAct.m_bStands);
    }
    // A window with no parent is its own top: it stands until it closes.
    oCUIWindow oAlone;
    oCUIWindowHold oHold(oAlone);
    EXPECT_TRUE(oHold.Stands());
    oAlone.Close();
    EXPECT_TRUE(oHold.IsAlive());
    EXPECT_FALSE(oHold.Stands());
}

namespace
{
// Builds a hold on itself while it closes, at the start of its close.
class oCHeldWhileClosing : public oCUIWindow
{
public:
    void OnClose() override { m_oHold.emplace(*this); }
    std::optional<oCUIWindowHold> m_oHold;
};
} // namespace

TEST(oCUIWindowHold, EveryCloseSinceTheHoldEndsItAlsoOfAWindowClosedBefore)
{
    // A window closed before the hold, out of every tree: its flags read the
    // same before and after a second close, which must still end the hold.
    oCUIWindow oClosed;
    oClosed.Close();
    oCUIWindowHold oBefore(oClosed);
    EXPECT_TRUE(oBefore.Stands());
    oClosed.Close();
    EXPECT_TRUE(oBefore.IsAlive());
    EXPECT_FALSE(oBefore.Stands());
    // A hold built again afterwards stands.
    oCUIWindowHold oAfter(oClosed);
    EXPECT_TRUE(oAfter.Stands());

    // A hold built during the close ends when that close does.
    oCHeldWhileClosing oClosing;
    oClosing.Close();
    ASSERT_TRUE(oClosing.m_oHold.has_value());
    EXPECT_TRUE(oClosing.m_oHold->IsAlive());
    EXPECT_FALSE(oClosing.m_oHold->Stands());
}

namespace
{
// What the sites' handlers do: the action of the case, once; the commands
// raised by the window the case began with.
struct oSSiteCounts
{
    std::function<void()> m_fnAct;
    int m_iCommands = 0;
};
intptr_t RunSiteAct(void* a_pCounts, void*)
{
    oSSiteCounts& rCounts = *static_cast<oSSiteCounts*>(a_pCounts);
    std::function<void()> fnAct = std::move(rCounts.m_fnAct);
    rCounts.m_fnAct = nullptr;
    if (fnAct)
        fnAct();
    return 0;
}
intptr_t CountSiteCommand(void* a_pCounts, void*)
{
    ++static_cast<oSSiteCounts*>(a_pCounts)->m_iCommands;
    return 0;
}

// A desktop whose panel holds the control at 100,100 (80 by 24) beside a
// sibling, and another window away from the point; the input state the
// manager keeps is the fixture's (it forgets nothing: each case clicks
// once).
template <class T> struct oSSiteDesktop
{
    oSSiteDesktop()
    {
        m_oState.m_ppHovered = &m_pHovered;
        m_oState.m_ppCapture = &m_pCapture;
        m_oState.m_ppFocus = &m_pFocus;
        m_oState.m_ppPressed = &m_pPressed;
        oSetUIWindowInputState(&m_oState);
        m_oDesktop.SetSize(400, 300);
        m_pPanel = m_oDesktop.CreateChild<oCUIWindow>();
        m_pPanel->SetInsets(0, 0);
        m_pPanel->SetPosition(0, 0);
        m_pPanel->SetSize(300, 300);
        m_pOther = m_oDesktop.CreateChild<oCUIWindow>();
        m_pOther->SetPosition(350, 0);
        m_pOther->SetSize(40, 40);
        m_pControl = m_pPanel->CreateChild<T>();
        m_pControl->SetPosition(100, 100);
        m_pControl->SetSize(80, 24);
        m_pSibling = m_pPanel->CreateChild<oCUIWindow>();
        m_pSibling->SetPosition(0, 250);
        m_pSibling->SetSize(40, 40);
        m_pControl->m_oCommandDelegate.Set(&m_oCounts, &CountSiteCommand);
    }
    ~oSSiteDesktop() { oSetUIWindowInputState(nullptr); }
    // The left button: 'd' down, 'u' up, at 110,110 (on the control).
    void Step(char a_cLeft)
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_cLeft == 'd';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_cLeft == 'd';
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_cLeft == 'u';
        m_pHovered = m_pPressed = nullptr;
        m_oDesktop.DispatchMouse(110, 110, oMouse);
    }

    oSUIWindowInputState m_oState;
    oCUIWindow* m_pHovered = nullptr;
    oCUIWindow* m_pCapture = nullptr;
    oCUIWindow* m_pFocus = nullptr;
    oCUIWindow* m_pPressed = nullptr;
    oSSiteCounts m_oCounts;
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pPanel = nullptr;
    oCUIWindow* m_pOther = nullptr;
    oCUIWindow* m_pSibling = nullptr;
    T* m_pControl = nullptr;
};

// What the control's handler does, and whether the control still raises
// its command after it.
template <class T> struct oSSiteAct
{
    const char* m_pName;
    std::function<void(oSSiteDesktop<T>&)> m_fnAct;
    bool m_bCommand;
};

template <class T> std::vector<oSSiteAct<T>> SiteActs()
{
    return {
        {"nothing", [](oSSiteDesktop<T>&) {}, true},
        {"destroys the control", [](oSSiteDesktop<T>& d) { delete d.m_pControl; }, false},
        {"takes the control out and destroys it",
         [](oSSiteDesktop<T>& d)
         {
             d.m_pPanel->RemoveChild(d.m_pControl);
             delete d.m_pControl;
         },
         false},
        {"takes the control out and keeps it", [](oSSiteDesktop<T>& d) { d.m_pPanel->RemoveChild(d.m_pControl); },
         false},
        {"rebuilds the control in its storage",
         [](oSSiteDesktop<T>& d) { d.m_pPanel->AddChild(RebuildWindowInPlace(d.m_pControl)); }, false},
        {"closes the control", [](oSSiteDesktop<T>& d) { d.m_pControl->Close(); }, false},
        {"destroys the panel", [](oSSiteDesktop<T>& d) { delete d.m_pPanel; }, false},
        // Whatever happens to other windows, the click is the control's.
        {"destroys another window", [](oSSiteDesktop<T>& d) { delete d.m_pOther; }, true},
        {"destroys its sibling", [](oSSiteDesktop<T>& d) { delete d.m_pSibling; }, true},
        {"closes another window", [](oSSiteDesktop<T>& d) { d.m_pOther->CloseAndDelete(); }, true},
        {"adds a window", [](oSSiteDesktop<T>& d) { d.m_pPanel->template CreateChild<oCUIWindow>(); }, true},
        {"brings the control to front", [](oSSiteDesktop<T>& d) { d.m_pControl->BringToFront(); }, true},
    };
}

// Binds the case's handler where the control calls it out, clicks, and
// answers the commands the control raised.
template <class T>
int ClickWithHandler(const oSSiteAct<T>& a_rAct, std::function<void(T&, oSSiteCounts&)> a_fnBind)
{
    oSSiteDesktop<T> oDesktop;
    oCLifeGuard oControlAlive(oDesktop.m_pControl->GetLifeAnchor());
    T* pControl = oDesktop.m_pControl;
    a_fnBind(*pControl, oDesktop.m_oCounts);
    oDesktop.m_oCounts.m_fnAct = [&] { a_rAct.m_fnAct(oDesktop); };
    oDesktop.Step('d');
    oDesktop.Step('u');
    // A control taken out and kept is the case's to delete.
    if (oControlAlive.IsAlive() && !pControl->GetParent())
        delete pControl;
    return oDesktop.m_oCounts.m_iCommands;
}
} // namespace

TEST(oCUIWindowHold, AControlsCommandFollowsItsHandlerUnlessTheHandlerTookTheControlAway)
{
    for (const oSSiteAct<oCUIButton>& rAct : SiteActs<oCUIButton>())
    {
        SCOPED_TRACE(std::string("button click: ") + rAct.m_pName);
        EXPECT_EQ(ClickWithHandler<oCUIButton>(
                      rAct, [](oCUIButton& a_rButton, oSSiteCounts& a_rCounts)
                      { a_rButton.m_oClickDelegate.Set(&a_rCounts, &RunSiteAct); }),
                  rAct.m_bCommand ? 1 : 0);
    }
    for (const oSSiteAct<oCUIPictureButton>& rAct : SiteActs<oCUIPictureButton>())
    {
        SCOPED_TRACE(std::string("picture button click: ") + rAct.m_pName);
        EXPECT_EQ(ClickWithHandler<oCUIPictureButton>(
                      rAct, [](oCUIPictureButton& a_rButton, oSSiteCounts& a_rCounts)
                      { a_rButton.m_oClickDelegate.Set(&a_rCounts, &RunSiteAct); }),
                  rAct.m_bCommand ? 1 : 0);
    }
    for (const oSSiteAct<oCUICheckBox>& rAct : SiteActs<oCUICheckBox>())
    {
        SCOPED_TRACE(std::string("check box change: ") + rAct.m_pName);
        EXPECT_EQ(ClickWithHandler<oCUICheckBox>(
                      rAct, [](oCUICheckBox& a_rBox, oSSiteCounts& a_rCounts)
                      { a_rBox.m_oChangeDelegate.Set(&a_rCounts, &RunSiteAct); }),
                  rAct.m_bCommand ? 1 : 0);
    }
}

namespace
{
// What a family's windows hear: their draw handlers when it is drawn (by
// the tree, or by a view they are bound to), their mouse handlers when the
// mouse is dispatched to its root.
enum class oEHeard
{
    Drawing,
    DrawingInAView,
    Mouse,
};

// A root "R" and its children "a", "b", "c", each with a handler that logs
// its name; the handler of the acting window runs the case's action once.
// For the mouse every window lies under the point and lets it through, the
// root's handler logs too, and "c" (on top) acts; for drawing "a" acts.
struct oSHeardFamily
{
    struct oSHearer
    {
        oSHeardFamily* m_pFamily;
        std::string m_sName;
    };

    explicit oSHeardFamily(oEHeard a_eHeard)
        : m_eHeard(a_eHeard), m_pView(a_eHeard == oEHeard::DrawingInAView ? new oCUIDeferredRenderWindow : nullptr),
          m_pRoot(m_pView ? m_pView : new oCUIWindow), m_oRootAlive(m_pRoot->GetLifeAnchor()),
          m_sActing(a_eHeard == oEHeard::Mouse ? "c" : "a")
    {
        if (m_eHeard == oEHeard::Mouse)
            Bind(m_pRoot, "R");
        m_pRoot->SetSize(400, 300);
        for (const char* pName : {"a", "b", "c"})
            Add(pName);
    }
    ~oSHeardFamily()
    {
        if (m_oRootAlive.IsAlive())
            delete m_pRoot;
    }
    oSHeardFamily(const oSHeardFamily&) = delete;
    oSHeardFamily& operator=(const oSHeardFamily&) = delete;

    oCUIWindow* Add(const char* a_pName) { return Bind(m_pRoot->CreateChild<oCUIWindow>(), a_pName); }
    oCUIWindow* Bind(oCUIWindow* a_pWindow, const char* a_pName)
    {
        m_mWindows[a_pName] = a_pWindow;
        a_pWindow->SetSize(100, 100);
        m_vHearers.push_back(std::make_unique<oSHearer>(oSHearer{this, a_pName}));
        if (m_eHeard == oEHeard::Mouse)
        {
            a_pWindow->SetTakesMouse(false);
            a_pWindow->m_oMouseDelegate.Set(m_vHearers.back().get(), &Heard);
            return a_pWindow;
        }
        a_pWindow->m_oDrawDelegate.Set(m_vHearers.back().get(), &Heard);
        if (m_pView)
            a_pWindow->BindRenderView(m_pView);
        return a_pWindow;
    }
    oCUIWindow* operator[](const std::string& a_sName) { return m_mWindows[a_sName]; }
    // One frame of what the family hears.
    void Run()
    {
        if (m_eHeard == oEHeard::Mouse)
        {
            oSUIMouseState oMouse;
            m_pRoot->DispatchMouse(50, 50, oMouse);
            return;
        }
        oCUiRecordingDrawer oDrawer;
        oDrawer.m_aiClipRect[2] = 400;
        oDrawer.m_aiClipRect[3] = 300;
        if (m_pView)
            m_pView->Draw(oDrawer); // the view draws the windows bound to it
        else
            m_pRoot->Render(oDrawer);
    }
    static intptr_t Heard(void* a_pHearer, void*)
    {
        oSHearer& rHearer = *static_cast<oSHearer*>(a_pHearer);
        oSHeardFamily& rFamily = *rHearer.m_pFamily;
        rFamily.m_sLog += rHearer.m_sName + " ";
        if (rHearer.m_sName == rFamily.m_sActing && rFamily.m_fnAct)
        {
            std::function<void(oSHeardFamily&)> fnAct = std::move(rFamily.m_fnAct);
            rFamily.m_fnAct = nullptr;
            fnAct(rFamily);
        }
        return 0;
    }

    oEHeard m_eHeard;
    oCUIDeferredRenderWindow* m_pView;
    oCUIWindow* m_pRoot;
    oCLifeGuard m_oRootAlive;
    std::string m_sActing;
    std::map<std::string, oCUIWindow*> m_mWindows;
    std::vector<std::unique_ptr<oSHearer>> m_vHearers;
    std::function<void(oSHeardFamily&)> m_fnAct;
    std::string m_sLog;
};
} // namespace

// A draw handler that changes the tree: the windows still there when their
// turn comes are drawn, one added (or rebuilt in a destroyed one's storage)
// waits for the next frame, and the drawing ends with the root.
TEST(oCUIWindowHold, DrawHandlersMayDestroyTheirWindowItsSiblingsOrTheRoot)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSHeardFamily&)> m_fnAct;
        const char* m_pTree; // drawn by the tree walk
        const char* m_pView; // drawn by a view the windows are bound to
        const char* m_pNext; // the next frame, either way
    };
    const oSCase aCases[] = {
        {"nothing", [](oSHeardFamily&) {}, "a b c ", "a b c ", "a b c "},
        {"destroys itself", [](oSHeardFamily& f) { delete f["a"]; }, "a b c ", "a b c ", "b c "},
        {"destroys the next", [](oSHeardFamily& f) { delete f["b"]; }, "a c ", "a c ", "a c "},
        {"takes the next out", [](oSHeardFamily& f)
         {
             oCUIWindow* pNext = f["b"];
             f.m_pRoot->RemoveChild(pNext);
             delete pNext;
         },
         "a c ", "a c ", "a c "},
        {"rebuilds the next in its storage",
         [](oSHeardFamily& f)
         {
             oCUIWindow* pNext = RebuildWindowInPlace(f["b"]);
             f.m_pRoot->AddChild(pNext);
             f.Bind(pNext, "b2");
         },
         "a c ", "a c ", "a c b2 "},
        {"adds one", [](oSHeardFamily& f) { f.Add("x"); }, "a b c ", "a b c ", "a b c x "},
        {"destroys the root", [](oSHeardFamily& f) { delete f.m_pRoot; }, "a ", "a ", ""},
    };
    for (const oSCase& rCase : aCases)
        for (const bool bView : {false, true})
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bView ? " (bound to a view)" : " (in the tree)"));
            oSHeardFamily oFamily(bView ? oEHeard::DrawingInAView : oEHeard::Drawing);
            oFamily.m_fnAct = rCase.m_fnAct;
            oFamily.Run();
            EXPECT_EQ(oFamily.m_sLog, bView ? rCase.m_pView : rCase.m_pTree);
            if (!oFamily.m_oRootAlive.IsAlive())
                continue;
            // The next frame draws every window there, the new ones too.
            oFamily.m_sLog.clear();
            oFamily.Run();
            EXPECT_EQ(oFamily.m_sLog, rCase.m_pNext);
        }
}

// A mouse handler that changes the tree: the windows below still there when
// their turn comes hear the point, one added waits for the next dispatch,
// and the dispatch ends with the window the point fell on, or the root.
TEST(oCUIWindowHold, MouseHandlersMayDestroyTheirWindowTheWindowsBelowOrTheRoot)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSHeardFamily&)> m_fnAct;
        const char* m_pLog;
        const char* m_pNext; // the next dispatch
    };
    const oSCase aCases[] = {
        {"nothing", [](oSHeardFamily&) {}, "R c b a ", "R c b a "},
        {"destroys itself", [](oSHeardFamily& f) { delete f["c"]; }, "R c ", "R b a "},
        {"takes itself out",
         [](oSHeardFamily& f)
         {
             oCUIWindow* pSelf = f["c"];
             f.m_pRoot->RemoveChild(pSelf);
             delete pSelf;
         },
         "R c ", "R b a "},
        {"destroys the one below", [](oSHeardFamily& f) { delete f["b"]; }, "R c a ", "R c a "},
        {"rebuilds the one below in its storage",
         [](oSHeardFamily& f)
         {
             oCUIWindow* pBelow = RebuildWindowInPlace(f["b"]);
             f.m_pRoot->AddChild(pBelow);
             f.Bind(pBelow, "b2");
         },
         "R c a ", "R b2 c a "},
        {"adds one on top", [](oSHeardFamily& f) { f.Add("x"); }, "R c b a ", "R x c b a "},
        {"destroys a window beside the point",
         [](oSHeardFamily& f)
         {
             oCUIWindow* pAway = f.m_pRoot->CreateChild<oCUIWindow>();
             pAway->SetPosition(300, 200);
             pAway->SetSize(10, 10);
             delete pAway;
         },
         "R c b a ", "R c b a "},
        {"destroys the root", [](oSHeardFamily& f) { delete f.m_pRoot; }, "R c ", ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSHeardFamily oFamily(oEHeard::Mouse);
        oFamily.m_fnAct = rCase.m_fnAct;
        oFamily.Run();
        EXPECT_EQ(oFamily.m_sLog, rCase.m_pLog);
        if (!oFamily.m_oRootAlive.IsAlive())
            continue;
        oFamily.m_sLog.clear();
        oFamily.Run();
        EXPECT_EQ(oFamily.m_sLog, rCase.m_pNext);
    }
}
