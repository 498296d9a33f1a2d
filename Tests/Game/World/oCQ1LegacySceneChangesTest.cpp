/*
 * Checks oCQ1LegacySceneChanges, which queues loads, links, unlinks and releases of legacy objects
 * until Apply hands them to a sink. The tests queue changes on fake addresses, call Apply once per
 * frame and compare the strings that a recording sink wrote. Within a frame loads go first, then
 * removals, additions and releases, and additions wait until the queued loads are done. The later
 * tests let the sink purge, queue, apply or destroy the changes from inside an Apply, and let a
 * second thread queue while the main thread applies.
 */
#include "Game/World/oCQ1LegacySceneChanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Distinct addresses standing for legacy objects (the queues never read them).
struct oSFakeObjects
{
    // One index gives the same address for each type, so Leaf(3) and Branch(3) are one object.
    // Tests use this to name a node as a child in one link and as the parent in another. An index
    // has to stay below 4096.
    char m_ac[4096] = {};
    CSGLeaf* Leaf(int i) { return reinterpret_cast<CSGLeaf*>(&m_ac[i]); }
    CSGBranch* Branch(int i) { return reinterpret_cast<CSGBranch*>(&m_ac[i]); }
    CGeometry* Geometry(int i) { return reinterpret_cast<CGeometry*>(&m_ac[i]); }
    CNode* Node(int i) { return reinterpret_cast<CNode*>(&m_ac[i]); }
    int Index(const void* p) const { return int(static_cast<const char*>(p) - m_ac); }
};

// Writes each change as "<step> <indices>" in the order it is handed on.
class oCRecordingSink : public oIQ1LegacySceneChangeSink
{
public:
    explicit oCRecordingSink(oSFakeObjects& a_rObjects) : m_rObjects(a_rObjects) {}
    void OnGeometryLoaded(CGeometry* a_p) override { Add("G", a_p); }
    void OnAnimatedCloneLoaded(CNode* a_p) override { Add("A", a_p); }
    void OnCloneLoaded(CNode* a_p) override { Add("C", a_p); }
    void OnChildRemoved(CSGBranch* a_pParent, CSGLeaf* a_pChild) override { Add("-", a_pParent, a_pChild); }
    void OnChildAdded(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone) override
    {
        Add("+", a_pParent, a_pChild);
        m_vs.back() += " b" + std::to_string(a_uBone);
        // Runs after the change is written down, so the link that sets off a purge or a
        // destruction is still in the record.
        if (m_pfnOnAdded)
            m_pfnOnAdded(a_pChild);
    }
    void OnGeometryReleased(CGeometry* a_p) override { Add("R", a_p); }

    std::vector<std::string> m_vs;
    std::function<void(CSGLeaf*)> m_pfnOnAdded;

private:
    void Add(const char* a_pStep, const void* a_p, const void* a_p2 = nullptr)
    {
        std::string s = std::string(a_pStep) + " " + std::to_string(m_rObjects.Index(a_p));
        if (a_p2)
            s += " " + std::to_string(m_rObjects.Index(a_p2));
        m_vs.push_back(s);
    }
    oSFakeObjects& m_rObjects;
};
} // namespace

TEST(oCQ1LegacySceneChanges, FortyFiveLoadsTakeThreeFramesAndAdditionsWaitForTheLast)
{
    oSFakeObjects oObjects;
    oCQ1LegacySceneChanges oChanges;
    for (int i = 1; i <= 45; ++i)
        oChanges.QueueLoad(oCQ1LegacySceneChanges::Geometry, oObjects.Geometry(i));
    oChanges.QueueAddition(oObjects.Branch(100), oObjects.Leaf(101), 255);

    // One Apply hands on at most 20 geometry loads: 45 leaves 25, then 5, then 0. The addition
    // goes out in the same frame as the last five loads, behind them, and not one frame later.
    const std::vector<std::size_t> vLoadsLeft = {25, 5, 0};
    const std::vector<bool> vAdded = {false, false, true};
    for (std::size_t uFrame = 0; uFrame < 3; ++uFrame)
    {
        oCRecordingSink oSink(oObjects);
        oChanges.Apply(oSink);
        EXPECT_EQ(oChanges.GetLoadCount(oCQ1LegacySceneChanges::Geometry), vLoadsLeft[uFrame]) << uFrame;
        const bool bAdded = !oSink.m_vs.empty() && oSink.m_vs.back() == "+ 100 101 b255";
        EXPECT_EQ(bAdded, vAdded[uFrame]) << uFrame;
        // Taken from the end of the queue: the first frame starts at 45.
        if (uFrame == 0)
        {
            ASSERT_EQ(oSink.m_vs.size(), 20u);
            EXPECT_EQ(oSink.m_vs.front(), "G 45");
            EXPECT_EQ(oSink.m_vs.back(), "G 26");
        }
    }
    EXPECT_FALSE(oChanges.HasPending());
}

