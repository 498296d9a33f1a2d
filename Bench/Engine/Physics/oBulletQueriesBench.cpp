// pair: BM_WorldRayTestClosest | BM_BulletClosestRayCallback | <= 1.2
// pair: BM_GhostGatherContacts | BM_BulletContactTest | <= 1.2
//
// 10,000 closest-hit rays through a world of 1,000 boxes, through the world's
// RayTestClosest beside Bullet's ClosestRayResultCallback called directly on
// the same world; and the contacts of a ghost box among 200 boxes it
// overlaps, gathered from its pair cache beside btCollisionWorld::contactTest
// with the same filter.

#include "Engine/Physics/oCBulletGhostObjects.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// Times two Bullet queries, a closest-hit ray and a contact gathering, once through the engine's
// objects and once by calling Bullet directly on the same kind of scene. The scene is a grid of
// static boxes that the constructor builds and the destructor gives back; the ray pair uses it as
// it is, and the contact pair derives from it to add a ghost. Each benchmark builds its scene
// before its timed loop, and hands its counts to DoNotOptimize so the queries cannot be dropped as
// unused.
struct oSQueryBenchWorld
{
    std::unique_ptr<oCBulletWorld> m_pWorld = std::make_unique<oCBulletWorld>();
    std::vector<oIStaticBox*> m_vpBoxes;

    explicit oSQueryBenchWorld(int a_iBoxes, float a_fSpacing)
    {
        for (int i = 0; i < a_iBoxes; ++i)
        {
            oIStaticBox* pBox = m_pWorld->CreateStaticBox(oPhysicFilterAll, oCVec3(0.4f, 0.4f, 0.4f), nullptr);
            // The index is split into grid cells: i = 234 goes to cell (4, 3, 2). Boxes are 0.8
            // wide, so a spacing of 1.0 leaves gaps of 0.2, while 0.7 makes neighbours overlap by
            // 0.1.
            pBox->SetPosition(oCVec3(float(i % 10) * a_fSpacing, float((i / 10) % 10) * a_fSpacing,
                                     float(i / 100) * a_fSpacing));
            pBox->SetEnabled(true);
            m_vpBoxes.push_back(pBox);
        }
        m_pWorld->Step(0.0f);
    }
    // This body runs before m_pWorld is destroyed, so the world is still there to take its boxes
    // back.
    ~oSQueryBenchWorld()
    {
        for (oIStaticBox* pBox : m_vpBoxes)
            m_pWorld->DestroyStaticBox(pBox);
    }
};

// Rays run parallel to z, so x and y decide hit or miss: a_i = 0 meets the box at the origin, a_i
// = 5 gives (0.5, 0.5) and slips through the gap. As 97 and 89 share no factor, the pairs repeat
// only after 8,633 rays.
oCVec3 QueryBenchRayEnd(int a_i)
{
    return oCVec3(float(a_i % 97) * 0.1f, float(a_i % 89) * 0.1f, 100.0f);
}

void BM_WorldRayTestClosest(benchmark::State& a_rState)
{
    oSQueryBenchWorld oWorld(1000, 1.0f);
    for (auto _ : a_rState)
    {
        int iHits = 0;
        for (int i = 0; i < 10000; ++i)
        {
            const oCVec3 v3End = QueryBenchRayEnd(i);
            oCVec3 v3Point;
            iHits += oWorld.m_pWorld->RayTestClosest(oPhysicFilterAll, oCVec3(v3End.m_fX, v3End.m_fY, -10.0f), v3End,
                                                     &v3Point, nullptr, nullptr);
        }
        benchmark::DoNotOptimize(iHits);
    }
}
BENCHMARK(BM_WorldRayTestClosest)->Unit(benchmark::kMillisecond);

