// pair: BM_GoToSteering200Agents | BM_DetourCrowd200Agents | <= 1.5
// 200 agents cross the 2 x 2-tile test floor (8 m square) toward the
// opposite side, 60 frames of 1/60 s an iteration (every agent put back at
// its start first, untimed). The engine side is 200 entities with a
// path-finding profile and a go-to steering (speed 2) in a scene whose
// navigation world holds the floor's mesh: each frame the pre-update asks
// each agent's path on Detour, the step steers toward its next corner, and
// the bench moves each entity by its steering times its speed (the path is
// asked again every frame). The peer is
// DetourCrowd on the same mesh: 200 agents of the same radius and speed
// with a move target each, dtCrowd::update once a frame, its avoidance and
// separation off (the go-to steering avoids nothing).
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kuGtAgents = 200;
constexpr std::uint32_t kuGtFrames = 60;
constexpr float kfGtFrame = 1.0f / 60.0f;
constexpr float kfGtSpeed = 2.0f;

// Agent i starts on the west side and heads for the east side.
oCVec3 GtStart(std::uint32_t a_u) { return oCVec3(0.5f, 0.0f, 0.2f + float(a_u % 38) * 0.2f); }
oCVec3 GtGoal(std::uint32_t a_u) { return oCVec3(7.5f, 0.0f, 7.6f - float((a_u * 7u) % 38) * 0.2f); }

struct oSGtFloor
{
    oSGtFloor()
    {
        oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor);
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
                m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, x, z));
        m_oMesh.m_bEnabled = true;
    }
    ~oSGtFloor()
    {
        for (auto& rpTile : m_vpTiles)
            if (rpTile != nullptr)
                rpTile->RemoveFromNavMesh(m_oMesh);
    }
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
};

void BM_GoToSteering200Agents(benchmark::State& a_rState)
{
    static const bool s_bHooks = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bHooks;
    oSGtFloor oFloor;
    oCDetourSceneContext oNavigation;
    oNavigation.GetWorld().AddNavMeshByTiles(&oFloor.m_oMesh);
    oCBasic3dGraphNode oRoot;
    oIGameScene oScene;
    oCEntitySceneContext oEntities;
    oEntities.SetRootNode(&oRoot);
    oScene.AddContext(&oEntities);
    oScene.AddContext(&oNavigation);
    oEntities.OnSceneStarting();
    std::vector<std::unique_ptr<oCEntitySettings>> vpTemplates;
    std::vector<oCEntity*> vpEntities;
    std::vector<oCEntityCpntGoToSteering*> vpSteerings;
    for (std::uint32_t i = 0; i < kuGtAgents; ++i)
    {
        vpTemplates.push_back(std::make_unique<oCEntitySettings>());
        oCEntitySettings& rTemplate = *vpTemplates.back();
        auto* pProfile = static_cast<oCEntityCpntPathfindingProfileSettings*>(
            rTemplate.CreateCpntSettings(oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass()));
        auto* pGoTo = static_cast<oCEntityCpntGoToSteeringSettings*>(
            rTemplate.CreateCpntSettings(oCEntityCpntGoToSteeringSettings::GetStaticMetaClass()));
        if (pProfile == nullptr || pGoTo == nullptr)
        {
            // The agents made so far are let go below; the timed loop
            // does not run.
            a_rState.SkipWithError("a component was not added");
            break;
        }
        pProfile->SetUniqueName(oCString("Profile"));
        pProfile->m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.5f);
        pProfile->m_fSearchExtent = 2.0f;
        pGoTo->SetUniqueName(oCString("GoTo"));
        pGoTo->m_oSpeedPicker.m_oDefaultValue.SetFloat(kfGtSpeed);
        pGoTo->m_oTargetPicker.m_oDefaultValue.SetVec3(GtGoal(i));
        pGoTo->m_fSlowDownDistance = 0.5f;
        pGoTo->m_oPathfindingProfilePicker.SetSelectionText(oCString("Profile"));
        pGoTo->m_bActivatedOnStart = true;
        rTemplate.Register();
        rTemplate.LateRegister();
        oCEntitySpawnData oData;
        oData.m_v3Position = GtStart(i);
        oCEntity* p = oEntities.CreateEntity(&rTemplate);
        oEntities.GetDefaultSpawner().AttachSpawned(p, &oData);
        vpEntities.push_back(p);
        vpSteerings.push_back(p->FindCpnt<oCEntityCpntGoToSteering>());
    }
    float fTotal = 0.0f;
    std::uint64_t uArrived = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        // No listener is bound: the entity stays.
        for (std::uint32_t i = 0; i < kuGtAgents; ++i)
            if (!vpEntities[i]->SetPosition(GtStart(i), ""))
                __builtin_trap();
        a_rState.ResumeTiming();
        for (std::uint32_t f = 0; f < kuGtFrames; ++f)
        {
            fTotal += kfGtFrame;
            const oSTime oTime{kfGtFrame, fTotal};
            if (!oScene.GetUnscaledScheduler().Run(oTime))
                __builtin_trap();
            if (!oScene.GetMainScheduler().Run(oTime))
                __builtin_trap();
            for (std::uint32_t i = 0; i < kuGtAgents; ++i)
                if (!vpEntities[i]->SetPosition(
                        vpEntities[i]->GetPosition() + vpSteerings[i]->GetSteering() * (kfGtSpeed * kfGtFrame), ""))
                    __builtin_trap();
        }
        for (const oCEntityCpntGoToSteering* p : vpSteerings)
            uArrived += p->GetRequest().GetPointCount() >= 2 ? 1 : 0;
    }
    a_rState.counters["with path"] = benchmark::Counter(double(uArrived), benchmark::Counter::kAvgIterations);
    for (oCEntity* p : vpEntities)
        p->Despawn();
    oEntities.OnSceneStopping();
    oEntities.OnSceneStopped();
    oScene.RemoveContext(&oNavigation);
    oScene.RemoveContext(&oEntities);
    for (auto& rp : vpTemplates)
        rp->Unregister();
    oNavigation.GetWorld().RemoveNavMeshByTiles(&oFloor.m_oMesh);
}
BENCHMARK(BM_GoToSteering200Agents)->Unit(benchmark::kMillisecond);

