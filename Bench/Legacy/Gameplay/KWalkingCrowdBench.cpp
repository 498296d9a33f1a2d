// 1,000 frames of 200 walking characters with avoidance: 100 parallel
// straight paths of 20 units along +z, two units apart, each walked by two
// characters from either end (one on the path, one on its reverse), turning
// round at the ends, at 2.5 units a second, avoidance radius 0.75 (reach 3:
// every character has neighbours on the paths beside it, and meets the one
// coming the other way in the middle). Each frame of 0.02 s the avoidance
// service sums the pushes of every pair within reach, then each character's
// life runs its walk: the state machine, the path step, the side step the
// push asks for, the placement of its node and its animation request; the
// node's world matrix is then taken from its model matrix (as the graphics
// frame would leave it for the service's next look).
//
// Beside it, DetourCrowd moves 200 agents on a flat navigation mesh (one
// polygon over the same ground) from the same starts to the same ends and
// back, same radius and speed, neighbours within the same reach, with its
// stock update (turn anticipation, visibility and topology optimisation,
// obstacle avoidance, separation). The counters "walked" give the mean
// distance covered on each side (the agents slow down to arrive at each end
// before turning, the characters turn on the spot). What differs: the
// characters keep to their paths and only step aside; the agents steer
// freely on the mesh.
// Characters and agents are put back at their starts before each run of
// 1,000 frames.
// pair: BM_LegacyWalkingCrowd | BM_DetourCrowdAgents | <= 0.5 -- same starts, ends and reach; ours walks paths
#include "KBenchFrameRuns.h"
#include "KDetourBenchCrowd.h"
#include "KGameplayBenchLevel.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Characters/CKHkWalkingCharacter.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"
#include "Tools/LegacyRecords/oLegacyCharacterRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iCrowdFrames = 1000;
constexpr int s_iCrowdPaths = 100;
constexpr int s_iCrowdWalkers = 2 * s_iCrowdPaths;
constexpr float s_fCrowdLength = 20.0f;
constexpr float s_fCrowdSpacing = 3.0f;
constexpr float s_fCrowdSpeed = 2.5f;
constexpr float s_fCrowdRadius = 0.75f;
constexpr float s_fCrowdStep = 0.02f;

// Walker k walks path k; odd walkers start at the far end, on paths half
// the spacing over from the even ones.
float CrowdX(int a_iWalker) { return float(a_iWalker / 2) * s_fCrowdSpacing + float(a_iWalker & 1) * 0.5f * s_fCrowdSpacing; }
float CrowdStartZ(int a_iWalker) { return (a_iWalker & 1) ? s_fCrowdLength : 0.0f; }

class KCrowdBenchTime : public CKTime
{
public:
    KCrowdBenchTime()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fCrowdStep; };
        Init(nullptr);
        Start();
        Update();
    }
    ~KCrowdBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

