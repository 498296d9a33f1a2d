// 1,000 frames of 200 follower heroes following paths over the sample path
// grids' west zone (x -8..0, z -4..4, a wall at x -4..-3 from z -3 to 4 with
// a gap below it). Hero k walks back and forth between a start and a goal:
// the even heroes from the left of the wall to its right (round the wall
// through the gap: a path search, its waypoints), the odd ones between two
// points on the same side (a straight walk, no search). Each frame of 0.02 s
// the path-finding service advances its agents, then every hero asks for
// its point of the frame (`GoTo`: `NextPathPoint` and the steering) and
// takes its walking step on a flat ground under the zone (speed and heading
// approach, the moving-object test, the ground, the zone clamp); at its goal
// it turns round. The service has 20 agent slots: the heroes that need a search wait
// for one, standing. Counters: "walked", the mean distance covered ("walked_round" and
// "walked_straight" by the two halves), "agents" the mean agents held.
//
// Beside it, DetourCrowd moves 200 agents over a navigation mesh of the
// same zone (three polygons round the wall) between the same starts and
// goals, radius 0.2, the same speed, with its stock update (turn
// anticipation, visibility and topology optimisation, obstacle avoidance,
// separation). What differs: the heroes do not avoid each other and wait for
// an agent slot; the crowd plans every agent at once and steers them apart.
// Heroes and agents are put back at their starts before each run.
// pair: BM_HeroFollowers | BM_DetourCrowdFollowers | <= 1.0 -- same starts, goals and speeds; ours waits for slots
#include "KBenchFrameRuns.h"
#include "KDetourBenchCrowd.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyPathGraphRecords.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iFollowFrames = 1000;
constexpr int s_iFollowers = 200;
constexpr float s_fFollowStep = 0.02f;
constexpr float s_fFollowSpeed = 2.5f;
constexpr float s_fFollowRadius = 0.2f;

// Follower k's two ends: even ones from the left of the wall to its right,
// odd ones along the left side; spread over the cells.
void FollowEnds(int a_iFollower, KV3d& a_rStart, KV3d& a_rGoal)
{
    const int k = a_iFollower / 2;
    const float fZ = -2.5f + float(k % 7);
    const float fX = -7.5f + float((k / 7) % 4) * 0.9f;
    a_rStart = {fX, 0.0f, fZ};
    if (a_iFollower & 1)
        a_rGoal = {fX, 0.0f, fZ >= 0.5f ? fZ - 3.0f : fZ + 3.0f};
    else
        a_rGoal = {-2.5f + float((k / 7) % 3), 0.0f, fZ};
}

class KFollowBenchTime : public CKTime
{
public:
    KFollowBenchTime()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fFollowStep; };
        Init(nullptr);
        Start();
        Update();
    }
    ~KFollowBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

// The legacy side: the sample path graph read into the path-finding
// service (with a life service the registry finds) and 200 heroes.
struct SFollowBenchWorld
{
    static inline CKServiceLife* s_pLives = nullptr;
    static inline CKSrvPathFinding* s_pPaths = nullptr;

