// 1,000 frames of 50 squads of enemies of 8 basic enemies each (400
// enemies), on a 10 x 5 grid of posts 12 units apart. Each frame of 0.02 s
// every squad runs its update: its choreography of two keys (8 places each:
// a ring of radius 2 and one of radius 3.5 turned by half a place, 2 s each)
// advances and wraps, its members get their key's places about the squad's
// frame, and the conditions its table names (engage, disengage, zone, the
// every-frame one) are checked and their messages answered (the table sets
// a timer and a word). Then each enemy's life runs its step: the state
// choice, the guard state's steering toward its place (2.5 units a second,
// eased within half a unit), the node and the animation request.
//
// Beside it, DetourCrowd moves 400 agents on a flat navigation mesh (one
// polygon over the same ground) between the same two places of each member
// (switching every 2 s as the keys do), same radius and speed, with its
// stock update. The counters "walked" give the mean distance covered on
// each side.
// pair: BM_LegacySquads | BM_DetourCrowdSquadPlaces | <= 1 -- same places, speed and switching; ours
// also runs the squads' conditions, tables and choreographies
#include "KBenchFrameRuns.h"
#include "KDetourBenchCrowd.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKGrpEnemy.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iSquadFrames = 1000;
constexpr int s_iSquads = 50;
constexpr int s_iSquadColumns = 10;
constexpr int s_iMembers = 8;
constexpr int s_iSquadEnemies = s_iSquads * s_iMembers;
constexpr float s_fSquadSpacing = 12.0f;
constexpr float s_fSquadSpeed = 2.5f;
constexpr float s_fSquadRadius = 0.5f;
constexpr float s_fSquadStep = 0.02f;
constexpr float s_fKeyTime = 2.0f;
constexpr float s_afRingRadius[2] = {2.0f, 3.5f};

KV3d SquadPost(int a_iSquad)
{
    return {6.0f + float(a_iSquad % s_iSquadColumns) * s_fSquadSpacing, 0.0f,
            6.0f + float(a_iSquad / s_iSquadColumns) * s_fSquadSpacing};
}
// Place m of key k about the frame.
KV3d SquadPlace(int a_iKey, int a_iMember)
{
    const float fAngle = (float(a_iMember) + 0.5f * float(a_iKey)) * 6.2831853f / float(s_iMembers);
    return {s_afRingRadius[a_iKey] * std::cos(fAngle), 0.0f, s_afRingRadius[a_iKey] * std::sin(fAngle)};
}

class KSquadBenchTime : public CKTime
{
public:
    KSquadBenchTime()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fSquadStep; };
        Init(nullptr);
        Start();
        Update();
    }
    ~KSquadBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

// A table of one state naming conditions 0, 1, 16 (with 17) and 38; their
// messages set the timer or the words.
class KSquadBenchTable : public CKMsgAction
{
public:
    KSquadBenchTable()
    {
        static const std::uintptr_t s_auTimer[1] = {0x3F800000u};
        static const std::uintptr_t s_auWords[2] = {1, 2};
        m_EntryCounts = {5};
        m_Entries = {{0x4D00, 1}, {0x4D01, 1}, {0x4D10, 1}, {0x4D11, 1}, {0x4D26, 1}};
        m_Responses = {{s_auTimer, 15, 1}, {s_auWords, 11, 2}, {s_auTimer, 15, 1}, {s_auWords, 11, 2},
                       {s_auWords, 11, 2}};
    }
    ~KSquadBenchTable() override
    {
        m_EntryCounts.clear();
        m_Entries.clear();
        m_Responses.clear();
    }
};

