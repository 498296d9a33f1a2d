// Handlers that change the tree while the tree walks it: the notices of
// AddChild and RemoveChild, the visitors of VisitDescendants, close, desktop
// and resize handlers. Run under AddressSanitizer: a walk that keeps a window
// a handler freed fails there.
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A window whose notices log "<what>:<name>" and then run the action set for
// that notice (at most once, so that a handler that re-enters ends).
class oCActWindow : public oCUIWindow
{
public:
    typedef std::function<void(oCActWindow&)> oFnAct;

    // Logs the notices whose kind is in a_pKinds (null: every kind).
    oCActWindow(std::string& a_rsLog, const char* a_pName, const char* a_pKinds = nullptr)
        : m_rsLog(a_rsLog), m_pKinds(a_pKinds)
    {
        SetName(a_pName);
    }
    ~oCActWindow() override { Log("~", ""); }

    std::string Name() const { return GetName().GetText(); }
    void On(const std::string& a_sWhat, oFnAct a_fnAct) { m_mActs[a_sWhat] = std::move(a_fnAct); }

    void OnSiblingsChanged() override
    {
        Run("sib");
        // The base tells the children; not needed here.
    }
    void OnParentChanged() override
    {
        Run("par");
    }
    void OnClose() override { Run("close"); }
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override
    {
        oCUIWindow::OnDesktopChanged(a_pPrevious);
        Run("desk");
    }
    void OnVisibilityChanged() override { Run("vis"); }
    void OnMoved(int64_t a_iValue) override
    {
        oCUIWindow::OnMoved(a_iValue);
        Run("moved");
    }

    std::string& m_rsLog;
    const char* m_pKinds;

private:
    void Log(const std::string& a_sWhat, const char* a_pSeparator)
    {
        if (!m_pKinds || std::string(m_pKinds).find(a_sWhat) != std::string::npos)
            m_rsLog += a_sWhat + a_pSeparator + Name() + " ";
    }
    void Run(const std::string& a_sWhat)
    {
        Log(a_sWhat, ":");
        auto it = m_mActs.find(a_sWhat);
        if (it == m_mActs.end())
            return;
        oFnAct fnAct = std::move(it->second);
        m_mActs.erase(it);
        fnAct(*this);
    }
    std::map<std::string, oFnAct> m_mActs;
};

// A parent "P" with children "a".."d" (all logging into one log).
struct oSFamily
{
    std::string m_sLog;
    const char* m_pKinds;
    oCActWindow* m_pParent;
    std::map<std::string, oCActWindow*> m_mWindows;
    std::unique_ptr<oCUIWindow> m_pHolder;

    explicit oSFamily(const char* a_pNames = "abcd", const char* a_pKinds = nullptr)
        : m_pKinds(a_pKinds), m_pParent(new oCActWindow(m_sLog, "P", a_pKinds))
    {
        m_mWindows["P"] = m_pParent;
        for (const char* p = a_pNames; *p; ++p)
        {
            const char acName[2] = {*p, 0};
            Add(m_pParent, acName);
        }
        m_sLog.clear();
    }
    ~oSFamily() { delete m_pParent; }
    oSFamily(const oSFamily&) = delete;
    oSFamily& operator=(const oSFamily&) = delete;

    // Destroys the window and builds another one of that name in its
    // storage (the same address, a new window), added to a_pParent.
    oCActWindow* RebuildInPlace(const char* a_pName, oCUIWindow* a_pParent)
    {
        oCActWindow* pWindow = m_mWindows[a_pName];
        pWindow->~oCActWindow();
        new (pWindow) oCActWindow(m_sLog, a_pName, m_pKinds);
        a_pParent->AddChild(pWindow);
        return pWindow;
    }
    // Puts the parent under a new window, which the family destroys last.
    void MoveTheParent()
    {
        m_pHolder = std::make_unique<oCUIWindow>();
        m_pHolder->AddChild(m_pParent);
    }

    oCActWindow* operator[](const std::string& a_sName) { return m_mWindows[a_sName]; }
    oCActWindow* Make(const char* a_pName)
    {
        oCActWindow* pWindow = new oCActWindow(m_sLog, a_pName, m_pKinds);
        m_mWindows[a_pName] = pWindow;
        return pWindow;
    }
    oCActWindow* Add(oCUIWindow* a_pParent, const char* a_pName)
    {
        oCActWindow* pWindow = Make(a_pName);
        a_pParent->AddChild(pWindow);
        return pWindow;
    }
    std::string Children() const
    {
        std::string s;
        if (m_pParent)
            for (const oCUIWindow* pChild : m_pParent->GetChildren())
                s += pChild->GetName().GetText();
        return s;
    }
    std::string Take()
    {
        std::string s;
        s.swap(m_sLog);
        return s;
    }
};

