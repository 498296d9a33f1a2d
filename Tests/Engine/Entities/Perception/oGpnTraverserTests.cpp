/*
 * Checks the engine's traversers, the world's direct queries and the flag tester on nodes placed
 * by hand, without entities. Most cases fill a world, set a traverser's fields and let the fixture
 * attach it, collect the nodes and detach it; the line and cone tests query the world directly.
 * Nodes and traversers are both filed in the world by their bounding boxes, so a change of
 * position or size is followed by a call that refreshes the box. The last tests cover that filing,
 * the lifetimes of world and traverser, and a comparison with a plain scan over all nodes.
 */
#include "Kernel/Math/oRandom.h"
#include "Engine/Entities/Perception/oCGpnBestTraversers.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oCGpnShapeTraversers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace
{
// A world of nodes that a test places one by one.
struct oSGpnTraverserWorld
{
    // Declared before the nodes, so it is destroyed after them: members go in reverse order, and
    // the world still exists while its nodes are being destroyed.
    oCGpnSceneContext m_oContext;
    // The world is handed raw node pointers. Holding each node in its own allocation keeps those
    // addresses valid when the vector grows.
    std::vector<std::unique_ptr<oSGpnNode>> m_vNodes;

    oCGlobalPositioningNodeRoot& World() { return *m_oContext.GetWorld(0); }
    // Height comes last because most cases lie in the plane y = 0. The fields are filled in before
    // AddNode files the node; a test that changes position or radius later calls UpdateBox itself.
    oSGpnNode* Add(float a_fX, float a_fZ, float a_fRadius = 0.0f, bool a_bHasPosition = true, float a_fY = 0.0f)
    {
        m_vNodes.push_back(std::make_unique<oSGpnNode>());
        oSGpnNode* p = m_vNodes.back().get();
        p->m_bHasPosition = a_bHasPosition;
        p->m_v3Position = oCVec3(a_fX, a_fY, a_fZ);
        p->m_fRadius = a_fRadius;
        p->m_bHasRadius = true;
        World().AddNode(p);
        return p;
    }
    // Set the traverser's fields before this call, since attaching files it under the box they
    // give. It is detached again on return, but results kept in the traverser, such as a best
    // score, can still be read.
    oCGpnNodeArray Run(oIGpnTraverser& a_rTraverser)
    {
        a_rTraverser.Attach(&World());
        oCGpnNodeArray v;
        a_rTraverser.Traverse(v);
        a_rTraverser.Detach();
        return v;
    }
};

// Find takes a non-const pointer, hence the cast.
bool GpnFound(const oCGpnNodeArray& a_rv, const oSGpnNode* a_pNode)
{
    return a_rv.Find(const_cast<oSGpnNode*>(a_pNode));
}
} // namespace

TEST(oCGpnAroundPosTraverser, RadiiWidenTheDiscAndTheRingRejectsNodesWithoutPosition)
{
    // A minimum above 0 selects the ring test, otherwise the disc test applies. Disc: 10.5 - 1 =
    // 9.5 lies within 10, so the node is in unless radii are ignored. Ring from 2 to 5: a node at
    // 1 with radius 0.5 reaches 1.5 and stays in the hole, while radius 1 reaches exactly 2 and
    // counts, the limit being inclusive.
    struct oSCase
    {
        const char* m_pWhat;
        float m_fX, m_fRadius;
        bool m_bHasPosition;
        float m_fMin, m_fMax;
        bool m_bIgnore, m_bFound;
    };
    const oSCase aCases[] = {
        {"disc widened by the node's radius", 10.5f, 1.0f, true, 0.0f, 10.0f, false, true},
        {"disc without radii", 10.5f, 1.0f, true, 0.0f, 10.0f, true, false},
        {"ring: no position", 3.0f, 0.0f, false, 2.0f, 5.0f, false, false},
        {"disc: the stored position counts without the flag", 3.0f, 0.0f, false, 0.0f, 5.0f, false, true},
        {"ring: inside", 3.0f, 0.0f, true, 2.0f, 5.0f, false, true},
        {"ring: inside the hole", 1.0f, 0.5f, true, 2.0f, 5.0f, false, false},
        {"ring: the radius reaches out of the hole", 1.0f, 1.0f, true, 2.0f, 5.0f, false, true},
    };
    for (const oSCase& c : aCases)
    {
        oSGpnTraverserWorld w;
        oSGpnNode* p = w.Add(c.m_fX, 0.0f, c.m_fRadius, c.m_bHasPosition);
        oCGpnAroundPosTraverser t;
        t.m_fMinRadius = c.m_fMin;
        t.m_fMaxRadius = c.m_fMax;
        t.m_bIgnoreRadius = c.m_bIgnore;
        EXPECT_EQ(GpnFound(w.Run(t), p), c.m_bFound) << c.m_pWhat;
    }
}

