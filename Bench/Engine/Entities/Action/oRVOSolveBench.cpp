// pair: BM_RvoSolve30Obstacles | BM_DetourAvoidance30Obstacles | <= 1.3 -- 1.13-1.14x (1.13..1.16, load 46-48; 1.37-1.38x the same sitting before): the obstacles sorted nearest first once a solve rather than once a grid, the sort moving each gap with its index, the cells' columns and rows counted along instead of divided out of each index, the best cell's total kept in a register; before: EvaluateCells 84% (its obstacle sort 12% of it), Solve 10% (the best-cell scan reloading the best total), CollectObstacles 3%, asinf 2%; now EvaluateCells 92% (the cost loops), CollectObstacles 3%, asinf 3%, Solve 2%
// One agent (radius 0.5, maximum speed 2) among 30 other agents (radius
// 0.4 to 0.6, 1.5 to 10 away, each with its own velocity, all avoiding in
// turn), in 16 layouts an iteration. The engine side collects the 30 GPN
// nodes as velocity obstacles and solves on a 7 x 7 grid refined 3 times
// (the settings' defaults). The peer is DetourCrowd's
// dtObstacleAvoidanceQuery on the same circles: reset, 30 addCircle and
// sampleVelocityAdaptive with 12 divisions on 4 rings (49 samples, as the
// 7 x 7 grid) and depth 3, its other parameters DetourCrowd's defaults.
#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <benchmark/benchmark.h>

#include <DetourObstacleAvoidance.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr std::uint32_t kuRvLayouts = 16;
constexpr std::uint32_t kuRvObstacles = 30;
constexpr float kfRvRadius = 0.5f;
constexpr float kfRvSpeed = 2.0f;

struct oSRvCircle
{
    float m_afPosition[3];
    float m_fRadius;
    float m_afVelocity[3];
};
struct oSRvLayout
{
    float m_afPosition[3];
    float m_afVelocity[3];
    float m_afDesired[3];
    std::vector<oSRvCircle> m_vCircles;
};

std::vector<oSRvLayout> RvLayouts()
{
    std::mt19937 oRng(11);
    std::uniform_real_distribution<float> oUnit(0.0f, 1.0f);
    std::vector<oSRvLayout> v(kuRvLayouts);
    for (oSRvLayout& r : v)
    {
        const float fX = oUnit(oRng) * 100.0f - 50.0f, fZ = oUnit(oRng) * 100.0f - 50.0f;
        const float fHeading = oUnit(oRng) * 6.2831853f;
        r = oSRvLayout{{fX, 0.0f, fZ},
                       {std::cos(fHeading) * 1.5f, 0.0f, std::sin(fHeading) * 1.5f},
                       {std::cos(fHeading) * kfRvSpeed, 0.0f, std::sin(fHeading) * kfRvSpeed},
                       {}};
        for (std::uint32_t i = 0; i < kuRvObstacles; ++i)
        {
            const float fAngle = oUnit(oRng) * 6.2831853f, fDistance = 1.5f + oUnit(oRng) * 8.5f;
            const float fMove = oUnit(oRng) * 6.2831853f, fSpeed = oUnit(oRng) * kfRvSpeed;
            r.m_vCircles.push_back(oSRvCircle{
                {fX + std::cos(fAngle) * fDistance, 0.0f, fZ + std::sin(fAngle) * fDistance},
                0.4f + oUnit(oRng) * 0.2f,
                {std::cos(fMove) * fSpeed, 0.0f, std::sin(fMove) * fSpeed}});
        }
    }
    return v;
}