// AddChild's sibling notices while child b's notice acts: what is told, in
// order ("~x": x destroyed), and the children left.
TEST(oCUIWindowHandlers, AddChildNoticesSkipRemovedSiblingsAndLeaveAddedOnesForTheNextWalk)
{
    struct oSCase
    {
        const char* m_pName;
        std::function<void(oSFamily&)> m_fnAct;
        const char* m_pLog;
        const char* m_pChildren;
    };
    const oSCase aCases[] = {
        {"nothing", [](oSFamily&) {}, "sib:a sib:b sib:c sib:d sib:e par:e ", "abcde"},
                // A window destroyed meanwhile tells the others of its own removal
        // (nested); the walk then goes on without it.
        {"delete next", [](oSFamily& f) { delete f["c"]; },
         "sib:a sib:b ~c sib:a sib:b sib:d sib:e sib:d sib:e par:e ", "abde"},
        {"delete previous", [](oSFamily& f) { delete f["a"]; },
         "sib:a sib:b ~a sib:b sib:c sib:d sib:e sib:c sib:d sib:e par:e ", "bcde"},
        {"delete itself", [](oSFamily& f) { delete f["b"]; },
         "sib:a sib:b ~b sib:a sib:c sib:d sib:e sib:c sib:d sib:e par:e ", "acde"},
        // The new child went: nothing more speaks of it.
        {"delete the new child", [](oSFamily& f) { delete f["e"]; },
         "sib:a sib:b ~e sib:a sib:b sib:c sib:d sib:c sib:d ", "abcd"},
        // Moved to the top during the walk: not told twice.
        {"bring next to front", [](oSFamily& f) { f["c"]->BringToFront(); }, "sib:a sib:b sib:d sib:e par:e ",
         "abdec"},
        // Added during the walk: told by its own AddChild only.
        {"add one", [](oSFamily& f) { f.Add(f.m_pParent, "x"); },
         "sib:a sib:b sib:a sib:b sib:c sib:d sib:e sib:x par:x sib:c sib:d sib:e par:e ", "abcdex"},
        // The parent goes: the walk ends there.
        {"delete the parent",
         [](oSFamily& f)
         {
             delete f.m_pParent;
             f.m_pParent = nullptr;
         },
         "sib:a sib:b ~P ~a ~b ~c ~d ~e ", ""},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSFamily oFamily("abcd", "sib par ~");
        oCActWindow* pNew = oFamily.Make("e");
        oFamily["b"]->On("sib", [&](oCActWindow&) { rCase.m_fnAct(oFamily); });
        EXPECT_TRUE(oFamily.m_pParent->AddChild(pNew));
        EXPECT_EQ(oFamily.Take(), rCase.m_pLog);
        EXPECT_EQ(oFamily.Children(), rCase.m_pChildren);
    }
}

TEST(oCUIWindowHandlers, RemoveChildNoticesSurviveHandlersThatDestroySiblingsOrTheParent)
{
    {
        // b's notice deletes c: d is still told, c is not.
        oSFamily oFamily("abcde");
        oCActWindow* pRemoved = oFamily["a"];
        oFamily["b"]->On("sib", [&](oCActWindow&) { delete oFamily["c"]; });
        EXPECT_TRUE(oFamily.m_pParent->RemoveChild(pRemoved));
        const std::string sLog = oFamily.Take();
        EXPECT_EQ(sLog.find("sib:c"), std::string::npos) << sLog;
        EXPECT_NE(sLog.find("sib:d sib:e"), std::string::npos) << sLog;
        EXPECT_EQ(oFamily.Children(), "bde");
        delete pRemoved;
    }
    {
        // On a desktop, a sibling's notice deletes the parent: the removed
        // child still leaves the desktop.
        oCUIDesktop oDesktop;
        oSFamily oFamily;
        oDesktop.AddChild(oFamily.m_pParent);
        oCActWindow* pRemoved = oFamily["a"];
        oFamily["b"]->On("sib",
                         [&](oCActWindow&)
                         {
                             delete oFamily.m_pParent;
                             oFamily.m_pParent = nullptr;
                         });
        EXPECT_TRUE(oFamily.m_pParent->RemoveChild(pRemoved));
        EXPECT_EQ(pRemoved->GetDesktop(), nullptr);
        delete pRemoved;
    }
    {
        // The removed child's parent notice deletes the parent.
        oSFamily oFamily;
        oCActWindow* pRemoved = oFamily["b"];
        pRemoved->On("par",
                     [&](oCActWindow&)
                     {
                         delete oFamily.m_pParent;
                         oFamily.m_pParent = nullptr;
                     });
        EXPECT_TRUE(oFamily.m_pParent->RemoveChild(pRemoved));
        EXPECT_EQ(pRemoved->GetParent(), nullptr);
        delete pRemoved;
    }
    {
        // A sibling's notice deletes the removed child, whose desktop is then
        // not touched; another puts it back under a second parent, whose
        // desktop it keeps.
        std::string sLog;
        oCUIDesktop oDesktop;
        oCActWindow* pParent = new oCActWindow(sLog, "P");
        oCActWindow* pOther = new oCActWindow(sLog, "Q");
        oDesktop.AddChild(pParent);
        oDesktop.AddChild(pOther);
        oCActWindow* pA = new oCActWindow(sLog, "a");
        oCActWindow* pB = new oCActWindow(sLog, "b");
        pParent->AddChild(pA);
        pParent->AddChild(pB);
        pB->On("sib", [&](oCActWindow&) { pOther->AddChild(pA); });
        EXPECT_TRUE(pParent->RemoveChild(pA));
        EXPECT_EQ(pA->GetParent(), pOther);
        EXPECT_EQ(pA->GetDesktop(), &oDesktop);
        oCActWindow* pC = new oCActWindow(sLog, "c");
        pParent->AddChild(pC);
        pB->On("sib", [&](oCActWindow&) { delete pC; });
        oCLifeGuard oCAlive(pC->GetLifeAnchor());
        EXPECT_TRUE(pParent->RemoveChild(pC));
        EXPECT_FALSE(oCAlive.IsAlive());
    }
}