TEST(oCGpnInLineTraverser, TheBandReachesTheNodesAlongItAndABandOfNoLengthRunsAlongZ)
{
    // The width of 1 is split over both sides, so an offset of 0.4 is inside and 0.6 outside. Past
    // the end at 10, a node at 11 with radius 1 just touches and counts. When start and end
    // coincide the band lies along z with no length: 0.4 off in x is still within the half width,
    // 0.4 off in z is not.
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Start, m_v3End;
        float m_fX, m_fZ, m_fRadius;
        bool m_bIgnore, m_bFound;
    };
    const oSCase aCases[] = {
        {"inside the half width", {0, 0, 0}, {10, 0, 0}, 5.0f, 0.4f, 0.0f, true, true},
        {"past the end without radii", {0, 0, 0}, {10, 0, 0}, 11.0f, 0.0f, 1.0f, true, false},
        {"past the end, its disc touching the end", {0, 0, 0}, {10, 0, 0}, 11.0f, 0.0f, 1.0f, false, true},
        {"beside the band", {0, 0, 0}, {10, 0, 0}, 5.0f, 0.6f, 0.0f, true, false},
        {"no length: the width runs along X", {3, 0, 3}, {3, 0, 3}, 3.4f, 3.0f, 0.0f, true, true},
        {"no length: nothing along Z", {3, 0, 3}, {3, 0, 3}, 3.0f, 3.4f, 0.0f, true, false},
    };
    for (const oSCase& c : aCases)
    {
        oSGpnTraverserWorld w;
        oSGpnNode* p = w.Add(c.m_fX, c.m_fZ, c.m_fRadius);
        oCGpnNodeArray v;
        // Asks the world directly, so no traverser has to be attached.
        w.World().QueryInLine(v, c.m_v3Start, c.m_v3End, 1.0f, c.m_bIgnore);
        EXPECT_EQ(GpnFound(v, p), c.m_bFound) << c.m_pWhat;
    }
}

TEST(oCGpnInConeTraverser, TheSectorHoldsNodesWithinItsHalfAngleAndDistances)
{
    // The axis is +z and the half angle 45 degrees. At 46 degrees and distance 5 the node's centre
    // is about 5 * sin(1°) = 0.09 outside the edge, which a radius of 0.5 easily bridges.
    struct oSCase
    {
        const char* m_pWhat;
        float m_fDegrees, m_fDistance, m_fRadius, m_fMin;
        bool m_bIgnore, m_bFound;
    };
    const oSCase aCases[] = {
        {"44 degrees off the axis", 44.0f, 5.0f, 0.0f, 0.0f, true, true},
        {"46 degrees off the axis", 46.0f, 5.0f, 0.0f, 0.0f, true, false},
        {"46 degrees, the disc reaching over the edge", 46.0f, 5.0f, 0.5f, 0.0f, false, true},
        {"beyond the maximum", 0.0f, 10.5f, 0.0f, 0.0f, true, false},
        {"nearer than the minimum", 0.0f, 1.0f, 0.0f, 2.0f, true, false},
        {"behind the apex", 180.0f, 3.0f, 0.0f, 0.0f, true, false},
    };
    for (const oSCase& c : aCases)
    {
        oSGpnTraverserWorld w;
        // Measured from +z towards +x, which is why the sine gives x and the cosine z.
        const float a = c.m_fDegrees * 3.14159265f / 180.0f;
        oSGpnNode* p = w.Add(c.m_fDistance * std::sin(a), c.m_fDistance * std::cos(a), c.m_fRadius);
        oCGpnNodeArray v;
        w.World().QueryInCone(v, oCVec3(), oCVec3(0, 0, 1), c.m_fMin, 10.0f, 0.7853982f, c.m_bIgnore);
        EXPECT_EQ(GpnFound(v, p), c.m_bFound) << c.m_pWhat;
    }
}

