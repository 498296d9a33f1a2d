// 1,000 frames of 0.02 s of 500 rolling stones and 200 push-pull blocks.
// The stones (radius 0.5) roll down 500 straight paths of 400 units falling
// at 10 degrees, laid two units apart in 25 columns, 20 rows of starts 4
// units apart along the slope; each rolls from rest with the slope term
// (9.81 x 5/7, the pull on a rolling ball) and a light drag, bouncing at
// either end, and each frame its life runs its roll: the companion's scale,
// the path step, the path cells, the speed, the trail, the node's placement
// and its turn by the distance rolled. The blocks (the mechanisms' base with
// a subclass of the benchmark's own) are held and pushed along straight
// 10-unit tracks with stops at 2, 4, 6 and 8, forward for 150 frames, then
// back for 150, and so on, with their scraping sound and path blocking.
// Everything stands in the mechanism group of a game manager, as in a
// level.
//
// Beside it, Bullet steps 500 spheres of the same radius, from the same
// starts, rolling down a triangle-mesh slope of the same angle (a 60 x 410
// grid of 10-unit cells, 492 triangles), one fixed step of 0.02 s a frame.
// The counters "rolled" give the mean distance covered on each side
// ("pushed" the blocks' mean distance). What
// differs: the stones keep to their paths and do not meet each other; the
// spheres collide with the slope and could meet, and the blocks are extra
// work on our side only. Both sides are put back at their starts before
// each run of 1,000 frames.
// pair: BM_LegacyRollingStones | BM_BulletRollingSpheres | <= 0.5 -- same starts and slope; ours adds blocks
#include "KGameplayBenchLevel.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"
#include "Legacy/Gameplay/Mechanisms/IKHkPushPull.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iStoneFrames = 1000;
constexpr float s_fStoneStep = 0.02f;
constexpr int s_iStoneColumns = 25;
constexpr int s_iStoneRows = 20;
constexpr int s_iStones = s_iStoneColumns * s_iStoneRows;
constexpr int s_iBlocks = 200;
constexpr float s_fStoneRadius = 0.5f;
constexpr float s_fStoneSpacing = 2.0f;
constexpr float s_fStoneRowSpacing = 4.0f;
constexpr float s_fSlopeRun = 400.0f;
constexpr int s_iBlockSwing = 150;
const float s_fSlopeAngle = 10.0f * 3.14159265f / 180.0f;

// Stone k: column k % 25, row k / 25; its start distance along the slope.
float StoneX(int k)
{
    return float(k % s_iStoneColumns) * s_fStoneSpacing;
}
float StoneStart(int k)
{
    return float(k / s_iStoneColumns) * s_fStoneRowSpacing + 2.0f;
}

class KStoneBenchTime : public CKTime
{
public:
    KStoneBenchTime()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fStoneStep; };
        Init(nullptr);
        Start();
        Update();
    }
    ~KStoneBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

class KStoneBenchManager : public CDefaultGameManager
{
public:
    void SetLevelObject(int a_iIndex, IKBaseClass* a_pObject) { m_apLevelObjects[a_iIndex] = a_pObject; }
};

// The block of the benchmark: the hero's side of the grab is not there.
class KBenchPushPull : public IKHkPushPull
{
public:
    void Clear() override {}
    int GetClassId() const override { return 233; }
    void OnForcedRelease() override {}
};

struct SBenchStone
{
    CKHkRollingStone m_oStone;
    CKHkMecaLife m_oLife;
    CSGLeaf m_oNode;
    CSGLeaf m_oCompanion;
    CKBoundingSphere m_oBody;
    CKSoundDictionaryID m_oSounds;
    CKLine m_oLine;
    CKFlaggedPath m_oPath;
};

struct SBenchBlock
{
    KBenchPushPull m_oBlock;
    CKHkMecaLife m_oLife;
    CSGBranch m_oNode;
    CKSpline4L m_oSpline;
    CKFlaggedPath m_oPath;
    CKSoundDictionaryID m_oSounds;
};