TEST(oCQ1LegacySceneChanges, AFrameRunsLoadsRemovalsAdditionsThenReleases)
{
    oSFakeObjects oObjects;
    oCQ1LegacySceneChanges oChanges;
    // The kinds are queued in the reverse of the order expected below, so an Apply that kept the
    // queueing order would fail.
    oChanges.QueueGeometryRelease(oObjects.Geometry(9));
    oChanges.QueueAddition(oObjects.Branch(1), oObjects.Leaf(2), 3);
    oChanges.QueueRemoval(oObjects.Branch(4), oObjects.Leaf(5));
    oChanges.QueueLoad(oCQ1LegacySceneChanges::Clone, oObjects.Node(6));
    oChanges.QueueLoad(oCQ1LegacySceneChanges::AnimatedClone, oObjects.Node(7));
    oChanges.QueueLoad(oCQ1LegacySceneChanges::Geometry, oObjects.Geometry(8));
    // Loaded twice before the apply: queued once.
    oChanges.QueueLoad(oCQ1LegacySceneChanges::Geometry, oObjects.Geometry(8));
    oChanges.QueueGeometryRelease(oObjects.Geometry(9));
    oCRecordingSink oSink(oObjects);
    oChanges.Apply(oSink);
    EXPECT_EQ(oSink.m_vs, (std::vector<std::string>{"G 8", "A 7", "C 6", "- 4 5", "+ 1 2 b3", "R 9"}));
    EXPECT_FALSE(oChanges.HasPending());
}

TEST(oCQ1LegacySceneChanges, ADetachCancelsAQueuedAttachOfTheSameLeaf)
{
    oSFakeObjects oObjects;
    oCQ1LegacySceneChanges oChanges;
    oChanges.QueueAddition(oObjects.Branch(1), oObjects.Leaf(2), 255);
    // The same leaf under another parent. A cancel matches parent and leaf together, so this link
    // stays, and the second cancel of 1 and 2 returns false because that pair is gone.
    oChanges.QueueAddition(oObjects.Branch(3), oObjects.Leaf(2), 255);
    EXPECT_TRUE(oChanges.CancelAddition(oObjects.Branch(1), oObjects.Leaf(2)));
    EXPECT_FALSE(oChanges.CancelAddition(oObjects.Branch(1), oObjects.Leaf(2)));
    oCRecordingSink oSink(oObjects);
    oChanges.Apply(oSink);
    EXPECT_EQ(oSink.m_vs, (std::vector<std::string>{"+ 3 2 b255"}));
}

TEST(oCQ1LegacySceneChanges, ADestroyedNodeLeavesNothingQueuedThatNamesIt)
{
    oSFakeObjects oObjects;
    oCQ1LegacySceneChanges oChanges;
    CSGLeaf* pGone = oObjects.Leaf(50);
    oChanges.QueueAddition(oObjects.Branch(1), pGone, 255);
    // Here the gone node is the parent, so PurgeNode has to look at both ends of a link. Counting
    // the removal and the two loads, five entries name the node, and the link of 4 and 5 is the
    // one left.
    oChanges.QueueAddition(reinterpret_cast<CSGBranch*>(pGone), oObjects.Leaf(2), 255);
    oChanges.QueueRemoval(oObjects.Branch(3), pGone);
    oChanges.QueueLoad(oCQ1LegacySceneChanges::Clone, pGone);
    oChanges.QueueLoad(oCQ1LegacySceneChanges::AnimatedClone, pGone);
    oChanges.QueueAddition(oObjects.Branch(4), oObjects.Leaf(5), 255);
    oChanges.PurgeNode(pGone);
    // A geometry that goes keeps its release but loses its load.
    oChanges.QueueLoad(oCQ1LegacySceneChanges::Geometry, oObjects.Geometry(60));
    oChanges.QueueGeometryRelease(oObjects.Geometry(60));
    oChanges.PurgeGeometryLoad(oObjects.Geometry(60));
    oCRecordingSink oSink(oObjects);
    oChanges.Apply(oSink);
    EXPECT_EQ(oSink.m_vs, (std::vector<std::string>{"+ 4 5 b255", "R 60"}));
}

