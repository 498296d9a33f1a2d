/*
 * Checks the window tree in depth: sibling links, refused cycles, the order of notifications,
 * look-ups, sorting, modal blocking and walks that go on while the tree changes. Helper functions
 * build named trees and turn child lists into strings, so an expected order reads as "A,B". A
 * window subclass writes each notification to one journal shared by the process, which a test
 * clears just before the step it observes. Parents own their children, so a test deletes only
 * windows that were taken out of the tree.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{
// A function-local static is built on first use and lives until the process ends, so windows can
// log to it at any point of a test.
std::vector<std::string>& TreeJournal()
{
    static std::vector<std::string> s_vJournal;
    return s_vJournal;
}

// A window that logs the tree's notifications by name.
class TreeTestWindow : public oCUIWindow
{
public:
    explicit TreeTestWindow(const char* a_pName) { SetName(a_pName); }
    void OnSubtreeChanged() override
    {
        // The entry is written before the base runs, so a notification the base sets off in turn
        // would be logged after its cause. The other overrides that call the base keep the same
        // order.
        TreeJournal().push_back(std::string("subtree ") + GetName().GetText());
        oCUIWindow::OnSubtreeChanged();
    }
    void OnSiblingsChanged() override
    {
        TreeJournal().push_back(std::string("siblings ") + GetName().GetText());
        oCUIWindow::OnSiblingsChanged();
    }
    // The base is not called here, so these windows only log the request and their content size is
    // not worked out.
    void UpdateContentSize() override { TreeJournal().push_back(std::string("content ") + GetName().GetText()); }
    void OnChildAdded(oCUIWindow* a_pChild) override
    {
        TreeJournal().push_back(std::string("added ") + a_pChild->GetName().GetText() + " to " + GetName().GetText());
        oCUIWindow::OnChildAdded(a_pChild);
    }
    void OnParentChanged() override
    {
        TreeJournal().push_back(std::string("parent ") + GetName().GetText());
        oCUIWindow::OnParentChanged();
    }
};

// Follows the sibling links from front to end, so its size can be compared with the stored child
// count.
std::vector<const oCUIWindow*> ChildrenOf(const oCUIWindow& a_rWindow)
{
    std::vector<const oCUIWindow*> vpChildren;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
        vpChildren.push_back(pChild);
    return vpChildren;
}

std::string NamesOf(const oCUIWindow& a_rWindow)
{
    std::string sNames;
    for (const oCUIWindow* pChild : a_rWindow.GetChildren())
        sNames += std::string(sNames.empty() ? "" : ",") + pChild->GetName().GetText();
    return sNames;
}

// The name is set before the child is added, so whatever runs during the adding already sees it.
// The parent owns the returned window.
oCUIWindow* NamedChild(oCUIWindow& a_rParent, const char* a_pName)
{
    oCUIWindow* pChild = new oCUIWindow;
    pChild->SetName(a_pName);
    a_rParent.AddChild(pChild);
    return pChild;
}
} // namespace

TEST(oCUIWindowTree, SingleChildLinksAndTheEndSentinel)
{
    oCUIWindow oParent;
    EXPECT_EQ(oParent.GetChildCount(), 0u);
    EXPECT_EQ(oParent.GetFirstChild(), nullptr);
    EXPECT_EQ(oParent.GetLastChild(), nullptr);
    oCUIWindow* pChild = NamedChild(oParent, "A");
    EXPECT_EQ(oParent.GetChildCount(), 1u);
    EXPECT_EQ(oParent.GetFirstChild(), pChild);
    EXPECT_EQ(oParent.GetLastChild(), pChild);
    // The ends of the list must read as null to callers, both for an only child and after
    // reordering.
    EXPECT_EQ(pChild->GetNextSibling(), nullptr);
    EXPECT_EQ(pChild->GetPreviousSibling(), nullptr);
    // Bring to front of the only child, and of the last one, changes nothing.
    pChild->BringToFront();
    EXPECT_EQ(oParent.GetFirstChild(), pChild);
    oCUIWindow* pSecond = NamedChild(oParent, "B");
    pSecond->BringToFront();
    EXPECT_EQ(NamesOf(oParent), "A,B");
    pChild->BringToFront();
    EXPECT_EQ(NamesOf(oParent), "B,A");
    // After the swap B is first, so its link back to A must be gone as well.
    EXPECT_EQ(pSecond->GetPreviousSibling(), nullptr);
    EXPECT_EQ(pChild->GetPreviousSibling(), pSecond);

    ASSERT_TRUE(oParent.RemoveChild(pChild));
    ASSERT_TRUE(oParent.RemoveChild(pSecond));
    EXPECT_EQ(oParent.GetChildCount(), 0u);
    EXPECT_EQ(oParent.GetFirstChild(), nullptr);
    EXPECT_EQ(oParent.GetLastChild(), nullptr);
    EXPECT_EQ(pChild->GetParent(), nullptr);
    // Removing a window that is no longer a child is refused and changes nothing.
    EXPECT_FALSE(oParent.RemoveChild(pChild));
    // Removal gave both windows back to the test, which has to delete them.
    delete pChild;
    delete pSecond;
}

TEST(oCUIWindowTree, AddChildRefusesCyclesAndMovesAChildFromItsPreviousParent)
{
    oCUIWindow oRoot;
    oCUIWindow* pA = NamedChild(oRoot, "A");
    oCUIWindow* pB = NamedChild(*pA, "B");
    oCUIWindow* pC = NamedChild(*pB, "C");
    // Four refusals: the window itself, its grandparent, the root of its tree and null. Accepting
    // one of the first three would close a loop that a walk up or down never leaves.
    EXPECT_FALSE(pA->AddChild(pA));
    EXPECT_FALSE(pC->AddChild(pA));
    EXPECT_FALSE(pC->AddChild(&oRoot));
    EXPECT_FALSE(pB->AddChild(nullptr));
    EXPECT_EQ(pA->GetParent(), &oRoot);
    // A window without a parent has no root, not even itself, while C finds the topmost window
    // three levels up.
    EXPECT_EQ(oRoot.GetRoot(), nullptr);
    EXPECT_EQ(pC->GetRoot(), &oRoot);

    // C moves up to the root: B no longer lists it.
    ASSERT_TRUE(oRoot.AddChild(pC));
    EXPECT_EQ(pB->GetChildCount(), 0u);
    EXPECT_EQ(pB->GetFirstChild(), nullptr);
    EXPECT_EQ(pC->GetParent(), &oRoot);
    EXPECT_EQ(NamesOf(oRoot), "A,C");
    EXPECT_TRUE(oRoot.IsAncestorOf(pB));
    // The relation is strict: a window is not its own ancestor.
    EXPECT_FALSE(pB->IsAncestorOf(pB));
    EXPECT_TRUE(pB->IsDescendantOf(&oRoot));
}

TEST(oCUIWindowTree, NotificationsComeInOrder)
{
    TreeTestWindow oRoot("root");
    TreeTestWindow* pParent = new TreeTestWindow("parent");
    oRoot.AddChild(pParent);
    TreeTestWindow* pOld = new TreeTestWindow("old");
    pParent->AddChild(pOld);
    // Building the tree logged entries too; dropping them leaves only those of the next step.
    TreeJournal().clear();
    TreeTestWindow* pNew = new TreeTestWindow("new");
    pParent->AddChild(pNew);
    // The root hears of the changed subtree first, then the siblings in list order, and the new
    // child learns of its parent last, after the parent was told of the child.
    const std::vector<std::string> vAdd = {"subtree root", "siblings old", "siblings new", "content new",
                                           "added new to parent", "parent new"};
    EXPECT_EQ(TreeJournal(), vAdd);
    TreeJournal().clear();
    pParent->RemoveChild(pNew);
    // On removal the order turns round: the leaving child is told first, and then the root and the
    // remaining sibling.
    const std::vector<std::string> vRemove = {"parent new", "subtree root", "siblings old"};
    EXPECT_EQ(TreeJournal(), vRemove);
    delete pNew;
}

TEST(oCUIWindowTree, DesktopPropagatesThroughTheSubtree)
{
    oCUIDesktop oDesktop;
    oCUIWindow* pPanel = new oCUIWindow;
    oCUIWindow* pInner = NamedChild(*pPanel, "inner");
    EXPECT_EQ(pInner->GetDesktop(), nullptr);
    oDesktop.AddChild(pPanel);
    EXPECT_EQ(pInner->GetDesktop(), &oDesktop);
    oDesktop.RemoveChild(pPanel);
    EXPECT_EQ(pPanel->GetDesktop(), nullptr);
    EXPECT_EQ(pInner->GetDesktop(), nullptr);
    // Removing a child must not clear the desktop's link to itself.
    EXPECT_EQ(oDesktop.GetDesktop(), &oDesktop);
    delete pPanel;
}

TEST(oCUIWindowTree, AWindowDestroyedInATreeLeavesItsParent)
{
    oCUIWindow oParent;
    oCUIWindow* pFirst = NamedChild(oParent, "first");
    oCUIWindow* pGone = NamedChild(oParent, "gone");
    oCUIWindow* pLast = NamedChild(oParent, "last");
    // Deleting a window that is still attached must join its neighbours, or the parent would keep
    // a dangling pointer and later delete it again.
    delete pGone;
    EXPECT_EQ(oParent.GetChildCount(), 2u);
    EXPECT_EQ(NamesOf(oParent), "first,last");
    EXPECT_EQ(pFirst->GetNextSibling(), pLast);
    EXPECT_EQ(pLast->GetPreviousSibling(), pFirst);
    EXPECT_EQ(oParent.FindChild("gone"), nullptr);
}

TEST(oCUIWindowTree, CloseDeletesChildrenAndLeavesTheParent)
{
    oCUIWindow oRoot;
    oCUIWindow* pPanel = NamedChild(oRoot, "panel");
    NamedChild(*pPanel, "a");
    NamedChild(*pPanel, "b");
    // Close empties the panel and detaches it but does not free it, so its state can be read below
    // and the test still has to delete it.
    pPanel->Close();
    EXPECT_TRUE(pPanel->IsClosed());
    EXPECT_FALSE(pPanel->IsClosing());
    EXPECT_EQ(pPanel->GetChildCount(), 0u);
    EXPECT_EQ(pPanel->GetParent(), nullptr);
    EXPECT_EQ(oRoot.GetChildCount(), 0u);
    delete pPanel;

    NamedChild(oRoot, "x");
    NamedChild(oRoot, "y");
    oRoot.DeleteAllChildren();
    EXPECT_EQ(oRoot.GetChildCount(), 0u);
    // Without a manager DeleteLater deletes at once.
    NamedChild(oRoot, "later")->DeleteLater();
    EXPECT_EQ(oRoot.GetChildCount(), 0u);
}

TEST(oCUIWindowTree, LookupsByNamePathUserDataAndClass)
{
    oCUIWindow oRoot;
    // "deep" is found earlier in depth under the first child, but the direct
    // child of the same name wins.
    oCUIWindow* pFirst = NamedChild(oRoot, "first");
    oCUIWindow* pDeepInFirst = NamedChild(*pFirst, "deep");
    oCUIWindow* pDirectDeep = NamedChild(oRoot, "deep");
    // Direct children are tried before going deeper, so the result is not simply the first match
    // of a depth-first walk.
    EXPECT_EQ(oRoot.FindDescendant("deep"), pDirectDeep);
    EXPECT_EQ(pFirst->FindDescendant("deep"), pDeepInFirst);
    EXPECT_EQ(oRoot.FindChild("first"), pFirst);
    // A shorter and a longer text than the stored names: only the whole name may match.
    EXPECT_EQ(oRoot.FindChild("dee"), nullptr);
    EXPECT_EQ(oRoot.FindChild("deeper"), nullptr);

    // Names sharing a prefix do not match each other.
    oCUIWindow* pMenu = NamedChild(*pDirectDeep, "menu");
    oCUIWindow* pMenuBar = NamedChild(*pMenu, "menubar");
    oCUIWindow* pItem = NamedChild(*pMenuBar, "item");
    EXPECT_EQ(oRoot.FindDescendant("menubar"), pMenuBar);
    EXPECT_EQ(oRoot.FindDescendant("menu"), pMenu);

    struct oSPathCase
    {
        const char* m_pPath;
        const oCUIWindow* m_pExpected;
    };
    // Each part of a path is searched at any depth below the window the part before it found, so
    // "deep:menubar" may leave out "menu". An empty part at either end matches nothing.
    const oSPathCase aCases[] = {
        {"menu:item", pItem},      {"deep:menubar", pMenuBar}, {"menu:missing", nullptr},
        {"missing:item", nullptr}, {"menu:menubar:item", pItem}, {"item", pItem},
        {"first:deep", pDeepInFirst}, {":item", nullptr},        {"menu:", nullptr},
    };
    for (const oSPathCase& rCase : aCases)
        EXPECT_EQ(oRoot.FindByPath(rCase.m_pPath), rCase.m_pExpected) << rCase.m_pPath;

    int iTag = 0;
    oCUIWindow* pTagged = NamedChild(oRoot, "CmdBtn");
    oCUIWindow* pOtherTag = NamedChild(oRoot, "CmdBtn");
    pTagged->m_pUserData = &iTag;
    EXPECT_EQ(oRoot.FindChildWithUserData("CmdBtn", &iTag), pTagged);
    // Null is compared like any other value: the first "CmdBtn" carries a tag, so the second is
    // the match.
    EXPECT_EQ(oRoot.FindChildWithUserData("CmdBtn", nullptr), pOtherTag);

    oCUILabel* pLabel = new oCUILabel;
    pLabel->SetName("title");
    pItem->AddChild(pLabel);
    EXPECT_EQ(oRoot.FindTypedDescendant<oCUILabel>("title"), pLabel);
    // The name exists, but the window is not a label, so the typed search gives null.
    EXPECT_EQ(oRoot.FindTypedDescendant<oCUILabel>("item"), nullptr);
    EXPECT_EQ(oRoot.FindDescendantOfClass<oCUILabel>(), pLabel);
    EXPECT_EQ(pItem->FindTypedChild<oCUILabel>("title"), pLabel);
    // The label lies several levels down, and this search looks at direct children only.
    EXPECT_EQ(oRoot.FindChildOfClass<oCUILabel>(), nullptr);
    // The search starts at the parent, so the label does not find itself.
    EXPECT_EQ(pLabel->FindAncestorOfClass<oCUILabel>(), nullptr);
}

TEST(oCUIWindowTree, VisitDescendantsEntersSkipsAndStops)
{
    oCUIWindow oRoot;
    oCUIWindow* pA = NamedChild(oRoot, "a");
    NamedChild(*pA, "a1");
    oCUIWindow* pB = NamedChild(oRoot, "skip");
    NamedChild(*pB, "hidden");
    NamedChild(oRoot, "stop");
    NamedChild(oRoot, "after");
    std::vector<std::string> vSeen;
    // The callback has no captures and gets the result list through the context pointer.
    const bool bStopped = oRoot.VisitDescendants(
        [](oCUIWindow* a_pWindow, void* a_pContext)
        {
            static_cast<std::vector<std::string>*>(a_pContext)->push_back(a_pWindow->GetName().GetText());
            // Skip passes over the children of this window only and goes on with its next sibling,
            // so "hidden" is not seen. Stop ends the whole visit and makes the call return true,
            // so "after" is not reached.
            if (a_pWindow->HasName("skip"))
                return oEUIVisit::Skip;
            return a_pWindow->HasName("stop") ? oEUIVisit::Stop : oEUIVisit::Enter;
        },
        &vSeen);
    EXPECT_TRUE(bStopped);
    const std::vector<std::string> vExpected = {"a", "a1", "skip", "stop"};
    EXPECT_EQ(vSeen, vExpected);
}

// Walks hand their entry blocks on to later walks: walks started while one
// runs (nested deeper than the blocks kept, larger than any before, of
// children and of subtrees) must leave the running walk's windows and guards
// as they were, and a walk after them must see the tree afresh.
TEST(oCUIWindowTree, WalksStartedDuringAWalkLeaveItsWindowsAndGuardsAlone)
{
    oCUIWindow oRoot;
    for (const char* pName : {"a", "b", "c", "d", "e"})
        NamedChild(oRoot, pName);
    // Forty children with two children each: a walk of the children counts 40 windows, one of the
    // subtree 120.
    oCUIWindow oOther;
    for (int i = 0; i < 40; ++i)
    {
        oCUIWindow* pChild = NamedChild(oOther, "o");
        NamedChild(*pChild, "o1");
        NamedChild(*pChild, "o2");
    }
    // Depth 24 nested walks, each of the other tree's children or subtree,
    // walked to its end; the deepest one acts on the root's children.
    std::vector<size_t> vCounts;
    // A lambda cannot name itself, so it receives itself as an argument in order to recurse.
    const auto fnNest = [&](auto& a_rfnSelf, int a_iDepth, const auto& a_rfnAct) -> void
    {
        oCUIWindowWalk oWalk(oOther, a_iDepth % 2 ? oEUIWalk::Subtree : oEUIWalk::Children);
        size_t uCount = 0;
        for (oCUIWindow* pWindow = oWalk.Next(true); pWindow; pWindow = oWalk.Next(true))
        {
            // The next walk starts at the first window, so all outer walks are still in progress
            // while the inner ones run to their end.
            if (uCount++ == 0)
            {
                if (a_iDepth < 24)
                    a_rfnSelf(a_rfnSelf, a_iDepth + 1, a_rfnAct);
                else
                    a_rfnAct();
            }
        }
        vCounts.push_back(uCount);
    };
    std::vector<std::string> vSeen;
    {
        oCUIWindowWalk oWalk(oRoot);
        for (oCUIWindow* pWindow = oWalk.Next(); pWindow; pWindow = oWalk.Next())
        {
            vSeen.push_back(pWindow->GetName().GetText());
            fnNest(fnNest, 1,
                   [&]
                   {
                       // "c" is deleted while the outer walk stands on "b", so the walk must step
                       // over it and not touch the freed window.
                       if (pWindow->HasName("b"))
                           delete oRoot.FindChild("c");
                       // "x" is added behind the running walk's back and must not turn up in it,
                       // only in the next one.
                       if (pWindow->HasName("d"))
                           NamedChild(oRoot, "x");
                   });
            // Many walks one after another, each larger than the last.
            for (oCUIWindow* pChild : oOther.GetChildren())
            {
                // Every round makes the subtree one larger, from 121 up to 160 windows, and each
                // walk is dropped after a single step.
                NamedChild(*pChild, "o3");
                oCUIWindowWalk oLater(oOther, oEUIWalk::Subtree);
                (void)oLater.Next();
            }
            // Takes the added "o3" windows out again, so the nested walks of the next round count
            // 120 once more.
            for (oCUIWindow* pChild : oOther.GetChildren())
                delete pChild->GetLastChild();
        }
        EXPECT_TRUE(oWalk.IsRootAlive());
    }
    const std::vector<std::string> vExpected = {"a", "b", "d", "e"};
    EXPECT_EQ(vSeen, vExpected);
    // The outer walk visits four windows and each starts 24 nested walks, which makes 96 counts.
    ASSERT_EQ(vCounts.size(), 4u * 24u);
    // The deepest walk finishes first, so u % 24 equal to 0 is depth 24, a walk of the children
    // with 40 windows, and 1 is depth 23, a subtree walk with 120.
    for (size_t u = 0; u < vCounts.size(); ++u)
        EXPECT_EQ(vCounts[u], (u % 24) % 2 == 1 ? 120u : 40u) << "walk " << u;
    vSeen.clear();
    oCUIWindowWalk oAgain(oRoot);
    for (oCUIWindow* pWindow = oAgain.Next(); pWindow; pWindow = oAgain.Next())
        vSeen.push_back(pWindow->GetName().GetText());
    const std::vector<std::string> vAfter = {"a", "b", "d", "e", "x"};
    EXPECT_EQ(vSeen, vAfter);
}

// A thread's windows may be walked while the thread ends, after the
// thread's other objects (the walks' kept blocks among them) were destroyed:
// here a tree held by a thread object built before the thread's first walk,
// so destroyed after everything that walk built, is walked by its closing.
namespace
{
struct oSTreeEndingWithTheThread
{
    // The destructor's body runs before m_oRoot is destroyed, so the tree is still whole during
    // these three walks.
    ~oSTreeEndingWithTheThread()
    {
        for (int i = 0; i < 3; ++i)
        {
            oCUIWindowWalk oWalk(m_oRoot, oEUIWalk::Subtree);
            for (oCUIWindow* pWindow = oWalk.Next(true); pWindow; pWindow = oWalk.Next(true))
                ++*m_puVisited;
        }
    }
    oCUIWindow m_oRoot;
    // Points to a counter owned by the test, which outlives the thread because the test joins it.
    uint32_t* m_puVisited = nullptr;
};
} // namespace

TEST(oCUIWindowTree, WalksRunWhileTheThreadEnds)
{
    uint32_t uVisited = 0;
    std::thread oThread(
        [&uVisited]
        {
            // Built before any walk, filled after (linking children walks).
            thread_local oSTreeEndingWithTheThread t_oTree;
            // This first use builds the thread's object. Moving it below a walk would change the
            // order of destruction that the test depends on.
            t_oTree.m_puVisited = &uVisited;
            for (const char* pName : {"a", "b", "c"})
                NamedChild(*NamedChild(t_oTree.m_oRoot, pName), "1");
            oCUIWindowWalk oWalk(t_oTree.m_oRoot, oEUIWalk::Subtree);
            for (oCUIWindow* pWindow = oWalk.Next(true); pWindow; pWindow = oWalk.Next(true))
                ++uVisited;
        });
    // The thread's objects are destroyed before join returns, so the count is complete when it is
    // read.
    oThread.join();
    // One walk in the thread's body and three in the destructor, each over three children with one
    // child of their own.
    EXPECT_EQ(uVisited, 4u * 6u);
}

TEST(oCUIWindowTree, SortChildrenByNameOrdersBytesAndPrefixesFirst)
{
    oCUIWindow oRoot;
    for (const char* pName : {"b", "abc", "ab", "B", "a", "ab"})
        NamedChild(oRoot, pName);
    // FindChild gives the first match in list order, which makes it usable for telling the two
    // equal names apart.
    const oCUIWindow* pFirstAb = oRoot.FindChild("ab");
    oRoot.SortChildrenByName();
    // Bytes are compared, so the capital "B" (66) comes before "a" (97), and "ab" comes before the
    // longer "abc".
    EXPECT_EQ(NamesOf(oRoot), "B,a,ab,ab,abc,b");
    // Stable: the first "ab" stays before the second.
    EXPECT_EQ(oRoot.FindChild("ab"), pFirstAb);
    // Sorting relinks the list, so both ends must be null again and no window may be lost or
    // listed twice.
    EXPECT_EQ(oRoot.GetLastChild()->GetNextSibling(), nullptr);
    EXPECT_EQ(oRoot.GetFirstChild()->GetPreviousSibling(), nullptr);
    EXPECT_EQ(ChildrenOf(oRoot).size(), oRoot.GetChildCount());
}

TEST(oCUIWindowTree, ChildAddedUnderAModalWindowIsBlocked)
{
    oCUIDesktop oDesktop;
    oCUIWindow* pModal = NamedChild(oDesktop, "modal");
    // Static because the callback below has no captures and can only reach static storage.
    static oCUIWindow* s_pTop = nullptr;
    s_pTop = pModal;
    // The second entry names the topmost modal window; the third is left out and so is null.
    const oSUIWindowManagerCalls oCalls{nullptr, []() { return s_pTop; }};
    oSetUIWindowManagerCalls(&oCalls);
    oCUIWindow* pExempt = new oCUIWindow;
    // Has to be set before adding, since blocking is decided when the child joins the desktop.
    pExempt->m_bModalExempt = true;
    oDesktop.AddChild(pExempt);
    oCUIWindow* pLate = NamedChild(oDesktop, "late");
    // Under another window nothing is blocked.
    oCUIWindow* pInner = NamedChild(*pLate, "inner");
    // Taken out before the checks: the blocked flags were set during adding and must last without
    // the manager.
    oSetUIWindowManagerCalls(nullptr);
    EXPECT_TRUE(pLate->m_bBlocked);
    EXPECT_FALSE(pExempt->m_bBlocked);
    EXPECT_FALSE(pModal->m_bBlocked);
    EXPECT_FALSE(pInner->m_bBlocked);
    // The inner window carries no block of its own, but its blocked parent still keeps input from
    // it.
    EXPECT_FALSE(pInner->IsInputEnabledInTree());
    // The modal window stays in front although two windows were added after it.
    EXPECT_EQ(oDesktop.GetLastChild(), pModal);
}
