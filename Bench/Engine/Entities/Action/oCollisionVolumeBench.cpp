// pair: BM_CollisionVolumeRefreshAndGroup | BM_BulletGhostPairsContactPairTest | <= 1.2
//
// 500 entities, each with a ghost collision volume (a box of half extents
// 0.5) that overlaps its own solid neighbour and the next entity's volume:
// every volume refreshes its contacts and groups them by owner, beside the
// same scene built on Bullet alone, where each btPairCachingGhostObject
// walks its overlapping objects, runs btCollisionWorld::contactPairTest with
// each and groups the penetrating points by the other object's user pointer.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Action/oCEntityCpntCollisionVolume.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

namespace
{
// Ghost volumes and also solids per scene: each index makes one of both, so a scene holds 1,000
// objects.
constexpr int kiVolumes = 500;

// Rows of 25, 0.9 apart in x and 3 apart in z. The boxes are 1 wide, so neighbours in a row
// overlap by 0.1, while rows stay apart. Index 24 sits at x 21.6, z 0, and index 25 starts the
// next row at x 0, z 3.
oCVec3 GhostPlace(int a_i) { return oCVec3(float(a_i % 25) * 0.9f, 0.0f, float(a_i / 25) * 3.0f); }
// Shifted 0.8 in z, so a solid reaches 0.2 into its own ghost. It also reaches into the ghosts
// beside it in the row, since 0.9 in x is still under the box width.
oCVec3 SolidPlace(int a_i) { return GhostPlace(a_i) + oCVec3(0.0f, 0.0f, 0.8f); }

void StartMetaClasses()
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, so the static keeps the hooks to one run per process.
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

// The engine's side: entities of two templates in a scene with a Bullet world.
struct oSVolumeBenchScene
{
    // The order matters: meta classes first, then the templates with their component settings
    // before they are registered, then the context and physics world in the scene before it
    // starts, and the entities last.
    oSVolumeBenchScene()
    {
        StartMetaClasses();
        for (auto [pTemplate, bGhost] : {std::pair{&m_oSensor, true}, std::pair{&m_oSolid, false}})
        {
            auto* p = static_cast<oCEntityCpntCollisionVolumeSettings*>(
                pTemplate->CreateCpntSettings(oCEntityCpntCollisionVolumeSettings::GetStaticMetaClass()));
            // Settings not added leave the template without a volume: the
            // benchmark counts the volumes found.
            if (p != nullptr)
            {
                p->m_oColliderFilter = oPhysicFilterAll;
                p->m_oShape.m_v3BoxHalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
                p->m_bGhost = bGhost;
                p->m_bActivatedOnStart = true;
            }
            pTemplate->Register();
            pTemplate->LateRegister();
        }
        m_oScene.AddContext(&m_oContext);
        m_oScene.m_pPhysicWorld = &m_oWorld;
        m_oContext.OnSceneStarting();
        for (int i = 0; i < kiVolumes; ++i)
            for (bool bGhost : {true, false})
            {
                // The entities are made directly and owned by this struct, not by the context, so
                // the context pointer has to be set by hand before spawning.
                auto p = std::make_unique<oCEntity>(bGhost ? &m_oSensor : &m_oSolid);
                p->m_pSceneContext = &m_oContext;
                // No listener is bound: the entity stays.
                if (!p->SetPosition(bGhost ? GhostPlace(i) : SolidPlace(i)))
                    __builtin_trap();
                p->Spawn(nullptr);
                // Only the ghosts' volumes are kept for timing. A ghost without a volume is left
                // out, which makes the list shorter than kiVolumes.
                if (auto* pVolume = bGhost ? p->FindCpnt<oCEntityCpntCollisionVolume>() : nullptr)
                    m_vpVolumes.push_back(pVolume);
                m_vpEntities.push_back(std::move(p));
            }
        // One step once everything is in place; the timed loop never steps the world again, as
        // nothing moves.
        m_oWorld.Step(1.0f / 60.0f);
    }
    // Entities go first, while their context, world and templates are still alive; the templates
    // are unregistered last, when no entity made from them is left.
    ~oSVolumeBenchScene()
    {
        for (auto& p : m_vpEntities)
            p->Despawn();
        m_vpEntities.clear();
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_oScene.m_pPhysicWorld = nullptr;
        m_oScene.RemoveContext(&m_oContext);
        m_oSensor.Unregister();
        m_oSolid.Unregister();
    }
    // Members are destroyed in reverse order, so the templates outlive the world, the scene and
    // the context declared after them.
    oCEntitySettings m_oSensor, m_oSolid;
    oCBulletWorld m_oWorld;
    oIGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    std::vector<std::unique_ptr<oCEntity>> m_vpEntities;
    std::vector<oCEntityCpntCollisionVolume*> m_vpVolumes;
};

void BM_CollisionVolumeRefreshAndGroup(benchmark::State& a_rState)
{
    oSVolumeBenchScene oScene;
    // A short list would time less work than the peer does, so the run stops before the loop.
    if (oScene.m_vpVolumes.size() != std::size_t(kiVolumes))
        return a_rState.SkipWithError("the sensors have no volume");
    oCTVector<oSCollisionVolumeContactGroup> vGroups;
    std::size_t uGroups = 0;
    for (auto _ : a_rState)
    {
        // Reset each iteration, so the counter shows the groups of a single pass over the volumes,
        // not a sum that grows with the iteration count.
        uGroups = 0;
        for (oCEntityCpntCollisionVolume* p : oScene.m_vpVolumes)
        {
            p->RefreshContacts();
            p->GetContactsByOwner(vGroups);
            uGroups += vGroups.Count();
        }
        benchmark::DoNotOptimize(uGroups);
    }
    a_rState.counters["groups"] = double(uGroups);
}
BENCHMARK(BM_CollisionVolumeRefreshAndGroup)->Unit(benchmark::kMicrosecond);

// The same scene on Bullet alone.
struct oSBulletBenchScene
{
    oSBulletBenchScene()
        : m_oDispatcher(&m_oConfiguration), m_oWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfiguration)
    {
        // Must be set before any ghost is added: Bullet fills a ghost's list of overlapping
        // objects through this callback, and without it the list stays empty.
        m_oBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_oGhostCallback);
        for (int i = 0; i < kiVolumes; ++i)
        {
            m_vpGhosts.push_back(std::make_unique<btPairCachingGhostObject>());
            m_vpSolids.push_back(std::make_unique<btCollisionObject>());
            const oCVec3 g = GhostPlace(i), s = SolidPlace(i);
            btPairCachingGhostObject& rGhost = *m_vpGhosts.back();
            rGhost.setCollisionShape(&m_oBox);
            rGhost.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            // Placed before being added, because the world computes the broadphase box from the
            // transform at that moment.
            rGhost.getWorldTransform().setOrigin(btVector3(g.m_fX, g.m_fY, g.m_fZ));
            // Each object is its own owner, so every other object a ghost penetrates forms its own
            // group.
            rGhost.setUserPointer(&rGhost);
            // Group and mask share all 16 bits, so the filter rejects no pair, not even ghost
            // against ghost.
            m_oWorld.addCollisionObject(&rGhost, 0xFFFF, 0xFFFF);
            btCollisionObject& rSolid = *m_vpSolids.back();
            rSolid.setCollisionShape(&m_oBox);
            rSolid.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            rSolid.getWorldTransform().setOrigin(btVector3(s.m_fX, s.m_fY, s.m_fZ));
            rSolid.setUserPointer(&rSolid);
            m_oWorld.addCollisionObject(&rSolid, 0xFFFF, 0xFFFF);
        }
        m_oWorld.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    }
    // The objects must leave the world here: the vectors and the ghost callback are declared after
    // the world and so are destroyed before it, and removing an object still uses both.
    ~oSBulletBenchScene()
    {
        for (auto& p : m_vpGhosts)
            m_oWorld.removeCollisionObject(p.get());
        for (auto& p : m_vpSolids)
            m_oWorld.removeCollisionObject(p.get());
    }
    // The world keeps pointers to the four objects above it, so they are declared first and
    // outlive it.
    btDefaultCollisionConfiguration m_oConfiguration;
    btCollisionDispatcher m_oDispatcher;
    btDbvtBroadphase m_oBroadphase;
    btSequentialImpulseConstraintSolver m_oSolver;
    btDiscreteDynamicsWorld m_oWorld;
    btGhostPairCallback m_oGhostCallback;
    btBoxShape m_oBox{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btPairCachingGhostObject>> m_vpGhosts;
    std::vector<std::unique_ptr<btCollisionObject>> m_vpSolids;
};

