/*
 * Checks the avoidance solver on bare GPN nodes, without a scene or scheduler: how its settings
 * load, how a candidate grid maps indices to places, and which velocity the search picks.
 * oSRvoAgents owns the nodes, files them in a world and lists them for CollectObstacles. The
 * solver is given settings, radius and velocities before it collects, because obstacles are built
 * from those values; only then is Solve or EvaluateSample called. The last two tests cost the
 * grids again in full and hold the pruned search to the result.
 */
#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
using V = oCScriptedReader::Value;

// Agents as GPN nodes filed in one world (the world goes first: it leaves
// them unfiled).
struct oSRvoAgents
{
    // Held by pointer so that a node keeps its address when the vector grows; the world and the
    // collected obstacles both refer to nodes by address.
    std::vector<std::unique_ptr<oSGpnNode>> m_vpNodes;
    oCGlobalPositioningNodeRoot m_oWorld;

    // Marks position and radius as present, then files the node unless told not to. Returns the
    // node so that a test can change it further, for example clear a flag or set a velocity.
    oSGpnNode& Add(const oCVec3& a_v3Position, float a_fRadius, bool a_bFiled = true)
    {
        m_vpNodes.push_back(std::make_unique<oSGpnNode>());
        oSGpnNode& r = *m_vpNodes.back();
        r.m_bHasPosition = true;
        r.m_v3Position = a_v3Position;
        r.m_bHasRadius = true;
        r.m_fRadius = a_fRadius;
        if (a_bFiled)
            m_oWorld.AddNode(&r);
        return r;
    }
    // Lists the nodes in the order they were added, unfiled ones included, so it is left to the
    // solver to skip what does not count. The crowd test relies on this order.
    oCTVector<const oSGpnNode*> List() const
    {
        oCTVector<const oSGpnNode*> v;
        for (const auto& rp : m_vpNodes)
            v.Add(rp.get());
        return v;
    }
};
} // namespace

TEST(oCRVOSettings, EachStoredVersionReadsItsOwnFieldsAndAFileCannotAskForHugeGrids)
{
    struct oSCase
    {
        std::uint32_t m_uVersion;
        // The stored values in reading order, including those a version holds only to be dropped.
        // The fields below are what the settings must show afterwards; for values the version
        // lacks, that is the default.
        std::vector<V> m_vValues;
        float m_fPenetration, m_fTOI, m_fDCurVel, m_fDNormVel, m_fBias, m_fScale;
        std::uint32_t m_uSide, m_uIterations;
    } const aCases[] = {
        // v 2: a dropped float, nothing else.
        {2, {V(9.0f)}, 20.0f, 2.5f, 1.0f, 0.0f, 0.7f, 1.0f, 7, 3},
        // v 3: a dropped float, then the three weights.
        {3, {V(9.0f), V(3.0f), V(0.5f), V(4.0f)}, 20.0f, 3.0f, 1.0f, 0.0f, 0.7f, 1.0f, 7, 3},
        // v 4: the weights, the side, a dropped bool (the bias stays), the grids.
        {4,
         {V(3.0f), V(0.5f), V(4.0f), V(std::uint32_t(9)), V(true), V(std::uint32_t(2))},
         20.0f,
         3.0f,
         1.0f,
         0.0f,
         0.7f,
         1.0f,
         9,
         2},
        // v 9: everything.
        {9,
         {V(11.0f), V(3.0f), V(0.5f), V(4.0f), V(1.5f), V(0.25f), V(std::uint32_t(5)), V(0.6f),
          V(std::uint32_t(4)), V(2.0f)},
         11.0f,
         3.0f,
         1.5f,
         0.25f,
         0.6f,
         2.0f,
         5,
         4},
        // Out of range: brought within 2..64 cells, 1..16 grids, scale 0.1 up.
        {9,
         {V(11.0f), V(3.0f), V(0.5f), V(4.0f), V(1.5f), V(0.25f), V(std::uint32_t(100000)), V(0.6f),
          V(std::uint32_t(0)), V(0.0f)},
         11.0f,
         3.0f,
         1.5f,
         0.25f,
         0.6f,
         0.1f,
         64,
         1},
    };
    for (const oSCase& r : aCases)
    {
        oCScriptedReader oReader(r.m_vValues);
        // Serialize chooses which fields to read by this version, so it has to be set before the
        // call.
        oReader.SetClassVersion(oCRVOSettings::ClassId, r.m_uVersion);
        oCRVOSettings oSettings;
        ASSERT_TRUE(oSettings.Serialize(oReader)) << r.m_uVersion;
        // Nothing may be left over: a version that read one value too few would leave the next
        // object in a real file starting at the wrong place.
        EXPECT_EQ(oReader.Left(), 0u) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_fPenetrationWeight, r.m_fPenetration) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_fTOIWeight, r.m_fTOI) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_fDCurVelWeight, r.m_fDCurVel) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_fDNormVelWeight, r.m_fDNormVel) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_fBiasRatio, r.m_fBias) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_fVelocityScale, r.m_fScale) << r.m_uVersion;
        // Side and iteration count together decide the memory and work of a solve. At the limits
        // that is 64 x 64 = 4096 cells in each of 16 grids, where the stored 100000 would ask for
        // ten billion cells in one.
        EXPECT_EQ(oSettings.m_uCellSideCount, r.m_uSide) << r.m_uVersion;
        EXPECT_EQ(oSettings.m_uAdaptiveIteration, r.m_uIterations) << r.m_uVersion;
    }
}