void BM_DetourCrowd200Agents(benchmark::State& a_rState)
{
    oSGtFloor oFloor;
    dtCrowd* pCrowd = dtAllocCrowd();
    pCrowd->init(int(kuGtAgents), 0.5f, oFloor.m_oMesh.GetDetourMesh());
    dtCrowdAgentParams oParams{};
    oParams.radius = 0.25f;
    oParams.height = 2.0f;
    oParams.maxAcceleration = 100.0f;
    oParams.maxSpeed = kfGtSpeed;
    oParams.collisionQueryRange = 1.0f;
    oParams.pathOptimizationRange = 4.0f;
    oParams.separationWeight = 0.0f;
    oParams.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS;
    oParams.obstacleAvoidanceType = 0;
    oParams.queryFilterType = 0;
    const float afExtents[3] = {1.0f, 1.0f, 1.0f};
    const dtNavMeshQuery* pQuery = pCrowd->getNavMeshQuery();
    std::uint64_t uMoving = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        for (int i = 0; i < pCrowd->getAgentCount(); ++i)
            if (pCrowd->getAgent(i)->active)
                pCrowd->removeAgent(i);
        for (std::uint32_t i = 0; i < kuGtAgents; ++i)
        {
            const oCVec3 v3Start = GtStart(i), v3Goal = GtGoal(i);
            const float afStart[3] = {v3Start.m_fX, v3Start.m_fY, v3Start.m_fZ};
            const float afGoal[3] = {v3Goal.m_fX, v3Goal.m_fY, v3Goal.m_fZ};
            const int iAgent = pCrowd->addAgent(afStart, &oParams);
            dtPolyRef uRef = 0;
            float afNearest[3] = {};
            pQuery->findNearestPoly(afGoal, afExtents, pCrowd->getFilter(0), &uRef, afNearest);
            pCrowd->requestMoveTarget(iAgent, uRef, afNearest);
        }
        a_rState.ResumeTiming();
        for (std::uint32_t f = 0; f < kuGtFrames; ++f)
            pCrowd->update(kfGtFrame, nullptr);
        for (int i = 0; i < pCrowd->getAgentCount(); ++i)
            uMoving += pCrowd->getAgent(i)->active && pCrowd->getAgent(i)->ncorners >= 1 ? 1 : 0;
    }
    a_rState.counters["with path"] = benchmark::Counter(double(uMoving), benchmark::Counter::kAvgIterations);
    dtFreeCrowd(pCrowd);
}
BENCHMARK(BM_DetourCrowd200Agents)->Unit(benchmark::kMillisecond);
} // namespace