// The penetrating points of one pair, with the other object's owner, into
// groups by owner in order of first appearance.
struct oSBenchGroup
{
    // Used only as an identity to compare; it is never dereferenced.
    const void* m_pOwner = nullptr;
    std::vector<btVector3> m_vPoints;
};
struct oSPairCollector : btCollisionWorld::ContactResultCallback
{
    // Called by contactPairTest for each contact point. Three points with owners S, T, S give two
    // groups: S with two points, then T with one.
    btScalar addSingleResult(btManifoldPoint& a_rPoint, const btCollisionObjectWrapper* a_pA, int, int,
                             const btCollisionObjectWrapper* a_pB, int, int) override
    {
        // A negative distance means penetration; points that merely touch or are still apart are
        // dropped.
        if (!(a_rPoint.getDistance() < 0.0f))
            return 0.0f;
        // The ghost may arrive as either A or B. The test picks the other object's owner, and
        // below it the point on the ghost's own side.
        const bool bGhostFirst = a_pA->getCollisionObject() == m_pGhost;
        const void* pOwner = (bGhostFirst ? a_pB : a_pA)->getCollisionObject()->getUserPointer();
        // A linear search is enough for the few owners a ghost meets; reaching the end means a new
        // owner.
        std::size_t u = 0;
        while (u < m_pvGroups->size() && (*m_pvGroups)[u].m_pOwner != pOwner)
            ++u;
        if (u == m_pvGroups->size())
            m_pvGroups->push_back(oSBenchGroup{pOwner, {}});
        (*m_pvGroups)[u].m_vPoints.push_back(bGhostFirst ? a_rPoint.getPositionWorldOnA()
                                                         : a_rPoint.getPositionWorldOnB());
        return 0.0f;
    }
    // Both pointers are borrowed and must be set before the collector is passed to
    // contactPairTest.
    const btCollisionObject* m_pGhost = nullptr;
    std::vector<oSBenchGroup>* m_pvGroups = nullptr;
};

