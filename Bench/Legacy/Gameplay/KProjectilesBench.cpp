// 1,000 frames of 0.02 s of 10,000 live ballistic projectiles (40 kinds
// of 250, bounce mode, gravity 9.8, restitution 0.5, radius 0.25) run by
// the projectile service over a flat ground of 400 x 400 units (two
// triangles, one kluster of the level-wide sector): each frame every
// projectile moves under gravity and drag, probes the ground below (a fall
// widens the probe), bounces off it, and places its node. They start 1 to
// 9 units up with velocities drawn from one seeded sequence (up to 3 units
// a second across, 0 to 8 up) and do not meet each other.
//
// Beside it, Bullet steps 10,000 dynamic spheres of the same radius,
// restitution and start in a discrete dynamics world, one fixed step of
// 0.02 s a frame, over a btBvhTriangleMeshShape of the same two triangles;
// the spheres' collision filter lets them meet the ground only, as the
// projectiles do. The counter "live" gives the projectiles live at the end
// (all of them), "awake" Bullet's active bodies. What differs: Bullet
// solves contacts with friction and sleeps resting bodies; the projectiles
// reflect by their rule and never sleep. Both start afresh before each run.
// pair: BM_LegacyBallisticProjectiles | BM_BulletSpheresOnMesh | <= 0.5 -- same frames, bodies and mesh; a bounce rule against a rigid-body solver
#include "KGameplayBenchLevel.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Enemies/CKProjectileTypeBallisticPFX.h"
#include "Legacy/Gameplay/Enemies/CKSrvProjectiles.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iShotFrames = 1000;
constexpr float s_fShotStep = 0.02f;
constexpr int s_iShotKinds = 40;
constexpr int s_iShotsPerKind = 250;
constexpr int s_iShots = s_iShotKinds * s_iShotsPerKind;
constexpr float s_fShotRadius = 0.25f;
constexpr float s_fShotField = 200.0f; // half the ground's side

struct SShotStart
{
    std::array<float, 3> m_afPosition;
    std::array<float, 3> m_afVelocity;
};

// The same starts for both sides, from one seeded sequence.
std::vector<SShotStart> ShotStarts()
{
    std::uint32_t uState = 159;
    std::vector<SShotStart> v(s_iShots);
    for (SShotStart& r : v)
    {
        r.m_afPosition = {oRandomFloatSymmetric(uState, 50.0f), 5.0f + oRandomFloatSymmetric(uState, 4.0f),
                          oRandomFloatSymmetric(uState, 50.0f)};
        r.m_afVelocity = {oRandomFloatSymmetric(uState, 3.0f), 4.0f + oRandomFloatSymmetric(uState, 4.0f),
                          oRandomFloatSymmetric(uState, 3.0f)};
    }
    return v;
}

std::vector<oSLegacyClassRecords> ShotBenchClasses()
{
    const oSLegacyBox oBox{{s_fShotField, 20.0f, s_fShotField}, {-s_fShotField, -20.0f, -s_fShotField}};
    return {{12, 18, 1, 1, 0, {oLegacyGroundData(oLegacyFlatGround(-s_fShotField, -s_fShotField, s_fShotField, s_fShotField, 0.0f))}},
            {12, 66, 1, 2, 0, {oLegacyMeshKlusterData(oBox, {oLegacyRef(12, 18)}, {}, {})}}};
}

// The legacy side: the ground read, a collision service with its spheres,
// the 40 kinds with a leaf per projectile, the service running them.
struct SShotBenchWorld
{
    SShotBenchWorld()
    {
        if (!m_oLevel.Load(ShotBenchClasses()))
            return;
        m_oSectors.m_vSectors[0].m_pFirst = m_oLevel.Object<IKBaseClass>(oLegacyRef(12, 66));
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetLevel(&m_oSectors);
        pPages->SetCollisionService(&m_oCollision);
        if (m_oCollision.Init() != 1)
            return;
        m_oSectors.m_uFlags = IKLevelSectors::GroundsChanged;
        m_oCollision.UpdateKlusters();
        m_oSectors.m_uFlags = 0;
        m_vNodes = std::vector<CSGLeaf>(s_iShots);
        std::vector<IKProjectileType*> vKinds;
        for (int k = 0; k < s_iShotKinds; ++k)
        {
            auto& r = m_aoKinds[std::size_t(k)];
            r.m_u32Flags = CKProjectileTypeBallisticPFX::FlagBounce;
            r.m_fGravity = 9.8f;
            r.m_fRestitution = 0.5f;
            r.m_fRadius = s_fShotRadius;
            std::vector<CSGLeaf*> vNodes;
            for (int i = 0; i < s_iShotsPerKind; ++i)
                vNodes.push_back(&m_vNodes[std::size_t(k * s_iShotsPerKind + i)]);
            r.InitPool(vNodes);
            vKinds.push_back(&r);
        }
        m_oService.SetKinds(vKinds);
        m_bStarted = true;
    }
    ~SShotBenchWorld()
    {
        m_oService.Stop();
        CKYellowPages* pPages = oGetLegacyYellowPages();
        pPages->SetCollisionService(nullptr);
        pPages->SetLevel(nullptr);
    }
    void Restart(const std::vector<SShotStart>& a_rStarts)
    {
        m_oService.Stop();
        for (int i = 0; i < s_iShots; ++i)
        {
            const SShotStart& r = a_rStarts[std::size_t(i)];
            KV3d v{r.m_afVelocity[0], r.m_afVelocity[1], r.m_afVelocity[2]};
            const float fSpeed = V3dNormalize(v);
            m_aoKinds[std::size_t(i / s_iShotsPerKind)].Launch(
                {r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2]}, v, fSpeed, nullptr);
        }
    }
    int Live() const
    {
        int iLive = 0;
        for (const auto& r : m_aoKinds)
            iLive += r.GetLiveCount();
        return iLive;
    }

    KGameplayBenchLevel m_oLevel;
    KLevelSectorTable m_oSectors;
    CKSrvCollision m_oCollision;
    std::vector<CSGLeaf> m_vNodes;
    std::array<CKProjectileTypeBallisticPFX, s_iShotKinds> m_aoKinds;
    CKSrvProjectiles m_oService;
    bool m_bStarted = false;
};