// Visitors: the visit order of a tree P(a(a1 a2) b(b1) c d) while the
// visitor of one window acts.
TEST(oCUIWindowHandlers, VisitorsMayDestroyTheVisitedWindowSiblingsOrTheRoot)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pActor; // the window whose visit acts
        std::function<void(oSFamily&)> m_fnAct;
        const char* m_pVisits;
        bool m_bStopped;
    };
    const oSCase aCases[] = {
        {"nothing", "a", [](oSFamily&) {}, "a a1 a2 b b1 c d", false},
        {"delete the visited window", "a", [](oSFamily& f) { delete f["a"]; }, "a b b1 c d", false},
        {"delete the next sibling", "a2", [](oSFamily& f) { delete f["b"]; }, "a a1 a2 c d", false},
        {"delete a window not reached", "a", [](oSFamily& f) { delete f["c"]; }, "a a1 a2 b b1 d", false},
        {"delete the parent of the visited one", "a1", [](oSFamily& f) { delete f["a"]; }, "a a1 b b1 c d", false},
        {"add a child to the visited one", "b", [](oSFamily& f) { f["b"]->AddChild(new oCActWindow(f.m_sLog, "x")); },
         "a a1 a2 b b1 c d", false},
        {"move a later window below an earlier one", "b", [](oSFamily& f) { f["a"]->AddChild(f["d"]); },
         "a a1 a2 b b1 c", false},
        {"bring the next to front", "a", [](oSFamily& f) { f["b"]->BringToFront(); }, "a a1 a2 c d", false},
        {"remove the next and add it back", "a2",
         [](oSFamily& f)
         {
             f.m_pParent->RemoveChild(f["b"]);
             f.m_pParent->AddChild(f["b"]);
         },
         "a a1 a2 c d", false},
        {"add a child to the root", "a", [](oSFamily& f) { f.Add(f.m_pParent, "x"); }, "a a1 a2 b b1 c d", false},
        {"rebuild the next in its storage", "a2",
         [](oSFamily& f)
         {
             f.m_mWindows.erase("b1");
             f.RebuildInPlace("b", f.m_pParent);
         },
         "a a1 a2 c d", false},
        {"move the parent of the visited one under a later window", "a1",
         [](oSFamily& f) { f["d"]->AddChild(f["a"]); }, "a a1 b b1 c d", false},
        {"rebuild a child of the visited one in its storage", "a",
         [](oSFamily& f) { f.RebuildInPlace("a2", f["a"]); }, "a a1 b b1 c d", false},
        {"move the root under another window", "a1", [](oSFamily& f) { f.MoveTheParent(); }, "a a1 a2 b b1 c d",
         false},
        {"a nested walk that destroys the next", "a",
         [](oSFamily& f)
         {
             std::string sInner;
             f.m_pParent->VisitDescendants(
                 [](oCUIWindow* a_pWindow, void* a_pInner)
                 {
                     std::string& rInner = *static_cast<std::string*>(a_pInner);
                     rInner += a_pWindow->GetName().GetText();
                     if (rInner == "a")
                         delete a_pWindow->GetNextSibling();
                     return oEUIVisit::Skip;
                 },
                 &sInner);
             EXPECT_EQ(sInner, "acd");
         },
         "a a1 a2 c d", false},
        {"delete the root", "b1",
         [](oSFamily& f)
         {
             delete f.m_pParent;
             f.m_pParent = nullptr;
         },
         "a a1 a2 b b1", true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSFamily oFamily;
        for (const char* pName : {"a1", "a2"})
        {
            oCActWindow* pChild = new oCActWindow(oFamily.m_sLog, pName);
            oFamily.m_mWindows[pName] = pChild;
            oFamily["a"]->AddChild(pChild);
        }
        oCActWindow* pB1 = new oCActWindow(oFamily.m_sLog, "b1");
        oFamily.m_mWindows["b1"] = pB1;
        oFamily["b"]->AddChild(pB1);
        struct oSContext
        {
            oSFamily* m_pFamily;
            const oSCase* m_pCase;
            std::string m_sVisits;
        } oContext{&oFamily, &rCase, ""};
        oCUIWindow* pRoot = oFamily.m_pParent;
        const bool bStopped = pRoot->VisitDescendants(
            [](oCUIWindow* a_pWindow, void* a_pContext)
            {
                oSContext& r = *static_cast<oSContext*>(a_pContext);
                const std::string sName = a_pWindow->GetName().GetText();
                r.m_sVisits += (r.m_sVisits.empty() ? "" : " ") + sName;
                if (sName == r.m_pCase->m_pActor)
                    r.m_pCase->m_fnAct(*r.m_pFamily);
                return oEUIVisit::Enter;
            },
            &oContext);
        EXPECT_EQ(oContext.m_sVisits, rCase.m_pVisits);
        EXPECT_EQ(bStopped, rCase.m_bStopped);
    }
}

