// pair: BM_BasicDynamic1000Entities | BM_BulletStep1000Spheres | <= 1.5 -- Bullet's spheres sleep by the entity's resting rule, so neither side works on resting bodies
// 1,000 bodies fall onto a ground box from heights of 0.5 to 6 and settle,
// a second of 60 frames of 1/60 s an iteration (every body put back up
// first, untimed). The engine side is 1,000 entities of one template with a
// basic dynamic component: each frame the entity steps sum their forces
// into velocities, the entities move, and every move is probed with a ray
// in the scene's Bullet world (vertical ground test, as the component's
// default settings). The peer is Bullet doing the same bodies itself: 1,000
// spheres of radius 0.5 and the same weight on the same ground,
// btDiscreteDynamicsWorld::stepSimulation once a frame.
// A resting entity (on the ground, its speed below the component's minimum)
// does not move, so it is neither probed nor moved until something pushes
// it; Bullet's sleeping is given the same rule, or it would go on solving
// the contacts of resting spheres for its default two seconds: a sphere
// whose speed stays below that minimum for a frame sleeps, and a sleeping
// sphere on the static ground is neither integrated nor collided. Both
// sides count their resting bodies ("resting").
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kuBdBodies = 1000;
constexpr std::uint32_t kuBdFrames = 60;
constexpr float kfBdFrame = 1.0f / 60.0f;
constexpr float kfBdWeight = 100.0f;
constexpr float kfBdGravity = -10.0f;

// The start of body i: a 32-wide grid 2 apart, heights 0.5 to 6.
oCVec3 BdStart(std::uint32_t a_u)
{
    return oCVec3(float(a_u % 32) * 2.0f - 31.0f, 0.5f + float((a_u * 37u) % 12u) * 0.5f,
                  float(a_u / 32) * 2.0f - 31.0f);
}

void BM_BasicDynamic1000Entities(benchmark::State& a_rState)
{
    static const bool s_bHooks = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bHooks;
    // The template is built before the world and the scene, so that a
    // settings not added stops the benchmark with nothing to undo.
    oCEntitySettings oTemplate;
    auto* pBody = static_cast<oCEntityCpntBasicDynamicSettings*>(
        oTemplate.CreateCpntSettings(oCEntityCpntBasicDynamicSettings::GetStaticMetaClass()));
    if (pBody == nullptr)
        return a_rState.SkipWithError("the body was not added");
    pBody->SetUniqueName(oCString("Body"));
    pBody->m_fWeight = kfBdWeight;
    pBody->m_fGravity = kfBdGravity;
    pBody->m_oColliderFilter = oPhysicFilterAll;
    oTemplate.Register();
    oTemplate.LateRegister();
    oCBulletWorld oWorld3d;
    oIStaticBox* pGround = oWorld3d.CreateStaticBox(oPhysicFilterAll, oCVec3(40.0f, 0.5f, 40.0f), nullptr);
    pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    pGround->SetEnabled(true);
    oCBasic3dGraphNode oRoot;
    oIGameScene oScene;
    oScene.m_pPhysicWorld = &oWorld3d;
    oCEntitySceneContext oEntities;
    oEntities.SetRootNode(&oRoot);
    oScene.AddContext(&oEntities);
    oEntities.OnSceneStarting();

    std::vector<oCEntity*> vpEntities;
    std::vector<oCEntityCpntBasicDynamic*> vpBodies;
    for (std::uint32_t i = 0; i < kuBdBodies; ++i)
    {
        oCEntitySpawnData oData;
        oData.m_v3Position = BdStart(i);
        oCEntity* p = oEntities.CreateEntity(&oTemplate);
        oEntities.GetDefaultSpawner().AttachSpawned(p, &oData);
        auto* pDynamic = p->FindCpnt<oCEntityCpntBasicDynamic>();
        pDynamic->RequestActivate();
        vpEntities.push_back(p);
        vpBodies.push_back(pDynamic);
    }
    float fTotal = 0.0f;
    std::uint64_t uGrounded = 0;
    std::uint64_t uResting = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        for (std::uint32_t i = 0; i < kuBdBodies; ++i)
        {
            vpBodies[i]->m_oVelocity.m_v3Value = oCVec3();
            // No listener is bound: the entity stays.
            if (!vpEntities[i]->SetPosition(BdStart(i), ""))
                __builtin_trap();
        }
        a_rState.ResumeTiming();
        for (std::uint32_t f = 0; f < kuBdFrames; ++f)
        {
            fTotal += kfBdFrame;
            const oSTime oTime{kfBdFrame, fTotal};
            if (!oScene.GetUnscaledScheduler().Run(oTime))
                __builtin_trap();
            if (!oScene.GetMainScheduler().Run(oTime))
                __builtin_trap();
        }
        for (const oCEntityCpntBasicDynamic* p : vpBodies)
        {
            uGrounded += p->m_bGrounded ? 1 : 0;
            uResting += p->m_bGrounded && p->m_oVelocity.m_v3Value.Length() == 0.0f ? 1 : 0;
        }
    }
    a_rState.counters["grounded"] = benchmark::Counter(double(uGrounded), benchmark::Counter::kAvgIterations);
    a_rState.counters["resting"] = benchmark::Counter(double(uResting), benchmark::Counter::kAvgIterations);
    for (oCEntity* p : vpEntities)
        p->Despawn();
    oEntities.OnSceneStopping();
    oEntities.OnSceneStopped();
    oScene.RemoveContext(&oEntities);
    oTemplate.Unregister();
    oScene.m_pPhysicWorld = nullptr;
    oWorld3d.DestroyStaticBox(pGround);
}
BENCHMARK(BM_BasicDynamic1000Entities)->Unit(benchmark::kMillisecond);