// The legacy side: the level of walkers, their lives, leaves, flagged paths
// and lines read (the graphics library started, a life service), and the
// avoidance service.
struct SCrowdBenchWorld
{
    SCrowdBenchWorld()
    {
        m_bStarted = Load();
        m_pAvoidance = dynamic_cast<CKSrvAvoidance*>(oGetLegacyFactory()->Create(1, CKSrvAvoidance::ClassId));
        m_bStarted = m_bStarted && m_pAvoidance && m_pAvoidance->Init() == 1;
        for (int i = 0; m_bStarted && i < s_iCrowdWalkers; ++i)
        {
            m_apWalkers[i] = m_oLevel.Object<CKHkWalkingCharacter>(oLegacyRef(2, 196, i));
            m_bStarted = m_apWalkers[i] && m_apWalkers[i]->m_pLife && m_apWalkers[i]->m_pNode;
        }
    }
    ~SCrowdBenchWorld()
    {
        if (m_pAvoidance)
        {
            for (CKHkWalkingCharacter* p : m_apWalkers)
                if (p)
                    p->StopWalk();
            oGetLegacyYellowPages()->SetAvoidanceService(nullptr);
            oGetLegacyFactory()->Destroy(m_pAvoidance);
        }
    }
    bool Load()
    {
        oSLegacyClassRecords oWalkers{2, 196, s_iCrowdWalkers, 1, 0, {}};
        oSLegacyClassRecords oLives{3, 126, s_iCrowdWalkers, 1, 0, {}};
        oSLegacyClassRecords oLeaves{11, 8, s_iCrowdWalkers, 2, 0, {}};
        oSLegacyClassRecords oPaths{12, 23, s_iCrowdWalkers, 1, 0, {}};
        oSLegacyClassRecords oLines{12, 30, s_iCrowdWalkers, 1, 0, {}};
        for (int i = 0; i < s_iCrowdWalkers; ++i)
        {
            const std::uint32_t u = std::uint32_t(i);
            oSLegacyWalkingCharacterRecord o;
            o.m_oHook = {oLegacyNoRef, 0, oLegacyRef(3, 126, u), oLegacyRef(11, 8, u)};
            o.m_afTuning = {9.0f, s_fCrowdSpeed, 1000.0f, 0.0f, 0.5f, 8.0f, 1.0f, 0.5f};
            o.m_uPath = oLegacyRef(12, 23, u);
            o.m_auAvoidanceWords = {11, 12, 13};
            o.m_fAvoidanceRadius = s_fCrowdRadius;
            o.m_uReturning = 1;
            oWalkers.m_vObjects.push_back(oLegacyWalkingCharacterData(o));
            oLives.m_vObjects.push_back(oLegacyHookLifeData(oLegacyRef(2, 196, u), oLegacyNoRef, 0));
            oSLegacyLeafRecord oLeaf;
            oLeaves.m_vObjects.push_back(oLegacyLeafData(oLeaf));
            oPaths.m_vObjects.push_back(oLegacyFlaggedPathData(oLegacyRef(12, 30, u), 0.0f, {}));
            const float fX = CrowdX(i);
            const float fFrom = CrowdStartZ(i);
            oLines.m_vObjects.push_back(oLegacyLineData({{fX, 0.0f, fFrom}, {fX, 0.0f, s_fCrowdLength - fFrom}}));
        }
        return m_oLevel.Load({oWalkers, oLives, oLeaves, oPaths, oLines});
    }
    // Every walker back at its start, walking, in the avoidance service.
    void Restart()
    {
        for (CKHkWalkingCharacter* p : m_apWalkers)
        {
            p->m_pLife->Stop();
            p->m_pLife->Start();
            p->m_pNode->GetFrame()->m_oWorld = p->m_pNode->GetFrame()->m_oModel;
        }
        for (int i = 0; i < s_iCrowdWalkers; ++i)
            m_avLast[i] = m_apWalkers[i]->m_v3Position;
        m_dWalked = 0.0;
    }
    void Frame()
    {
        m_pAvoidance->Update(&m_oTime);
        for (CKHkWalkingCharacter* p : m_apWalkers)
            p->m_pLife->Update(&m_oTime);
        for (int i = 0; i < s_iCrowdWalkers; ++i)
        {
            CKHkWalkingCharacter* p = m_apWalkers[i];
            GfxFrame* pFrame = p->m_pNode->GetFrame();
            pFrame->m_oWorld = pFrame->m_oModel;
            const float fX = p->m_v3Position.x - m_avLast[i].x;
            const float fZ = p->m_v3Position.z - m_avLast[i].z;
            m_dWalked += double(std::sqrt(fX * fX + fZ * fZ));
            m_avLast[i] = p->m_v3Position;
        }
    }

    KGameplayBenchLevel m_oLevel;
    bool m_bStarted = false;
    CKSrvAvoidance* m_pAvoidance = nullptr;
    CKHkWalkingCharacter* m_apWalkers[s_iCrowdWalkers] = {};
    KV3d m_avLast[s_iCrowdWalkers] = {};
    double m_dWalked = 0.0;
    KCrowdBenchTime m_oTime;
};

void BM_LegacyWalkingCrowd(benchmark::State& a_rState)
{
    static SCrowdBenchWorld s_oWorld;
    KRunBenchFrames(a_rState, s_oWorld, s_iCrowdFrames, s_iCrowdWalkers, "the walkers' level did not load");
}
BENCHMARK(BM_LegacyWalkingCrowd)->Unit(benchmark::kMillisecond);

// Walker k's ends as the crowd takes them: its start and the far end.
struct SCrowdBenchEnds
{
    static void Get(int a_iWalker, float* a_pStart, float* a_pGoal)
    {
        a_pStart[0] = a_pGoal[0] = CrowdX(a_iWalker);
        a_pStart[1] = a_pGoal[1] = 0.0f;
        a_pStart[2] = CrowdStartZ(a_iWalker);
        a_pGoal[2] = s_fCrowdLength - CrowdStartZ(a_iWalker);
    }
};
using KCrowdBenchCrowd = KDetourBenchCrowd<s_iCrowdWalkers, SCrowdBenchEnds>;

// A navigation mesh of one square polygon over the paths' ground.
KCrowdBenchCrowd CrowdBenchCrowd()
{
    const float fCell = 0.5f;
    const float fMin[3] = {-5.0f, -1.0f, -5.0f};
    const float fMax[3] = {float(s_iCrowdPaths) * s_fCrowdSpacing + 5.0f, 1.0f, s_fCrowdLength + 5.0f};
    return KCrowdBenchCrowd::Rectangle(fMin, fMax, fCell, s_fCrowdRadius, s_fCrowdSpeed, s_fCrowdStep);
}

void BM_DetourCrowdAgents(benchmark::State& a_rState)
{
    static KCrowdBenchCrowd s_oMesh = CrowdBenchCrowd();
    KRunBenchFrames(a_rState, s_oMesh, s_iCrowdFrames, s_iCrowdWalkers,
                    "the navigation mesh or the crowd did not build");
}
BENCHMARK(BM_DetourCrowdAgents)->Unit(benchmark::kMillisecond);
} // namespace