struct SSquadBenchWorld
{
    SSquadBenchWorld()
    {
        int iWindow = 0;
        m_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&iWindow) && GfxEngineStart();
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::RunSpeed] = s_fSquadSpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StopDistance] = 0.1f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StraightSpeedScale] = s_fSquadSpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::MovingSpeedScale] = s_fSquadSpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkSpeed] = s_fSquadSpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkAcceleration] = 50.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkTurnSpeed] = 10.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StraightAngle] = 0.3f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::SlowDownDistance] = 0.5f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::TargetWeight] = 1.0f;
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        for (int k = 0; k < 2; ++k)
        {
            for (int m = 0; m < s_iMembers; ++m)
                m_aoKeys[k].m_vPlaces.push_back({SquadPlace(k, m), {0.0f, 0.0f, 1.0f}, 0});
            m_aoKeys[k].m_fMinTime = m_aoKeys[k].m_fMaxTime = s_fKeyTime;
        }
        for (int s = 0; s < s_iSquads && m_bStarted; ++s)
        {
            m_vPools.push_back(std::make_unique<CKGrpPoolSquad>());
            m_vSquads.push_back(std::make_unique<CKGrpSquadEnemy>());
            m_vChoreos.push_back(std::make_unique<CKChoreography>());
            CKGrpSquadEnemy& r = *m_vSquads.back();
            CKGrpPoolSquad& rPool = *m_vPools.back();
            m_vChoreos.back()->m_u8StepCount = 2;
            r.m_vChoreographies = {m_vChoreos.back().get()};
            r.m_vChoreoKeys = {&m_aoKeys[0], &m_aoKeys[1]};
            r.m_pMsgActions = &m_oTable;
            r.m_fEngageRadius = 4.0f;
            r.m_fDisengageRadius = 8.0f;
            const KV3d vPost = SquadPost(s);
            r.m_oZone.SetFromCentre(vPost, {6.0f, 3.0f, 6.0f});
            r.m_oZone2 = r.m_oZone;
            r.m_pFrameB = GfxMatrixCreate();
            if (!r.m_pFrameB)
            {
                m_bStarted = false;
                break;
            }
            *r.m_pFrameB = GfxMatrix{{1, 0, 0}, 0, {0, 1, 0}, 0, {0, 0, 1}, 0, {vPost.x, vPost.y, vPost.z}, 0};
            for (int m = 0; m < s_iMembers; ++m)
            {
                m_vEnemies.push_back(std::make_unique<CKHkBasicEnemy>());
                CKHkBasicEnemy& rEnemy = *m_vEnemies.back();
                rEnemy.m_oAvoid.m_fRadius = s_fSquadRadius;
                rEnemy.Init(0);
                rPool.AddHook(&rEnemy);
            }
            CSSquadPool oEntry;
            oEntry.m_pPool = &rPool;
            oEntry.m_pCpnt = &m_oCpnt;
            r.m_vPools = {oEntry};
            for (int m = 0; m < s_iMembers; ++m)
                r.SpawnMember(0);
            for (IKHook* p = r.m_pFirstHook; p; p = p->m_pNextHook)
            {
                m_vLives.push_back(std::make_unique<CKHkEnemyLife>());
                m_vLives.back()->m_pHook = p;
                m_vMembers.push_back(static_cast<CKHkBasicEnemy*>(p));
            }
        }
        m_bStarted = m_bStarted && int(m_vMembers.size()) == s_iSquadEnemies;
    }
    ~SSquadBenchWorld()
    {
        for (auto& p : m_vSquads)
        {
            // Every member back to its pool (the squads were never activated).
            std::vector<IKHook*> vMembers;
            for (IKHook* pHook = p->m_pFirstHook; pHook; pHook = pHook->m_pNextHook)
                vMembers.push_back(pHook);
            for (IKHook* pHook : vMembers)
                p->ReleaseMember(pHook);
            p->m_pMsgActions = nullptr;
            p->m_vChoreographies.clear();
            p->m_vChoreoKeys.clear();
            p->Clear();
        }
        for (auto& p : m_vEnemies)
            p->Deactivate();
        if (GfxEngineGetState() == GfxEngineStateStarted)
            GfxEngineStop();
        if (GfxEngineGetState() == GfxEngineStateOpened)
            GfxEngineClose();
        GfxEngineTerm();
    }
    // Every member at its first place, every choreography at its start.
    void Restart()
    {
        for (auto& p : m_vChoreos)
            p->Play();
        for (int i = 0; i < s_iSquadEnemies; ++i)
        {
            CKHkBasicEnemy& r = *m_vMembers[std::size_t(i)];
            const KV3d vPost = SquadPost(i / s_iMembers), vPlace = SquadPlace(0, i % s_iMembers);
            r.m_pCpnt = &m_oCpnt;
            r.m_v3Position = {vPost.x + vPlace.x, 0.0f, vPost.z + vPlace.z};
            r.Restart();
            m_avLast[i] = r.m_v3Position;
        }
        m_dWalked = 0.0;
    }
    void Frame()
    {
        for (auto& p : m_vSquads)
            p->Update(&m_oTime);
        for (auto& p : m_vLives)
            p->Update(&m_oTime);
        for (int i = 0; i < s_iSquadEnemies; ++i)
        {
            CKHkBasicEnemy& r = *m_vMembers[std::size_t(i)];
            const float fX = r.m_v3Position.x - m_avLast[i].x, fZ = r.m_v3Position.z - m_avLast[i].z;
            m_dWalked += double(std::sqrt(fX * fX + fZ * fZ));
            m_avLast[i] = r.m_v3Position;
        }
    }

    bool m_bStarted = false;
    CKBasicEnemyCpnt m_oCpnt;
    CKChoreoKey m_aoKeys[2];
    KSquadBenchTable m_oTable;
    std::vector<std::unique_ptr<CKGrpPoolSquad>> m_vPools;
    std::vector<std::unique_ptr<CKGrpSquadEnemy>> m_vSquads;
    std::vector<std::unique_ptr<CKChoreography>> m_vChoreos;
    std::vector<std::unique_ptr<CKHkBasicEnemy>> m_vEnemies;
    std::vector<std::unique_ptr<CKHkEnemyLife>> m_vLives;
    std::vector<CKHkBasicEnemy*> m_vMembers;
    KV3d m_avLast[s_iSquadEnemies] = {};
    double m_dWalked = 0.0;
    KSquadBenchTime m_oTime;
};