// A move notice runs through the subtree in pre-order, and its handlers may
// change the tree: a window removed or destroyed before its turn is not
// told (nor its subtree), one added is not either, a nested notice runs
// whole, and the notice ends when its root goes. The moved delegate hears
// each window with the record (window, the value, seven zeros, true).
TEST(oCUIWindowHandlers, MoveNoticesSurviveHandlersThatRemoveAddRebuildAndDestroy)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pActor;
        std::function<void(oSFamily&)> m_fnAct;
        const char* m_pLog;
    };
    const oSCase aCases[] = {
        {"nothing", "a", [](oSFamily&) {}, "moved:P moved:a moved:a1 moved:b moved:c "},
        {"remove itself", "a",
         [](oSFamily& f)
         {
             f.m_pParent->RemoveChild(f["a"]);
             f.m_mWindows.erase("a1");
             delete f["a"];
         },
         "moved:P moved:a ~a ~a1 moved:b moved:c "},
        {"destroy the next", "a1", [](oSFamily& f) { delete f["b"]; }, "moved:P moved:a moved:a1 ~b moved:c "},
        {"add a child", "a",
         [](oSFamily& f) { f.Add(f["a"], "x"); }, "moved:P moved:a moved:a1 moved:b moved:c "},
        {"the root's own handler adds a child", "P", [](oSFamily& f) { f.Add(f.m_pParent, "x"); },
         "moved:P moved:a moved:a1 moved:b moved:c "},
        {"rebuild the next in place", "a1",
         [](oSFamily& f)
         {
             delete f["b"];
             f.Add(f.m_pParent, "b");
             f["b"]->BringToFront();
         },
         "moved:P moved:a moved:a1 ~b moved:c "},
        {"a nested notice", "a",
         [](oSFamily& f) { f["c"]->NotifyMoved(7); }, "moved:P moved:a moved:c moved:a1 moved:b moved:c "},
        {"remove the next and add it back", "a1",
         [](oSFamily& f)
         {
             f.m_pParent->RemoveChild(f["b"]);
             f.m_pParent->AddChild(f["b"]);
         },
         "moved:P moved:a moved:a1 moved:c "},
        {"rebuild the next in its storage", "a1", [](oSFamily& f) { f.RebuildInPlace("b", f.m_pParent); },
         "moved:P moved:a moved:a1 ~b moved:c "},
        {"rebuild itself in its storage", "a",
         [](oSFamily& f)
         {
             f.m_mWindows.erase("a1");
             f.RebuildInPlace("a", f.m_pParent);
         },
         "moved:P moved:a ~a ~a1 moved:b moved:c "},
        {"move the root under another window", "a", [](oSFamily& f) { f.MoveTheParent(); },
         "moved:P moved:a moved:a1 moved:b moved:c "},
        {"destroy the root", "a1",
         [](oSFamily& f)
         {
             delete f.m_pParent;
             f.m_pParent = nullptr;
         },
         "moved:P moved:a moved:a1 ~P ~a ~a1 ~b ~c "},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSFamily oFamily("abc", "moved~");
        oFamily.Add(oFamily["a"], "a1");
        oFamily.Take();
        oSFamily* pFamily = &oFamily;
        const oSCase* pCase = &rCase;
        oFamily[rCase.m_pActor]->On("moved", [pFamily, pCase](oCActWindow&) { pCase->m_fnAct(*pFamily); });
        oFamily.m_pParent->NotifyMoved(3);
        EXPECT_EQ(oFamily.Take(), rCase.m_pLog);
    }
    // The delegate's record.
    oSFamily oFamily("a", "");
    struct oSHeard
    {
        oSUIMovedEvent m_oEvent;
        int m_iCount = 0;
        void OnMoved(void* a_pEvent)
        {
            m_oEvent = *static_cast<oSUIMovedEvent*>(a_pEvent);
            ++m_iCount;
        }
    } oHeard;
    oFamily["a"]->m_oMovedDelegate = oSCallback::Bind<&oSHeard::OnMoved>(&oHeard);
    oFamily.m_pParent->NotifyMoved(5);
    EXPECT_EQ(oHeard.m_iCount, 1);
    EXPECT_EQ(oHeard.m_oEvent.m_pWindow, oFamily["a"]);
    EXPECT_EQ(oHeard.m_oEvent.m_iValue, 5);
    EXPECT_TRUE(oHeard.m_oEvent.m_bFlag);
    for (int32_t i : oHeard.m_oEvent.m_aiFields)
        EXPECT_EQ(i, 0);
}