    SFollowBenchWorld()
    {
        oRestoreLegacyCore();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        s_pPaths = m_pPaths = dynamic_cast<CKSrvPathFinding*>(oGetLegacyFactory()->Create(1, CKSrvPathFinding::ClassId));
        s_pLives = m_pLives = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        if (!m_pPaths || !m_pLives || m_pPaths->Init() != 1)
            return;
        pPages->SetServiceManager(m_pLives);
        pPages->SetFindService([](IKBaseClass*, int a_iClassId) -> IKBaseClass* {
            return a_iClassId == 1 ? static_cast<IKBaseClass*>(s_pLives)
                                   : a_iClassId == CKSrvPathFinding::ClassId ? s_pPaths : nullptr;
        });
        pPages->SetPathFindingService(m_pPaths);
        pPages->SetLevel(&m_oLevel);
        m_pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
        if (!m_pCollision)
            return;
        pPages->SetCollisionService(m_pCollision);
        m_pLoader = std::make_unique<CKLoadingManager>();
        pPages->SetCurrentLoadingManager(m_pLoader.get());
        // The path graph and a flat ground at height 0 under it.
        std::vector<oSLegacyClassRecords> vClasses = oLegacySamplePathGraph();
        oSLegacyBox oBox;
        oBox.m_aMin[0] = -21.0f;
        oBox.m_aMin[1] = -50.0f;
        oBox.m_aMin[2] = -21.0f;
        oBox.m_aMax[0] = 21.0f;
        oBox.m_aMax[1] = 50.0f;
        oBox.m_aMax[2] = 21.0f;
        vClasses.push_back({12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f))}});
        vClasses.push_back({12, 66, 1, 2, 0, {oLegacyMeshKlusterData(oBox, {oLegacyRef(12, 18)}, {}, {})}});
        const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, vClasses);
        CFileInMem oRecord;
        CKFileMem oFile;
        oRecord.Init(int(vFile.size()), 16);
        std::memcpy(oRecord.m_pData, vFile.data(), vFile.size());
        oRecord.m_iUsed = int(vFile.size());
        oFile.Open(&oRecord, 0, 0);
        if (m_pLoader->ImportLevelFile(&oFile, 1) != 1 || m_pPaths->GetNodeCount() != 2)
            return;
        m_oLevel.m_vSectors[0].m_pFirst = m_pLoader->ResolveObjectRef(oLegacyRef(12, 66));
        m_oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
        m_pCollision->UpdateKlusters();
        m_oLevel.m_uFlags = 0;
        for (int i = 0; i < s_iFollowers; ++i)
        {
            auto* pHero = dynamic_cast<CKHkTorvik*>(oGetLegacyFactory()->Create(2, CKHkTorvik::ClassId));
            if (!pHero)
                return;
            m_apHero[i] = pHero;
            pHero->m_pTime = &m_oTime;
            pHero->m_u8Control = 1;
            pHero->m_bFollowByPath = 1;
            pHero->m_fTrackerDistanceA = 0.3f;
            pHero->m_fTrackerDelayA = 100.0f;
            pHero->m_fArriveRadius = 0.2f;
            pHero->m_fFollowDistanceB = 0.5f;
            pHero->m_fFollowRatio = 1.0f;
            pHero->m_afFollowSpeeds[0] = s_fFollowSpeed;
            // The walking tuning: classes up to the follow speed, quick
            // turns and accelerations, a step and a cylinder.
            for (int r = 0; r < 2; ++r)
            {
                const float afSpeeds[8] = {0.0f, 0.5f, 1.5f, s_fFollowSpeed, s_fFollowSpeed, 1.0f, 2.0f, 2.0f};
                for (int c = 0; c < 8; ++c)
                {
                    pHero->m_aafSpeedByClass[r][c] = afSpeeds[c];
                    pHero->m_aafTurnRate[r][c] = 720.0f;
                }
                pHero->m_afAcceleration[r] = 20.0f;
            }
            pHero->m_fStepHeight = 0.5f;
            pHero->m_fCollisionHeight = pHero->m_fFrameHeight = 2.0f;
            pHero->m_fCollisionRadius = s_fFollowRadius;
            pHero->m_fWallFriction = 0.5f;
            pHero->m_fSlopeLimit = 0.95f;
            pHero->m_fSlipLimit = 0.6f;
            pHero->m_fGravity = pHero->m_fGravityNow = -30.0f;
            pHero->m_fMaxFallSpeed = -20.0f;
            // Going to a position: the path zone holds its moves.
            pHero->m_oTrackerStates.m_uCurrent = 1;
        }
        m_bStarted = true;
    }
    ~SFollowBenchWorld()
    {
        for (IKHkTrio* p : m_apHero)
            if (p)
            {
                p->ReleasePathAgent();
                p->Clear();
                oGetLegacyFactory()->Destroy(p);
            }
        CKYellowPages* pPages = oGetLegacyYellowPages();
        if (m_pPaths)
            m_pPaths->Clear();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        if (m_pLives)
            m_pLives->Clear();
        pPages->SetCurrentLoadingManager(nullptr);
        m_pLoader.reset();
        pPages->SetPathFindingService(nullptr);
        pPages->SetServiceManager(nullptr);
        pPages->SetFindService(nullptr);
        if (m_pLives)
            oGetLegacyFactory()->Destroy(m_pLives);
        if (m_pPaths)
            oGetLegacyFactory()->Destroy(m_pPaths);
        if (m_pCollision)
            oGetLegacyFactory()->Destroy(m_pCollision);
        s_pLives = nullptr;
        s_pPaths = nullptr;
    }
    // Every hero at its start, heading for its goal, holding no agent.
    void Restart()
    {
        for (int i = 0; i < s_iFollowers; ++i)
        {
            IKHkTrio& h = *m_apHero[i];
            h.ReleasePathAgent();
            FollowEnds(i, h.m_vPosition, m_avGoals[i]);
            h.m_uPathZone = 0;
            h.m_fSpeed = h.m_fTargetSpeed = 0.0f;
            h.m_fHeading = h.m_fTargetHeading = 0.0f;
            h.m_vFacing = {1.0f, 0.0f, 0.0f};
            h.SetAirState(0);
            h.m_oGround = CSGroundContact{};
            m_abOutward[i] = true;
            m_avLast[i] = h.m_vPosition;
        }
        m_adWalked[0] = m_adWalked[1] = m_dHolding = 0.0;
    }
    void Frame()
    {
        m_oTime.Update();
        m_pPaths->Update(&m_oTime);
        for (int i = 0; i < s_iFollowers; ++i)
        {
            IKHkTrio& h = *m_apHero[i];
            h.GoTo(m_avGoals[i], h.m_vFacing, false, false);
            h.UpdateSpeedClass();
            h.WalkStep();
            const float fX = h.m_vPosition.x - m_avLast[i].x, fZ = h.m_vPosition.z - m_avLast[i].z;
            m_adWalked[i & 1] += double(std::sqrt(fX * fX + fZ * fZ));
            m_avLast[i] = h.m_vPosition;
            m_dHolding += h.m_u8PathAgent != 255 ? 1.0 : 0.0;
            const float gx = m_avGoals[i].x - h.m_vPosition.x, gz = m_avGoals[i].z - h.m_vPosition.z;
            if (gx * gx + gz * gz < 0.25f * 0.25f)
            {
                KV3d vStart, vGoal;
                FollowEnds(i, vStart, vGoal);
                m_abOutward[i] = !m_abOutward[i];
                m_avGoals[i] = m_abOutward[i] ? vGoal : vStart;
            }
        }
    }

    bool m_bStarted = false;
    CKSrvPathFinding* m_pPaths = nullptr;
    CKServiceLife* m_pLives = nullptr;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    IKHkTrio* m_apHero[s_iFollowers] = {};
    KV3d m_avGoals[s_iFollowers] = {};
    KV3d m_avLast[s_iFollowers] = {};
    bool m_abOutward[s_iFollowers] = {};
    // Walked by the heroes round the wall and by those on one side; agents
    // held, summed over the frames.
    double m_adWalked[2] = {};
    double m_dHolding = 0.0;
    KFollowBenchTime m_oTime;
};

