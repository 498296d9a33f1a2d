// 1,000 frames of 500 basic enemies walking to their squad places: 250
// parallel straight lanes of 20 units along +z, three units apart, each
// walked by two enemies from either end, the squad place of each its far
// end and, once it is there, its start again. Each frame of 0.02 s the
// avoidance service sums the pushes of its registered enemies (it holds at
// most 200), then each enemy's life runs its step: the state choice, the
// guard state's steering toward its place (the kind's walk, 2.5 units a
// second, eased within half a unit of the place), the settling
// on the ground (none here), the node and the animation request.
//
// Beside it, DetourCrowd moves 500 agents on a flat navigation mesh (one
// polygon over the same ground) between the same places, same radius and
// speed, with its stock update. The counters "walked" give the mean
// distance covered on each side.
// pair: BM_LegacyBasicEnemies | BM_DetourCrowdEnemyPlaces | <= 1 -- same places and speed; ours steers
// by the enemy steering step
#include "KBenchFrameRuns.h"
#include "KDetourBenchCrowd.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/CKHkBasicEnemy.h"
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iEnemyFrames = 1000;
constexpr int s_iEnemyLanes = 250;
constexpr int s_iEnemies = 2 * s_iEnemyLanes;
constexpr float s_fEnemyLength = 20.0f;
constexpr float s_fEnemySpacing = 3.0f;
constexpr float s_fEnemySpeed = 2.5f;
constexpr float s_fEnemyRadius = 0.75f;
constexpr float s_fEnemyStep = 0.02f;

float EnemyX(int a_i)
{
    return 1.5f + float(a_i / 2) * s_fEnemySpacing + float(a_i & 1) * 0.5f * s_fEnemySpacing;
}
float EnemyStartZ(int a_i)
{
    return (a_i & 1) ? s_fEnemyLength : 0.0f;
}

class KEnemyBenchTime : public CKTime
{
public:
    KEnemyBenchTime()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fEnemyStep; };
        Init(nullptr);
        Start();
        Update();
    }
    ~KEnemyBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