TEST(oCUIWindowHandlers, CloseHandlersMayDestroyTheClosingWindowTheirSiblingsOrTheParent)
{
    {
        // A window whose close handler deletes it leaves its parent.
        oSFamily oFamily;
        oCActWindow* pB = oFamily["b"];
        pB->On("close", [](oCActWindow& w) { delete &w; });
        pB->CloseAndDelete();
        EXPECT_EQ(oFamily.Children(), "acd");
    }
    {
        // DeleteAllChildren: b's close deletes c, then deletes b itself.
        oSFamily oFamily("abcd", "close ~");
        oFamily["b"]->On("close",
                         [&](oCActWindow& w)
                         {
                             delete oFamily["c"];
                             delete &w;
                         });
        oFamily.m_pParent->DeleteAllChildren();
        EXPECT_EQ(oFamily.Children(), "");
        EXPECT_EQ(oFamily.Take(), "close:a ~a close:b ~c ~b close:d ~d ");
    }
    {
        // A child's close handler deletes the parent that is deleting its
        // children.
        oSFamily oFamily;
        oFamily["b"]->On("close",
                         [&](oCActWindow&)
                         {
                             delete oFamily.m_pParent;
                             oFamily.m_pParent = nullptr;
                         });
        oCLifeGuard oDAlive(oFamily["d"]->GetLifeAnchor());
        oFamily.m_pParent->DeleteAllChildren();
        EXPECT_FALSE(oDAlive.IsAlive());
    }
    {
        // A window being destroyed closes its children first: a child's close
        // handler that deletes the window's parent does not delete the window
        // a second time.
        oSFamily oFamily;
        oCActWindow* pB = oFamily["b"];
        oCActWindow* pGrandchild = oFamily.Add(pB, "x");
        pGrandchild->On("close",
                        [&](oCActWindow&)
                        {
                            delete oFamily.m_pParent;
                            oFamily.m_pParent = nullptr;
                        });
        oCLifeGuard oParentAlive(oFamily.m_pParent->GetLifeAnchor());
        delete pB;
        EXPECT_FALSE(oParentAlive.IsAlive());
    }
    {
        // DeleteLater without a manager: a close handler that deletes the
        // window is not followed by a second delete.
        oSFamily oFamily;
        oFamily["a"]->On("close", [](oCActWindow& w) { delete &w; });
        oFamily["a"]->DeleteLater();
        EXPECT_EQ(oFamily.Children(), "bcd");
    }
}

// A window being destroyed is only unlinked when its parent goes: a desktop
// propagation whose handler destroys an ancestor of it (the propagation's
// root, rebuilt in its storage, or a window between) loses the windows below
// it that it had not reached yet. They still end with the desktop of the
// tree they are in.
TEST(oCUIWindowHandlers, DesktopPropagationThatLosesAWindowBeingDestroyedLeavesNoneOfItsTreeWithTheDesktop)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bRebuildTheRoot; // else destroy q, between P and a
    };
    const oSCase aCases[] = {
        {"the root rebuilt in its storage on the desktop", true},
        {"a window between the root and the one destroyed deleted", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        // P (on the desktop) holds q, q holds a, a holds b and c, c holds x.
        // Deleting a closes b first (already unlinked); b's close handler
        // takes P off the desktop. The propagation reaches a (being
        // destroyed) and c, whose desktop notice destroys a's parent: a is
        // only unlinked. Then b's handler takes c out of a: c and x form a
        // tree off the desktop.
        oCUIDesktop oDesktop;
        oSFamily oFamily("q");
        oCActWindow* pA = oFamily.Add(oFamily["q"], "a");
        oFamily.Add(pA, "b");
        oCActWindow* pC = oFamily.Add(pA, "c");
        oCActWindow* pX = oFamily.Add(pC, "x");
        oDesktop.AddChild(oFamily.m_pParent);
        ASSERT_EQ(pX->GetDesktop(), &oDesktop);
        pC->On("desk",
               [&](oCActWindow&)
               {
                   if (rCase.m_bRebuildTheRoot)
                       oFamily.RebuildInPlace("P", &oDesktop);
                   else
                       delete oFamily["q"];
               });
        oFamily["b"]->On("close",
                         [&](oCActWindow&)
                         {
                             oDesktop.RemoveChild(oFamily.m_pParent);
                             pA->RemoveChild(pC);
                         });
        oFamily.m_sLog.clear();
        delete pA;
        ASSERT_EQ(pC->GetParent(), nullptr);
        ASSERT_EQ(pX->GetParent(), pC);
        EXPECT_EQ(pC->GetDesktop(), nullptr);
        EXPECT_EQ(pX->GetDesktop(), nullptr);
        // x is seen leaving the desktop.
        EXPECT_NE(oFamily.m_sLog.find("desk:x"), std::string::npos) << oFamily.m_sLog;
        EXPECT_EQ(oFamily.m_pParent->GetFirstChild(), nullptr);
        EXPECT_EQ(oFamily.m_pParent->GetDesktop(), rCase.m_bRebuildTheRoot ? &oDesktop : nullptr);
        delete pC;
    }
}

// A window that checks its desktop notices: each one tells a change, from the
// desktop the window was told of last. Its handler runs once.
class oCDeskWindow : public oCUIWindow
{
public:
    explicit oCDeskWindow(const std::string& a_sName) { SetName(a_sName.c_str()); }
    void OnDesktopChanged(oCUIDesktop* a_pPrevious) override
    {
        oCUIWindow::OnDesktopChanged(a_pPrevious);
        if (a_pPrevious != m_pTold || GetDesktop() == a_pPrevious)
            ++m_iWrongNotices;
        m_pTold = GetDesktop();
        if (m_fnOnDesk)
        {
            std::function<void()> fnAct = std::move(m_fnOnDesk);
            m_fnOnDesk = nullptr;
            fnAct();
        }
    }
    std::function<void()> m_fnOnDesk;
    oCUIDesktop* m_pTold = nullptr;
    int m_iWrongNotices = 0;
};

