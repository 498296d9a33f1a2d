/*
 * Exercises a doubly linked list of 2D nodes through its public calls, in two groups. The first
 * tests edit lists with plain probe nodes and compare the resulting order, links and return
 * values, including what refused calls answer. The later tests use nodes that alter, clear or
 * delete the list from inside a callback or a destructor, and check which nodes the running walk
 * still reaches. In those tests one state struct is shared by the nodes of a case: it names the
 * action, records indexes as nodes are reached, and lets the action run once.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include "KUi2dTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// Nodes made by Node() belong to the fixture, while the lists only link them. A test that lets a
// list destroy nodes must drop those pointers from m_vNodes first, or TearDown would destroy them
// again.
class CScene2dTest : public ::testing::Test
{
protected:
    void SetUp() override { oRestoreLegacyCore(); }
    void TearDown() override
    {
        // The lists are emptied while their nodes still exist, so neither holds a pointer to a
        // destroyed node when the loop below has run.
        m_oA.Clear();
        m_oB.Clear();
        for (IKNode2d* p : m_vNodes)
            oGetLegacyFactory()->Destroy(p);
    }
    // Nodes are kept in creation order, and the purge test relies on that order to pick an entry
    // by index.
    KNode2dProbe* Node(std::uint8_t a_uKind = 0, std::uint8_t a_uFlags = 0)
    {
        m_vNodes.push_back(KNewProbe(a_uKind, a_uFlags));
        return static_cast<KNode2dProbe*>(m_vNodes.back());
    }
    // Returns the nodes from head to tail and checks the parent, back links, count and tail on the
    // way, so a comparison with an expected order also verifies the linking.
    static std::vector<IKNode2d*> Order(const CScene2d& a_rList)
    {
        std::vector<IKNode2d*> v;
        // The bound lets through one node more than the count. With a count of 2 and a chain that
        // loops, the walk stops at 3 nodes and the size check fails instead of the test hanging.
        for (IKNode2d* p = a_rList.GetFirst(); p && v.size() <= a_rList.GetCount(); p = p->GetNext())
        {
            EXPECT_EQ(&a_rList, p->GetParent());
            // The node pushed last is the expected predecessor; the head must have none.
            EXPECT_EQ(v.empty() ? nullptr : v.back(), p->GetPrevious());
            v.push_back(p);
        }
        EXPECT_EQ(v.size(), a_rList.GetCount());
        // An empty list must report a null tail.
        EXPECT_EQ(v.empty() ? nullptr : v.back(), a_rList.GetLast());
        return v;
    }

    CScene2d m_oA, m_oB;
    std::vector<IKNode2d*> m_vNodes;
};

TEST_F(CScene2dTest, MisuseIsAnsweredByTheResultAndChangesNothing)
{
    KNode2dProbe* p0 = Node();
    KNode2dProbe* p1 = Node();
    KNode2dProbe* pB = Node();
    // Appending answers the new node's zero-based index: 0 and then 1 here, while the other list
    // counts from its own 0.
    EXPECT_EQ(0, m_oA.AppendNode2d(p0));
    EXPECT_EQ((std::vector<IKNode2d*>{p0}), Order(m_oA));
    EXPECT_EQ(1, m_oA.AppendNode2d(p1));
    EXPECT_EQ(0, m_oB.AppendNode2d(pB));

    EXPECT_EQ(-1, m_oA.AppendNode2d(nullptr));
    // A node can be in one list at a time. It is refused by a second list, by the list that
    // already has it, and also when the insert position itself would be valid.
    EXPECT_EQ(-1, m_oB.AppendNode2d(p0));
    EXPECT_EQ(-1, m_oA.AppendNode2d(p1));
    EXPECT_EQ(-1, m_oA.InsertNode2d(pB, 0));
    EXPECT_EQ(nullptr, m_oA.RemoveNode2d(pB));
    EXPECT_EQ(nullptr, m_oA.RemoveNode2d(nullptr));
    // With two nodes the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(nullptr, m_oA.RemoveNode2dAt(2));
    EXPECT_EQ(nullptr, m_oA.GetNode2dAt(2));
    // The tail has no neighbour to swap with towards the tail, nor the head towards the head; pB
    // fails because it is in the other list.
    EXPECT_FALSE(m_oA.MoveNode2dTowardsTail(p1));
    EXPECT_FALSE(m_oA.MoveNode2dTowardsHead(p0));
    EXPECT_FALSE(m_oA.MoveNode2dTowardsTail(pB));
    EXPECT_FALSE(m_oA.IsNode2dInList(pB));
    EXPECT_EQ((std::vector<IKNode2d*>{p0, p1}), Order(m_oA));
    EXPECT_EQ((std::vector<IKNode2d*>{pB}), Order(m_oB));
}

TEST_F(CScene2dTest, InsertMoveRemoveAndFindKeepTheLinksInOrder)
{
    // The kinds are 2, 1, 2, 2, so that the lookups by kind further down have both a repeated and
    // a single kind to find.
    KNode2dProbe* a = Node(2);
    KNode2dProbe* b = Node(1);
    KNode2dProbe* c = Node(2);
    KNode2dProbe* d = Node(2);
    EXPECT_EQ(0, m_oA.InsertNode2d(b, 0));
    // The list holds one node, so position 2 would leave a gap. The refused node stays free, which
    // lets the next call insert it at 1.
    EXPECT_EQ(-1, m_oA.InsertNode2d(c, 2));
    EXPECT_EQ(1, m_oA.InsertNode2d(c, 1)); // the count: appends
    EXPECT_EQ(0, m_oA.InsertNode2d(a, 0));
    EXPECT_EQ(3, m_oA.AppendNode2d(d));
    EXPECT_EQ((std::vector<IKNode2d*>{a, b, c, d}), Order(m_oA));

    // A move swaps the node with one neighbour: a changes places with b, then d with c.
    EXPECT_TRUE(m_oA.MoveNode2dTowardsTail(a));
    EXPECT_EQ((std::vector<IKNode2d*>{b, a, c, d}), Order(m_oA));
    EXPECT_TRUE(m_oA.MoveNode2dTowardsHead(d));
    EXPECT_EQ((std::vector<IKNode2d*>{b, a, d, c}), Order(m_oA));

    // The order is b, a, d, c with kinds 1, 2, 2, 2. The first argument of FindNode2dKind counts
    // matches from zero and is not a list position: match 2 of kind 2 is c, whereas position 2
    // holds d. Match 3 does not exist, hence null.
    EXPECT_EQ(3u, m_oA.CountNode2dKind(2));
    EXPECT_EQ(0u, m_oA.CountNode2dKind(7));
    EXPECT_EQ(a, m_oA.FindNode2dKind(0, 2));
    EXPECT_EQ(c, m_oA.FindNode2dKind(2, 2));
    EXPECT_EQ(nullptr, m_oA.FindNode2dKind(3, 2));
    EXPECT_EQ(b, m_oA.FindNode2dKind(0, 1));

    // The front is the tail of the list, so b goes from first to last.
    b->BringToFront();
    EXPECT_EQ((std::vector<IKNode2d*>{a, d, c, b}), Order(m_oA));
    EXPECT_EQ(d, m_oA.RemoveNode2dAt(1));
    // Removal resets the parent and both links of the node, not just those of its neighbours.
    EXPECT_EQ(nullptr, d->GetParent());
    EXPECT_EQ(nullptr, d->GetNext());
    EXPECT_EQ(nullptr, d->GetPrevious());
    // The list is a, c, b by now, so these two calls cover removing the tail and then the head.
    EXPECT_EQ(b, m_oA.RemoveNode2d(b));
    EXPECT_EQ(a, m_oA.RemoveNode2d(a));
    EXPECT_EQ((std::vector<IKNode2d*>{c}), Order(m_oA));
    // A released node leaves its list.
    c->Clear();
    EXPECT_EQ(0u, m_oA.GetCount());
    EXPECT_EQ(nullptr, m_oA.GetFirst());
}

TEST_F(CScene2dTest, ShowHideRenderAndPurgeSpareLockedNodes)
{
    KNode2dProbe* pLocked = Node(0, IKNode2d::FlagLocked | IKNode2d::FlagVisible);
    KNode2dProbe* pHidden = Node(0, 0);
    m_oA.AppendNode2d(pLocked);
    m_oA.AppendNode2d(pHidden);
    // The call answers true although it passed over the locked node, which stays visible.
    EXPECT_TRUE(m_oA.HideNode2dList());
    EXPECT_TRUE(pLocked->IsVisible());
    EXPECT_TRUE(m_oA.ShowNode2dList());
    EXPECT_TRUE(pHidden->IsVisible());
    // Unlocking shows that the lock alone spared the node from hiding. It is locked again for the
    // purge below.
    pLocked->Unlock();
    EXPECT_TRUE(m_oA.HideNode2dList());
    EXPECT_FALSE(pLocked->IsVisible());
    pLocked->Lock();

    // A disabled list renders nothing; an enabled one renders every node,
    // whatever they answer.
    pHidden->m_bDraws = false;
    // The list has not been enabled yet, so a new list starts out disabled.
    EXPECT_FALSE(m_oA.RenderNode2dList(nullptr));
    EXPECT_TRUE(pLocked->Take().empty());
    m_oA.Enable();
    EXPECT_TRUE(m_oA.RenderNode2dList(nullptr));
    // pLocked was hidden by the last HideNode2dList and still gets its call, so the list does not
    // filter by visibility. Take also empties the record, which is why only N5 is left for the
    // later check on pHidden.
    EXPECT_EQ((std::vector<std::string>{"R"}), pLocked->Take());
    EXPECT_EQ((std::vector<std::string>{"R"}), pHidden->Take());
    m_oB.Enable();
    // An enabled list without nodes answers true as well.
    EXPECT_TRUE(m_oB.RenderNode2dList(nullptr));
    m_oA.NotifyNode2dList(5, nullptr);
    EXPECT_EQ((std::vector<std::string>{"N5"}), pHidden->Take());

    // Purging keeps the locked nodes in order and destroys the others.
    KNode2dProbe* pLast = Node(0, IKNode2d::FlagLocked);
    m_oA.AppendNode2d(pLast);
    // Index 1 is pHidden, the second node created. Left in place, it would be destroyed a second
    // time in TearDown.
    m_vNodes.erase(m_vNodes.begin() + 1); // the purge destroys it
    EXPECT_TRUE(m_oA.PurgeNode2dList());
    EXPECT_EQ((std::vector<IKNode2d*>{pLocked, pLast}), Order(m_oA));
    // A purge that finds only locked nodes still answers true and changes nothing.
    EXPECT_TRUE(m_oA.PurgeNode2dList());
    EXPECT_EQ((std::vector<IKNode2d*>{pLocked, pLast}), Order(m_oA));
    pLocked->Unlock();
    pLast->Unlock();
    // Both remaining nodes are unlocked and about to be destroyed by the list, so the fixture has
    // to forget them beforehand.
    m_vNodes.clear();
    EXPECT_TRUE(m_oA.PurgeNode2dList());
    EXPECT_EQ(0u, m_oA.GetCount());
    EXPECT_EQ(nullptr, m_oA.GetFirst());
    EXPECT_EQ(nullptr, m_oA.GetLast());
}

TEST_F(CScene2dTest, ClassWordsAndKinds)
{
    CScene2d oList;
    KNode2dProbe* p = Node();
    EXPECT_EQ(1293u, oList.GetClassWord());
    // IsKindOf accepts more than one number per object: list and node both answer to 12, but the
    // node does not answer to the list's own 1293.
    EXPECT_TRUE(oList.IsKindOf(12));
    EXPECT_TRUE(p->IsKindOf(589));
    EXPECT_TRUE(p->IsKindOf(12));
    EXPECT_FALSE(p->IsKindOf(1293));
    EXPECT_EQ(KStorageSectorsShare, p->GetStorageMode());
    EXPECT_EQ(KStorageSectorsFollow, oList.GetStorageMode());
}
} // namespace

namespace
{
// What a node does to its list from inside a callback. The purge test reuses these values and
// treats those it has no case for as doing nothing.
enum class EScene2dWalkAct
{
    Nothing,
    RemoveSelf,
    RemoveNext,
    DestroyNext,
    RelinkNext, // take the next one out and append it again
    AddOne,
    WalkAgain,
    ClearList,
    DestroyList,
};

// A node whose notice, drawing, showing or hiding runs the case's action
// once, at the first node reached.
class KHostileNode2d : public KNode2dProbe
{
public:
    // State shared by the nodes of one case. The nodes keep a plain pointer to it, so it must
    // outlive them.
    struct SWalk
    {
        EScene2dWalkAct m_eAct = EScene2dWalkAct::Nothing;
        // Null once the list was deleted, which tells the test to skip later calls on it.
        CScene2d* m_pList = nullptr;
        std::vector<KHostileNode2d*> m_vpNodes; // by index; null once destroyed
        std::vector<int> m_viTold;              // index at each notice, -1 for one added
        std::size_t m_uInner = 0;
        bool m_bActed = false;
    };

    explicit KHostileNode2d(SWalk* a_pWalk) : m_pWalk(a_pWalk) {}

    void Notify(int a_iCode, void*) override
    {
        // Code 9 marks the nested walk. It is counted but neither recorded nor acted on, so
        // m_viTold holds the outer walk alone.
        if (a_iCode == 9)
        {
            ++m_pWalk->m_uInner;
            return;
        }
        Act();
    }
    bool Render(IKTime*) override
    {
        Act();
        return false; // the list's answer does not follow the nodes'
    }
    void Show() override
    {
        IKNode2d::Show();
        Act();
    }
    void Hide() override
    {
        IKNode2d::Hide();
        Act();
    }

private:
    // Runs the case's action once, at the first node reached by any walk.
    void Act()
    {
        SWalk& rWalk = *m_pWalk;
        int iIndex = -1;
        // Only the three original nodes have an index; one added later sits at index 3 and is
        // recorded as -1.
        for (std::size_t u = 0; u < 3; ++u)
            if (rWalk.m_vpNodes[u] == this)
                iIndex = int(u);
        // Recorded before the once-only check, so nodes reached after the action are listed too.
        rWalk.m_viTold.push_back(iIndex);
        if (rWalk.m_bActed)
            return;
        // The flag stays set for the rest of the case, so the test's second walk only records.
        rWalk.m_bActed = true;
        // The walk starts at the head, so the acting node is index 0 and index 1 is its successor.
        KHostileNode2d* pNext = rWalk.m_vpNodes[1];
        switch (rWalk.m_eAct)
        {
        case EScene2dWalkAct::Nothing:
            break;
        case EScene2dWalkAct::RemoveSelf:
            // The current node loses its next link here, yet the walk is expected to go on to 1
            // and 2.
            rWalk.m_pList->RemoveNode2d(this);
            break;
        case EScene2dWalkAct::RemoveNext:
            rWalk.m_pList->RemoveNode2d(pNext);
            break;
        case EScene2dWalkAct::DestroyNext:
            // Unlinked before the delete so the list keeps no dangling pointer; the null slot
            // makes the test's cleanup skip it.
            rWalk.m_pList->RemoveNode2d(pNext);
            delete pNext;
            rWalk.m_vpNodes[1] = nullptr;
            break;
        case EScene2dWalkAct::RelinkNext:
            // The order becomes 0, 2, 1. The running walk is expected to tell 0 and 2 only, and
            // the next one 0, 2, 1.
            rWalk.m_pList->RemoveNode2d(pNext);
            rWalk.m_pList->AppendNode2d(pNext);
            break;
        case EScene2dWalkAct::AddOne:
            rWalk.m_vpNodes.push_back(new KHostileNode2d(m_pWalk));
            rWalk.m_pList->AppendNode2d(rWalk.m_vpNodes.back());
            break;
        case EScene2dWalkAct::WalkAgain:
            // The inner walk must reach all three nodes, and the outer one must then still
            // continue with 1 and 2.
            rWalk.m_pList->NotifyNode2dList(9, nullptr);
            EXPECT_EQ(3u, rWalk.m_uInner);
            break;
        case EScene2dWalkAct::ClearList:
            // Clearing does not delete the nodes here; the test still reaches them through
            // m_vpNodes and deletes them itself.
            rWalk.m_pList->Clear();
            for (KHostileNode2d* p : rWalk.m_vpNodes)
                if (p)
                    p->SetParent(nullptr); // the list forgot them
            break;
        case EScene2dWalkAct::DestroyList:
            // The nodes are taken out first so that they survive. The list is then deleted while
            // its own walk is still on the stack, so that walk may not touch the list once this
            // call returns.
            for (KHostileNode2d* p : rWalk.m_vpNodes)
                if (p)
                    rWalk.m_pList->RemoveNode2d(p);
            delete rWalk.m_pList;
            rWalk.m_pList = nullptr;
            break;
        }
    }

    SWalk* m_pWalk;
};
} // namespace

TEST_F(CScene2dTest, TheNoticeWalkSurvivesNodesThatChangeTheList)
{
    const struct
    {
        const char* m_pszName;
        EScene2dWalkAct m_eAct;
        std::vector<int> m_viTold;
        std::vector<int> m_viNext; // told by the next walk (when the list stays)
    } aCases[] = {
        {"nothing", EScene2dWalkAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"remove itself", EScene2dWalkAct::RemoveSelf, {0, 1, 2}, {1, 2}},
        {"remove the next", EScene2dWalkAct::RemoveNext, {0, 2}, {0, 2}},
        {"destroy the next", EScene2dWalkAct::DestroyNext, {0, 2}, {0, 2}},
        {"take the next out and append it again", EScene2dWalkAct::RelinkNext, {0, 2}, {0, 2, 1}},
        {"append one", EScene2dWalkAct::AddOne, {0, 1, 2}, {0, 1, 2, -1}},
        {"walk again", EScene2dWalkAct::WalkAgain, {0, 1, 2}, {0, 1, 2}},
        {"clear the list", EScene2dWalkAct::ClearList, {0}, {}},
        {"destroy the list", EScene2dWalkAct::DestroyList, {0}, {}},
    };
    // Every walk of the list that calls the nodes, with its answer when the
    // list stayed (the notice answers nothing: true here).
    const struct
    {
        const char* m_pszName;
        bool m_bAnswers;
        bool (*m_fnWalk)(CScene2d&);
    } aWalks[] = {
        {"notice", false,
         [](CScene2d& a_rList) {
             // The constant true stands for the missing result, so the check on the second walk
             // can be the same for the four kinds.
             a_rList.NotifyNode2dList(1, nullptr);
             return true;
         }},
        {"render", true, [](CScene2d& a_rList) { return a_rList.RenderNode2dList(nullptr); }},
        {"show", true, [](CScene2d& a_rList) { return a_rList.ShowNode2dList(); }},
        {"hide", true, [](CScene2d& a_rList) { return a_rList.HideNode2dList(); }},
    };
    for (const auto& rWalkKind : aWalks)
        for (const auto& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rWalkKind.m_pszName) + ": " + rCase.m_pszName);
            // In these two cases the walk must stop after the first node and answer false.
            const bool bListGoes
                = rCase.m_eAct == EScene2dWalkAct::ClearList || rCase.m_eAct == EScene2dWalkAct::DestroyList;
            KHostileNode2d::SWalk oWalk;
            oWalk.m_eAct = rCase.m_eAct;
            // Allocated on the heap because a case may delete it, and enabled because a disabled
            // list would render nothing.
            oWalk.m_pList = new CScene2d;
            oWalk.m_pList->Enable();
            for (int i = 0; i < 3; ++i)
            {
                oWalk.m_vpNodes.push_back(new KHostileNode2d(&oWalk));
                // Position and index must agree, since the expected results are written as
                // indexes.
                ASSERT_EQ(i, oWalk.m_pList->AppendNode2d(oWalk.m_vpNodes.back()));
            }
            // The list may be gone when this returns, so the code below reads m_pList again before
            // using it.
            const bool bAnswer = rWalkKind.m_fnWalk(*oWalk.m_pList);
            EXPECT_EQ(rCase.m_viTold, oWalk.m_viTold);
            if (rWalkKind.m_bAnswers)
                EXPECT_EQ(!bListGoes, bAnswer);
            oWalk.m_viTold.clear();
            if (oWalk.m_pList)
            {
                oWalk.m_pList->Enable(); // a cleared list is disabled too
                EXPECT_TRUE(rWalkKind.m_fnWalk(*oWalk.m_pList));
            }
            EXPECT_EQ(rCase.m_viNext, oWalk.m_viTold);
            for (KHostileNode2d* p : oWalk.m_vpNodes)
            {
                // After a clear the node is no longer a member, and the removal is merely refused
                // with null. Deleting a null node or list has no effect.
                if (p && oWalk.m_pList)
                    oWalk.m_pList->RemoveNode2d(p);
                delete p;
            }
            delete oWalk.m_pList;
        }
}

namespace
{
// A node whose destruction runs the case's action once, at the first node
// destroyed; it keeps the order of the destructions.
class KPurgedNode2d : public KNode2dProbe
{
public:
    struct SPurge
    {
        EScene2dWalkAct m_eAct = EScene2dWalkAct::Nothing;
        CScene2d* m_pList = nullptr;
        std::vector<KPurgedNode2d*> m_vpNodes; // by index; null once destroyed
        std::vector<int> m_viDestroyed;
        bool m_bActed = false;
    };

    explicit KPurgedNode2d(SPurge* a_pPurge) : m_pPurge(a_pPurge) {}
    ~KPurgedNode2d() override
    {
        // The slot is set to null before the action runs, so the loops over m_vpNodes below skip
        // the node that is being destroyed.
        SPurge& r = *m_pPurge;
        for (std::size_t u = 0; u < r.m_vpNodes.size(); ++u)
            if (r.m_vpNodes[u] == this)
            {
                r.m_viDestroyed.push_back(int(u));
                r.m_vpNodes[u] = nullptr;
            }
        // Set before the action because DestroyNext enters this destructor again for node 1. That
        // inner run only records, which gives 0, 1 and then 2 from the purge.
        if (std::exchange(r.m_bActed, true))
            return;
        KPurgedNode2d* pNext = r.m_vpNodes[1];
        switch (r.m_eAct)
        {
        case EScene2dWalkAct::RemoveNext: r.m_pList->RemoveNode2d(pNext); break;
        case EScene2dWalkAct::DestroyNext:
            r.m_pList->RemoveNode2d(pNext);
            delete pNext;
            break;
        case EScene2dWalkAct::RelinkNext:
            r.m_pList->RemoveNode2d(pNext);
            r.m_pList->AppendNode2d(pNext);
            break;
        case EScene2dWalkAct::AddOne:
            // The new node takes index 3. It is unlocked but joined during the purge, and is
            // expected to be left in the list.
            r.m_vpNodes.push_back(new KPurgedNode2d(m_pPurge));
            r.m_pList->AppendNode2d(r.m_vpNodes.back());
            break;
        case EScene2dWalkAct::ClearList:
            r.m_pList->Clear();
            for (KPurgedNode2d* p : r.m_vpNodes)
                if (p)
                    p->SetParent(nullptr); // the list forgot them
            break;
        case EScene2dWalkAct::DestroyList:
            for (KPurgedNode2d* p : r.m_vpNodes)
                if (p)
                    r.m_pList->RemoveNode2d(p);
            // PurgeNode2dList is still running on this list, and must notice the deletion and
            // answer false.
            delete r.m_pList;
            r.m_pList = nullptr;
            break;
        // The actions without a case of their own leave the list alone.
        default: break;
        }
    }

private:
    SPurge* m_pPurge;
};
} // namespace

// The purge destroys the unlocked nodes, and a node's destruction (its
// destructor: listeners, containers that let go of other nodes) changes the
// list: three unlocked nodes, the case's action at the first destruction.
TEST_F(CScene2dTest, ThePurgeSurvivesDestructionsThatChangeTheList)
{
    (void)Node(); // the probes' class is registered with the factory
    const struct
    {
        const char* m_pszName;
        EScene2dWalkAct m_eAct;
        // Indexes in order of destruction. A node that was only removed, as in the second case, is
        // missing here and from the remaining list; the test deletes it.
        std::vector<int> m_viDestroyed;
        bool m_bAnswer;
        std::vector<int> m_viLeft; // the list after the purge (when it stays)
    } aCases[] = {
        {"nothing", EScene2dWalkAct::Nothing, {0, 1, 2}, true, {}},
        {"remove the next", EScene2dWalkAct::RemoveNext, {0, 2}, true, {}},
        {"destroy the next", EScene2dWalkAct::DestroyNext, {0, 1, 2}, true, {}},
        // Taken out and appended again: passed over, it waits.
        {"take the next out and append it again", EScene2dWalkAct::RelinkNext, {0, 2}, true, {1}},
        {"append one", EScene2dWalkAct::AddOne, {0, 1, 2}, true, {3}},
        {"clear the list", EScene2dWalkAct::ClearList, {0}, false, {}},
        {"destroy the list", EScene2dWalkAct::DestroyList, {0}, false, {}},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        KPurgedNode2d::SPurge oPurge;
        oPurge.m_eAct = rCase.m_eAct;
        oPurge.m_pList = new CScene2d;
        for (int i = 0; i < 3; ++i)
        {
            oPurge.m_vpNodes.push_back(new KPurgedNode2d(&oPurge));
            ASSERT_EQ(i, oPurge.m_pList->AppendNode2d(oPurge.m_vpNodes.back()));
        }
        EXPECT_EQ(rCase.m_bAnswer, oPurge.m_pList->PurgeNode2dList());
        EXPECT_EQ(rCase.m_viDestroyed, oPurge.m_viDestroyed);
        // A false answer means the list was cleared or deleted, so there is no remaining order to
        // compare.
        if (oPurge.m_pList && rCase.m_bAnswer)
        {
            std::vector<int> viLeft;
            // Order checks the links as well; the inner loop turns the pointers back into indexes,
            // and destroyed nodes cannot match because their slots are null.
            for (IKNode2d* p : Order(*oPurge.m_pList))
                for (std::size_t u = 0; u < oPurge.m_vpNodes.size(); ++u)
                    if (oPurge.m_vpNodes[u] == p)
                        viLeft.push_back(int(u));
            EXPECT_EQ(rCase.m_viLeft, viLeft);
        }
        // Each delete runs the destructor, which writes to m_vpNodes, so the loop goes over a
        // copy.
        const std::vector<KPurgedNode2d*> vpLeft = oPurge.m_vpNodes;
        for (KPurgedNode2d* p : vpLeft)
        {
            if (p && oPurge.m_pList)
                oPurge.m_pList->RemoveNode2d(p);
            delete p;
        }
        delete oPurge.m_pList;
    }
}