TEST(oCGpnInExtentTraverser, EachKindHoldsItsNodesAndCapsulesOrFlatBoxesHoldNone)
{
    // The capsule row puts its node at the very centre and still expects nothing, so that kind
    // holds no nodes whatever its size. The cone row off the axis lies at atan(1 / 0.2), about
    // 1.37 radians, far beyond the half angle of 0.5.
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uKind;
        oCVec3 m_v3Node;
        bool m_bZeroRow, m_bFound;
    };
    const oSCase aCases[] = {
        {"box: inside", oCExtentUnion::Box, {0.5f, 0.5f, 0.9f}, false, true},
        {"box: outside", oCExtentUnion::Box, {0.5f, 0.5f, 1.5f}, false, false},
        {"box with a row of no length", oCExtentUnion::Box, {0.0f, 0.0f, 0.0f}, true, false},
        {"sphere: inside", oCExtentUnion::Sphere, {0.0f, 1.5f, 0.0f}, false, true},
        {"sphere: outside", oCExtentUnion::Sphere, {0.0f, 2.5f, 0.0f}, false, false},
        {"cylinder: inside", oCExtentUnion::Cylinder, {1.5f, 0.9f, 0.0f}, false, true},
        {"cylinder: above", oCExtentUnion::Cylinder, {0.0f, 1.5f, 0.0f}, false, false},
        {"cone: on the axis", oCExtentUnion::Cone, {0.0f, 0.0f, 1.0f}, false, true},
        {"cone: off its angle", oCExtentUnion::Cone, {1.0f, 0.0f, 0.2f}, false, false},
        {"capsule", oCExtentUnion::Capsule, {0.0f, 0.0f, 0.0f}, false, false},
    };
    for (const oSCase& c : aCases)
    {
        oSGpnTraverserWorld w;
        oSGpnNode* p = w.Add(c.m_v3Node.m_fX, c.m_v3Node.m_fZ, 0.0f, true, c.m_v3Node.m_fY);
        oCGpnInExtentTraverser t;
        t.m_bIgnoreRadius = true;
        t.m_oExtent.m_uKind = c.m_uKind;
        // The sizes of all kinds are filled in every time; m_uKind decides which of them count.
        t.m_oExtent.m_fSphereRadius = 2.0f;
        t.m_oExtent.m_fCylinderRadius = 2.0f;
        t.m_oExtent.m_fCylinderHalfHeight = 1.0f;
        t.m_oExtent.m_fConeHalfAngle = 0.5f;
        t.m_oExtent.m_fConeHalfHeight = 2.0f;
        t.m_oExtent.m_fCapsuleRadius = 5.0f;
        t.m_oExtent.m_fCapsuleHeight = 5.0f;
        // A zero row leaves the box without extent along its second axis. Even a node at the
        // centre is then refused.
        if (c.m_bZeroRow)
            t.m_oExtent.m_m4Transform.SetRow(1, oCVec3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(GpnFound(w.Run(t), p), c.m_bFound) << c.m_pWhat;
    }
}

TEST(oCClosestGpnTraverser, TheNearestWinsTiesKeepTheFirstVisitedAndTheDefaultFindsNothing)
{
    oSGpnTraverserWorld w;
    oSGpnNode* pFar = w.Add(4.0f, 0.0f);
    oSGpnNode* pNear = w.Add(0.0f, 3.0f);
    oCClosestGpnTraverser t;
    // The distance limit has to be set first: with the default one even the node 3 away is not
    // found.
    EXPECT_EQ(w.Run(t).Count(), 0u);
    t.m_fMaxDistance = 5.0f;
    oCGpnNodeArray v = w.Run(t);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], pNear);
    // Equal distances: the cell visits the most recently filed first.
    pFar->m_v3Position = oCVec3(3.0f, 0.0f, 0.0f);
    // The position was written directly, so the node's box has to be refreshed before the next
    // query.
    pFar->UpdateBox();
    v = w.Run(t);
    ASSERT_EQ(v.Count(), 1u);
    // Both nodes are now 3 away, one along x and one along z, and the later arrival does not
    // replace the current best.
    EXPECT_EQ(v[0], pNear);
    // The radius always counts.
    pFar->m_fRadius = 0.5f;
    pFar->UpdateBox();
    // Even with radii ignored, the radius of 0.5 brings pFar to 3 - 0.5 = 2.5, nearer than pNear
    // at 3.
    t.m_bIgnoreRadius = true;
    v = w.Run(t);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], pFar);
}