void BM_LegacySquads(benchmark::State& a_rState)
{
    static SSquadBenchWorld s_oWorld;
    KRunBenchFrames(a_rState, s_oWorld, s_iSquadFrames, s_iSquadEnemies,
                    "the graphics library or the squads did not start");
}
BENCHMARK(BM_LegacySquads)->Unit(benchmark::kMillisecond);

// Agent i is member i % 8 of squad i / 8: its two places.
struct SSquadBenchEnds
{
    static void Get(int a_i, float* a_pStart, float* a_pGoal)
    {
        const KV3d vPost = SquadPost(a_i / s_iMembers);
        const KV3d a = SquadPlace(0, a_i % s_iMembers), b = SquadPlace(1, a_i % s_iMembers);
        a_pStart[0] = vPost.x + a.x;
        a_pStart[1] = 0.0f;
        a_pStart[2] = vPost.z + a.z;
        a_pGoal[0] = vPost.x + b.x;
        a_pGoal[1] = 0.0f;
        a_pGoal[2] = vPost.z + b.z;
    }
};
using KSquadBenchCrowd = KDetourBenchCrowd<s_iSquadEnemies, SSquadBenchEnds>;

KSquadBenchCrowd SquadBenchCrowd()
{
    const float fCell = 0.5f;
    const float fMin[3] = {-2.0f, -1.0f, -2.0f};
    const float fMax[3] = {float(s_iSquadColumns) * s_fSquadSpacing + 2.0f, 1.0f,
                           float(s_iSquads / s_iSquadColumns) * s_fSquadSpacing + 2.0f};
    return KSquadBenchCrowd::Rectangle(fMin, fMax, fCell, s_fSquadRadius, s_fSquadSpeed, s_fSquadStep);
}

void BM_DetourCrowdSquadPlaces(benchmark::State& a_rState)
{
    static KSquadBenchCrowd s_oMesh = SquadBenchCrowd();
    s_oMesh.m_bTurnBack = false;
    constexpr int iSwitch = int(s_fKeyTime / s_fSquadStep + 0.5f);
    KRunBenchFrames(a_rState, s_oMesh, s_iSquadFrames, s_iSquadEnemies,
                    "the navigation mesh or the crowd did not build",
                    [&](int f)
                    {
                        if (f > 0 && f % iSwitch == 0)
                            for (int i = 0; i < s_iSquadEnemies; ++i)
                                s_oMesh.Switch(i);
                        s_oMesh.Frame();
                    });
}
BENCHMARK(BM_DetourCrowdSquadPlaces)->Unit(benchmark::kMillisecond);
} // namespace