// Handlers of a desktop propagation that link, move, sort, rebuild in place
// and destroy windows of the tree it walks, those it has not reached yet
// above all: every window of the tree ends with the tree's desktop, and is
// told of each change once. The tree, walked in this order:
//   P: a (a1), k0 (k1 (k2 (... (k10, s10) ...), s2), s1), b (b1), c (c1), d
// A handler that moves a window the walk has not reached makes the walk pass
// over it (it left its place): the move itself has to see it finished.
TEST(oCUIWindowHandlers, DesktopPropagationReachesEveryWindowHandlersLinkMoveRebuildOrDestroy)
{
    typedef std::map<std::string, oCDeskWindow*> oMWindows;
    constexpr int kiChain = 10;
    struct oSCase
    {
        const char* m_pWhat;
        std::function<void(oMWindows&)> m_fnArm; // sets the handlers
    };
    const auto fnMake = [](oMWindows& a_rm, const std::string& a_sName, oCUIWindow* a_pParent)
    {
        oCDeskWindow* pWindow = new oCDeskWindow(a_sName);
        a_rm[a_sName] = pWindow;
        if (a_pParent)
            a_pParent->AddChild(pWindow);
        return pWindow;
    };
    // b (with b1, which goes with it) destroyed and built again in its
    // storage, under a_pParent.
    const auto fnRebuildB = [](oMWindows& a_rm, oCUIWindow* a_pParent)
    {
        oCDeskWindow* pB = a_rm["b"];
        a_rm.erase("b1");
        pB->~oCDeskWindow();
        new (pB) oCDeskWindow("b");
        a_pParent->AddChild(pB);
        return pB;
    };
    const oSCase aCases[] = {
        {"a window added below one not reached yet",
         [&](oMWindows& m) { m["a"]->m_fnOnDesk = [&] { fnMake(m, "x", m["c1"]); }; }},
        {"a window added below one reached",
         [&](oMWindows& m) { m["c"]->m_fnOnDesk = [&] { fnMake(m, "x", m["a1"]); }; }},
        {"a window not reached moved below one reached, and one reached below one not reached",
         [&](oMWindows& m)
         {
             m["a"]->m_fnOnDesk = [&]
             {
                 m["a"]->AddChild(m["c"]);
                 m["b1"]->AddChild(m["a1"]);
             };
         }},
        {"a window not reached brought to front",
         [&](oMWindows& m) { m["a"]->m_fnOnDesk = [&] { m["b"]->BringToFront(); }; }},
        {"the window reached brought to front before its children",
         [&](oMWindows& m) { m["b"]->m_fnOnDesk = [&] { m["b"]->BringToFront(); }; }},
        {"windows brought to front, each by the notice of the one above, ten deep",
         [&](oMWindows& m)
         {
             m["a"]->m_fnOnDesk = [&] { m["k0"]->BringToFront(); };
             for (int i = 0; i < kiChain; ++i)
             {
                 oCDeskWindow* pNext = m["k" + std::to_string(i + 1)];
                 m["k" + std::to_string(i)]->m_fnOnDesk = [pNext] { pNext->BringToFront(); };
             }
         }},
        {"windows not reached moved by a sort",
         [&](oMWindows& m)
         {
             m["a"]->m_fnOnDesk = [&]
             {
                 m["b"]->SetName("z");
                 m["P"]->SortChildrenByName();
             };
         }},
        {"a window not reached rebuilt in its storage",
         [&](oMWindows& m)
         {
             m["a"]->m_fnOnDesk = [&] { fnMake(m, "b1", fnRebuildB(m, m["c"])); };
         }},
        {"the window reached rebuilt in its storage, and one not reached deleted",
         [&](oMWindows& m)
         {
             m["b"]->m_fnOnDesk = [&]
             {
                 fnRebuildB(m, m["P"]);
                 delete m["c"];
                 m.erase("c");
                 m.erase("c1");
             };
         }},
    };
    for (const bool bOnto : {true, false})
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rCase.m_pWhat) + (bOnto ? ", onto the desktop" : ", off the desktop"));
            oCUIDesktop oDesktop;
            oMWindows m;
            oCDeskWindow* pP = fnMake(m, "P", nullptr);
            fnMake(m, "a1", fnMake(m, "a", pP));
            oCUIWindow* pLink = fnMake(m, "k0", pP);
            for (int i = 1; i <= kiChain; ++i)
            {
                oCDeskWindow* pK = fnMake(m, "k" + std::to_string(i), pLink);
                fnMake(m, "s" + std::to_string(i), pLink);
                pLink = pK;
            }
            fnMake(m, "b1", fnMake(m, "b", pP));
            fnMake(m, "c1", fnMake(m, "c", pP));
            fnMake(m, "d", pP);
            if (!bOnto)
                oDesktop.AddChild(pP);
            rCase.m_fnArm(m);
            if (bOnto)
                oDesktop.AddChild(pP);
            else
                oDesktop.RemoveChild(pP);
            oCUIDesktop* pExpected = bOnto ? &oDesktop : nullptr;
            // Every window of the tree, and each one the case left alive
            // (a window moved out of the tree would show here).
            std::vector<const oCUIWindow*> vpTree{pP};
            for (size_t u = 0; u < vpTree.size(); ++u)
                for (const oCUIWindow* pChild : vpTree[u]->GetChildren())
                    vpTree.push_back(pChild);
            EXPECT_EQ(vpTree.size(), m.size());
            for (const oCUIWindow* pWindow : vpTree)
            {
                const oCDeskWindow* pDesk = static_cast<const oCDeskWindow*>(pWindow);
                EXPECT_EQ(pWindow->GetDesktop(), pExpected) << pWindow->GetName().GetText();
                EXPECT_EQ(pDesk->m_pTold, pExpected) << pWindow->GetName().GetText();
                EXPECT_EQ(pDesk->m_iWrongNotices, 0) << pWindow->GetName().GetText();
            }
            if (bOnto)
                oDesktop.RemoveChild(pP);
            delete pP;
        }
}

