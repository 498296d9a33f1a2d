// pair: BM_PhysicWorldFallingBoxes | BM_BulletFallingBoxes | <= 1.1
//
// 1,000 boxes fall on a floor for 600 frames of 1/60 s. The engine side steps
// its physics world (the floor one of its static boxes); the peer is Bullet's
// own demo loop over the same objects, built directly, stepSimulation once a
// frame. Both sides make the same Bullet step per frame.

#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oCBulletStaticObjects.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Times a pile of boxes dropping onto a floor, stepped by the engine's world on one side and by a
// hand-built Bullet world on the other. Both sides fill their world through the same helper, so
// the bodies, their order and their start positions match. Each iteration builds a new world with
// timing paused, runs all frames timed, then pauses again to take the bodies out before their
// owner goes away.
constexpr int s_iFallingBoxes = 1000;
constexpr int s_iFallingFrames = 600;
constexpr float s_fFrame = 1.0f / 60.0f;

// The falling boxes of both sides: unit boxes on a 10 x 10 grid, 10 layers.
struct oSFallingBoxes
{
    // One shape serves all the bodies, which keep plain pointers to it and to their motion states.
    // Members are destroyed in reverse order, so the bodies go first, then the states, then the
    // shape.
    btBoxShape m_oShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btDefaultMotionState>> m_vpStates;
    std::vector<std::unique_ptr<btRigidBody>> m_vpBodies;

    void AddTo(btDiscreteDynamicsWorld& a_rWorld)
    {
        btVector3 v3Inertia(0, 0, 0);
        // Mass and shape are the same for every box, so the inertia is worked out once.
        m_oShape.calculateLocalInertia(1.0f, v3Inertia);
        for (int i = 0; i < s_iFallingBoxes; ++i)
        {
            btTransform oStart;
            oStart.setIdentity();
            // Layers stack along y: i = 234 starts at (-0.6, 3.2, -1.7). The lowest layer's
            // undersides are at 0.5, half a unit above the floor's top at 0, and the 1.1 pitch
            // leaves gaps of 0.1.
            oStart.setOrigin(btVector3(float(i % 10) * 1.1f - 5.0f, 1.0f + float(i / 100) * 1.1f,
                                       float((i / 10) % 10) * 1.1f - 5.0f));
            m_vpStates.push_back(std::make_unique<btDefaultMotionState>(oStart));
            btRigidBody::btRigidBodyConstructionInfo oInfo(1.0f, m_vpStates.back().get(), &m_oShape, v3Inertia);
            m_vpBodies.push_back(std::make_unique<btRigidBody>(oInfo));
            a_rWorld.addRigidBody(m_vpBodies.back().get());
        }
    }
    // Must be called before this struct is destroyed, since the world holds plain pointers to the
    // bodies.
    void RemoveFrom(btDiscreteDynamicsWorld& a_rWorld)
    {
        for (std::unique_ptr<btRigidBody>& rpBody : m_vpBodies)
            a_rWorld.removeRigidBody(rpBody.get());
    }
};

void BM_PhysicWorldFallingBoxes(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        std::unique_ptr<oCBulletWorld> pWorld = std::make_unique<oCBulletWorld>();
        oIStaticBox* pFloor = pWorld->CreateStaticBox(oPhysicFilterAll, oCVec3(50.0f, 0.5f, 50.0f), nullptr);
        pFloor->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pFloor->SetEnabled(true);
        oSFallingBoxes oBoxes;
        oBoxes.AddTo(pWorld->GetDynamicsWorld());
        a_rState.ResumeTiming();
        for (int i = 0; i < s_iFallingFrames; ++i)
            pWorld->Step(s_fFrame);
        a_rState.PauseTiming();
        // Reading a final height makes the simulated result count as used.
        benchmark::DoNotOptimize(oBoxes.m_vpBodies[0]->getWorldTransform().getOrigin().y());
        oBoxes.RemoveFrom(pWorld->GetDynamicsWorld());
        pWorld->DestroyStaticBox(pFloor);
        a_rState.ResumeTiming();
    }
}
// One iteration is already 600 steps, so the count is fixed at three.
BENCHMARK(BM_PhysicWorldFallingBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BulletFallingBoxes(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        btDefaultCollisionConfiguration oConfiguration;
        btCollisionDispatcher oDispatcher(&oConfiguration);
        btDbvtBroadphase oBroadphase;
        btSequentialImpulseConstraintSolver oSolver;
        auto pWorld = std::make_unique<btDiscreteDynamicsWorld>(&oDispatcher, &oBroadphase, &oSolver, &oConfiguration);
        btBoxShape oFloorShape(btVector3(50.0f, 0.5f, 50.0f));
        btCollisionObject oFloor;
        oFloor.setCollisionShape(&oFloorShape);
        oFloor.getWorldTransform().setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        oFloor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        pWorld->addCollisionObject(&oFloor, 0xFFFF, 0xFFFF);
        oSFallingBoxes oBoxes;
        oBoxes.AddTo(*pWorld);
        a_rState.ResumeTiming();
        // With zero substeps allowed, Bullet takes exactly one step of the given time per call,
        // with no leftover time carried to the next frame.
        for (int i = 0; i < s_iFallingFrames; ++i)
            pWorld->stepSimulation(s_fFrame, 0, s_fFrame);
        a_rState.PauseTiming();
        benchmark::DoNotOptimize(oBoxes.m_vpBodies[0]->getWorldTransform().getOrigin().y());
        oBoxes.RemoveFrom(*pWorld);
        pWorld->removeCollisionObject(&oFloor);
        // The world goes while the dispatcher, broadphase, solver and configuration it points to
        // still exist, and while timing is paused.
        pWorld.reset();
        a_rState.ResumeTiming();
    }
}
BENCHMARK(BM_BulletFallingBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