struct SEnemyBenchWorld
{
    SEnemyBenchWorld()
    {
        m_pAvoidance = dynamic_cast<CKSrvAvoidance*>(oGetLegacyFactory()->Create(1, CKSrvAvoidance::ClassId));
        m_bStarted = m_pAvoidance && m_pAvoidance->Init() == 1;
        m_oCpnt.m_u8MaxHitPoints = 3;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::RunSpeed] = s_fEnemySpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StopDistance] = 0.1f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StraightSpeedScale] = s_fEnemySpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::MovingSpeedScale] = s_fEnemySpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkSpeed] = s_fEnemySpeed;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkAcceleration] = 50.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::WalkTurnSpeed] = 10.0f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::StraightAngle] = 0.3f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::SlowDownDistance] = 0.5f;
        m_oCpnt.m_afMoveTuning[CSEnemyMove::TargetWeight] = 1.0f;
        m_oCpnt.m_oMove.m_pTuning = m_oCpnt.m_afMoveTuning;
        for (int i = 0; i < s_iEnemies; ++i)
        {
            m_vEnemies.push_back(std::make_unique<CKHkBasicEnemy>());
            m_vLives.push_back(std::make_unique<CKHkEnemyLife>());
            CKHkBasicEnemy& r = *m_vEnemies.back();
            r.m_pCpnt = &m_oCpnt;
            r.m_oAvoid.m_fRadius = s_fEnemyRadius;
            r.Init(0);
            m_vLives.back()->m_pHook = &r;
        }
    }
    ~SEnemyBenchWorld()
    {
        for (auto& p : m_vEnemies)
            p->Deactivate();
        if (m_pAvoidance)
        {
            oGetLegacyYellowPages()->SetAvoidanceService(nullptr);
            oGetLegacyFactory()->Destroy(m_pAvoidance);
        }
    }
    void Restart()
    {
        for (int i = 0; i < s_iEnemies; ++i)
        {
            CKHkBasicEnemy& r = *m_vEnemies[std::size_t(i)];
            r.Deactivate();
            r.m_v3Position = {EnemyX(i), 0.0f, EnemyStartZ(i)};
            r.m_oSquadSlot.m_v3Place = {EnemyX(i), 0.0f, s_fEnemyLength - EnemyStartZ(i)};
            r.m_oSquadSlot.m_v3Face = r.m_oSquadSlot.m_v3Place;
            r.Restart();
            m_avLast[i] = r.m_v3Position;
        }
        m_dWalked = 0.0;
    }
    void Frame()
    {
        m_pAvoidance->Update(&m_oTime);
        for (auto& p : m_vLives)
            p->Update(&m_oTime);
        for (int i = 0; i < s_iEnemies; ++i)
        {
            CKHkBasicEnemy& r = *m_vEnemies[std::size_t(i)];
            const float fX = r.m_v3Position.x - m_avLast[i].x, fZ = r.m_v3Position.z - m_avLast[i].z;
            m_dWalked += double(std::sqrt(fX * fX + fZ * fZ));
            m_avLast[i] = r.m_v3Position;
            const float fDz = r.m_oSquadSlot.m_v3Place.z - r.m_v3Position.z;
            if (std::fabs(fDz) < 0.25f)
                r.m_oSquadSlot.m_v3Place.z = s_fEnemyLength - r.m_oSquadSlot.m_v3Place.z;
        }
    }

    bool m_bStarted = false;
    CKSrvAvoidance* m_pAvoidance = nullptr;
    CKBasicEnemyCpnt m_oCpnt;
    std::vector<std::unique_ptr<CKHkBasicEnemy>> m_vEnemies;
    std::vector<std::unique_ptr<CKHkEnemyLife>> m_vLives;
    KV3d m_avLast[s_iEnemies] = {};
    double m_dWalked = 0.0;
    KEnemyBenchTime m_oTime;
};

void BM_LegacyBasicEnemies(benchmark::State& a_rState)
{
    static SEnemyBenchWorld s_oWorld;
    KRunBenchFrames(a_rState, s_oWorld, s_iEnemyFrames, s_iEnemies, "the avoidance service did not start");
}
BENCHMARK(BM_LegacyBasicEnemies)->Unit(benchmark::kMillisecond);

struct SEnemyBenchEnds
{
    static void Get(int a_i, float* a_pStart, float* a_pGoal)
    {
        a_pStart[0] = a_pGoal[0] = EnemyX(a_i);
        a_pStart[1] = a_pGoal[1] = 0.0f;
        a_pStart[2] = EnemyStartZ(a_i);
        a_pGoal[2] = s_fEnemyLength - EnemyStartZ(a_i);
    }
};
using KEnemyBenchCrowd = KDetourBenchCrowd<s_iEnemies, SEnemyBenchEnds>;

KEnemyBenchCrowd EnemyBenchCrowd()
{
    const float fCell = 0.5f;
    const float fMin[3] = {-5.0f, -1.0f, -5.0f};
    const float fMax[3] = {float(s_iEnemyLanes) * s_fEnemySpacing + 5.0f, 1.0f, s_fEnemyLength + 5.0f};
    return KEnemyBenchCrowd::Rectangle(fMin, fMax, fCell, s_fEnemyRadius, s_fEnemySpeed, s_fEnemyStep);
}

void BM_DetourCrowdEnemyPlaces(benchmark::State& a_rState)
{
    static KEnemyBenchCrowd s_oMesh = EnemyBenchCrowd();
    KRunBenchFrames(a_rState, s_oMesh, s_iEnemyFrames, s_iEnemies, "the navigation mesh or the crowd did not build");
}
BENCHMARK(BM_DetourCrowdEnemyPlaces)->Unit(benchmark::kMillisecond);
} // namespace