void BM_BulletGhostPairsContactPairTest(benchmark::State& a_rState)
{
    oSBulletBenchScene oScene;
    std::vector<oSBenchGroup> vGroups;
    std::size_t uGroups = 0;
    for (auto _ : a_rState)
    {
        uGroups = 0;
        for (int i = 0; i < kiVolumes; ++i)
        {
            btPairCachingGhostObject& rGhost = *oScene.m_vpGhosts[i];
            // Cleared for each ghost, so an owner met by two ghosts counts once for each of them.
            vGroups.clear();
            oSPairCollector oCollector;
            oCollector.m_pGhost = &rGhost;
            oCollector.m_pvGroups = &vGroups;
            // The list comes from bounding box overlap, so the pair test still decides whether a
            // listed object really penetrates and adds a group.
            for (int k = 0; k < rGhost.getNumOverlappingObjects(); ++k)
                oScene.m_oWorld.contactPairTest(&rGhost, rGhost.getOverlappingObject(k), oCollector);
            uGroups += vGroups.size();
        }
        benchmark::DoNotOptimize(uGroups);
    }
    a_rState.counters["groups"] = double(uGroups);
}
BENCHMARK(BM_BulletGhostPairsContactPairTest)->Unit(benchmark::kMicrosecond);
} // namespace