// The legacy side: the shared start of the core, the graphics library (the
// nodes have frames) and the life service, with no level read; a game
// manager holding the mechanism group; the stones and the blocks with their
// lives.
struct SStoneBenchWorld
{
    SStoneBenchWorld()
    {
        m_bStarted = m_oLevel.IsStarted();
        if (!m_bStarted)
            return;
        m_pManager = std::make_unique<KStoneBenchManager>();
        m_pGroup = std::make_unique<CKGrpMeca>();
        m_pManager->SetLevelObject(2, m_pGroup.get());
        oGetLegacyYellowPages()->SetGameManager(m_pManager.get());
        const float fDrop = std::tan(s_fSlopeAngle) * s_fSlopeRun;
        for (int k = 0; k < s_iStones; ++k)
        {
            m_vStones.push_back(std::make_unique<SBenchStone>());
            SBenchStone& r = *m_vStones.back();
            CKHkRollingStone& s = r.m_oStone;
            s.m_pNode = &r.m_oNode;
            s.m_pLife = &r.m_oLife;
            r.m_oLife.m_pHook = &s;
            r.m_oLife.m_u32Flags = CKHkMecaLife::FlagRunning;
            s.m_pCompanion = &r.m_oCompanion;
            s.m_pBody = &r.m_oBody;
            r.m_oSounds.Resize(4);
            s.m_pSounds = &r.m_oSounds;
            r.m_oLine.m_uSegmentCount = 1;
            r.m_oLine.m_vPoints = {{StoneX(k), 0.0f, 0.0f}, {StoneX(k), -fDrop, s_fSlopeRun}};
            r.m_oLine.m_vSegmentLengths.assign(1, 0.0f);
            r.m_oLine.m_fLength = r.m_oLine.ComputeLengths();
            r.m_oPath.m_pPath = &r.m_oLine;
            s.m_pPath = &r.m_oPath;
            s.m_u32Flags = CKHkRollingStone::FlagSlope | CKHkRollingStone::FlagDrag |
                           std::uint32_t(CKHkRollingStone::EndBounce) << CKHkRollingStone::StartEndShift |
                           std::uint32_t(CKHkRollingStone::EndBounce) << CKHkRollingStone::PathEndShift;
            s.m_fSlopeFactor = 9.81f * 5.0f / 7.0f;
            s.m_fDrag = 0.01f;
            s.m_fStartSpeed = 0.0f;
            s.m_fMaxSpeed = 50.0f;
            s.m_fRadius = s_fStoneRadius;
            s.m_fStartDistance = StoneStart(k);
        }
        for (int k = 0; k < s_iBlocks; ++k)
        {
            m_vBlocks.push_back(std::make_unique<SBenchBlock>());
            SBenchBlock& r = *m_vBlocks.back();
            const float fX = float(k) * 3.0f;
            r.m_oSpline.m_fLength = 10.0f;
            for (int i = 0; i <= 10; ++i)
                r.m_oSpline.m_vSamples.push_back({fX, 0.0f, float(i)});
            r.m_oPath.m_pPath = &r.m_oSpline;
            r.m_oPath.m_vFlagDistances = {2.0f, 4.0f, 6.0f, 8.0f};
            r.m_oPath.m_vFlagEvents = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
            r.m_oSounds.Resize(1);
            KBenchPushPull& b = r.m_oBlock;
            b.m_pNode = &r.m_oNode;
            b.m_pLife = &r.m_oLife;
            r.m_oLife.m_pHook = &b;
            r.m_oLife.m_u32Flags = CKHkMecaLife::FlagRunning;
            b.m_pPath = &r.m_oPath;
            b.m_pSpline = &r.m_oSpline;
            b.m_pScrapeSound = &r.m_oSounds;
            b.m_vForward = {0.0f, 0.0f, 1.0f};
            b.m_vUp = {0.0f, 1.0f, 0.0f};
            b.m_vBlockHalfSize = {0.5f, 0.5f, 0.5f};
            b.m_u16LevelFlags = IKHkPushPull::LevelForward | IKHkPushPull::LevelBackward;
            b.m_fPushAccel = 100.0f;
            b.m_fAutoAccel = 100.0f;
            b.m_fAutoSpeed = 5.0f;
            b.m_fPushFactor = 1.0f;
            b.m_fBoxHeight = 2.0f;
            b.m_fBoxDepth = 1.0f;
            b.m_fScrapeThreshold = 0.01f;
            b.m_fForwardTurnSpeed = b.m_fUpTurnSpeed = 10.0f;
            b.m_fStartPosition = 1.0f;
        }
    }
    ~SStoneBenchWorld()
    {
        m_vBlocks.clear();
        m_vStones.clear();
        oGetLegacyYellowPages()->SetGameManager(nullptr);
        m_pGroup.reset();
        m_pManager.reset();
    }
    // Every stone back at its start and rolling; every block at its start,
    // held.
    void Restart()
    {
        for (const auto& p : m_vStones)
        {
            p->m_oStone.OnStart();
            p->m_oStone.OnMessage(0x0901, nullptr);
        }
        m_vLast.clear();
        for (const auto& p : m_vStones)
            m_vLast.push_back(p->m_oPath.m_fCursor);
        for (const auto& p : m_vBlocks)
        {
            p->m_oBlock.ApplyLevelValues();
            p->m_oBlock.OnStart();
            p->m_oBlock.OnMessage(IKHkPushPull::MessageHold, reinterpret_cast<void*>(1));
        }
        m_iFrame = 0;
        m_dRolled = m_dPushed = 0.0;
    }
    void Frame()
    {
        m_oTime.Update();
        for (std::size_t i = 0; i < m_vStones.size(); ++i)
        {
            SBenchStone& r = *m_vStones[i];
            r.m_oLife.Update(&m_oTime);
            m_dRolled += double(std::fabs(r.m_oPath.m_fCursor - m_vLast[i]));
            m_vLast[i] = r.m_oPath.m_fCursor;
        }
        float fPush = (m_iFrame / s_iBlockSwing) % 2 == 0 ? 20.0f : -20.0f;
        for (const auto& p : m_vBlocks)
        {
            const float fBefore = p->m_oBlock.m_fPosition;
            p->m_oBlock.OnMessage(IKHkPushPull::MessagePush, &fPush);
            p->m_oLife.Update(&m_oTime);
            m_dPushed += double(std::fabs(p->m_oBlock.m_fPosition - fBefore));
        }
        ++m_iFrame;
    }