void BM_BulletStep1000Spheres(benchmark::State& a_rState)
{
    btDefaultCollisionConfiguration oConfig;
    btCollisionDispatcher oDispatcher(&oConfig);
    btDbvtBroadphase oBroadphase;
    btSequentialImpulseConstraintSolver oSolver;
    btDiscreteDynamicsWorld oWorld(&oDispatcher, &oBroadphase, &oSolver, &oConfig);
    oWorld.setGravity(btVector3(0.0f, kfBdGravity, 0.0f));
    btBoxShape oGroundShape(btVector3(40.0f, 0.5f, 40.0f));
    btTransform oGroundAt;
    oGroundAt.setIdentity();
    oGroundAt.setOrigin(btVector3(0.0f, -0.5f, 0.0f));
    btDefaultMotionState oGroundState(oGroundAt);
    btRigidBody oGround(btRigidBody::btRigidBodyConstructionInfo(0.0f, &oGroundState, &oGroundShape));
    oWorld.addRigidBody(&oGround);
    // The entity's resting rule (speed below the minimum, as its default
    // settings) for the whole run, put back at the end.
    const float fMinimumSpeed = oCEntityCpntBasicDynamicSettings().m_fMinimumSpeed;
    const btScalar fOldDeactivation = gDeactivationTime;
    gDeactivationTime = kfBdFrame * 0.5f;
    btSphereShape oShape(0.5f);
    btVector3 v3Inertia(0.0f, 0.0f, 0.0f);
    oShape.calculateLocalInertia(kfBdWeight, v3Inertia);
    std::vector<std::unique_ptr<btDefaultMotionState>> vpStates;
    std::vector<std::unique_ptr<btRigidBody>> vpBodies;
    for (std::uint32_t i = 0; i < kuBdBodies; ++i)
    {
        vpStates.push_back(std::make_unique<btDefaultMotionState>());
        vpBodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(kfBdWeight, vpStates.back().get(), &oShape, v3Inertia)));
        vpBodies.back()->setSleepingThresholds(fMinimumSpeed, fMinimumSpeed);
        oWorld.addRigidBody(vpBodies.back().get());
    }
    std::uint64_t uGrounded = 0;
    std::uint64_t uResting = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        for (std::uint32_t i = 0; i < kuBdBodies; ++i)
        {
            const oCVec3 v3 = BdStart(i);
            btTransform oAt;
            oAt.setIdentity();
            // The sphere's bottom where the entity's point is.
            oAt.setOrigin(btVector3(v3.m_fX, v3.m_fY + 0.5f, v3.m_fZ));
            btRigidBody& r = *vpBodies[i];
            r.setWorldTransform(oAt);
            r.getMotionState()->setWorldTransform(oAt);
            r.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            r.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            r.clearForces();
            r.activate(true);
        }
        a_rState.ResumeTiming();
        for (std::uint32_t f = 0; f < kuBdFrames; ++f)
            oWorld.stepSimulation(kfBdFrame, 0);
        for (const auto& rp : vpBodies)
        {
            uGrounded += rp->getWorldTransform().getOrigin().getY() < 0.6f ? 1 : 0;
            uResting += rp->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
        }
    }
    a_rState.counters["grounded"] = benchmark::Counter(double(uGrounded), benchmark::Counter::kAvgIterations);
    a_rState.counters["resting"] = benchmark::Counter(double(uResting), benchmark::Counter::kAvgIterations);
    for (const auto& rp : vpBodies)
        oWorld.removeRigidBody(rp.get());
    oWorld.removeRigidBody(&oGround);
    gDeactivationTime = fOldDeactivation;
}
BENCHMARK(BM_BulletStep1000Spheres)->Unit(benchmark::kMillisecond);
} // namespace
