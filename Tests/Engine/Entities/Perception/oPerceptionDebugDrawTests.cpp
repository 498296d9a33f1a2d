// The debug drawings of the perception scene contexts: the GPN worlds' cells
// and nodes under their switches, the line-of-sight occluder segments under
// "Line Of Sight", and drawers that end the context they are drawing.

#include "oGpnQueryTestKit.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using oGpnQueryKit::oCRecordingDrawer;

namespace
{
// Serves both as the world's id and as the id of its debug switch.
constexpr std::int32_t GuardsId = 7;

// A GPN context with nine nodes of radius 0.5 in "Default", enough to split
// its root, and two of radius 2 in a declared world "Guards".
struct oSGpnDrawScene
{
    oSGpnDrawScene()
    {
        m_pContext = std::make_unique<oCGpnSceneContext>();
        m_pContext->AddWorld(GuardsId, oSStringRef("Guards"), 0);
        // Nodes 0 to 8 fill a 3 by 3 grid with a spacing of 80, from 100 to 260. For 9 and 10 the
        // row wraps to 0, so the guards stand at (100, 100) and (180, 100), the same spots as
        // nodes 0 and 1.
        for (int i = 0; i < 11; ++i)
        {
            auto pNode = std::make_unique<oSGpnNode>();
            pNode->m_bHasPosition = pNode->m_bHasRadius = true;
            const bool bGuard = i >= 9;
            pNode->m_fRadius = bGuard ? 2.0f : 0.5f;
            pNode->m_v3Position = oCVec3(float(100 + 80 * (i % 3)), 1.0f, float(100 + 80 * (i / 3 % 3)));
            // The context gets a plain pointer; m_vpNodes keeps the ownership.
            m_pContext->AddNode(bGuard ? GuardsId : 0, pNode.get());
            m_vpNodes.push_back(std::move(pNode));
        }
        // The split is made here, once the nodes are in, and not while they are added.
        m_pContext->Rebalance(oSTime{});
    }
    // Counts the cells the visitor reports and ignores the items. A root that has split once gives
    // 5, itself and four children; an undivided one gives 1.
    std::size_t CellCount(std::int32_t a_iId) const
    {
        std::size_t u = 0;
        oVisitQuadTreeCells(
            *m_pContext->GetWorld(a_iId), [&](const oSBasicQuadTree2Cell&) { ++u; },
            [](const oSBasicQuadTree2Item&) {});
        return u;
    }
    // Declared before the context, so the nodes are destroyed after it.
    std::vector<std::unique_ptr<oSGpnNode>> m_vpNodes;
    std::unique_ptr<oCGpnSceneContext> m_pContext;
};

std::size_t CountOf(const oCRecordingDrawer& a_rDrawer, const std::string& a_sKind)
{
    std::size_t u = 0;
    for (const auto& r : a_rDrawer.m_vShapes)
        u += r.m_sKind == a_sKind ? 1 : 0;
    return u;
}
} // namespace

TEST(oCGpnSceneContext, DrawsTheCellsAndTheNodesOfTheWorldsWhoseSwitchesAreOn)
{
    oCDebugDrawFlagsMgr oFlags;
    oSGpnDrawScene o;
    ASSERT_NE(o.m_pContext->GetWorld(0)->m_oRoot.m_pChildren, nullptr) << "the default world split";
    const std::size_t uDefaultCells = o.CellCount(0), uGuardCells = o.CellCount(GuardsId);
    EXPECT_GE(uDefaultCells, 5u);
    EXPECT_EQ(uGuardCells, 1u);
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bCells, m_bDefault, m_bGuards;
        // Expected shapes: one strip per tree cell and one circle per node. The quad-tree switch
        // covers the cells of both worlds, even with the worlds' own switches off.
        std::size_t m_uStrips, m_uCircles;
    } const aCases[] = {
        {"all off", false, false, false, 0, 0},
        {"the quad-tree", true, false, false, uDefaultCells + uGuardCells, 0},
        {"the guards", false, false, true, 0, 2},
        {"the default world", false, true, false, 0, 9},
        {"everything", true, true, true, uDefaultCells + uGuardCells, 11},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        // All three switches are set in every case, so nothing carries over from the one before.
        oFlags.SetFlagEnabled(oCGpnSceneContext::QuadTreeDebugFlagId, r.m_bCells);
        oFlags.SetFlagEnabled(0, r.m_bDefault);
        oFlags.SetFlagEnabled(std::uint32_t(GuardsId), r.m_bGuards);
        oCRecordingDrawer oDrawer;
        o.m_pContext->DebugDraw(&oDrawer, 0);
        EXPECT_EQ(CountOf(oDrawer, "strip"), r.m_uStrips);
        EXPECT_EQ(CountOf(oDrawer, "circle"), r.m_uCircles);
        // Rules out shapes of any other kind.
        EXPECT_EQ(oDrawer.m_vShapes.size(), r.m_uStrips + r.m_uCircles);
        for (const auto& rShape : oDrawer.m_vShapes)
            if (rShape.m_sKind == "circle")
            {
                // Circles are drawn at the node's own height, 1, while the cells lie at height 0.
                EXPECT_EQ(rShape.m_v3A.m_fY, 1.0f);
                EXPECT_TRUE(rShape.m_fSize == 0.5f || (r.m_bGuards && rShape.m_fSize == 2.0f)) << rShape.m_fSize;
            }
            else
                EXPECT_EQ(rShape.m_fSize, 5.0f) << "a closed outline";
    }
    // The first strip is the default world's root: from its min corner to
    // its max corner.
    oFlags.SetFlagEnabled(oCGpnSceneContext::QuadTreeDebugFlagId, true);
    // The worlds' switches are still on from the last case, so circles are drawn too; the first
    // shape being a strip also shows that cells come before nodes.
    oCRecordingDrawer oCells;
    o.m_pContext->DebugDraw(&oCells, 0);
    ASSERT_FALSE(oCells.m_vShapes.empty());
    const oSQuadBox2& rRoot = o.m_pContext->GetWorld(0)->m_oRoot.m_oBounds;
    // The tree's second axis is the world's Z, so m_fMinY and m_fMaxY end up in the third
    // component.
    EXPECT_EQ(oCells.m_vShapes[0].m_v3A, oCVec3(rRoot.m_fMinX, 0.0f, rRoot.m_fMinY));
    EXPECT_EQ(oCells.m_vShapes[0].m_v3B, oCVec3(rRoot.m_fMaxX, 0.0f, rRoot.m_fMaxY));
}