    // First made, last gone: the nodes need the graphics library.
    KGameplayBenchLevel m_oLevel;
    bool m_bStarted = false;
    std::unique_ptr<KStoneBenchManager> m_pManager;
    std::unique_ptr<CKGrpMeca> m_pGroup;
    std::vector<std::unique_ptr<SBenchStone>> m_vStones;
    std::vector<std::unique_ptr<SBenchBlock>> m_vBlocks;
    std::vector<float> m_vLast;
    int m_iFrame = 0;
    double m_dRolled = 0.0;
    double m_dPushed = 0.0;
    KStoneBenchTime m_oTime;
};

void BM_LegacyRollingStones(benchmark::State& a_rState)
{
    // A world of its own per call: the core and the graphics library are
    // the process's, and another benchmark may start them after this one.
    SStoneBenchWorld oWorld;
    if (!oWorld.m_bStarted)
    {
        a_rState.SkipWithError("the graphics library did not start");
        return;
    }
    double dRolled = 0.0, dPushed = 0.0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        oWorld.Restart();
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iStoneFrames; ++f)
            oWorld.Frame();
        dRolled = oWorld.m_dRolled;
        dPushed = oWorld.m_dPushed;
    }
    a_rState.counters["rolled"] = dRolled / s_iStones;
    a_rState.counters["pushed"] = dPushed / s_iBlocks;
}
BENCHMARK(BM_LegacyRollingStones)->Unit(benchmark::kMillisecond);

// The slope: a grid of 10-unit cells over x in [-5, 55] and z in [-5,
// 405], falling at the stones' angle along +z.
struct SBulletSlope
{
    SBulletSlope()
    {
        constexpr int iCellsX = 6, iCellsZ = 41;
        const float fTan = std::tan(s_fSlopeAngle);
        for (int j = 0; j <= iCellsZ; ++j)
            for (int i = 0; i <= iCellsX; ++i)
            {
                const float fZ = -5.0f + 10.0f * float(j);
                m_vVertices.push_back({-5.0f + 10.0f * float(i), -fZ * fTan, fZ});
            }
        for (int j = 0; j < iCellsZ; ++j)
            for (int i = 0; i < iCellsX; ++i)
            {
                const int a = j * (iCellsX + 1) + i, b = a + 1, c = a + iCellsX + 1, d = c + 1;
                m_vIndices.insert(m_vIndices.end(), {a, c, b, b, c, d});
            }
        m_pMesh = std::make_unique<btTriangleIndexVertexArray>(int(m_vIndices.size() / 3), m_vIndices.data(),
                                                               3 * int(sizeof(int)), int(m_vVertices.size()),
                                                               &m_vVertices[0][0], 3 * int(sizeof(float)));
        m_pShape = std::make_unique<btBvhTriangleMeshShape>(m_pMesh.get(), true);
    }
    std::vector<std::array<float, 3>> m_vVertices;
    std::vector<int> m_vIndices;
    std::unique_ptr<btTriangleIndexVertexArray> m_pMesh;
    std::unique_ptr<btBvhTriangleMeshShape> m_pShape;
    btSphereShape m_oSphere{s_fStoneRadius};
};