// A window taken off the desktop still has it while it is told it left: a
// window linked or moved below it meanwhile (here by the desktop notice of
// another window, while that one's propagation runs) takes what it has, and
// ends with the desktop of the tree the window is in once its notices are
// over, put back or not.
TEST(oCUIWindowHandlers, DesktopPropagationReachesAWindowLinkedOrMovedBelowOneTakenOffWhileItIsToldItLeft)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::function<void(oSFamily&)> m_fnAct; // in the desktop notice of another window
        const char* m_pPutBack;                  // the notices, P put back
        const char* m_pLeftOff;                  // and left off
    };
    const oSCase aCases[] = {
        {"a window added below it", [](oSFamily& a_rFamily) { a_rFamily.Add(a_rFamily["P"], "x"); }, "desk:n desk:x ",
         "desk:n desk:x desk:P desk:a desk:b desk:x "},
        {"a child of it brought to front", [](oSFamily& a_rFamily) { a_rFamily["a"]->BringToFront(); }, "desk:n ",
         "desk:n desk:P desk:b desk:a "},
    };
    for (const oSCase& rCase : aCases)
        for (const bool bPutBack : {true, false})
        {
            SCOPED_TRACE(std::string(rCase.m_pWhat) + (bPutBack ? ", put back onto the desktop" : ", left off it"));
            oCUIDesktop oDesktop;
            oSFamily oFamily("ab", "desk");
            oDesktop.AddChild(oFamily.m_pParent);
            oCActWindow* pN = oFamily.Make("n");
            oFamily.m_pParent->On("par",
                                  [&](oCActWindow& a_rP)
                                  {
                                      pN->On("desk", [&](oCActWindow&) { rCase.m_fnAct(oFamily); });
                                      oDesktop.AddChild(pN);
                                      if (bPutBack)
                                          oDesktop.AddChild(&a_rP);
                                  });
            oFamily.Take();
            oDesktop.RemoveChild(oFamily.m_pParent);
            oCUIDesktop* pExpected = bPutBack ? &oDesktop : nullptr;
            std::vector<const oCUIWindow*> vpTree{oFamily.m_pParent};
            for (size_t u = 0; u < vpTree.size(); ++u)
                for (const oCUIWindow* pChild : vpTree[u]->GetChildren())
                    vpTree.push_back(pChild);
            for (const oCUIWindow* pWindow : vpTree)
                EXPECT_EQ(pWindow->GetDesktop(), pExpected) << pWindow->GetName().GetText();
            // Each window told of each change once.
            EXPECT_EQ(oFamily.Take(), bPutBack ? rCase.m_pPutBack : rCase.m_pLeftOff);
            delete pN;
        }
}