TEST(oCQ1LegacySceneChanges, ANodeDestroyedDuringTheApplyIsNotHandedOnLater)
{
    oSFakeObjects oObjects;
    oCQ1LegacySceneChanges oChanges;
    oChanges.QueueAddition(oObjects.Branch(1), oObjects.Leaf(2), 255);
    oChanges.QueueAddition(oObjects.Branch(1), oObjects.Leaf(3), 255);
    oChanges.QueueAddition(oObjects.Branch(3), oObjects.Leaf(4), 255);
    oCRecordingSink oSink(oObjects);
    // Linking leaf 2 destroys leaf 3 (the legacy game may do so from a
    // link): the batch in hand must drop both entries that name it.
    oSink.m_pfnOnAdded = [&](CSGLeaf* a_pChild) {
        // Leaf(3) is also Branch(3), so the purge strikes both 1 3 and 3 4. Apply is already
        // handing on the batch that holds them, so the purge has to reach that batch and not just
        // what is still queued.
        if (a_pChild == oObjects.Leaf(2))
            oChanges.PurgeNode(oObjects.Leaf(3));
    };
    oChanges.Apply(oSink);
    EXPECT_EQ(oSink.m_vs, (std::vector<std::string>{"+ 1 2 b255"}));
}

// The sink's link of leaf 2, the first change of the step, acts on the
// changes: what it struck is not handed on, what it queued waits for the next
// step, and changes it destroyed (or rebuilt in their storage) end the step.
TEST(oCQ1LegacySceneChanges, ASinkMayStrikeQueueApplyOrDestroyTheChangesItIsHandedFrom)
{
    enum class EDeed
    {
        StrikesALaterNode,
        QueuesALink,
        AppliesAgain,
        RebuildsTheChangesInPlace,
        DestroysTheChanges,
    };
    struct oSCase
    {
        const char* m_pName;
        EDeed m_eDeed;
        std::vector<std::string> m_vsHanded;
        std::vector<std::string> m_vsNext; // by the next step of the changes standing then
    };
    const oSCase aCases[] = {
        {"strikes a later node", EDeed::StrikesALaterNode, {"+ 1 2 b255"}, {}},
        {"queues a link", EDeed::QueuesALink, {"+ 1 2 b255", "+ 1 3 b255", "+ 3 4 b255"}, {"+ 5 6 b255"}},
        {"applies again", EDeed::AppliesAgain, {"+ 1 2 b255", "+ 1 3 b255", "+ 3 4 b255"}, {}},
        {"rebuilds the changes in place", EDeed::RebuildsTheChangesInPlace, {"+ 1 2 b255"}, {"+ 5 6 b255"}},
        {"destroys the changes", EDeed::DestroysTheChanges, {"+ 1 2 b255"}, {}},
    };
    oSFakeObjects oObjects;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // On the heap because two of the cases end the object's life inside its own Apply. The
        // hook captures the pointer by reference, so the code after Apply sees the null it leaves.
        auto* pChanges = new oCQ1LegacySceneChanges;
        pChanges->QueueAddition(oObjects.Branch(1), oObjects.Leaf(2), 255);
        pChanges->QueueAddition(oObjects.Branch(1), oObjects.Leaf(3), 255);
        pChanges->QueueAddition(oObjects.Branch(3), oObjects.Leaf(4), 255);
        oCRecordingSink oSink(oObjects);
        oSink.m_pfnOnAdded = [&](CSGLeaf* a_pChild) {
            // Leaves 3 and 4 also come through this hook, in the nested Apply too, and must not
            // set off the deed again.
            if (a_pChild != oObjects.Leaf(2))
                return;
            switch (rCase.m_eDeed)
            {
            case EDeed::StrikesALaterNode:
                pChanges->PurgeNode(oObjects.Leaf(3));
                break;
            case EDeed::QueuesALink:
                // The step works on what was queued before it began, so 5 6 comes out in the next
                // one. If it joined the running step, a sink that queues on each link could keep
                // that step going without end.
                pChanges->QueueAddition(oObjects.Branch(5), oObjects.Leaf(6), 255);
                break;
            case EDeed::AppliesAgain:
                // Two calls now work on the same links, yet 1 3 and 3 4 must each be handed on
                // once and in order.
                pChanges->Apply(oSink);
                break;
            case EDeed::RebuildsTheChangesInPlace:
            {
                // The new object stands at the old address, so the running Apply cannot tell from
                // the address that its own changes are gone. It still has to end without handing
                // on 1 3 and 3 4, and leave 5 6 to the next step.
                void* pStorage = pChanges;
                pChanges->~oCQ1LegacySceneChanges();
                auto* pRebuilt = new (pStorage) oCQ1LegacySceneChanges;
                ASSERT_EQ(pRebuilt, pChanges);
                pRebuilt->QueueAddition(oObjects.Branch(5), oObjects.Leaf(6), 255);
                break;
            }
            case EDeed::DestroysTheChanges:
                // Apply is still running on this object. Once the hook returns it may not touch a
                // member again, so it ends after the first link.
                delete pChanges;
                pChanges = nullptr;
                break;
            }
        };
        pChanges->Apply(oSink);
        EXPECT_EQ(oSink.m_vs, rCase.m_vsHanded);
        if (!pChanges)
            continue;
        oCRecordingSink oNext(oObjects);
        pChanges->Apply(oNext);
        EXPECT_EQ(oNext.m_vs, rCase.m_vsNext);
        EXPECT_FALSE(pChanges->HasPending());
        delete pChanges;
    }
}

