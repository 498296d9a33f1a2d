/*
 * Checks how a light-map mesh is thinned by edge collapses and brought back. BuildProgressiveMesh
 * records the collapses and leaves the mesh at full detail; CoarsenStep and RefineStep then walk
 * those records down and up, returning false at either end. The tests compare copies of the face
 * list taken before and after a step, and also query the collapse rules and costs directly.
 */
#include "oLmTestMeshes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Holds the face fields compared around a step, the corner indices and the removed flag. The
// equality operator lets whole vectors be compared with EXPECT_EQ.
struct SLmFaceState
{
    uint32_t m_auVertex[3];
    uint8_t m_uRemoved;
    bool operator==(const SLmFaceState& a_r) const
    {
        return m_auVertex[0] == a_r.m_auVertex[0] && m_auVertex[1] == a_r.m_auVertex[1] &&
               m_auVertex[2] == a_r.m_auVertex[2] && m_uRemoved == a_r.m_uRemoved;
    }
};

std::vector<SLmFaceState> Snapshot(const oCLmMesh& a_rMesh)
{
    std::vector<SLmFaceState> vState;
    for (const oSLmFace& rFace : a_rMesh.m_vFaces)
        vState.push_back({{rFace.m_auVertex[0], rFace.m_auVertex[1], rFace.m_auVertex[2]}, rFace.m_uRemoved});
    return vState;
}

uint32_t CountRemoved(const oCLmMesh& a_rMesh)
{
    uint32_t uCount = 0;
    for (const oSLmFace& rFace : a_rMesh.m_vFaces)
        uCount += rFace.m_uRemoved ? 1 : 0;
    return uCount;
}
} // namespace

TEST(LmProgressiveMesh, SingleTriangleMakesNoRecord)
{
    oCLmMesh oMesh;
    const oCVec3 v3N(0, 0, 1);
    oLmTest::AddPoint(oMesh, 0, 0, 0, v3N);
    oLmTest::AddPoint(oMesh, 1, 0, 0, v3N);
    oLmTest::AddPoint(oMesh, 0, 1, 0, v3N);
    oMesh.AddFace(0, 1, 2, 0);
    oMesh.BuildProgressiveMesh();
    // A lone triangle has no interior position, so there is nothing to collapse and both steps
    // must refuse.
    EXPECT_EQ(oMesh.m_vCollapses.Count(), 0u);
    EXPECT_EQ(oMesh.m_iLodIndex, 0);
    EXPECT_FALSE(oMesh.CoarsenStep());
    EXPECT_FALSE(oMesh.RefineStep());
}

TEST(LmProgressiveMesh, BuildRestoresFullDetailAndStepsAreInverse)
{
    oCLmMesh oMesh;
    oLmTest::AddGrid(oMesh, 4, 0.5f);
    const std::vector<SLmFaceState> vFull = Snapshot(oMesh);
    oMesh.BuildProgressiveMesh();
    // Two records are the least that let the loop below take a step, because coarsening stops one
    // record short of the end.
    ASSERT_GE(oMesh.m_vCollapses.Count(), 2u);
    EXPECT_EQ(Snapshot(oMesh), vFull);
    for (const oSLmCollapse& rRecord : oMesh.m_vCollapses)
    {
        EXPECT_GE(rRecord.m_iRemovedFace1, 0);
        EXPECT_GE(rRecord.m_iRemovedFace2, 0);
    }
    EXPECT_FALSE(oMesh.RefineStep()); // already at full detail

    // One step down and back up leaves the mesh as it was, at every level.
    uint32_t uSteps = 0;
    for (;;)
    {
        // Each round goes down, up and down again: the first pair proves the inverse, the last
        // step moves on to the next level.
        const std::vector<SLmFaceState> vBefore = Snapshot(oMesh);
        const uint32_t uRemoved = CountRemoved(oMesh);
        if (!oMesh.CoarsenStep())
            break;
        EXPECT_EQ(CountRemoved(oMesh), uRemoved + 2);
        ASSERT_TRUE(oMesh.RefineStep());
        EXPECT_EQ(Snapshot(oMesh), vBefore);
        ASSERT_TRUE(oMesh.CoarsenStep());
        ++uSteps;
    }
    EXPECT_EQ(uSteps, oMesh.m_vCollapses.Count() - 1);
    // Counts the same steps back. One refinement too many would wrap the unsigned counter and fail
    // the check for 0.
    while (oMesh.RefineStep())
        --uSteps;
    EXPECT_EQ(uSteps, 0u);
    EXPECT_EQ(Snapshot(oMesh), vFull);
}

TEST(LmProgressiveMesh, BorderAndSeamCollapsesAreInvalid)
{
    // 3 x 3 positions; the centre (4) is the only interior one.
    struct SCase
    {
        bool m_bSeam;
        uint32_t m_uTarget;
        bool m_bValid;
    };
    const SCase aCases[] = {
        {false, 8, true}, {false, 0, true}, {false, 5, true},
        // The faces of the top-right quad use a vertex of their own at the
        // centre: only the two seam edges may be collapsed along.
        {true, 8, false}, {true, 0, false}, {true, 5, true}, {true, 7, true},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_uTarget);
        oCLmMesh oMesh;
        oLmTest::AddGrid(oMesh, 2);
        if (rCase.m_bSeam)
        {
            oSLmVertex oCopy = oMesh.m_vVertices[4];
            const uint32_t uCopy = oMesh.m_vVertices.Count();
            oMesh.m_vVertices.Add(oCopy);
            // In the 2 x 2 grid, faces 6 (4, 5, 8) and 7 (4, 8, 7) form the top-right quad. Moving
            // them to the copy makes 4-5 and 4-7 the seam edges, while 4-8 runs inside the quad.
            for (uint32_t uFace : {6u, 7u})
            {
                for (uint32_t& ruVertex : oMesh.m_vFaces[uFace].m_auVertex)
                {
                    if (ruVertex == 4)
                        ruVertex = uCopy;
                }
            }
        }
        EXPECT_EQ(oMesh.IsCollapseValid(4, rCase.m_uTarget), rCase.m_bValid);
        EXPECT_FALSE(oMesh.IsCollapseValid(1, 4)); // border position
    }
}

TEST(LmProgressiveMesh, FlatCollapsesComeFirstAndIsolatedPositionsNever)
{
    oCLmMesh oMesh;
    oLmTest::AddGrid(oMesh, 4, 1.0f);
    const uint32_t uIsolated = oLmTest::AddPoint(oMesh, 9, 9, 9, oCVec3(0, 0, 1));
    oMesh.ComputeAllCollapses();
    EXPECT_FLOAT_EQ(oMesh.m_vPositions[uIsolated].m_fCollapseCost, -0.01f);
    EXPECT_EQ(oMesh.m_vPositions[uIsolated].m_iCollapseTarget, -1);
    EXPECT_GT(oMesh.m_vPositions[12].m_fCollapseCost, 0.0f); // the raised centre
    // The isolated position has the lower cost, -0.01, yet must be passed over. Positions 8 and 16
    // touch only flat faces despite the raised centre at 12, so a cost of 0 is available.
    const int32_t iFirst = oMesh.FindCheapestCollapse();
    ASSERT_GE(iFirst, 0);
    EXPECT_EQ(oMesh.m_vPositions[uint32_t(iFirst)].m_fCollapseCost, 0.0f);
}
