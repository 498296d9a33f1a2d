// 1,000 frames of 0.02 s of 200 sliding heroes on a slope of 10,000
// triangles. The slope falls towards +x at 10 degrees over 400 x 200 units
// (a grid of 100 x 50 cells of 4 units, two triangles a cell), stored as a
// level stores its grounds: 100 grounds of 100 triangles (10 x 5 cells),
// ten to a mesh kluster with its box. The heroes start at rest on it, 20
// across (4 units apart) and 10 down (8 units apart) near its top; each
// frame every hero takes its free slide step (path mode 0, no path):
// gravity along the slope, drag, the top speed, the sweep against the
// moving objects and the grounds, the ground snap and the commit.
//
// Beside it, Bullet steps 200 spheres of the heroes' radius (0.4, mass 1)
// from the same starts on a BVH triangle mesh of the same 10,000 triangles,
// one fixed step of 0.02 s a frame, with a damping that caps their speed
// near the heroes' top speed. The counters "slid" give the mean distance
// covered downhill on each side. What differs: the spheres roll and meet
// each other; the heroes slide and do not meet. Both sides are put back at
// their starts before each run of 1,000 frames.
// pair: BM_HeroSlides | BM_BulletSlidingSpheres | <= 1.0 -- same slope, starts and radius
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iSlideFrames = 1000;
constexpr float s_fSlideStep = 0.02f;
constexpr int s_iSliders = 200;
constexpr int s_iSliderColumns = 20;
constexpr float s_fSliderRadius = 0.4f;
constexpr float s_fSliderTopSpeed = 6.0f;
constexpr int s_iCellsX = 100;
constexpr int s_iCellsZ = 50;
constexpr float s_fCell = 4.0f;
constexpr int s_iPatchX = 10;
constexpr int s_iPatchZ = 5;
const float s_fSlideDrop = std::tan(10.0f * 3.14159265f / 180.0f);

float SlopeHeight(float a_fX)
{
    return -s_fSlideDrop * a_fX;
}
float CellX(int i)
{
    return float(i) * s_fCell;
}
float CellZ(int j)
{
    return float(j) * s_fCell - 0.5f * float(s_iCellsZ) * s_fCell;
}
// Slider k: column k % 20 across, row k / 20 down the slope.
void SliderStart(int a_iSlider, float& a_rX, float& a_rZ)
{
    a_rX = 8.0f + float(a_iSlider / s_iSliderColumns) * 8.0f;
    a_rZ = (float(a_iSlider % s_iSliderColumns) - 9.5f) * 4.0f;
}

// The triangles of cells [i0, i1) x [j0, j1), facing up, as the vertex
// grid of those cells.
oSLegacyMesh SlopePatch(int a_iX0, int a_iZ0)
{
    oSLegacyMesh o;
    for (int i = 0; i <= s_iPatchX; ++i)
        for (int j = 0; j <= s_iPatchZ; ++j)
        {
            const float x = CellX(a_iX0 + i);
            o.m_vVertices.push_back({x, SlopeHeight(x), CellZ(a_iZ0 + j)});
        }
    const auto V = [](int i, int j) { return std::uint16_t(i * (s_iPatchZ + 1) + j); };
    for (int i = 0; i < s_iPatchX; ++i)
        for (int j = 0; j < s_iPatchZ; ++j)
        {
            o.m_vTriangles.push_back({V(i, j), V(i, j + 1), V(i + 1, j)});
            o.m_vTriangles.push_back({V(i + 1, j + 1), V(i + 1, j), V(i, j + 1)});
        }
    return o;
}

class KSlideBenchTime : public CKTime
{
public:
    KSlideBenchTime()
    {
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return s_fSlideStep; };
        Init(nullptr);
        Start();
        Update();
    }
    ~KSlideBenchTime() override { KGetLegacyGameLayer().m_pfnFrameTime = nullptr; }
};