// The loader thread links 1,000 nodes (with a load each) while the main
// thread applies: every link is handed on once, after its load, and the
// queues end empty. Run under ThreadSanitizer by tools/tsan.sh.
TEST(oCQ1LegacySceneChanges, ALoaderThreadLinksAThousandNodesDuringApplies)
{
    constexpr int kNodes = 1000;
    oSFakeObjects oObjects;
    oCQ1LegacySceneChanges oChanges;
    std::atomic<bool> bDone{false};
    std::thread oLoader([&] {
        for (int i = 1; i <= kNodes; ++i)
        {
            // Node(i) and Leaf(i) are one address, which lets the sink pair a load with its link.
            // The load is queued first, so an Apply that falls between the two calls can find a
            // load without its link but not a link without its load.
            oChanges.QueueLoad(oCQ1LegacySceneChanges::Clone, oObjects.Node(i));
            oChanges.QueueAddition(oObjects.Branch(0), oObjects.Leaf(i), 255);
        }
        bDone = true;
    });
    // The sink runs inside the main thread's Apply, so only that thread touches these sets and
    // counters and they need no lock.
    std::set<int> oLoaded;
    std::set<int> oAdded;
    bool bAddedBeforeLoad = false;
    int iDuplicates = 0;
    class oCSink : public oIQ1LegacySceneChangeSink
    {
    public:
        oCSink(oSFakeObjects& a_rObjects, std::set<int>& a_rLoaded, std::set<int>& a_rAdded, bool& a_rbEarly,
               int& a_riDuplicates)
            : m_rObjects(a_rObjects), m_rLoaded(a_rLoaded), m_rAdded(a_rAdded), m_rbEarly(a_rbEarly),
              m_riDuplicates(a_riDuplicates)
        {
        }
        void OnGeometryLoaded(CGeometry*) override {}
        void OnAnimatedCloneLoaded(CNode*) override {}
        // The insert reports false for an index already in the set. The set alone would hide a
        // repeat, so repeats are counted apart.
        void OnCloneLoaded(CNode* a_p) override { m_riDuplicates += !m_rLoaded.insert(m_rObjects.Index(a_p)).second; }
        void OnChildRemoved(CSGBranch*, CSGLeaf*) override {}
        void OnChildAdded(CSGBranch*, CSGLeaf* a_pChild, std::uint8_t) override
        {
            const int i = m_rObjects.Index(a_pChild);
            // Checked at the moment of the link, because once the run is over both sets are full
            // and the order can no longer be seen.
            m_rbEarly = m_rbEarly || !m_rLoaded.count(i);
            m_riDuplicates += !m_rAdded.insert(i).second;
        }
        void OnGeometryReleased(CGeometry*) override {}

    private:
        oSFakeObjects& m_rObjects;
        std::set<int>& m_rLoaded;
        std::set<int>& m_rAdded;
        bool& m_rbEarly;
        int& m_riDuplicates;
    } oSink(oObjects, oLoaded, oAdded, bAddedBeforeLoad, iDuplicates);
    int iFrames = 0;
    // bDone has to be read before HasPending. Once it is true nothing more is queued, so an empty
    // answer is final; in the other order the loader could queue its last link between the two
    // reads and the loop would end too soon.
    while (!bDone || oChanges.HasPending())
    {
        oChanges.Apply(oSink);
        ASSERT_LT(++iFrames, 1000000);
    }
    // The loader holds references to the locals of this test, so it has to finish before they go
    // out of scope.
    oLoader.join();
    EXPECT_EQ(int(oLoaded.size()), kNodes);
    EXPECT_EQ(int(oAdded.size()), kNodes);
    EXPECT_FALSE(bAddedBeforeLoad);
    EXPECT_EQ(iDuplicates, 0);
}
