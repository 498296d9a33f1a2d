/*
 * Checks how positioning nodes are filed in a world's quad-tree, how that tree splits and merges,
 * and how a node tells its listeners that it is leaving. A scene context owns the worlds; nodes
 * are filed into a world by raw pointer, and Rebalance on the context then reshapes the cells by
 * how many nodes they hold. Nodes belong to the tests, and a filed node that is destroyed takes
 * itself out of its world. For that reason the tests declare the context before the nodes, so that
 * the nodes go first when the scope ends. The last test attaches the context to a game scene and
 * looks at the scheduled rebalance and the debug switches it registers.
 */
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A node placed at (x, 0, z) with radius r, filed in the world.
std::unique_ptr<oSGpnNode> GpnWorldNode(oCGlobalPositioningNodeRoot& a_rWorld, float a_fX, float a_fZ, float a_fR)
{
    // Position and radius are set before AddNode because filing derives the node's box from them.
    // The world keeps the bare pointer while the returned unique_ptr owns the node, so dropping
    // the result would take the node straight out of the world again.
    auto p = std::make_unique<oSGpnNode>();
    p->m_bHasPosition = true;
    p->m_v3Position = oCVec3(a_fX, 0.0f, a_fZ);
    p->m_fRadius = a_fR;
    a_rWorld.AddNode(p.get());
    return p;
}

// Counts removal calls. The static function has the plain callback shape AddRemovalListener takes,
// and finds its counter through the untyped pointer registered with it.
struct oSGpnRemovals
{
    int m_iCalls = 0;
    static void On(void* a_p, oSGpnNode*) { ++static_cast<oSGpnRemovals*>(a_p)->m_iCalls; }
};
} // namespace

TEST(oCGlobalPositioningNodeRoot, ANodeFarOutsideTheBoundsEndsInTheUpperBorderCellAndIsFound)
{
    oCGpnSceneContext oContext;
    oCGlobalPositioningNodeRoot* pWorld = oContext.GetWorld(0);
    ASSERT_NE(pWorld, nullptr);
    // Nine nodes in the upper quadrant make the root split, so the far node
    // descends by the centre lines.
    std::vector<std::unique_ptr<oSGpnNode>> vNodes;
    // The boxes run from x 99.5 to 108.5 and z 99.5 to 100.5, clear of both centre lines, so the
    // whole group fits one quadrant.
    for (int i = 0; i < 9; ++i)
        vNodes.push_back(GpnWorldNode(*pWorld, 100.0f + float(i), 100.0f, 0.5f));
    oContext.Rebalance(oSTime{});
    ASSERT_NE(pWorld->m_oRoot.m_pChildren, nullptr);
    auto pFar = GpnWorldNode(*pWorld, 5000.0f, 5000.0f, 1.0f);
    // Children are indexed by side: 3 is the upper x and upper z quadrant, while 0, used in the
    // next test, is the lower one on both axes.
    EXPECT_EQ(pFar->m_pCell, &pWorld->m_oRoot.m_pChildren[3]);
    // The box is min x, min z, max x, max z, here 5000 minus and plus the radius 1. It keeps the
    // true position and is not clamped to the world's bounds.
    EXPECT_EQ(pFar->m_oBox, (oSQuadBox2{4999.0f, 4999.0f, 5001.0f, 5001.0f}));
    oCGpnNodeArray vFound;
    // The nine other nodes are some 6900 units away, so a count of exactly one shows that the far
    // node is reached and that the others are filtered out.
    pWorld->QueryAroundPosition(vFound, oCVec3(5000.0f, 0.0f, 5000.0f), 0.0f, 2.0f, false);
    ASSERT_EQ(vFound.Count(), 1u);
    EXPECT_EQ(vFound[0], pFar.get());
}