TEST(oCBestFacingGpnTraverser, ScoresAngleAndDistanceAndATermWithoutRangeScoresNothing)
{
    oSGpnTraverserWorld w;
    oSGpnNode* pAhead = w.Add(0.0f, 5.0f);
    // A node exactly at the traverser's position has no direction to compare with the facing, so
    // it gets no score.
    w.Add(0.0f, 0.0f);
    oCBestFacingGpnTraverser t;
    t.m_v3Facing = oCVec3(0.0f, 0.0f, 1.0f);
    t.m_fMaxDistance = 10.0f;
    // Starts at a value that no expected score has, so a call that succeeds without writing would
    // be noticed.
    float fScore = -1.0f;
    // Score works on a traverser that is not attached. Straight ahead the angle term is 1, and the
    // distance term is 1 - 5 / 10 = 0.5, which makes 1.5.
    EXPECT_TRUE(t.Score(*pAhead, fScore));
    EXPECT_FLOAT_EQ(fScore, 1.5f);
    EXPECT_FALSE(t.Score(*w.m_vNodes[1], fScore));
    oCGpnNodeArray v = w.Run(t);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], pAhead);
    // The winner's score stays in the traverser after Run has detached it.
    EXPECT_FLOAT_EQ(t.m_fBestScore, 1.5f);
    // A maximum angle of 0: the angle term has no range and scores 0 (not
    // 0 / 0), so the distance alone decides.
    t.m_fMaxAngle = 0.0f;
    fScore = -1.0f;
    ASSERT_TRUE(t.Score(*pAhead, fScore));
    EXPECT_FALSE(std::isnan(fScore));
    EXPECT_FLOAT_EQ(fScore, 0.5f);
    v = w.Run(t);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], pAhead);
    // No facing: nothing.
    t.m_v3Facing = oCVec3();
    EXPECT_EQ(w.Run(t).Count(), 0u);
}

TEST(oCGpnFlagTester, CodesMasksAndNamedFlagsScreenNodes)
{
    // The position in each array is the bit number. Code 0 asks for a clear bit, 1 for a set bit,
    // and 2 or above the array's end asks nothing. In m_vAny one matching bit is enough, in m_vAll
    // every code must hold: {0, 1} wants bit 0 clear and bit 1 set, so 0b10 and 0b110 pass and
    // 0b11 fails. With no codes at all, any node passes.
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<std::uint32_t> m_vAny, m_vAll;
        std::uint32_t m_uBits;
        bool m_bPass;
    };
    const oSCase aCases[] = {
        {"any of two set: one set", {1, 1}, {2, 2}, 0b10, true},
        {"any of two set: none", {1, 1}, {2, 2}, 0b00, false},
        {"all: exactly 0b10", {2, 2}, {0, 1}, 0b10, true},
        {"all: 0b11 fails", {2, 2}, {0, 1}, 0b11, false},
        {"all: 0b00 fails", {2, 2}, {0, 1}, 0b00, false},
        {"all: higher bits ignored", {2, 2}, {0, 1}, 0b110, true},
        {"any clear: bit 0 clear", {0}, {2}, 0b10, true},
        {"no codes", {}, {}, 0xFFFFFFFFu, true},
        // Arrays of different lengths: a missing code is ignored.
        {"all longer than any: bit 2 must be set", {2}, {2, 2, 1}, 0b000, false},
        {"all longer than any: bit 2 set", {2}, {2, 2, 1}, 0b100, true},
        {"any longer than all", {2, 1}, {0}, 0b10, true},
    };
    for (const oSCase& c : aCases)
    {
        oCTVector<std::uint32_t> vAny, vAll;
        for (std::uint32_t u : c.m_vAny)
            vAny.Add(u);
        for (std::uint32_t u : c.m_vAll)
            vAll.Add(u);
        oCGpnFlagTester oTester;
        oTester.Setup(vAny, vAll);
        oSGpnNode oNode;
        oNode.m_uCustomFlags = c.m_uBits;
        EXPECT_EQ(oTester.Test(oNode), c.m_bPass) << c.m_pWhat;
    }
    oCGpnFlagTester oNamed;
    // Named ids are kept apart from the bit codes, so this tester needs no Setup call.
    oNamed.AddExcludedId(77);
    oSGpnNode oWithout, oWith;
    oWith.AddCustomFlagId(77);
    EXPECT_TRUE(oNamed.Test(oWithout));
    EXPECT_FALSE(oNamed.Test(oWith));
    oNamed.AddRequiredId(5);
    oWith.AddCustomFlagId(5);
    oWithout.AddCustomFlagId(5);
    EXPECT_TRUE(oNamed.Test(oWithout));
    // Carrying the required id 5 does not make up for the excluded id 77.
    EXPECT_FALSE(oNamed.Test(oWith));
    // A node with no ids lacks the required one.
    EXPECT_FALSE(oNamed.Test(oSGpnNode()));
}