void BM_HeroFollowers(benchmark::State& a_rState)
{
    static SFollowBenchWorld s_oWorld;
    if (!s_oWorld.m_bStarted)
    {
        a_rState.SkipWithError("the path graph or the heroes did not load");
        return;
    }
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        s_oWorld.Restart();
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iFollowFrames; ++f)
            s_oWorld.Frame();
    }
    const double dHalf = 0.5 * s_iFollowers;
    a_rState.counters["walked"] = (s_oWorld.m_adWalked[0] + s_oWorld.m_adWalked[1]) / s_iFollowers;
    a_rState.counters["walked_round"] = s_oWorld.m_adWalked[0] / dHalf;
    a_rState.counters["walked_straight"] = s_oWorld.m_adWalked[1] / dHalf;
    a_rState.counters["agents"] = s_oWorld.m_dHolding / s_iFollowFrames;
}
BENCHMARK(BM_HeroFollowers)->Unit(benchmark::kMillisecond);

// The followers' ends as the crowd takes them.
struct SFollowBenchEnds
{
    static void Get(int a_iFollower, float* a_pStart, float* a_pGoal)
    {
        KV3d vStart, vGoal;
        FollowEnds(a_iFollower, vStart, vGoal);
        a_pStart[0] = vStart.x, a_pStart[1] = vStart.y, a_pStart[2] = vStart.z;
        a_pGoal[0] = vGoal.x, a_pGoal[1] = vGoal.y, a_pGoal[2] = vGoal.z;
    }
};
using KFollowBenchCrowd = KDetourBenchCrowd<s_iFollowers, SFollowBenchEnds>;

// The west zone as three polygons round the wall: the strip below it (z
// -4..-3), its left (x -8..-4) and its right (x -3..0) above the strip.
KFollowBenchCrowd FollowBenchCrowd()
{
    const float fCell = 0.5f;
    const float fMin[3] = {-10.0f, -1.0f, -6.0f};
    const float fMax[3] = {2.0f, 1.0f, 6.0f};
    const auto X = [&](float x) { return static_cast<unsigned short>((x - fMin[0]) / fCell); };
    const auto Z = [&](float z) { return static_cast<unsigned short>((z - fMin[2]) / fCell); };
    const unsigned short uY = static_cast<unsigned short>(1.0f / fCell);
    const float aafPoints[][2] = {{-8, -4}, {-8, -3}, {-4, -3}, {-3, -3}, {0, -3}, {0, -4}, {-8, 4}, {-4, 4}, {-3, 4}, {0, 4}};
    std::vector<unsigned short> vVerts;
    for (const auto& p : aafPoints)
        vVerts.insert(vVerts.end(), {X(p[0]), uY, Z(p[1])});
    constexpr unsigned short N = 0xffff;
    // Vertices, then per edge the neighbour polygon (N: a border).
    const unsigned short auPolys[3 * 2 * KFollowBenchCrowd::s_iVertsPerPoly] = {
        0, 1, 2, 3, 4, 5, N, 1, N, 2, N, N, // strip
        1, 6, 7, 2, N, N, N, N, N, 0, N, N, // left
        3, 8, 9, 4, N, N, N, N, N, 0, N, N, // right
    };
    return KFollowBenchCrowd(vVerts.data(), int(vVerts.size() / 3), auPolys, 3, fMin, fMax, fCell, s_fFollowRadius,
                             s_fFollowSpeed, s_fFollowStep);
}

void BM_DetourCrowdFollowers(benchmark::State& a_rState)
{
    static KFollowBenchCrowd s_oMesh = FollowBenchCrowd();
    KRunBenchFrames(a_rState, s_oMesh, s_iFollowFrames, s_iFollowers, "the navigation mesh or the crowd did not build");
}
BENCHMARK(BM_DetourCrowdFollowers)->Unit(benchmark::kMillisecond);
} // namespace