TEST(oCGlobalPositioningNodeRoot, RebalanceSplitsAboveEightNodesAndStraddlersStayInTheCell)
{
    struct oSCase
    {
        const char* m_pWhat;
        int m_iCount;
        bool m_bStraddle;
        bool m_bSplit;
        std::uint32_t m_uLeftInRoot;
    };
    // Eight nodes is the largest count a cell keeps without splitting. In the third row the split
    // still happens, but a node whose box crosses a centre line fits no child, so all nine remain
    // in the root.
    const oSCase aCases[] = {
        {"eight in one quadrant", 8, false, false, 8},
        {"nine in one quadrant", 9, false, true, 0},
        {"nine across the centre lines", 9, true, true, 9},
    };
    for (const oSCase& c : aCases)
    {
        oCGpnSceneContext oContext;
        oCGlobalPositioningNodeRoot* pWorld = oContext.GetWorld(0);
        std::vector<std::unique_ptr<oSGpnNode>> vNodes;
        // Straddlers sit at x 0 with radius 1, so their boxes span x -1 to 1 whatever their z,
        // which runs from -40 to 40. The others run from x -500 to -420 at z -500, inside child 0.
        for (int i = 0; i < c.m_iCount; ++i)
            vNodes.push_back(c.m_bStraddle ? GpnWorldNode(*pWorld, 0.0f, float(i) * 10.0f - 40.0f, 1.0f)
                                           : GpnWorldNode(*pWorld, -500.0f + float(i) * 10.0f, -500.0f, 1.0f));
        EXPECT_EQ(pWorld->m_uItemCount, std::uint32_t(c.m_iCount)) << c.m_pWhat;
        oContext.Rebalance(oSTime{});
        EXPECT_EQ(pWorld->m_oRoot.m_pChildren != nullptr, c.m_bSplit) << c.m_pWhat;
        EXPECT_EQ(pWorld->m_oRoot.m_lActive.GetCount(), c.m_uLeftInRoot) << c.m_pWhat;
        if (c.m_bSplit && !c.m_bStraddle)
            EXPECT_EQ(pWorld->m_oRoot.m_pChildren[0].m_lActive.GetCount(), 9u) << c.m_pWhat;
        // The subtree count covers the cell and everything below it, so it equals the number of
        // nodes whether they stayed in the root or moved down.
        EXPECT_EQ(pWorld->m_oRoot.m_uSubtreeCount, std::uint32_t(c.m_iCount)) << c.m_pWhat;
    }
}

TEST(oCGlobalPositioningNodeRoot, ChildrenMergeOnceTheyAreEmptiedAndMovingNodesKeepTheCount)
{
    oCGpnSceneContext oContext;
    oCGlobalPositioningNodeRoot* pWorld = oContext.GetWorld(0);
    std::vector<std::unique_ptr<oSGpnNode>> vNodes;
    for (int i = 0; i < 9; ++i)
        vNodes.push_back(GpnWorldNode(*pWorld, 200.0f + float(i) * 10.0f, 300.0f, 1.0f));
    oContext.Rebalance(oSTime{});
    ASSERT_NE(pWorld->m_oRoot.m_pChildren, nullptr);
    // Moved across the centre line, each climbs back to the root cell.
    for (auto& p : vNodes)
    {
        // Writing the position alone does not refile the node; UpdateBox recomputes the box and
        // moves the node to a cell that can hold it. With x 0 and radius 1 the box crosses the
        // centre line, which leaves the root.
        p->m_v3Position.m_fX = 0.0f;
        p->UpdateBox();
        EXPECT_EQ(p->m_pCell, &pWorld->m_oRoot);
    }
    EXPECT_EQ(pWorld->m_uItemCount, 9u);
    // Nine in the root: no merge yet (the root holds more than 7).
    oContext.Rebalance(oSTime{});
    EXPECT_NE(pWorld->m_oRoot.m_pChildren, nullptr);
    // Two removals bring the root from nine nodes to seven, the count at which the next Rebalance
    // drops the empty children. Splitting needs nine, so a cell hovering around eight does not
    // flip back and forth.
    EXPECT_TRUE(vNodes[0]->RemoveFromWorld());
    EXPECT_TRUE(vNodes[1]->RemoveFromWorld());
    oContext.Rebalance(oSTime{});
    EXPECT_EQ(pWorld->m_oRoot.m_pChildren, nullptr);
    EXPECT_EQ(pWorld->m_uItemCount, 7u);
}