// The legacy side: the slope's grounds and klusters read into the
// collision service, 200 first heroes sliding.
struct SSlideBenchWorld
{
    SSlideBenchWorld()
    {
        oRestoreLegacyCore();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oLevel);
        m_pCollision = dynamic_cast<CKSrvCollision*>(oGetLegacyFactory()->Create(1, 2));
        if (!m_pCollision)
            return;
        pPages->SetCollisionService(m_pCollision);
        m_pLoader = std::make_unique<CKLoadingManager>();
        pPages->SetCurrentLoadingManager(m_pLoader.get());
        constexpr int iPatchesX = s_iCellsX / s_iPatchX, iPatchesZ = s_iCellsZ / s_iPatchZ;
        oSLegacyClassRecords oGrounds{12, 18, 0, 1, 0, {}};
        oSLegacyClassRecords oKlusters{12, 66, 0, 2, 0, {}};
        for (int p = 0; p < iPatchesX; ++p)
        {
            std::vector<std::uint32_t> vGrounds;
            for (int q = 0; q < iPatchesZ; ++q)
            {
                vGrounds.push_back(oLegacyRef(12, 18, std::uint32_t(oGrounds.m_vObjects.size())));
                oGrounds.m_vObjects.push_back(oLegacyGroundData(SlopePatch(p * s_iPatchX, q * s_iPatchZ)));
            }
            oSLegacyBox oBox;
            oBox.m_aMin[0] = CellX(p * s_iPatchX) - 1.0f;
            oBox.m_aMax[0] = CellX((p + 1) * s_iPatchX) + 1.0f;
            oBox.m_aMin[1] = SlopeHeight(oBox.m_aMax[0]) - 50.0f;
            oBox.m_aMax[1] = SlopeHeight(oBox.m_aMin[0]) + 50.0f;
            oBox.m_aMin[2] = CellZ(0) - 1.0f;
            oBox.m_aMax[2] = CellZ(s_iCellsZ) + 1.0f;
            const std::uint32_t uNext =
                p + 1 < iPatchesX ? oLegacyRef(12, 66, std::uint32_t(p + 1)) : oLegacyNoRef;
            oKlusters.m_vObjects.push_back(oLegacyMeshKlusterData(oBox, vGrounds, {}, {}, uNext));
        }
        oGrounds.m_uCapacity = std::uint16_t(oGrounds.m_vObjects.size());
        oKlusters.m_uCapacity = std::uint16_t(oKlusters.m_vObjects.size());
        const std::vector<std::uint8_t> vFile = oBuildLegacyLevelFile(1, 0, {oGrounds, oKlusters});
        CFileInMem oRecord;
        CKFileMem oFile;
        oRecord.Init(int(vFile.size()), 16);
        std::memcpy(oRecord.m_pData, vFile.data(), vFile.size());
        oRecord.m_iUsed = int(vFile.size());
        oFile.Open(&oRecord, 0, 0);
        if (m_pLoader->ImportLevelFile(&oFile, 1) != 1)
            return;
        m_oLevel.m_vSectors[0].m_pFirst = m_pLoader->ResolveObjectRef(oLegacyRef(12, 66));
        m_oLevel.m_uFlags = IKLevelSectors::GroundsChanged;
        m_pCollision->UpdateKlusters();
        m_oLevel.m_uFlags = 0;
        for (int i = 0; i < s_iSliders; ++i)
        {
            auto* pHero = dynamic_cast<CKHkTorvik*>(oGetLegacyFactory()->Create(2, CKHkTorvik::ClassId));
            if (!pHero)
                return;
            m_apHero[i] = pHero;
            IKHkTrio& h = *pHero;
            h.m_pTime = &m_oTime;
            h.m_u8Control = 7u << 1;
            h.m_fStepHeight = 0.5f;
            h.m_fCollisionHeight = h.m_fFrameHeight = 2.0f;
            h.m_fCollisionRadius = s_fSliderRadius;
            h.m_fUpRate = h.m_fForwardRate = 100.0f;
            float* s = h.m_afSlide;
            s[IKHkTrio::SlideGravity] = -20.0f;
            s[IKHkTrio::SlopeMaxNormalY] = 0.3f;
            s[IKHkTrio::SnapDistance] = 0.3f;
            s[IKHkTrio::SlideDrag] = 0.1f;
            s[IKHkTrio::SlideMaxSpeed] = s_fSliderTopSpeed;
            s[IKHkTrio::StickMaxSpeed] = s_fSliderTopSpeed;
            h.m_oSteerDir.m_fSpeed = 100.0f;
        }
        m_bStarted = true;
    }
    ~SSlideBenchWorld()
    {
        for (IKHkTrio* p : m_apHero)
            if (p)
            {
                p->Clear();
                oGetLegacyFactory()->Destroy(p);
            }
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
        pPages->SetCurrentLoadingManager(nullptr);
        m_pLoader.reset();
        if (m_pCollision)
            oGetLegacyFactory()->Destroy(m_pCollision);
    }
    // Every hero at rest at its start, on the slope, facing downhill.
    void Restart()
    {
        for (int i = 0; i < s_iSliders; ++i)
        {
            IKHkTrio& h = *m_apHero[i];
            float x = 0.0f, z = 0.0f;
            SliderStart(i, x, z);
            h.m_vFacing = {1.0f, 0.0f, 0.0f};
            h.m_fSpeed = 0.0f;
            h.SetAirState(0);
            h.BeginSlide();
            h.m_vBodyPos = h.m_vLastGoodPos = h.m_vPosition = {x, SlopeHeight(x) + 0.01f, z};
            h.m_vPrevBodyPos = h.m_vBodyPos;
            h.m_vBodyVel = h.m_vPrevBodyVel = KV3d{};
            h.m_vBodyGroundNormal = h.m_vContactNormal = {s_fSlideDrop, 1.0f, 0.0f};
            h.m_bOnGround = 1;
            h.m_fMinPathSpeed = 0.0f;
            h.m_oGround = CSGroundContact{};
        }
    }
    void Frame()
    {
        m_oTime.Update();
        for (IKHkTrio* p : m_apHero)
            p->SlideStep();
    }
    double Slid() const
    {
        double d = 0.0;
        for (int i = 0; i < s_iSliders; ++i)
        {
            float x = 0.0f, z = 0.0f;
            SliderStart(i, x, z);
            d += double(m_apHero[i]->m_vBodyPos.x - x);
        }
        return d / s_iSliders;
    }

    bool m_bStarted = false;
    std::unique_ptr<CKLoadingManager> m_pLoader;
    KLevelSectorTable m_oLevel;
    CKSrvCollision* m_pCollision = nullptr;
    IKHkTrio* m_apHero[s_iSliders] = {};
    KSlideBenchTime m_oTime;
};

