// pair: BM_PhysicCollisionEffectorBounce | BM_BulletRayTestBounce | <= 1.1
//
// 10,000 particles falling onto a ground of 100 static boxes (2 x 2 m tiles
// whose tops lie between 0 and -0.4 m) through 8 steps of 1/60 s. Each step
// the physic collision effector casts one ray per particle through the
// scene's physics world and bounces the particles that meet the ground
// (ratio 0.5, damping 0.2); the peer makes the same btCollisionWorld::rayTest
// calls on the same Bullet world (the same rays, the closest hit and its
// normal kept by Bullet's closest-hit callback) and the same bounce. Both
// sides start each iteration from the same particles and move them by the
// same fall between steps; the "up" counter (particles rising at the end)
// shows that both did the same.

#include "Engine/Physics/Objects/oC3dParticleEffectorPhysicCollision.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int s_iBounceParticles = 10000;
constexpr int s_iBounceSteps = 8;
constexpr float s_fBounceStep = 1.0f / 60.0f;
constexpr float s_fBounceRatio = 0.5f;
constexpr float s_fBounceDamping = 0.2f;
constexpr float s_fBounceRadius = 0.1f;

void StartBounceHooksOnce()
{
    static const bool s_bStarted = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// A scene whose physics world holds the ground: 10 x 10 tiles over
// [-10, 10] x [-10, 10], in group 1.
struct oSBounceGround
{
    oSBounceGround()
    {
        oScene.AddContext(&oContext);
        for (int i = 0; i < 100; ++i)
        {
            const float fTop = -float((i * 7) % 5) * 0.1f;
            oIStaticBox* pBox =
                oContext.GetBulletWorld().CreateStaticBox(oCPhysicFilter(0x0001, 0xFFFF), oCVec3(1.0f, 0.5f, 1.0f),
                                                          nullptr);
            pBox->SetPosition(oCVec3(float(i % 10) * 2.0f - 9.0f, fTop - 0.5f, float(i / 10) * 2.0f - 9.0f));
            pBox->SetEnabled(true);
            vpBoxes.push_back(pBox);
        }
        oContext.GetBulletWorld().Step(0.0f);
    }
    ~oSBounceGround()
    {
        for (oIStaticBox* pBox : vpBoxes)
            oContext.GetBulletWorld().DestroyStaticBox(pBox);
        oScene.RemoveContext(&oContext);
    }

    oCGameScene oScene;
    oCBulletSceneContext oContext;
    std::vector<oIStaticBox*> vpBoxes;
};

// The particles every iteration starts from: over the ground, 0.05 to 0.6 m
// above y = 0, falling at 1 to 6 m/s and drifting sideways.
std::vector<oSParticle> BounceParticles()
{
    std::vector<oSParticle> vParticles(s_iBounceParticles);
    std::uint32_t uSeed = 7;
    const auto Unit = [&uSeed]()
    {
        uSeed = uSeed * 214013u + 2531011u;
        return float((uSeed >> 16) & 0x7FFFu) * (1.0f / 32767.0f);
    };
    for (oSParticle& r : vParticles)
    {
        r.m_v3Position = oCVec3(Unit() * 19.0f - 9.5f, 0.05f + Unit() * 0.55f, Unit() * 19.0f - 9.5f);
        r.m_v3Speed = oCVec3(Unit() * 2.0f - 1.0f, -1.0f - Unit() * 5.0f, Unit() * 2.0f - 1.0f);
        r.m_fLifeTime = 5.0f;
        r.m_fLife = 5.0f;
    }
    return vParticles;
}

// What the tank and a gravity effector do between two bounce steps.
void FallOneStep(std::vector<oSParticle>& a_rvParticles)
{
    for (oSParticle& r : a_rvParticles)
    {
        r.m_v3Speed.m_fY -= 9.81f * s_fBounceStep;
        r.m_v3Position = r.m_v3Position + r.m_v3Speed * s_fBounceStep;
    }
}

double RisingParticles(const std::vector<oSParticle>& a_rvParticles)
{
    int iUp = 0;
    for (const oSParticle& r : a_rvParticles)
        iUp += r.m_v3Speed.m_fY > 0.0f;
    return double(iUp);
}

void BM_PhysicCollisionEffectorBounce(benchmark::State& a_rState)
{
    StartBounceHooksOnce();
    oSBounceGround oGround;
    oC3dParticleEffectorPhysicCollisionSettings oSettings;
    oSettings.m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
    oSettings.m_fBounceRatio = s_fBounceRatio;
    oSettings.m_fBounceDampingRatio = s_fBounceDamping;
    oSettings.m_fRayCastRadius = s_fBounceRadius;
    oC3dParticleEffectorPhysicCollision oEffector;
    oEffector.ApplySettings(&oSettings);
    const std::vector<oSParticle> vStart = BounceParticles();
    std::vector<oSParticle> vParticles = vStart;
    oSParticleUpdateContext oContext;
    oContext.m_oTime.m_fDelta = s_fBounceStep;
    oContext.m_pScene = &oGround.oScene;
    for (auto _ : a_rState)
    {
        vParticles = vStart;
        oSParticleStorage oStorage{vParticles.data(), std::uint32_t(vParticles.size())};
        for (int iStep = 0; iStep < s_iBounceSteps; ++iStep)
        {
            oEffector.Apply(oStorage, oContext);
            FallOneStep(vParticles);
        }
        benchmark::DoNotOptimize(vParticles.data());
        benchmark::ClobberMemory();
    }
    oEffector.ApplySettings(nullptr);
    a_rState.counters["up"] = RisingParticles(vParticles);
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iBounceParticles * s_iBounceSteps);
}
BENCHMARK(BM_PhysicCollisionEffectorBounce)->Unit(benchmark::kMillisecond);