TEST(oCGpnSceneContext, EmptyBoundsStopEveryRebalanceAndWorldsAreMadeOnDemand)
{
    oCGpnSceneContext oContext;
    // Minimum and maximum x are both 10, so the bounds have no width and there is nothing to
    // divide into quadrants.
    oContext.SetWorldBounds(10.0f, -5.0f, 10.0f, 5.0f);
    auto pNode = std::make_unique<oSGpnNode>();
    pNode->m_v3Position = oCVec3(1.0f, 0.0f, 1.0f);
    // World 7 was not declared with AddWorld, so filing a node creates it, with the bounds set
    // above. The node has no position flag and is filed all the same.
    oContext.AddNode(7, pNode.get());
    oCGlobalPositioningNodeRoot* pWorld = oContext.GetWorld(7);
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(pNode->m_pTree, pWorld);
    EXPECT_EQ(pWorld->m_oRoot.m_oBounds, (oSQuadBox2{10.0f, -5.0f, 10.0f, 5.0f}));
    // A world made on demand gets no entry in the world table, which still holds one entry. Code
    // that walks the table will therefore not meet world 7.
    EXPECT_EQ(oContext.FindWorldEntry(7), nullptr);
    ASSERT_EQ(oContext.GetWorldTable().Count(), 1u);
    std::vector<std::unique_ptr<oSGpnNode>> vNodes;
    // Twenty nodes go to each of two worlds, well above the eight that a cell keeps, so the
    // missing children afterwards come from the empty bounds and not from a low count.
    for (int i = 0; i < 20; ++i)
    {
        vNodes.push_back(GpnWorldNode(*pWorld, float(i), 2.0f, 0.1f));
        vNodes.push_back(GpnWorldNode(*oContext.GetWorld(0), float(i) + 100.0f, 2.0f, 0.1f));
    }
    oContext.Rebalance(oSTime{});
    EXPECT_EQ(pWorld->m_oRoot.m_pChildren, nullptr);
    EXPECT_EQ(oContext.GetWorld(0)->m_oRoot.m_pChildren, nullptr);
    // Asking for a world does not create it: nothing was filed in 3, so the answer is null.
    EXPECT_EQ(oContext.GetWorld(3), nullptr);
}

TEST(oSGpnNode, RemovalListenersAreOneShotAndANodeOutsideAWorldCallsNone)
{
    oCGpnSceneContext oContext;
    oSGpnRemovals oRemovals;
    oSGpnNode oNode;
    // The same pair is registered twice and both entries are kept, which is why one removal below
    // raises the counter by 2.
    oNode.AddRemovalListener(&oRemovals, &oSGpnRemovals::On);
    oNode.AddRemovalListener(&oRemovals, &oSGpnRemovals::On);
    // Removing a node that is in no world still answers true, but it leaves the listeners
    // registered, ready for the first real removal.
    EXPECT_TRUE(oNode.RemoveFromWorld());
    EXPECT_EQ(oRemovals.m_iCalls, 0);
    oContext.AddNode(0, &oNode);
    EXPECT_TRUE(oNode.IsFiled());
    EXPECT_TRUE(oNode.m_bActive);
    EXPECT_TRUE(oNode.RemoveFromWorld());
    EXPECT_EQ(oRemovals.m_iCalls, 2);
    EXPECT_FALSE(oNode.IsFiled());
    EXPECT_FALSE(oNode.m_bActive);
    EXPECT_EQ(oContext.GetWorld(0)->m_uItemCount, 0u);
    // The first real removal used up both listeners, so a second round of filing and removing
    // leaves the counter at 2. A listener that wants to hear again has to be added again.
    oContext.AddNode(0, &oNode);
    EXPECT_TRUE(oNode.RemoveFromWorld());
    EXPECT_EQ(oRemovals.m_iCalls, 2);
}

namespace
{
// What a listener does to its own list, or to the node, while that list is being called.
enum class oEGpnListener
{
    Nothing,
    RemoveItself,
    RemoveTheNext,
    AddItselfAgain,
    RemoveAndAddTheNextAgain,
    DestroyTheNode,
};

// A listener of a node's removal or destruction: notes its letter (and
// reads the node it is told of), the first time does what it is told.
struct oSGpnListenerCase
{
    char m_cName = '?';
    oEGpnListener m_eDo = oEGpnListener::Nothing;
    std::string* m_pCalls = nullptr;
    oSGpnListenerCase* m_pNext = nullptr;
    bool m_bDestruction = false;
    oSGpnNode** m_ppNode = nullptr;