TEST(oCUIWindowHandlers, DesktopAndVisibilityNoticesMayDestroyWindowsOfTheWalk)
{
    {
        // Moving a subtree onto a desktop: a's desktop notice deletes b.
        oCUIDesktop oDesktop;
        oSFamily oFamily;
        oFamily["a"]->On("desk", [&](oCActWindow&) { delete oFamily["b"]; });
        oDesktop.AddChild(oFamily.m_pParent);
        EXPECT_EQ(oFamily.Children(), "acd");
        for (const oCUIWindow* pChild : oFamily.m_pParent->GetChildren())
            EXPECT_EQ(pChild->GetDesktop(), &oDesktop);
        oDesktop.RemoveChild(oFamily.m_pParent);
    }
    {
        // A window added by a desktop notice still takes the desktop.
        oCUIDesktop oDesktop;
        oSFamily oFamily;
        oFamily["a"]->On("desk", [&](oCActWindow&) { oFamily["c"]->AddChild(new oCActWindow(oFamily.m_sLog, "x")); });
        oDesktop.AddChild(oFamily.m_pParent);
        ASSERT_NE(oFamily["c"]->GetFirstChild(), nullptr);
        EXPECT_EQ(oFamily["c"]->GetFirstChild()->GetDesktop(), &oDesktop);
        oDesktop.RemoveChild(oFamily.m_pParent);
    }
    {
        // A desktop notice takes the subtree off the desktop again: no window
        // keeps the desktop its tree no longer has.
        oCUIDesktop oDesktop;
        oSFamily oFamily;
        oFamily["a"]->On("desk", [&](oCActWindow&) { oDesktop.RemoveChild(oFamily.m_pParent); });
        oDesktop.AddChild(oFamily.m_pParent);
        EXPECT_EQ(oFamily.m_pParent->GetParent(), nullptr);
        EXPECT_EQ(oFamily.m_pParent->GetDesktop(), nullptr);
        for (const oCUIWindow* pChild : oFamily.m_pParent->GetChildren())
            EXPECT_EQ(pChild->GetDesktop(), nullptr) << pChild->GetName().GetText();
    }
    {
        // Taking a subtree off the desktop: P's notice adds x below a (not
        // reached yet, so x takes a's desktop), then a's notice removes a
        // from P: a's subtree leaves the desktop whole.
        oCUIDesktop oDesktop;
        oSFamily oFamily;
        oDesktop.AddChild(oFamily.m_pParent);
        oCActWindow* pA = oFamily["a"];
        oFamily.m_pParent->On("desk", [&](oCActWindow&) { oFamily.Add(pA, "x"); });
        pA->On("desk", [&](oCActWindow&) { oFamily.m_pParent->RemoveChild(pA); });
        oDesktop.RemoveChild(oFamily.m_pParent);
        ASSERT_EQ(pA->GetParent(), nullptr);
        ASSERT_NE(pA->GetFirstChild(), nullptr);
        EXPECT_EQ(pA->GetDesktop(), nullptr);
        EXPECT_EQ(pA->GetFirstChild()->GetDesktop(), nullptr);
        delete pA;
    }
    {
        // Taking a subtree off the desktop: a's notice brings a to the front
        // (the walk loses its place inside a): a's child still leaves.
        oCUIDesktop oDesktop;
        oSFamily oFamily;
        oCActWindow* pA = oFamily["a"];
        oCActWindow* pX = oFamily.Add(pA, "x");
        oDesktop.AddChild(oFamily.m_pParent);
        pA->On("desk", [&](oCActWindow&) { pA->BringToFront(); });
        oDesktop.RemoveChild(oFamily.m_pParent);
        EXPECT_EQ(oFamily.Children(), "bcda");
        EXPECT_EQ(pX->GetDesktop(), nullptr);
    }
    {
        // Hiding the parent: the first child's notice deletes the parent.
        oSFamily oFamily;
        oFamily["a"]->On("vis",
                         [&](oCActWindow&)
                         {
                             delete oFamily.m_pParent;
                             oFamily.m_pParent = nullptr;
                         });
        oFamily.m_pParent->SetVisible(false, true);
        EXPECT_EQ(oFamily.m_pParent, nullptr);
    }
}

TEST(oCUIWindowHandlers, ResizeHandlersOfStretchedChildrenMayDestroyTheNextChild)
{
    oSFamily oFamily;
    oCUIWindow* pParent = oFamily.m_pParent;
    pParent->SetLayouter(&oGetUILayouters().m_oNull);
    pParent->SetSize(100, 100);
    for (const char* pName : {"a", "b", "c"})
    {
        oFamily[pName]->SetSize(10, 10);
        oFamily[pName]->SetAnchors(oCUIWindow::AnchorsFill);
    }
    struct oSDeleter
    {
        oSFamily* m_pFamily;
        void OnResized(oSUIRect*) { delete std::exchange(m_pFamily->m_mWindows["b"], nullptr); }
    } oDeleter{&oFamily};
    oFamily["a"]->m_oResizedDelegate = oSCallback::Bind<&oSDeleter::OnResized>(&oDeleter);
    pParent->SetSize(120, 110);
    EXPECT_EQ(oFamily.Children(), "acd");
    EXPECT_EQ(oFamily["c"]->m_iWidth, 30);
    EXPECT_EQ(oFamily["c"]->m_iHeight, 20);
}

TEST(oCUIWindowHandlers, PlacementsSurviveResizeHandlersThatDestroyThePlacedWindow)
{
    const std::function<void(oCUIWindow*)> afnPlace[] = {
        [](oCUIWindow* a_p) { a_p->FillParent(true); },
        [](oCUIWindow* a_p) { a_p->ApplyAnchors(oCUIWindow::AnchorsFill, true); },
        [](oCUIWindow* a_p) { a_p->ClampToParent(true); },
        [](oCUIWindow* a_p) { a_p->StretchToParentHeight(true, 2); },
        [](oCUIWindow* a_p) { a_p->FitAspect(2.0f); },
    };
    for (size_t u = 0; u < std::size(afnPlace); ++u)
    {
        SCOPED_TRACE(u);
        oSFamily oFamily;
        oFamily.m_pParent->SetSize(50, 40);
        oCActWindow* pA = oFamily["a"];
        pA->SetPosition(30, 30);
        pA->SetSize(60, 50); // larger than the parent: every placement resizes it
        struct oSDeleter
        {
            oCUIWindow* m_pWindow;
            void OnResized(oSUIRect*) { delete std::exchange(m_pWindow, nullptr); }
        } oDeleter{pA};
        pA->m_oResizedDelegate = oSCallback::Bind<&oSDeleter::OnResized>(&oDeleter);
        afnPlace[u](pA);
        EXPECT_EQ(oDeleter.m_pWindow, nullptr);
        EXPECT_EQ(oFamily.Children(), "bcd");
    }
}
} // namespace