void BM_HeroSlides(benchmark::State& a_rState)
{
    static SSlideBenchWorld s_oWorld;
    if (!s_oWorld.m_bStarted)
    {
        a_rState.SkipWithError("the slope or the heroes did not load");
        return;
    }
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        s_oWorld.Restart();
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iSlideFrames; ++f)
            s_oWorld.Frame();
    }
    a_rState.counters["slid"] = s_oWorld.Slid();
}
BENCHMARK(BM_HeroSlides)->Unit(benchmark::kMillisecond);

// Bullet's side: the same triangles in one BVH mesh, 200 spheres.
struct SBulletSlideWorld
{
    SBulletSlideWorld()
        : m_oDispatcher(&m_oConfig), m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfig),
          m_oSphere(s_fSliderRadius)
    {
        m_oWorld.setGravity(btVector3(0.0f, -20.0f, 0.0f));
        const auto Vertex = [](int i, int j) {
            const float x = CellX(i);
            return btVector3(x, SlopeHeight(x), CellZ(j));
        };
        for (int i = 0; i < s_iCellsX; ++i)
            for (int j = 0; j < s_iCellsZ; ++j)
            {
                m_oMesh.addTriangle(Vertex(i, j), Vertex(i, j + 1), Vertex(i + 1, j));
                m_oMesh.addTriangle(Vertex(i + 1, j + 1), Vertex(i + 1, j), Vertex(i, j + 1));
            }
        m_pSlope = std::make_unique<btBvhTriangleMeshShape>(&m_oMesh, true);
        m_pGround = std::make_unique<btRigidBody>(0.0f, nullptr, m_pSlope.get());
        m_oWorld.addRigidBody(m_pGround.get());
        btVector3 vInertia;
        m_oSphere.calculateLocalInertia(1.0f, vInertia);
        for (int i = 0; i < s_iSliders; ++i)
        {
            btRigidBody::btRigidBodyConstructionInfo oInfo(1.0f, nullptr, &m_oSphere, vInertia);
            // Damping that holds the speed near the heroes' top speed on
            // this slope.
            oInfo.m_linearDamping = 0.4f;
            m_apBody[i] = std::make_unique<btRigidBody>(oInfo);
            m_apBody[i]->setActivationState(DISABLE_DEACTIVATION);
            m_oWorld.addRigidBody(m_apBody[i].get());
        }
    }
    ~SBulletSlideWorld()
    {
        for (auto& p : m_apBody)
            m_oWorld.removeRigidBody(p.get());
        m_oWorld.removeRigidBody(m_pGround.get());
    }
    void Restart()
    {
        for (int i = 0; i < s_iSliders; ++i)
        {
            float x = 0.0f, z = 0.0f;
            SliderStart(i, x, z);
            btTransform oAt;
            oAt.setIdentity();
            oAt.setOrigin(btVector3(x, SlopeHeight(x) + s_fSliderRadius + 0.01f, z));
            m_apBody[i]->setWorldTransform(oAt);
            m_apBody[i]->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            m_apBody[i]->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            m_apBody[i]->clearForces();
        }
    }
    double Slid() const
    {
        double d = 0.0;
        for (int i = 0; i < s_iSliders; ++i)
        {
            float x = 0.0f, z = 0.0f;
            SliderStart(i, x, z);
            d += double(m_apBody[i]->getWorldTransform().getOrigin().x() - x);
        }
        return d / s_iSliders;
    }

    btDefaultCollisionConfiguration m_oConfig;
    btCollisionDispatcher m_oDispatcher;
    btDbvtBroadphase m_oBroadphase;
    btSequentialImpulseConstraintSolver m_oSolver;
    btDiscreteDynamicsWorld m_oWorld;
    btTriangleMesh m_oMesh;
    std::unique_ptr<btBvhTriangleMeshShape> m_pSlope;
    std::unique_ptr<btRigidBody> m_pGround;
    btSphereShape m_oSphere;
    std::array<std::unique_ptr<btRigidBody>, s_iSliders> m_apBody;
};

void BM_BulletSlidingSpheres(benchmark::State& a_rState)
{
    static SBulletSlideWorld s_oWorld;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        s_oWorld.Restart();
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iSlideFrames; ++f)
            s_oWorld.m_oWorld.stepSimulation(s_fSlideStep, 1, s_fSlideStep);
    }
    a_rState.counters["slid"] = s_oWorld.Slid();
}
BENCHMARK(BM_BulletSlidingSpheres)->Unit(benchmark::kMillisecond);
} // namespace