    // Builds the pair afresh on each call. Remove still finds the registered entry, so entries are
    // matched by their contents and not by address.
    oSGpnNodeListener Listener() { return {this, &On}; }
    static void On(void* a_p, oSGpnNode* a_pNode)
    {
        auto* p = static_cast<oSGpnListenerCase*>(a_p);
        *p->m_pCalls += p->m_cName;
        // The radius is set to 1 by the test, so a '!' in the letters means the listener was
        // handed a node whose contents no longer hold.
        if (a_pNode->m_fRadius != 1.0f)
            *p->m_pCalls += '!';
        oCTReentrantList<oSGpnNodeListener>& rList =
            p->m_bDestruction ? a_pNode->m_vDestructionListeners : a_pNode->m_vRemovalListeners;
        // The action is taken and reset before it runs, so it happens once; at a later call the
        // listener just notes its letter.
        const oEGpnListener eDo = p->m_eDo;
        p->m_eDo = oEGpnListener::Nothing;
        switch (eDo)
        {
        case oEGpnListener::Nothing:
            break;
        case oEGpnListener::RemoveItself:
            rList.Remove(p->Listener());
            break;
        case oEGpnListener::RemoveTheNext:
            rList.Remove(p->m_pNext->Listener());
            break;
        case oEGpnListener::AddItselfAgain:
            rList.Add(p->Listener());
            break;
        case oEGpnListener::RemoveAndAddTheNextAgain:
            rList.Remove(p->m_pNext->Listener());
            rList.Add(p->m_pNext->Listener());
            break;
        case oEGpnListener::DestroyTheNode:
            // The node dies in the middle of its own removal, and rList with it, so nothing of
            // either is touched afterwards. Clearing the test's pointer tells the test not to use
            // or delete the node again.
            delete a_pNode;
            *p->m_ppNode = nullptr;
            break;
        }
    }
};
} // namespace

TEST(oSGpnNode, ListenersMayChangeTheirListOrDestroyTheNode)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bDestruction;  // the destruction listeners (else the removal ones)
        oEGpnListener m_eDo;  // the first listener's, the first time
        const char* m_pFirst; // called at the first removal (or the destruction)
        const char* m_pSecond; // called at the second removal
        bool m_bAnswer;
    };
    // Letters show who was called. A listener removed before its turn is skipped ("a"); one added
    // during the calls waits for the next removal, so "ab" is followed by "a". On destruction
    // there is no next time, and the added entry is dropped. RemoveFromWorld answers false when a
    // listener destroyed the node.
    const oSCase aCases[] = {
        {"removal-nothing", false, oEGpnListener::Nothing, "ab", "", true},
        {"removal-remove-itself", false, oEGpnListener::RemoveItself, "ab", "", true},
        {"removal-remove-the-next", false, oEGpnListener::RemoveTheNext, "a", "", true},
        {"removal-add-itself-again", false, oEGpnListener::AddItselfAgain, "ab", "a", true},
        {"removal-remove-and-add-again", false, oEGpnListener::RemoveAndAddTheNextAgain, "a", "b", true},
        {"removal-destroy-the-node", false, oEGpnListener::DestroyTheNode, "a", "", false},
        {"destruction-nothing", true, oEGpnListener::Nothing, "ab", "", true},
        {"destruction-remove-the-next", true, oEGpnListener::RemoveTheNext, "a", "", true},
        {"destruction-add-itself-again", true, oEGpnListener::AddItselfAgain, "ab", "", true},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCGpnSceneContext oContext;
        oSGpnNode* pNode = new oSGpnNode();
        pNode->m_fRadius = 1.0f;
        std::string sCalls;
        oSGpnListenerCase oA{'a', r.m_eDo, &sCalls, nullptr, r.m_bDestruction, &pNode};
        oSGpnListenerCase oB{'b', oEGpnListener::Nothing, &sCalls, nullptr, r.m_bDestruction, &pNode};
        oA.m_pNext = &oB;
        oCTReentrantList<oSGpnNodeListener>& rList =
            r.m_bDestruction ? pNode->m_vDestructionListeners : pNode->m_vRemovalListeners;
        rList.Add(oA.Listener());
        rList.Add(oB.Listener());
        oContext.AddNode(0, pNode);
        if (r.m_bDestruction)
        {
            // Deleting the filed node calls the destruction listeners and also takes it out of the
            // world, so the count is 0. No second round is possible, hence the continue.
            delete pNode;
            EXPECT_EQ(sCalls, r.m_pFirst);
            EXPECT_EQ(oContext.GetWorld(0)->m_uItemCount, 0u);
            continue;
        }
        EXPECT_EQ(pNode->RemoveFromWorld(), r.m_bAnswer);
        EXPECT_EQ(sCalls, r.m_pFirst);
        EXPECT_EQ(oContext.GetWorld(0)->m_uItemCount, 0u);
        sCalls.clear();
        if (pNode != nullptr)
        {
            // Filing the node again and removing it once more calls whichever listeners were added
            // during the first removal.
            oContext.AddNode(0, pNode);
            EXPECT_TRUE(pNode->RemoveFromWorld());
        }
        EXPECT_EQ(sCalls, r.m_pSecond);
        delete pNode;
    }
}