TEST(oIGpnTraverser, PreludeHeightAndCallerFilterRejectAndCopiesStartDetached)
{
    oSGpnTraverserWorld w;
    oSGpnNode* pLow = w.Add(1.0f, 1.0f, 0.0f, true, 0.5f);
    oSGpnNode* pHigh = w.Add(1.0f, 2.0f, 0.0f, true, 3.0f);
    // This node has no position and shows up in none of the lists below that are checked for their
    // nodes.
    w.Add(2.0f, 2.0f, 0.0f, false);
    oCGpnTraverser t;
    t.m_bHeightFilter = true;
    oCGpnNodeArray v = w.Run(t);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], pLow);
    // Switched off because pHigh, at y = 3, would otherwise be refused before the caller's filter
    // could pick it.
    t.m_bHeightFilter = false;
    struct oSOnly
    {
        // The first argument is the pointer given to SetFilter, so passing pHigh there makes this
        // accept that one node.
        static bool High(void* a_p, oSGpnNode* a_pNode) { return a_pNode == a_p; }
    };
    t.SetFilter(pHigh, &oSOnly::High);
    // The copy takes the filter along, which its own run below shows by finding pHigh alone.
    oCGpnTraverser oCopy(t);
    EXPECT_FALSE(oCopy.IsAttached());
    v = w.Run(oCopy);
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], pHigh);
    // The plain best-of keeps the last node passing, flags and geometry unread.
    oCBestGpnTraverser oBest;
    // No node carries id 9, yet one node still comes back.
    oBest.m_oFlagTester.AddRequiredId(9);
    EXPECT_EQ(w.Run(oBest).Count(), 1u);
}

TEST(oIGpnTraverser, ATraverserRefilesOnlyWhenItsBoxChangesAndLeavesItsWorldWhenDestroyed)
{
    oSGpnTraverserWorld w;
    // Nine nodes close together are enough for the rebalance to split the root.
    for (int i = 0; i < 9; ++i)
        w.Add(100.0f + float(i), 100.0f, 0.1f);
    w.m_oContext.Rebalance(oSTime{});
    {
        // The inner scope destroys the traverser while it is still attached, so its destructor has
        // to take it out of the world.
        oCGpnAroundPosTraverser t;
        t.SetPosition(oCVec3(100.0f, 0.0f, 100.0f));
        t.m_fMaxRadius = 20.0f;
        t.Attach(&w.World());
        // An attached traverser is filed as an item beside the nine nodes, hence ten.
        EXPECT_EQ(w.World().m_uItemCount, 10u);
        const oSQuadBox2 oBox = t.GetQueryBox();
        // Nothing has changed since Attach, so this has to leave the query box as it is.
        t.UpdateBounds();
        EXPECT_EQ(t.GetQueryBox(), oBox);
        oCGpnNodeArray v;
        t.Traverse(v);
        EXPECT_EQ(v.Count(), 9u);
        // The traverser's own item never counts: still split after a rebalance.
        w.m_oContext.Rebalance(oSTime{});
        EXPECT_NE(w.World().m_oRoot.m_pChildren, nullptr);
        t.SetPosition(oCVec3(-100.0f, 0.0f, -100.0f));
        // Setting a new position is followed by UpdateBounds, which refiles the traverser under
        // its new box so that the traversal looks around the new place.
        t.UpdateBounds();
        // Traverse adds to the list it is given, so the nine nodes from before have to go first.
        v.Clear();
        t.Traverse(v);
        EXPECT_EQ(v.Count(), 0u);
    }
    // Destroyed attached: the world no longer holds its item.
    EXPECT_EQ(w.World().m_uItemCount, 9u);
    oCGpnNodeArray v;
    w.World().QueryAll(v);
    EXPECT_EQ(v.Count(), 9u);
    // A world destroyed first leaves the traverser detachable.
    auto pContext = std::make_unique<oCGpnSceneContext>();
    oCGpnTraverser t;
    t.Attach(pContext->GetWorld(0));
    EXPECT_TRUE(t.IsAttached());
    pContext.reset();
    // The traverser learns of the world's end without a Detach call. From here on UpdateBounds,
    // Traverse and Detach have to be harmless and find nothing.
    EXPECT_FALSE(t.IsAttached());
    t.UpdateBounds();
    oCGpnNodeArray vNone;
    t.Traverse(vNone);
    EXPECT_TRUE(vNone.IsEmpty());
    t.Detach();
    EXPECT_FALSE(t.IsAttached());
}

