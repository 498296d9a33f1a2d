// pair: BM_RegisterStaticBoxGos | BM_BulletStaticBoxesDirect | <= 1.3
//
// 5,000 static collision boxes of a loaded level enter a scene's physics
// world. The engine side registers the level's static box objects (each
// creates its box through the world, enables it and places it); the peer
// creates the same Bullet objects (a box shape and a static collision object
// each) and adds them to a Bullet world directly. Only the entry is timed.

#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"

#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int s_iStaticBoxes = 5000;

// The start-up hooks (meta classes) once for the process.
void StartHooksOnce()
{
    static const bool s_bStarted = []
    {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

oCVec3 BoxPosition(int a_iIndex)
{
    return oCVec3(float(a_iIndex % 100) * 3.0f, float(a_iIndex / 2500) * 3.0f, float((a_iIndex / 100) % 25) * 3.0f);
}

void BM_RegisterStaticBoxGos(benchmark::State& a_rState)
{
    StartHooksOnce();
    oCGameScene oScene;
    oCBulletSceneContext oContext;
    oScene.AddContext(&oContext);
    std::vector<std::unique_ptr<oCPhysicStaticBoxGo>> vpBoxes;
    for (int i = 0; i < s_iStaticBoxes; ++i)
    {
        vpBoxes.push_back(std::make_unique<oCPhysicStaticBoxGo>());
        vpBoxes.back()->m_v3HalfExtent = oCVec3(1.0f, 0.5f, 1.0f);
        vpBoxes.back()->SetPosition(BoxPosition(i));
        vpBoxes.back()->SetScene(&oScene);
    }
    for (auto _ : a_rState)
    {
        for (std::unique_ptr<oCPhysicStaticBoxGo>& rpBox : vpBoxes)
            rpBox->GameRegister();
        a_rState.PauseTiming();
        benchmark::DoNotOptimize(oContext.GetBulletWorld().GetDynamicsWorld().getNumCollisionObjects());
        for (std::unique_ptr<oCPhysicStaticBoxGo>& rpBox : vpBoxes)
            rpBox->GameUnregister();
        a_rState.ResumeTiming();
    }
    oScene.RemoveContext(&oContext);
}
BENCHMARK(BM_RegisterStaticBoxGos)->Unit(benchmark::kMillisecond);

void BM_BulletStaticBoxesDirect(benchmark::State& a_rState)
{
    btDefaultCollisionConfiguration oConfiguration;
    btCollisionDispatcher oDispatcher(&oConfiguration);
    btDbvtBroadphase oBroadphase;
    btSequentialImpulseConstraintSolver oSolver;
    btDiscreteDynamicsWorld oWorld(&oDispatcher, &oBroadphase, &oSolver, &oConfiguration);
    std::vector<std::unique_ptr<btBoxShape>> vpShapes;
    std::vector<std::unique_ptr<btCollisionObject>> vpObjects;
    vpShapes.reserve(s_iStaticBoxes);
    vpObjects.reserve(s_iStaticBoxes);
    for (auto _ : a_rState)
    {
        for (int i = 0; i < s_iStaticBoxes; ++i)
        {
            vpShapes.push_back(std::make_unique<btBoxShape>(btVector3(1.0f, 0.5f, 1.0f)));
            vpObjects.push_back(std::make_unique<btCollisionObject>());
            btCollisionObject& rObject = *vpObjects.back();
            rObject.setCollisionShape(vpShapes.back().get());
            rObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            btTransform oTransform;
            oTransform.setIdentity();
            const oCVec3 v3Position = BoxPosition(i);
            oTransform.setOrigin(btVector3(v3Position.m_fX, v3Position.m_fY, v3Position.m_fZ));
            rObject.setWorldTransform(oTransform);
            oWorld.addCollisionObject(&rObject, 0x0001, 0xFFFE);
        }
        a_rState.PauseTiming();
        benchmark::DoNotOptimize(oWorld.getNumCollisionObjects());
        for (std::unique_ptr<btCollisionObject>& rpObject : vpObjects)
            oWorld.removeCollisionObject(rpObject.get());
        vpObjects.clear();
        vpShapes.clear();
        a_rState.ResumeTiming();
    }
}
BENCHMARK(BM_BulletStaticBoxesDirect)->Unit(benchmark::kMillisecond);
} // namespace