TEST(oSGpnNode, ANodeDestroyedWhileFiledLeavesItsWorldFirst)
{
    oCGpnSceneContext oContext;
    oCGlobalPositioningNodeRoot* pWorld = oContext.GetWorld(0);
    oSGpnRemovals oRemovals;
    auto pKept = GpnWorldNode(*pWorld, 1.0f, 1.0f, 1.0f);
    {
        // The inner block ends this node's life while it is filed; its removal listener is called
        // on that path too, not just by RemoveFromWorld.
        auto pGone = GpnWorldNode(*pWorld, 2.0f, 2.0f, 1.0f);
        pGone->AddRemovalListener(&oRemovals, &oSGpnRemovals::On);
    }
    EXPECT_EQ(oRemovals.m_iCalls, 1);
    EXPECT_EQ(pWorld->m_uItemCount, 1u);
    // The walk reads only the node still filed (a dangling item would be read
    // after its node was freed).
    oCGpnNodeArray vFound;
    pWorld->QueryAll(vFound);
    ASSERT_EQ(vFound.Count(), 1u);
    EXPECT_EQ(vFound[0], pKept.get());
}

TEST(oSGpnNode, TheFrameAndTheGeometryTestsFollowTheNodesFields)
{
    oSGpnNode oNode;
    oCMatrix4 m4;
    oNode.GetTransform(m4);
    EXPECT_EQ(m4.GetTranslation(), oCVec3(0.0f, 0.0f, 0.0f));
    oNode.m_bHasPosition = oNode.m_bHasDirection = true;
    oNode.m_v3Position = oCVec3(1.0f, 2.0f, 3.0f);
    oNode.m_v3Direction = oCVec3(1.0f, 0.0f, 0.0f);
    oNode.GetTransform(m4);
    EXPECT_EQ(m4.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f));
    // Row 2 holds the direction. With it along +x, row 0 is up cross forward, (0, 1, 0) x (1, 0,
    // 0) = (0, 0, -1), and row 1 stays up.
    EXPECT_EQ(m4.GetRow(2), oCVec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(m4.GetRow(0).m_fZ, -1.0f, 1e-6f);
    EXPECT_NEAR(m4.GetRow(1).m_fY, 1.0f, 1e-6f);

    oNode.m_fRadius = 1.0f;
    // Directions are horizontal: this point differs from the node in height alone, leaving no
    // direction to normalise, and the result falls back to +z.
    EXPECT_EQ(oNode.DirectionFrom(oCVec3(1.0f, 9.0f, 3.0f)), oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(oNode.DirectionFrom(oCVec3(1.0f, 0.0f, 0.0f)), oCVec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(oNode.DirectionFrom(oCVec3(1.0f, 0.0f, 5.0f)), oCVec3(0.0f, 0.0f, -1.0f));
    oCVec3 v3Edge, v3Normal;
    // The edge point is the node's centre moved by its radius towards the asker, z 3 - 1 = 2, at
    // the node's own height 2. The normal points the same way.
    oNode.EdgePointFacing(oCVec3(1.0f, 0.0f, 0.0f), v3Edge, v3Normal);
    EXPECT_EQ(v3Edge, oCVec3(1.0f, 2.0f, 2.0f));
    EXPECT_EQ(v3Normal, oCVec3(-0.0f, -0.0f, -1.0f));
    // The horizontal distance is 3, inside 2.5 to 3. Even the node's far edge, at 4, falls short
    // of the second ring's 4.5.
    EXPECT_TRUE(oNode.IsInRing(2.5f, 3.0f, oCVec3(1.0f, 0.0f, 0.0f), false));
    EXPECT_FALSE(oNode.IsInRing(4.5f, 6.0f, oCVec3(1.0f, 0.0f, 0.0f), false));
    // The range applies to the node's height minus the first argument: 2 - 1 = 1 meets both ends,
    // so they are inclusive, while 2 - 1.5 = 0.5 is below 1.
    EXPECT_TRUE(oNode.HeightInRange(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(oNode.HeightInRange(1.5f, 1.0f, 2.0f));
    EXPECT_TRUE(oNode.IsInSphere(oCVec3(1.0f, 2.0f, 0.0f), 2.0f, 4.0f, false));
    EXPECT_FALSE(oNode.IsInSphere(oCVec3(1.0f, 2.0f, 0.0f), 2.0f, 4.0f, true));
    // Height is ignored, leaving a distance of 3 against a reach of 2. The node's radius of 1
    // closes that gap when the last argument is false, and is not credited when it is true.
    EXPECT_TRUE(oNode.IsWithin(oCVec3(1.0f, 50.0f, 0.0f), 2.0f, false));
    EXPECT_FALSE(oNode.IsWithin(oCVec3(1.0f, 50.0f, 0.0f), 2.0f, true));
    oNode.m_bHasPosition = false;
    // Without a position the range tests fail, even for ranges that the stored coordinates would
    // meet.
    EXPECT_FALSE(oNode.IsInRing(0.0f, 10.0f, oCVec3(), false));
    EXPECT_FALSE(oNode.HeightInRange(2.0f, -1.0f, 1.0f));

    // Bit numbers wrap at 32: 33 sets bit 1 and 32 clears bit 0. The flag identifiers below are
    // kept apart from these bits.
    oNode.SetCustomFlag(33, true);
    oNode.SetCustomFlag(0, true);
    EXPECT_EQ(oNode.m_uCustomFlags, 0b11u);
    oNode.SetCustomFlag(32, false);
    EXPECT_EQ(oNode.m_uCustomFlags, 0b10u);
    EXPECT_FALSE(oNode.HasCustomFlagId(5));
    oNode.AddCustomFlagId(5);
    EXPECT_TRUE(oNode.HasCustomFlagId(5));
    oNode.ClearCustomFlagIds();
    EXPECT_FALSE(oNode.HasCustomFlagId(5));
}

TEST(oCGpnSceneContext, AttachedItIsTheScenesContextWithItsRebalanceStepAndSwitches)
{
    // Declared outside the block so that it outlives the scene and the context; the switches are
    // still looked up in it after both are gone.
    oCDebugDrawFlagsMgr oFlags;
    {
        oIGameScene oScene;
        oCGpnSceneContext oContext;
        oContext.AddWorld(4, oSStringRef("Enemies"), 3);
        ASSERT_TRUE(oScene.AddContext(&oContext));
        EXPECT_EQ(oScene.m_pGpnContext, &oContext);
        EXPECT_TRUE(oContext.IsRebalanceScheduled());
        EXPECT_EQ(oContext.GetRebalanceStep().m_iPriority, 10000);
        // One frame of the scene rebalances.
        std::vector<std::unique_ptr<oSGpnNode>> vNodes;
        for (int i = 0; i < 9; ++i)
            vNodes.push_back(GpnWorldNode(*oContext.GetWorld(4), 10.0f + float(i), 10.0f, 0.1f));
        EXPECT_TRUE(oScene.GetMainScheduler().Run(oSTime{0.016f, 0.0f}));
        EXPECT_NE(oContext.GetWorld(4)->m_oRoot.m_pChildren, nullptr);
        // Detaching clears the scene's pointer and unschedules the step, but the worlds and their
        // table remain. Entry 0 is the default world, so world 4 is entry 1.
        oScene.RemoveContext(&oContext);
        EXPECT_EQ(oScene.m_pGpnContext, nullptr);
        EXPECT_FALSE(oContext.IsRebalanceScheduled());
        ASSERT_EQ(oContext.GetWorldTable().Count(), 2u);
        EXPECT_EQ(oContext.GetWorldTable()[1].m_uCustomFlagBitCount, 3u);
    }
    struct oSFlag
    {
        std::uint32_t m_uId;
        const char* m_pLabel;
    };
    for (const oSFlag& r : {oSFlag{0x0FF10A4D, "GPN Quad-tree"}, oSFlag{0, "GPN - Default"}, oSFlag{4, "GPN - Enemies"}})
    {
        ASSERT_TRUE((oFlags.FindFlag(r.m_uId) != nullptr)) << r.m_pLabel;
        EXPECT_EQ(std::string(oFlags.FindFlag(r.m_uId)->m_sName.AsStdView()), r.m_pLabel);
        EXPECT_EQ(std::string(oFlags.FindFlag(r.m_uId)->m_sIconPath.AsStdView()), "Editor\\Icon\\gpn.png");
    }
    // A switch of that identifier that already has a label is left alone.
    oFlags.RegisterFlag(9, "Mine", "").m_bActive = true;
    oCGpnSceneContext oOther;
    oOther.AddWorld(9, oSStringRef("Nine"), 0);
    ASSERT_TRUE((oFlags.FindFlag(9u) != nullptr));
    EXPECT_EQ(std::string(oFlags.FindFlag(9u)->m_sName.AsStdView()), "Mine");
}