TEST(oIGpnTraverser, QueriesFindWhatABruteForceScanFinds)
{
    oSGpnTraverserWorld w;
    // A fixed start value, so a failing run can be repeated with the same sequence of draws.
    std::uint32_t uState = 7;
    // Maps a draw of 0 to the low end and 32767 to the high end. The state is captured by
    // reference so that each call moves the sequence on.
    auto fnDraw = [&uState](float a_fLow, float a_fHigh) {
        return a_fLow + (a_fHigh - a_fLow) * float(oRandomDraw(uState)) / 32767.0f;
    };
    for (int i = 0; i < 600; ++i)
        w.Add(fnDraw(-1100.0f, 1100.0f), fnDraw(-1100.0f, 1100.0f), fnDraw(0.0f, 8.0f));
    for (int iFrame = 0; iFrame < 4; ++iFrame)
    {
        // Runs at the start of each frame, so from the second frame on the queries meet a tree
        // rebalanced after nodes have moved.
        w.m_oContext.Rebalance(oSTime{});
        for (int q = 0; q < 40; ++q)
        {
            oCGpnAroundPosTraverser t;
            t.SetPosition(oCVec3(fnDraw(-1000.0f, 1000.0f), 0.0f, fnDraw(-1000.0f, 1000.0f)));
            // Odd queries are rings and even ones discs. Together with radii being ignored on
            // every third query, all four combinations occur.
            t.m_fMinRadius = q % 2 ? fnDraw(0.0f, 30.0f) : 0.0f;
            t.m_fMaxRadius = fnDraw(30.0f, 250.0f);
            t.m_bIgnoreRadius = q % 3 == 0;
            const oCGpnNodeArray v = w.Run(t);
            std::set<const oSGpnNode*> oFound(v.begin(), v.end());
            // A set drops repeats, so equal sizes prove that no node was listed twice.
            EXPECT_EQ(oFound.size(), v.Count());
            std::set<const oSGpnNode*> oExpected;
            for (const auto& p : w.m_vNodes)
            {
                // The scan applies the shape's rule to every node without using the tree. For a
                // disc of 100, a node 104 away with radius 5 is in, since 104 <= 105, and out when
                // radii are ignored.
                const float fPad = t.m_bIgnoreRadius ? 0.0f : p->m_fRadius;
                const float d = oCVec3::DistanceXZ(p->m_v3Position, t.m_v3Position);
                const bool bIn = t.m_fMinRadius > 0.0f ? (t.m_fMinRadius <= d + fPad && t.m_fMaxRadius >= d - fPad)
                                                       : d <= t.m_fMaxRadius + fPad;
                if (bIn)
                    oExpected.insert(p.get());
            }
            ASSERT_EQ(oFound, oExpected) << "frame " << iFrame << " query " << q;
        }
        // Move a third of the nodes between frames.
        for (std::size_t i = 0; i < w.m_vNodes.size(); i += 3)
        {
            w.m_vNodes[i]->m_v3Position = oCVec3(fnDraw(-1100.0f, 1100.0f), 0.0f, fnDraw(-1100.0f, 1100.0f));
            // Without this the world would keep the node filed under its old place, and the next
            // frame's queries could miss it.
            w.m_vNodes[i]->UpdateBox();
        }
    }
}