// One run's world: the slope as a static body and the spheres at their
// starts, at rest on the slope.
struct SBulletRun
{
    explicit SBulletRun(SBulletSlope& a_rSlope)
        : m_oDispatcher(&m_oConfig), m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfig)
    {
        m_oWorld.setGravity({0.0f, -9.81f, 0.0f});
        btRigidBody::btRigidBodyConstructionInfo oGround(0.0f, nullptr, a_rSlope.m_pShape.get());
        oGround.m_friction = 0.5f;
        m_pGround = std::make_unique<btRigidBody>(oGround);
        m_oWorld.addRigidBody(m_pGround.get());
        btVector3 vInertia;
        a_rSlope.m_oSphere.calculateLocalInertia(1.0f, vInertia);
        const btVector3 vNormal(0.0f, std::cos(s_fSlopeAngle), std::sin(s_fSlopeAngle));
        for (int k = 0; k < s_iStones; ++k)
        {
            btRigidBody::btRigidBodyConstructionInfo o(1.0f, nullptr, &a_rSlope.m_oSphere, vInertia);
            o.m_friction = 0.5f;
            const float d = StoneStart(k);
            const btVector3 vOn(StoneX(k), -d * std::sin(s_fSlopeAngle), d * std::cos(s_fSlopeAngle));
            o.m_startWorldTransform.setIdentity();
            o.m_startWorldTransform.setOrigin(vOn + vNormal * (s_fStoneRadius + 0.001f));
            m_vBodies.push_back(std::make_unique<btRigidBody>(o));
            m_oWorld.addRigidBody(m_vBodies.back().get());
            m_vLast.push_back(m_vBodies.back()->getWorldTransform().getOrigin());
        }
    }
    ~SBulletRun()
    {
        for (const auto& p : m_vBodies)
            m_oWorld.removeRigidBody(p.get());
        m_oWorld.removeRigidBody(m_pGround.get());
    }
    void Frame()
    {
        m_oWorld.stepSimulation(s_fStoneStep, 1, s_fStoneStep);
        for (std::size_t i = 0; i < m_vBodies.size(); ++i)
        {
            const btVector3& v = m_vBodies[i]->getWorldTransform().getOrigin();
            m_dRolled += double(v.distance(m_vLast[i]));
            m_vLast[i] = v;
        }
    }

    btDefaultCollisionConfiguration m_oConfig;
    btCollisionDispatcher m_oDispatcher;
    btDbvtBroadphase m_oBroadphase;
    btSequentialImpulseConstraintSolver m_oSolver;
    btDiscreteDynamicsWorld m_oWorld;
    std::unique_ptr<btRigidBody> m_pGround;
    std::vector<std::unique_ptr<btRigidBody>> m_vBodies;
    std::vector<btVector3> m_vLast;
    double m_dRolled = 0.0;
};

void BM_BulletRollingSpheres(benchmark::State& a_rState)
{
    static SBulletSlope s_oSlope;
    double dRolled = 0.0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        auto pRun = std::make_unique<SBulletRun>(s_oSlope);
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iStoneFrames; ++f)
            pRun->Frame();
        dRolled = pRun->m_dRolled;
        a_rState.PauseTiming();
        pRun.reset();
        a_rState.ResumeTiming();
    }
    a_rState.counters["rolled"] = dRolled / s_iStones;
}
BENCHMARK(BM_BulletRollingSpheres)->Unit(benchmark::kMillisecond);
} // namespace