void BM_BulletRayTestBounce(benchmark::State& a_rState)
{
    oSBounceGround oGround;
    btDiscreteDynamicsWorld& rWorld = oGround.oContext.GetBulletWorld().GetDynamicsWorld();
    const std::vector<oSParticle> vStart = BounceParticles();
    std::vector<oSParticle> vParticles = vStart;
    const float fKeep = 1.0f - s_fBounceDamping;
    for (auto _ : a_rState)
    {
        vParticles = vStart;
        for (int iStep = 0; iStep < s_iBounceSteps; ++iStep)
        {
            for (oSParticle& r : vParticles)
            {
                btVector3 v3Speed(r.m_v3Speed.m_fX, r.m_v3Speed.m_fY, r.m_v3Speed.m_fZ);
                const btScalar fSquared = v3Speed.length2();
                const btVector3 v3Direction = fSquared > 3e-6f ? v3Speed * (1.0f / std::sqrt(fSquared))
                                                               : btVector3(0.0f, -1.0f, 0.0f);
                const btVector3 v3Position(r.m_v3Position.m_fX, r.m_v3Position.m_fY, r.m_v3Position.m_fZ);
                const btVector3 v3From = v3Position - v3Direction * s_fBounceRadius;
                const btVector3 v3To = v3Position + v3Direction * s_fBounceRadius + v3Speed * s_fBounceStep;
                btCollisionWorld::ClosestRayResultCallback oCallback(v3From, v3To);
                oCallback.m_collisionFilterGroup = 0xFFFF;
                oCallback.m_collisionFilterMask = 0xFFFF;
                rWorld.rayTest(v3From, v3To, oCallback);
                if (!oCallback.hasHit())
                    continue;
                const btVector3& v3Normal = oCallback.m_hitNormalWorld;
                v3Speed = (v3Speed - v3Normal * (v3Speed.dot(v3Normal) * (1.0f + s_fBounceRatio))) * fKeep;
                r.m_v3Speed = oCVec3(v3Speed.x(), v3Speed.y(), v3Speed.z());
            }
            FallOneStep(vParticles);
        }
        benchmark::DoNotOptimize(vParticles.data());
        benchmark::ClobberMemory();
    }
    a_rState.counters["up"] = RisingParticles(vParticles);
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iBounceParticles * s_iBounceSteps);
}
BENCHMARK(BM_BulletRayTestBounce)->Unit(benchmark::kMillisecond);
} // namespace