void BM_LegacyBallisticProjectiles(benchmark::State& a_rState)
{
    const std::vector<SShotStart> vStarts = ShotStarts();
    auto pWorld = std::make_unique<SShotBenchWorld>();
    if (!pWorld->m_bStarted)
    {
        a_rState.SkipWithError("the projectiles' ground did not load");
        return;
    }
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        pWorld->Restart(vStarts);
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iShotFrames; ++f)
            pWorld->m_oService.Step(s_fShotStep);
        benchmark::DoNotOptimize(pWorld->m_aoKinds[0].GetShot(0)->m_v3Position);
    }
    const float fHeight = pWorld->m_aoKinds[0].GetShot(0)->m_v3Position.y;
    if (pWorld->Live() != s_iShots || !(fHeight > -1.0f && fHeight < 20.0f))
        a_rState.SkipWithError("the projectiles left the ground");
    a_rState.counters["live"] = double(pWorld->Live());
}
BENCHMARK(BM_LegacyBallisticProjectiles)->Unit(benchmark::kMillisecond);

// A discrete dynamics world with the ground's two triangles and the
// spheres (group 2, meeting group 1 only).
struct SBulletSphereWorld
{
    explicit SBulletSphereWorld(const std::vector<SShotStart>& a_rStarts)
        : m_oDispatcher(&m_oConfig),
          m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfig),
          m_oSphere(s_fShotRadius)
    {
        m_oWorld.setGravity(btVector3(0.0f, -9.8f, 0.0f));
        const btScalar f = s_fShotField;
        m_oMesh.addTriangle(btVector3(-f, 0.0f, -f), btVector3(-f, 0.0f, f), btVector3(f, 0.0f, f));
        m_oMesh.addTriangle(btVector3(f, 0.0f, f), btVector3(f, 0.0f, -f), btVector3(-f, 0.0f, -f));
        m_pGroundShape = std::make_unique<btBvhTriangleMeshShape>(&m_oMesh, true);
        m_pGround = std::make_unique<btRigidBody>(0.0f, nullptr, m_pGroundShape.get());
        m_pGround->setRestitution(1.0f);
        m_oWorld.addRigidBody(m_pGround.get(), 1, 2);
        btVector3 vInertia(0.0f, 0.0f, 0.0f);
        m_oSphere.calculateLocalInertia(1.0f, vInertia);
        for (const SShotStart& r : a_rStarts)
        {
            auto pBody = std::make_unique<btRigidBody>(1.0f, nullptr, &m_oSphere, vInertia);
            pBody->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                 btVector3(r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2])));
            pBody->setLinearVelocity(btVector3(r.m_afVelocity[0], r.m_afVelocity[1], r.m_afVelocity[2]));
            pBody->setRestitution(0.5f);
            m_oWorld.addRigidBody(pBody.get(), 2, 1);
            m_vBodies.push_back(std::move(pBody));
        }
    }
    ~SBulletSphereWorld()
    {
        for (auto& p : m_vBodies)
            m_oWorld.removeRigidBody(p.get());
        m_oWorld.removeRigidBody(m_pGround.get());
    }
    int Awake() const
    {
        int iAwake = 0;
        for (const auto& p : m_vBodies)
            iAwake += p->isActive() ? 1 : 0;
        return iAwake;
    }

    btDefaultCollisionConfiguration m_oConfig;
    btCollisionDispatcher m_oDispatcher;
    btDbvtBroadphase m_oBroadphase;
    btSequentialImpulseConstraintSolver m_oSolver;
    btDiscreteDynamicsWorld m_oWorld;
    btTriangleMesh m_oMesh;
    std::unique_ptr<btBvhTriangleMeshShape> m_pGroundShape;
    std::unique_ptr<btRigidBody> m_pGround;
    btSphereShape m_oSphere;
    std::vector<std::unique_ptr<btRigidBody>> m_vBodies;
};

void BM_BulletSpheresOnMesh(benchmark::State& a_rState)
{
    const std::vector<SShotStart> vStarts = ShotStarts();
    int iAwake = 0;
    float fHeight = 0.0f;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        auto pWorld = std::make_unique<SBulletSphereWorld>(vStarts);
        a_rState.ResumeTiming();
        for (int f = 0; f < s_iShotFrames; ++f)
            pWorld->m_oWorld.stepSimulation(s_fShotStep, 1, s_fShotStep);
        benchmark::DoNotOptimize(pWorld->m_vBodies[0]->getWorldTransform());
        a_rState.PauseTiming();
        iAwake = pWorld->Awake();
        fHeight = float(pWorld->m_vBodies[0]->getWorldTransform().getOrigin().y());
        pWorld.reset();
        a_rState.ResumeTiming();
    }
    if (!(fHeight > -1.0f && fHeight < 20.0f))
        a_rState.SkipWithError("the spheres left the ground");
    a_rState.counters["awake"] = double(iAwake);
}
BENCHMARK(BM_BulletSpheresOnMesh)->Unit(benchmark::kMillisecond);
} // namespace