void BM_BulletClosestRayCallback(benchmark::State& a_rState)
{
    oSQueryBenchWorld oWorld(1000, 1.0f);
    btDiscreteDynamicsWorld& rWorld = oWorld.m_pWorld->GetDynamicsWorld();
    for (auto _ : a_rState)
    {
        int iHits = 0;
        for (int i = 0; i < 10000; ++i)
        {
            const oCVec3 v3End = QueryBenchRayEnd(i);
            const btVector3 v3From(v3End.m_fX, v3End.m_fY, -10.0f), v3To(v3End.m_fX, v3End.m_fY, v3End.m_fZ);
            btCollisionWorld::ClosestRayResultCallback oCallback(v3From, v3To);
            // The callback starts with one group bit; setting all 16 in group and mask keeps the
            // filter from narrowing the boxes tested.
            oCallback.m_collisionFilterGroup = 0xFFFF;
            oCallback.m_collisionFilterMask = 0xFFFF;
            rWorld.rayTest(v3From, v3To, oCallback);
            iHits += oCallback.hasHit();
        }
        benchmark::DoNotOptimize(iHits);
    }
}
BENCHMARK(BM_BulletClosestRayCallback)->Unit(benchmark::kMillisecond);

struct oSContactBenchCounter : btCollisionWorld::ContactResultCallback
{
    int m_iPoints = 0;
    // Bullet calls this once per contact point, so counting calls counts points without storing
    // them.
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        ++m_iPoints;
        return 0;
    }
};

// A ghost box over 200 boxes (a 10 x 10 x 2 block of them).
struct oSGhostBenchWorld : oSQueryBenchWorld
{
    oCBulletGhostBox* m_pGhost = nullptr;
    oSGhostBenchWorld() : oSQueryBenchWorld(200, 0.7f)
    {
        oSVolumeShape oShape;
        oShape.m_v3BoxHalfExtents = oCVec3(4.0f, 4.0f, 0.6f);
        m_pGhost = static_cast<oCBulletGhostBox*>(m_pWorld->CreateGhost(oPhysicFilterAll, oShape, nullptr));
        // The centre of the block: nine steps of 0.7 halved give 3.15, one step halved gives 0.35.
        // In x and y the ghost spans -0.85 to 7.15, around the boxes' -0.4 to 6.7.
        m_pGhost->SetPosition(oCVec3(3.15f, 3.15f, 0.35f));
        m_pGhost->SetEnabled(true);
        // The base constructor's step ran before the ghost existed, so the world is stepped again
        // with it in place.
        m_pWorld->Step(0.0f);
    }
    // Runs before the base destructor, so the ghost goes while the boxes and the world still
    // exist.
    ~oSGhostBenchWorld() { m_pWorld->DestroyObject(m_pGhost); }
};

void BM_GhostGatherContacts(benchmark::State& a_rState)
{
    oSGhostBenchWorld oWorld;
    oCTVector<oSGhostContact> vContacts;
    for (auto _ : a_rState)
    {
        oWorld.m_pGhost->GatherContacts(vContacts);
        benchmark::DoNotOptimize(vContacts.Count());
    }
    a_rState.counters["contacts"] = double(vContacts.Count());
}
BENCHMARK(BM_GhostGatherContacts)->Unit(benchmark::kMicrosecond);

void BM_BulletContactTest(benchmark::State& a_rState)
{
    oSGhostBenchWorld oWorld;
    int iPoints = 0;
    for (auto _ : a_rState)
    {
        // A new counter each pass starts from zero; iPoints outlives the loop to report the last
        // pass.
        oSContactBenchCounter oCounter;
        oCounter.m_collisionFilterGroup = 0xFFFF;
        oCounter.m_collisionFilterMask = 0xFFFF;
        oWorld.m_pWorld->GetDynamicsWorld().contactTest(oWorld.m_pGhost->GetCollisionObject(), oCounter);
        iPoints = oCounter.m_iPoints;
        benchmark::DoNotOptimize(iPoints);
    }
    a_rState.counters["contacts"] = double(iPoints);
}
BENCHMARK(BM_BulletContactTest)->Unit(benchmark::kMicrosecond);
} // namespace