// A drawer that ends the context, or frees nodes, at its first shape: the
// drawing goes on with what it gathered and reads nothing of the context.
TEST(oCGpnSceneContext, ADrawerThatEndsTheContextOrFreesNodesLeavesTheDrawingWhole)
{
    oCDebugDrawFlagsMgr oFlags;
    for (const bool bEndContext : {true, false})
    {
        SCOPED_TRACE(bEndContext ? "ends the context" : "frees the nodes");
        oSGpnDrawScene o;
        // Counted before drawing, because the context may be gone afterwards.
        const std::size_t uCells = o.CellCount(0) + o.CellCount(GuardsId);
        oFlags.SetFlagEnabled(oCGpnSceneContext::QuadTreeDebugFlagId, true);
        oFlags.SetFlagEnabled(0, true);
        oCRecordingDrawer oDrawer;
        // The callback may empty o.m_pContext during the call, so the call is made through a copy
        // of the pointer.
        oCGpnSceneContext* pContext = o.m_pContext.get();
        bool bDone = false;
        oDrawer.m_fnAfterEach = [&]() {
            // exchange returns the former value: false for the first shape, which lets the
            // callback act, and true from then on.
            if (std::exchange(bDone, true))
                return;
            if (bEndContext)
                o.m_pContext.reset();
            else
                o.m_vpNodes.clear();
        };
        pContext->DebugDraw(&oDrawer, 0);
        EXPECT_EQ(CountOf(oDrawer, "strip"), uCells);
        // The first shape is a cell, so the nodes or the context vanish before the first circle is
        // drawn. All nine circles must therefore come from data copied beforehand. The guards'
        // switch was not turned on, so their two are absent.
        EXPECT_EQ(CountOf(oDrawer, "circle"), 9u);
    }
}

TEST(oCLosSceneContext, DrawsEveryOccluderSegmentWhileItsSwitchIsOn)
{
    oCDebugDrawFlagsMgr oFlags;
    oIGameScene oScene;
    auto pContext = std::make_unique<oCLosSceneContext>();
    ASSERT_TRUE(oScene.AddContext(pContext.get()));
    oC2dEdgeMesh oMesh;
    oMesh.AddCircle(2.0f, 0.0f, 0.0f, 8);
    oSLosOccluderShape oShape;
    oShape.SetMesh(&oMesh);
    oShape.Register(&pContext->GetTree());
    oShape.SetTransform(1.0f, 0.0f, 0.0f, 1.0f, 10.0f, -4.0f);
    oShape.Update();
    // Kept in a local so that the later checks compare with the count from before any drawing.
    const std::uint32_t uEdges = oShape.GetEdges().Count();
    ASSERT_GT(uEdges, 2u);
    oCRecordingDrawer oOff;
    pContext->DebugDraw(&oOff, 0);
    EXPECT_TRUE(oOff.m_vShapes.empty());
    // Succeeds because attaching the context to the scene registered the switch.
    ASSERT_TRUE(oFlags.SetFlagEnabled(oCLosSceneContext::DebugDrawFlagId, true));
    oCRecordingDrawer oOn;
    pContext->DebugDraw(&oOn, 0);
    ASSERT_EQ(oOn.m_vShapes.size(), std::size_t(uEdges));
    for (const auto& r : oOn.m_vShapes)
    {
        EXPECT_EQ(r.m_sKind, "line");
        // Both ends of a segment are circle vertices, so they lie exactly one radius from the
        // centre (10, -4). The first vertex (0, 2), for example, is moved to (10, -2), at distance
        // 2.
        for (const oCVec3& v3End : {r.m_v3A, r.m_v3B})
        {
            EXPECT_EQ(v3End.m_fY, 0.0f);
            EXPECT_NEAR(std::hypot(v3End.m_fX - 10.0f, v3End.m_fZ + 4.0f), 2.0f, 1e-4f) << "on the circle";
        }
    }
    // A drawer that ends the context at the first segment.
    oCRecordingDrawer oEnding;
    bool bEnded = false;
    oEnding.m_fnAfterEach = [&]() {
        if (std::exchange(bEnded, true))
            return;
        // The scene holds a plain pointer to the context, so it is taken out of the scene before
        // being destroyed.
        oScene.RemoveContext(pContext.get());
        pContext.reset();
    };
    // pContext is null once the callback has run, so the raw pointer is taken before the call.
    oCLosSceneContext* pRaw = pContext.get();
    pRaw->DebugDraw(&oEnding, 0);
    // The full count shows that the segments were gathered before the first was drawn, since the
    // tree ends with the context.
    EXPECT_EQ(oEnding.m_vShapes.size(), std::size_t(uEdges));
    EXPECT_EQ(oShape.GetEdges()[0].m_pTree, nullptr) << "the segments left unfiled";
    oFlags.SetFlagEnabled(oCLosSceneContext::DebugDrawFlagId, false);
}