void BM_RvoSolve30Obstacles(benchmark::State& a_rState)
{
    const std::vector<oSRvLayout> vLayouts = RvLayouts();
    oCGlobalPositioningNodeRoot oWorld;
    std::vector<std::unique_ptr<oSGpnNode>> vpNodes;
    std::vector<oCTVector<const oSGpnNode*>> vvpLists(kuRvLayouts);
    for (std::uint32_t l = 0; l < kuRvLayouts; ++l)
        for (const oSRvCircle& c : vLayouts[l].m_vCircles)
        {
            vpNodes.push_back(std::make_unique<oSGpnNode>());
            oSGpnNode& r = *vpNodes.back();
            r.m_bHasPosition = true;
            r.m_v3Position = oCVec3(c.m_afPosition[0], c.m_afPosition[1], c.m_afPosition[2]);
            r.m_bHasRadius = true;
            r.m_fRadius = c.m_fRadius;
            r.SetVelocity(oCVec3(c.m_afVelocity[0], c.m_afVelocity[1], c.m_afVelocity[2]));
            r.m_bReciprocal = true;
            oWorld.AddNode(&r);
            vvpLists[l].Add(&r);
        }
    oCRVOSettings oSettings;
    oCRVOResult oSolver;
    oSolver.m_fRadius = kfRvRadius;
    oSolver.SetSettings(&oSettings);
    float fSum = 0.0f;
    for (auto _ : a_rState)
        for (std::uint32_t l = 0; l < kuRvLayouts; ++l)
        {
            const oSRvLayout& r = vLayouts[l];
            oSolver.m_v3Position = oCVec3(r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2]);
            oSolver.SetMaxSpeed(kfRvSpeed);
            oSolver.SetVelocity(r.m_afVelocity[0], r.m_afVelocity[1], r.m_afVelocity[2]);
            oSolver.SetPreferredVelocity(r.m_afDesired[0], r.m_afDesired[1], r.m_afDesired[2]);
            oSolver.CollectObstacles(vvpLists[l]);
            const oCVec3 v3 = oSolver.Solve();
            fSum += v3.m_fX + v3.m_fZ;
        }
    benchmark::DoNotOptimize(fSum);
    a_rState.counters["obstacles"] = double(oSolver.GetObstacleCount());
    for (auto& rp : vpNodes)
        (void)rp->RemoveFromWorld(); // a teardown goes on
}
BENCHMARK(BM_RvoSolve30Obstacles)->Unit(benchmark::kMicrosecond);

void BM_DetourAvoidance30Obstacles(benchmark::State& a_rState)
{
    const std::vector<oSRvLayout> vLayouts = RvLayouts();
    dtObstacleAvoidanceQuery* pQuery = dtAllocObstacleAvoidanceQuery();
    pQuery->init(int(kuRvObstacles), 0);
    dtObstacleAvoidanceParams oParams{};
    // DetourCrowd's defaults but the pattern.
    oParams.velBias = 0.4f;
    oParams.weightDesVel = 2.0f;
    oParams.weightCurVel = 0.75f;
    oParams.weightSide = 0.75f;
    oParams.weightToi = 2.5f;
    oParams.horizTime = 2.5f;
    oParams.gridSize = 33;
    oParams.adaptiveDivs = 12;
    oParams.adaptiveRings = 4;
    oParams.adaptiveDepth = 3;
    float fSum = 0.0f;
    for (auto _ : a_rState)
        for (std::uint32_t l = 0; l < kuRvLayouts; ++l)
        {
            const oSRvLayout& r = vLayouts[l];
            pQuery->reset();
            for (const oSRvCircle& c : r.m_vCircles)
                pQuery->addCircle(c.m_afPosition, c.m_fRadius, c.m_afVelocity, c.m_afVelocity);
            float afNew[3] = {};
            pQuery->sampleVelocityAdaptive(r.m_afPosition, kfRvRadius, kfRvSpeed, r.m_afVelocity, r.m_afDesired,
                                           afNew, &oParams);
            fSum += afNew[0] + afNew[2];
        }
    benchmark::DoNotOptimize(fSum);
    a_rState.counters["obstacles"] = double(pQuery->getObstacleCircleCount());
    dtFreeObstacleAvoidanceQuery(pQuery);
}
BENCHMARK(BM_DetourAvoidance30Obstacles)->Unit(benchmark::kMicrosecond);
} // namespace