TEST(oCRVOResultSample, AnEvenSideHasOneMoreColumnAndRowOnThePositiveSide)
{
    oCRVOResultSample oSample;
    oSample.SetSideCount(8);
    // A side of 8 has no middle column; the centre is (8 - 1) / 2 = 3 columns from the low edge,
    // so coordinates run from -3 to 4.
    EXPECT_EQ(oSample.m_iCentreColumn, 3);
    EXPECT_EQ(oSample.m_vCells.Count(), 64u);
    EXPECT_TRUE(oSample.Contains(-3, -3));
    EXPECT_TRUE(oSample.Contains(4, 4));
    EXPECT_FALSE(oSample.Contains(5, 0));
    EXPECT_FALSE(oSample.Contains(0, -4));
    // Index to coordinates and back must return the same index for each of the 64 cells, as the
    // solver stores cells by index but places them by coordinates.
    for (std::uint32_t i = 0; i < 64; ++i)
    {
        std::int32_t iColumn = 0, iRow = 0;
        oSample.IndexToCoords(i, iColumn, iRow);
        EXPECT_EQ(oSample.CoordsToIndex(iColumn, iRow), std::int32_t(i));
    }
    oSample.m_fCellSize = 0.5f;
    oSample.m_v3Origin = oCVec3(1.0f, 7.0f, 2.0f);
    // Two columns of 0.5 from x = 1 give 2, and one row back from z = 2 gives 1.5. The origin's
    // height of 7 is dropped: cells lie at height 0.
    EXPECT_EQ(oSample.GetCellPosition(2, -1), oCVec3(2.0f, 0.0f, 1.5f));
    EXPECT_TRUE(oSample.m_vCells[5].m_bUnevaluated);
}

TEST(oCRVOResult, WithoutObstaclesTheResultIsTheDesiredVelocity)
{
    oSRvoAgents oAgents;
    // Its own node (same place), one not filed, one without radius.
    oAgents.Add(oCVec3(1.0f, 0.0f, 1.0f), 0.5f);
    oAgents.Add(oCVec3(3.0f, 0.0f, 1.0f), 0.5f, false);
    // The flag is cleared after the node was filed, so this one is left out for its missing radius
    // alone.
    oAgents.Add(oCVec3(1.0f, 0.0f, 4.0f), 0.5f).m_bHasRadius = false;
    // The velocity scale must affect neither the answer nor the maximum speed that is read back.
    for (float fScale : {1.0f, 2.5f})
    {
        oCRVOSettings oSettings;
        oSettings.m_fVelocityScale = fScale;
        oCRVOResult oSolver;
        oSolver.SetSettings(&oSettings);
        oSolver.m_v3Position = oCVec3(1.0f, 0.0f, 1.0f);
        oSolver.m_fRadius = 0.5f;
        oSolver.SetMaxSpeed(3.0f);
        oSolver.SetPreferredVelocity(0.3f, 0.0f, 1.7f);
        oSolver.CollectObstacles(oAgents.List());
        EXPECT_EQ(oSolver.GetObstacleCount(), 0u);
        const oCVec3 v3 = oSolver.Solve();
        // The tolerance is far finer than a cell: with speed 3, side 7 and bias 0.7 the first
        // grid's cells are 2 x 3 / 7 x 0.7 = 0.6 wide. The desired velocity has to be returned as
        // it is, not as the nearest candidate.
        EXPECT_NEAR(v3.m_fX, 0.3f, 1e-6f) << fScale;
        EXPECT_NEAR(v3.m_fZ, 1.7f, 1e-6f) << fScale;
        EXPECT_FLOAT_EQ(oSolver.GetMaxSpeed(), 3.0f);
    }
}

