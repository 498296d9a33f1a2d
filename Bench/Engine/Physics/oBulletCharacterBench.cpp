// pair: BM_PhysicWorldWalkingCharacters | BM_BulletWalkingCharacters | <= 1.1
//
// 100 characters (radius 0.4, height 1.8, step 0.3) walk on a floor for 600
// frames of 1/60 s, each turning on its own circle. The engine side makes
// them through its physics world and drives them through the character
// interface; the peer builds Bullet's kinematic controllers over ghost
// capsules directly and drives them in Bullet's own loop. Both sides make
// the same Bullet step per frame.

#include "Engine/Physics/oCBulletPhysicCharacter.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Both benchmarks build a fresh world in each iteration with the timer paused, walk the characters
// through all frames with it running, and pause it again to take the world down. They share the
// start positions and the walk, so the two crowds get the same input. In a frame every character
// first receives its velocity, then the world steps once and moves them all. One character's final
// position is read at the end so that the walk has a visible result.
constexpr int s_iCharacters = 100;
constexpr int s_iWalkFrames = 600;
constexpr float s_fWalkFrame = 1.0f / 60.0f;

// Lays the characters out in rows of ten, 3 m apart, with the height of the capsule's centre: half
// of 1.8. Character 37 has column 7 and row 3, so it starts at (6, 0.9, -6).
btVector3 StartOf(int a_iCharacter)
{
    return btVector3(float(a_iCharacter % 10) * 3.0f - 15.0f, 0.9f, float(a_iCharacter / 10) * 3.0f - 15.0f);
}

// The walk of a character at a frame: 2 m/s along a turning heading.
btVector3 WalkOf(int a_iCharacter, int a_iFrame)
{
    // The 0.7 rad offset spreads the headings. At 0.02 rad a frame a full turn takes about 314
    // frames, and 2 m/s at 1.2 rad/s gives a circle of about 1.7 m radius, so nobody gets near the
    // floor's edge at 50 m.
    const float fHeading = float(a_iCharacter) * 0.7f + float(a_iFrame) * 0.02f;
    return btVector3(std::cos(fHeading) * 2.0f, 0.0f, std::sin(fHeading) * 2.0f);
}

void BM_PhysicWorldWalkingCharacters(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        std::unique_ptr<oCBulletWorld> pWorld = std::make_unique<oCBulletWorld>();
        oIStaticBox* pFloor = pWorld->CreateStaticBox(oPhysicFilterAll, oCVec3(50.0f, 0.5f, 50.0f), nullptr);
        // The box is 0.5 m in half height, so a centre at -0.5 puts its top at y = 0.
        pFloor->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pFloor->SetEnabled(true);
        std::vector<oIPhysicCharacter*> vpCharacters;
        for (int i = 0; i < s_iCharacters; ++i)
        {
            oIPhysicCharacter* pCharacter = pWorld->CreateCharacter(oPhysicFilterAll, 0.4f, 1.8f, 0.3f);
            const btVector3 v3Start = StartOf(i);
            // StartOf gives the capsule's centre; taking off 0.9 passes the height of the feet, 0,
            // which is the floor's top.
            pCharacter->SetPosition(oCVec3(v3Start.x(), v3Start.y() - 0.9f, v3Start.z()));
            vpCharacters.push_back(pCharacter);
        }
        a_rState.ResumeTiming();
        for (int iFrame = 0; iFrame < s_iWalkFrames; ++iFrame)
        {
            for (int i = 0; i < s_iCharacters; ++i)
            {
                const btVector3 v3Walk = WalkOf(i, iFrame);
                // The velocity is given for one frame's length, so it is set anew in every frame,
                // before the step that uses it.
                vpCharacters[i]->SetVelocityForTimeInterval(oCVec3(v3Walk.x(), v3Walk.y(), v3Walk.z()), s_fWalkFrame);
            }
            pWorld->Step(s_fWalkFrame);
        }
        a_rState.PauseTiming();
        oCVec3 v3Feet;
        vpCharacters[0]->GetPosition(v3Feet);
        benchmark::DoNotOptimize(v3Feet.m_fX);
        // The world made the characters and the floor, so they are handed back to it before it is
        // destroyed.
        for (oIPhysicCharacter* pCharacter : vpCharacters)
            pWorld->DestroyCharacter(pCharacter);
        pWorld->DestroyStaticBox(pFloor);
        pWorld.reset();
        a_rState.ResumeTiming();
    }
}
// The iteration count is fixed, and the same for the peer: 3 times 600 frames.
BENCHMARK(BM_PhysicWorldWalkingCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);