TEST(oCRVOResult, CandidatesAheadOfAnAgentCostTheirTimeToCollision)
{
    oSRvoAgents oAgents;
    oAgents.Add(oCVec3(0.0f, 0.0f, 5.0f), 0.5f);
    oCRVOSettings oSettings;
    oCRVOResult oSolver;
    oSolver.SetSettings(&oSettings);
    oSolver.m_fRadius = 0.5f;
    oSolver.SetMaxSpeed(10.0f);
    oSolver.SetPreferredVelocity(0.0f, 0.0f, 1.0f);
    oSolver.CollectObstacles(oAgents.List());
    ASSERT_EQ(oSolver.GetObstacleCount(), 1u);
    const oCRVOObstacle& rObstacle = oSolver.GetObstacle(0);
    // The cone spans the combined radius seen from the solver: 0.5 + 0.5 = 1 at distance 5 gives a
    // half angle of asin(1 / 5), doubled for the full opening of about 0.403.
    EXPECT_NEAR(rObstacle.m_fConeAngle, 2.0f * std::asin(0.2f), 1e-6f);
    EXPECT_EQ(rObstacle.m_v3SideAxis, oCVec3(-1.0f, 0.0f, 0.0f));
    struct oSCase
    {
        oCVec3 m_v3Candidate;
        float m_fTOI;
        float m_fSide;
    } const aCases[] = {
        // Collision at 4 s, beyond the horizon; at 1 s: (1.5 - 1) / 1.5 x 2.5.
        {oCVec3(0.0f, 0.0f, 1.0f), 0.0f, 0.0f},
        {oCVec3(0.0f, 0.0f, 4.0f), 0.8333333f, 0.0f},
        // Away from the agent: no cost of either.
        {oCVec3(0.0f, 0.0f, -2.0f), 0.0f, 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCRVOResultSample oSample;
        // A grid of a single cell has that cell at its origin, so the candidate is costed exactly
        // where the case puts it. The solver stands at the world origin, so place and velocity are
        // the same numbers here.
        oSample.SetSideCount(1);
        oSample.m_fCellSize = 1.0f;
        oSample.m_v3Origin = r.m_v3Candidate;
        oSolver.EvaluateSample(oSample);
        const oCRVOResultCell& rCell = oSample.m_vCells[0];
        ASSERT_FALSE(rCell.m_bUnevaluated);
        EXPECT_NEAR(rCell.m_fTOICost, r.m_fTOI, 1e-5f) << r.m_v3Candidate.m_fZ;
        EXPECT_NEAR(rCell.m_fSideCost, r.m_fSide, 1e-6f) << r.m_v3Candidate.m_fZ;
        // The discs start apart (distance 5 against a combined radius of 1), so there is no
        // overlap to charge for.
        EXPECT_EQ(rCell.m_fPenetrationCost, 0.0f);
    }
}

TEST(oCRVOResult, AnAgentStraightAheadIsPassedOnOneSideAndAtMostAHundredCount)
{
    oSRvoAgents oAgents;
    oAgents.Add(oCVec3(0.0f, 0.0f, 2.0f), 0.5f).m_bReciprocal = true;
    oCRVOSettings oSettings;
    oCRVOResult oSolver;
    oSolver.SetSettings(&oSettings);
    oSolver.m_fRadius = 0.5f;
    oSolver.SetMaxSpeed(2.0f);
    oSolver.SetVelocity(0.0f, 0.0f, 2.0f);
    oSolver.SetPreferredVelocity(0.0f, 0.0f, 2.0f);
    oSolver.CollectObstacles(oAgents.List());
    ASSERT_EQ(oSolver.GetObstacleCount(), 1u);
    // Reciprocal: the apex takes half the two velocities.
    EXPECT_EQ(oSolver.GetObstacle(0).m_v3Apex, oCVec3(0.0f, 0.0f, 1.0f));
    const oCVec3 v3 = oSolver.Solve();
    // One grid for each of the three default iterations.
    EXPECT_EQ(oSolver.GetSamples().Count(), 3u);
    // It turns off the straight line and keeps within its speed (one cell).
    EXPECT_GT(std::fabs(v3.m_fX), 0.1f);
    // Candidates up to one cell beyond the maximum speed are still allowed. With side 7 and bias
    // 0.7 that cell is 2 x 2 / 7 x 0.7 = 0.4, so the limit is 2.4.
    EXPECT_LE(std::sqrt(v3.m_fX * v3.m_fX + v3.m_fZ * v3.m_fZ), 2.0f + 2.0f * 2.0f / 7.0f * 0.7f + 1e-5f);
    EXPECT_FALSE(std::isnan(v3.m_fX) || std::isnan(v3.m_fZ));

    // A crowd of 150: the first 100 count.
    oSRvoAgents oCrowd;
    // Fifteen columns by ten rows, one unit apart, all with positive coordinates so that none
    // stands on the solver.
    for (int i = 0; i < 150; ++i)
        oCrowd.Add(oCVec3(float(i % 15) + 1.0f, 0.0f, float(i / 15) + 1.0f), 0.2f);
    oSolver.CollectObstacles(oCrowd.List());
    EXPECT_EQ(oSolver.GetObstacleCount(), oCRVOResult::MaxObstacles);
    // Collecting again replaces the earlier obstacle: had it been kept, slot 99 would hold node
    // 98. The limit keeps the first nodes of the list, not the nearest.
    EXPECT_EQ(oSolver.GetObstacle(99).m_pAgent, oCrowd.m_vpNodes[99].get());
}

TEST(oCRVOResult, AnAgentAboveTheGroundGetsAHorizontalVelocityAndOneThatMayNotMoveKeepsStill)
{
    struct oSCase
    {
        float m_fHeight;
        float m_fSpeed;
        bool m_bMoves;
    } const aCases[] = {
        {0.0f, 2.0f, true}, {3.0f, 2.0f, true}, {-1.5f, 2.0f, true},
        // No speed: nothing to divide the grids by.
        {3.0f, 0.0f, false}, {0.0f, -1.0f, false}, {0.0f, std::nanf(""), false},
    };
    for (const oSCase& r : aCases)
    {
        oSRvoAgents oAgents;
        oAgents.Add(oCVec3(0.0f, r.m_fHeight, 2.0f), 0.5f).m_bReciprocal = true;
        oCRVOSettings oSettings;
        oCRVOResult oSolver;
        oSolver.SetSettings(&oSettings);
        oSolver.m_v3Position = oCVec3(0.0f, r.m_fHeight, 0.0f);
        oSolver.m_fRadius = 0.5f;
        oSolver.SetMaxSpeed(r.m_fSpeed);
        oSolver.SetPreferredVelocity(0.0f, 0.0f, 2.0f);
        oSolver.CollectObstacles(oAgents.List());
        // The obstacle is collected even at speeds that forbid moving, so Solve cannot take the
        // path without obstacles and return the desired velocity of 2.
        ASSERT_EQ(oSolver.GetObstacleCount(), 1u);
        const oCVec3 v3 = oSolver.Solve();
        EXPECT_EQ(v3.m_fY, 0.0f) << "height " << r.m_fHeight << ", speed " << r.m_fSpeed;
        // NaN compares false with everything, so a plain test for a speed of zero or below lets it
        // through. It has to be caught as "not above zero", or it would spread into the result.
        EXPECT_FALSE(std::isnan(v3.m_fX) || std::isnan(v3.m_fZ)) << r.m_fSpeed;
        if (r.m_bMoves)
            EXPECT_GT(std::fabs(v3.m_fX) + std::fabs(v3.m_fZ), 0.1f) << r.m_fHeight;
        else
            EXPECT_EQ(v3, oCVec3()) << "speed " << r.m_fSpeed;
    }
}

// The solve stops costing a candidate once it cannot beat the best: the
// velocity it picks is the one full costing of every grid picks.
// Every reached cell's velocity costs are those of its own place (the
// column and row IndexToCoords gives its index), on grids of odd and even
// sides, whether the grid is costed in full or pruned by Solve; cells out of
// reach keep no cost.
TEST(oCRVOResult, EachCellIsCostedAtItsOwnPlace)
{
    oSRvoAgents oAgents;
    oAgents.Add(oCVec3(2.0f, 0.0f, 3.5f), 0.5f).SetVelocity(oCVec3(-0.4f, 0.0f, 0.3f));
    oAgents.Add(oCVec3(-1.5f, 0.0f, 4.0f), 0.4f);
    // A single cell, an even side and an odd side: the centre column is worked out differently
    // enough in each to show up a shifted index.
    for (std::uint32_t uSide : {1u, 4u, 7u})
    {
        oCRVOSettings oSettings;
        oSettings.m_uCellSideCount = uSide;
        // This weight is 0 by default, which would make its cost vanish and the check on it empty.
        oSettings.m_fDNormVelWeight = 0.5f;
        oCRVOResult oSolver;
        oSolver.SetSettings(&oSettings);
        // Away from the origin on purpose: a cell's place is position plus velocity, and mixing
        // the two up would go unnoticed at zero.
        oSolver.m_v3Position = oCVec3(0.7f, 0.0f, -0.2f);
        oSolver.m_fRadius = 0.5f;
        oSolver.SetMaxSpeed(2.0f);
        oSolver.SetVelocity(0.9f, 0.0f, 0.4f);
        oSolver.SetPreferredVelocity(0.2f, 0.0f, 1.8f);
        oSolver.CollectObstacles(oAgents.List());
        const oCVec3 v3Position = oSolver.m_v3Position;
        const oCVec3 v3Velocity = oSolver.GetVelocity(), v3Preferred = oSolver.GetPreferredVelocity();
        // Works out the three velocity costs again from each cell's place and compares them with
        // the stored ones. The unevaluated flag is checked here only for the full grid; pruned
        // grids are compared with a recosted copy further down.
        const auto Check = [&](const oCRVOResultSample& a_rSample, bool a_bFull, const char* a_pszWhat) {
            for (std::uint32_t i = 0; i < a_rSample.m_vCells.Count(); ++i)
            {
                std::int32_t iColumn = 0, iRow = 0;
                a_rSample.IndexToCoords(i, iColumn, iRow);
                const oCVec3 v3P = a_rSample.GetCellPosition(iColumn, iRow);
                const auto Flat = [](const oCVec3& a_rv3) {
                    return std::sqrt(a_rv3.m_fX * a_rv3.m_fX + a_rv3.m_fZ * a_rv3.m_fZ);
                };
                const oCRVOResultCell& rCell = a_rSample.m_vCells[i];
                // A cell is in reach up to the maximum speed of 2 plus one cell. On the full grid
                // with side 4 the cells are 1 wide, so reach is 3.
                const bool bReached = Flat(v3P - v3Position) <= a_rSample.m_fCellSize + 2.0f;
                // Distances are divided by twice the maximum speed, 4 here: a candidate 1 away
                // from the desired velocity costs 0.25 times the weight.
                const float fDVel =
                    bReached ? Flat(v3P - (v3Position + v3Preferred)) / 4.0f * oSettings.m_fDVelWeight : 0.0f;
                const float fDCurVel =
                    bReached ? Flat(v3P - (v3Position + v3Velocity)) / 4.0f * oSettings.m_fDCurVelWeight
                             : 0.0f;
                // Compares speeds only, whatever the direction: a candidate 1 slower than desired
                // costs 1 / 2 x 0.5 = 0.25.
                const float fDNormVel = bReached ? std::fabs(Flat(v3Preferred) - Flat(v3P - v3Position)) /
                                                       2.0f * oSettings.m_fDNormVelWeight
                                                 : 0.0f;
                EXPECT_NEAR(rCell.m_fDVelCost, fDVel, 1e-5f)
                    << a_pszWhat << ", side " << uSide << ", cell " << i;
                EXPECT_NEAR(rCell.m_fDCurVelCost, fDCurVel, 1e-5f)
                    << a_pszWhat << ", side " << uSide << ", cell " << i;
                EXPECT_NEAR(rCell.m_fDNormVelCost, fDNormVel, 1e-5f)
                    << a_pszWhat << ", side " << uSide << ", cell " << i;
                if (a_bFull)
                    EXPECT_EQ(rCell.m_bUnevaluated, !bReached)
                        << a_pszWhat << ", side " << uSide << ", cell " << i;
            }
        };
        oCRVOResultSample oFull;
        oFull.SetSideCount(uSide);
        oFull.m_fCellSize = 4.0f / float(uSide);
        // Set off from the solver's position so that, for sides 4 and 7, the far corner falls out
        // of reach and the cost-free case is covered as well.
        oFull.m_v3Origin = oCVec3(0.9f, 0.0f, 1.1f);
        oSolver.EvaluateSample(oFull);
        Check(oFull, true, "in full");
        oSolver.Solve();
        ASSERT_EQ(oSolver.GetSamples().Count(), 3u);
        for (const oCRVOResultSample& rGrid : oSolver.GetSamples())
        {
            Check(rGrid, false, "pruned");
            // A pruned cell keeps the obstacle costs it had when it stopped,
            // at most its full ones; the cheapest cell was costed in full.
            oCRVOResultSample oAgain = rGrid;
            // The copy keeps origin and cell size, so cell i is the same candidate in both grids
            // and the only difference is that here none is stopped early.
            oSolver.EvaluateSample(oAgain);
            std::uint32_t uCheapest = 0;
            for (std::uint32_t i = 0; i < rGrid.m_vCells.Count(); ++i)
            {
                const oCRVOResultCell& rPruned = rGrid.m_vCells[i];
                const oCRVOResultCell& rFull = oAgain.m_vCells[i];
                ASSERT_EQ(rPruned.m_bUnevaluated, rFull.m_bUnevaluated) << "side " << uSide << ", cell " << i;
                if (rPruned.m_bUnevaluated)
                    continue;
                EXPECT_LE(rPruned.m_fPenetrationCost, rFull.m_fPenetrationCost + 1e-5f)
                    << "side " << uSide << ", cell " << i;
                EXPECT_LE(rPruned.m_fTOICost, rFull.m_fTOICost + 1e-5f)
                    << "side " << uSide << ", cell " << i;
                EXPECT_LE(rPruned.m_fSideCost, rFull.m_fSideCost + 1e-5f)
                    << "side " << uSide << ", cell " << i;
                // Cell 0 is only a starting guess and may be out of reach, with no usable total;
                // the first reached cell then replaces it.
                if (rGrid.m_vCells[uCheapest].m_bUnevaluated ||
                    rPruned.m_fTotal < rGrid.m_vCells[uCheapest].m_fTotal)
                    uCheapest = i;
            }
            // Were the winner's total partial, it could have won merely by being cut short. Equal
            // totals show it was costed to the end.
            EXPECT_FLOAT_EQ(rGrid.m_vCells[uCheapest].m_fTotal, oAgain.m_vCells[uCheapest].m_fTotal)
                << "side " << uSide;
        }
    }
}

TEST(oCRVOResult, StoppingHopelessCandidatesEarlyPicksWhatFullCostingPicks)
{
    // A fixed seed, so a failing layout comes back on the next run.
    std::mt19937 oRng(5);
    std::uniform_real_distribution<float> oUnit(0.0f, 1.0f);
    int iDiffering = 0;
    for (int iLayout = 0; iLayout < 60; ++iLayout)
    {
        oSRvoAgents oAgents;
        // From 1 to 40 agents, below the obstacle limit, so each one can count.
        const int iCount = 1 + iLayout % 40;
        for (int i = 0; i < iCount; ++i)
        {
            // Distances run from 0.8 to 6.8 and radii from 0.3 to 0.7. With the solver's own 0.5
            // some agents can start out overlapping it, so penetration costs take part too.
            const float fAngle = oUnit(oRng) * 6.2831853f, fDistance = 0.8f + oUnit(oRng) * 6.0f;
            oSGpnNode& r = oAgents.Add(oCVec3(std::cos(fAngle) * fDistance, 0.0f, std::sin(fAngle) * fDistance),
                                       0.3f + oUnit(oRng) * 0.4f);
            r.SetVelocity(oCVec3(oUnit(oRng) * 2.0f - 1.0f, 0.0f, oUnit(oRng) * 2.0f - 1.0f));
            // Every third agent, starting with the first, does not share the avoidance, which
            // mixes both kinds of apex in most layouts.
            r.m_bReciprocal = (i % 3) != 0;
        }
        oCRVOSettings oSettings;
        // Sides 5 to 8, so odd and even grids take turns.
        oSettings.m_uCellSideCount = 5 + std::uint32_t(iLayout % 4);
        oCRVOResult oSolver;
        oSolver.SetSettings(&oSettings);
        oSolver.m_fRadius = 0.5f;
        oSolver.SetMaxSpeed(2.0f);
        const float fHeading = oUnit(oRng) * 6.2831853f;
        oSolver.SetVelocity(std::cos(fHeading), 0.0f, std::sin(fHeading));
        oSolver.SetPreferredVelocity(2.0f * std::cos(fHeading), 0.0f, 2.0f * std::sin(fHeading));
        oSolver.CollectObstacles(oAgents.List());
        const oCVec3 v3 = oSolver.Solve();
        // The same grids, every cell costed.
        const std::uint32_t n = oSettings.m_uCellSideCount;
        oCRVOResultSample oSample;
        oCVec3 v3Best;
        for (std::uint32_t uGrid = 0; uGrid < oSettings.m_uAdaptiveIteration; ++uGrid)
        {
            // Follows the grids of Solve: the first has cells of 2 x 2 / n x bias, for n = 7 that
            // is 0.4, and each later one halves them to 0.2 and 0.1. Read before oSample is
            // changed below, since it needs the previous cell size.
            const float fCell = uGrid == 0 ? 2.0f * 2.0f / float(n) * oSettings.m_fBiasRatio : oSample.m_fCellSize * 0.5f;
            // The first grid is centred on 1 - 0.7 = 0.3 of the preferred velocity, later ones on
            // the best cell so far.
            const oCVec3 v3Origin = uGrid == 0 ? oSolver.GetPreferredVelocity() * (1.0f - oSettings.m_fBiasRatio)
                                               : oCVec3(v3Best.m_fX, 0.0f, v3Best.m_fZ);
            oSample.SetSideCount(n);
            oSample.m_fCellSize = fCell;
            oSample.m_v3Origin = v3Origin;
            oSolver.EvaluateSample(oSample);
            std::uint32_t uBest = 0;
            bool bFound = false;
            for (std::uint32_t i = 0; i < oSample.m_vCells.Count(); ++i)
                if (!oSample.m_vCells[i].m_bUnevaluated &&
                    (!bFound || oSample.m_vCells[i].m_fTotal < oSample.m_vCells[uBest].m_fTotal))
                {
                    uBest = i;
                    bFound = true;
                }
            std::int32_t iColumn = 0, iRow = 0;
            oSample.IndexToCoords(uBest, iColumn, iRow);
            v3Best = oSample.GetCellPosition(iColumn, iRow);
        }
        // The smallest cell here is 0.35 / 4, about 0.09 for side 8, so picking even a
        // neighbouring cell goes well past 1e-4, while rounding stays under it.
        if (std::fabs(v3.m_fX - v3Best.m_fX) > 1e-4f || std::fabs(v3.m_fZ - v3Best.m_fZ) > 1e-4f)
            ++iDiffering;
    }
    EXPECT_EQ(iDiffering, 0);
}