// Bullet's character demo: a ghost with a capsule and a controller each.
struct oSBulletCharacter
{
    btPairCachingGhostObject m_oGhost;
    // Bullet's capsule height is the distance between the centres of the two caps: 0.4 + 1.0 + 0.4
    // makes the full 1.8.
    btCapsuleShape m_oCapsule{0.4f, 1.0f};
    // Declared last, so it is destroyed first, while the ghost and the capsule it points to still
    // exist.
    std::unique_ptr<btKinematicCharacterController> m_pController;
};

void BM_BulletWalkingCharacters(benchmark::State& a_rState)
{
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        btDefaultCollisionConfiguration oConfiguration;
        btCollisionDispatcher oDispatcher(&oConfiguration);
        btDbvtBroadphase oBroadphase;
        // Without this callback the ghosts' lists of overlapping objects stay empty, and the
        // controllers, which sweep through their ghosts, would not find the floor.
        btGhostPairCallback oGhostCallback;
        oBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&oGhostCallback);
        btSequentialImpulseConstraintSolver oSolver;
        // The world keeps plain pointers to these helpers, so it must be gone before they are.
        auto pWorld = std::make_unique<btDiscreteDynamicsWorld>(&oDispatcher, &oBroadphase, &oSolver, &oConfiguration);
        btBoxShape oFloorShape(btVector3(50.0f, 0.5f, 50.0f));
        btCollisionObject oFloor;
        oFloor.setCollisionShape(&oFloorShape);
        oFloor.getWorldTransform().setOrigin(btVector3(0.0f, -0.5f, 0.0f));
        oFloor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        pWorld->addCollisionObject(&oFloor, 0xFFFF, 0xFFFF);
        std::vector<std::unique_ptr<oSBulletCharacter>> vpCharacters;
        for (int i = 0; i < s_iCharacters; ++i)
        {
            // Allocated one by one, so that the addresses held by the world and the controller
            // stay valid while the vector grows.
            auto pCharacter = std::make_unique<oSBulletCharacter>();
            pCharacter->m_oGhost.setCollisionShape(&pCharacter->m_oCapsule);
            pCharacter->m_oGhost.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                   btCollisionObject::CF_CHARACTER_OBJECT);
            pCharacter->m_pController = std::make_unique<btKinematicCharacterController>(
                &pCharacter->m_oGhost, &pCharacter->m_oCapsule, 0.3f, btVector3(0.0f, 1.0f, 0.0f));
            // Upright: the controller turned the ghost when it took up Y.
            btTransform oStart;
            oStart.setIdentity();
            // A ghost's origin is its capsule's centre, so the 0.9 is used as it is.
            oStart.setOrigin(StartOf(i));
            pCharacter->m_oGhost.setWorldTransform(oStart);
            pWorld->addCollisionObject(&pCharacter->m_oGhost, 0xFFFF, 0xFFFF);
            // As an action, the controller moves its ghost inside stepSimulation; setting a
            // velocity only stores it.
            pWorld->addAction(pCharacter->m_pController.get());
            vpCharacters.push_back(std::move(pCharacter));
        }
        a_rState.ResumeTiming();
        for (int iFrame = 0; iFrame < s_iWalkFrames; ++iFrame)
        {
            for (int i = 0; i < s_iCharacters; ++i)
                vpCharacters[i]->m_pController->setVelocityForTimeInterval(WalkOf(i, iFrame), s_fWalkFrame);
            // With 0 as the most substeps, Bullet makes one step of exactly the time passed, with
            // no leftover time carried between frames.
            pWorld->stepSimulation(s_fWalkFrame, 0, s_fWalkFrame);
        }
        a_rState.PauseTiming();
        benchmark::DoNotOptimize(vpCharacters[0]->m_oGhost.getWorldTransform().getOrigin().x());
        for (std::unique_ptr<oSBulletCharacter>& rpCharacter : vpCharacters)
        {
            // The world holds plain pointers to the controller and the ghost, so both are taken
            // out before the vector frees them.
            pWorld->removeAction(rpCharacter->m_pController.get());
            pWorld->removeCollisionObject(&rpCharacter->m_oGhost);
        }
        pWorld->removeCollisionObject(&oFloor);
        vpCharacters.clear();
        pWorld.reset();
        a_rState.ResumeTiming();
    }
}
BENCHMARK(BM_BulletWalkingCharacters)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
