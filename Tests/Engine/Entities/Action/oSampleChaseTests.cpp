/*
 * Writes the sample chase templates to a temporary folder, loads them back as entity settings and
 * checks how the spawned entities behave. One fixture owns the files on disk; the other extends
 * the kit's entity with a navigation mesh of four tiles. In both tests the settings are loaded
 * before the spawn, and the components are then looked up by name on the spawned entity. The
 * spreader test needs only an activation, while the chaser test has to run frames before it can
 * look at the path.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"

#include "oSampleChaseTemplates.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"
#include "Engine/Entities/Visual/oCEntityCpntSpreadPos.h"
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// The written sample templates in a temporary root, removed afterwards.
struct oSChaseRoot
{
    // The checks are EXPECT because gtest's ASSERT macros return from the function, which a
    // constructor does not allow; a failure here is recorded and the test body still runs.
    oSChaseRoot()
    {
        // mkdtemp replaces the six X characters in place, so the template must be a writable array
        // and not a string literal.
        char aRoot[] = "/tmp/oSampleChaseXXXXXX";
        EXPECT_NE(mkdtemp(aRoot), nullptr);
        m_sRoot = std::string(aRoot) + "/";
        EXPECT_TRUE(oSampleWriteChaseTemplates(m_sRoot));
    }
    ~oSChaseRoot()
    {
        // std::remove deletes a directory only when it is empty, so the files go first, then
        // Entities, then the root. A further file written by the templates must be added to this
        // list, or both folders stay behind.
        for (const char* p : {"Chaser.ot", "Spreader.ot", "Pickup.ot"})
            std::remove((m_sRoot + "Entities/" + p).c_str());
        std::remove((m_sRoot + "Entities").c_str());
        std::remove(m_sRoot.c_str());
    }
    bool Load(oCEntitySettings& a_rTemplate, const char* a_pFile) const
    {
        return LoadObjectFile(&a_rTemplate, oCString(oSStringRef((m_sRoot + "Entities/" + a_pFile).c_str())), false);
    }
    std::string m_sRoot;
};
} // namespace

// The written spreader spawns one pickup at each of its four positions, a
// full circle of radius 2 around it.
TEST(oSampleChaseTemplates, TheSpreaderDropsFourPickupsRoundItself)
{
    oSChaseRoot oRoot;
    oSComputeEntity o;
    ASSERT_TRUE(oRoot.Load(o.m_pGo->GetSettings(), "Spreader.ot"));
    oCTemplateGo& rPickup = o.m_oWorld.Add("Pickup");
    ASSERT_TRUE(oRoot.Load(rPickup.GetSettings(), "Pickup.ot"));
    o.Spawn(oCVec3(1.0f, 0.0f, 1.0f));
    auto* pSpread = o.Named<oCEntityCpntSpreadPos>("Spread");
    auto* pDrop = o.Named<oCEntityCpntEntitySpawner>("Drop");
    ASSERT_NE(pSpread, nullptr);
    ASSERT_NE(pDrop, nullptr);
    // The one entity is the spreader itself, so four pickups bring the count to 5 below.
    EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 1u);
    pSpread->RequestActivate();
    ASSERT_EQ(pDrop->GetTrackedEntities().Count(), 4u);
    EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 5u);
    // Angles -pi, -pi/2, 0 and pi/2 from +Z toward +X.
    const oCVec3 av3Expected[4] = {{1.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 3.0f}, {3.0f, 0.0f, 1.0f}};
    // The order matters, as entity i is compared with position i. At angle -pi, for example, x = 1
    // + 2 sin(-pi) = 1 and z = 1 + 2 cos(-pi) = -1.
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        const oCEntity* pPickup = pDrop->GetTrackedEntities()[i];
        ExpectVec3(pPickup->GetPosition(), av3Expected[i], ("pickup " + std::to_string(i)).c_str());
        EXPECT_NE(pPickup->FindCpntByName(oCHashId(oSStringRef("Worth")).GetHash()), nullptr);
    }
    EXPECT_FALSE(pSpread->IsActive()) << "it spreads once per activation";
}

namespace
{
// The navigation test floor (8 m square from the origin, 4 m tiles) in the
// entity's scene.
struct oSChaseFloor : oSComputeEntity
{
    oSChaseFloor()
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
                m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, x, z));
        m_oMesh.m_bEnabled = true;
        m_oNavigation.GetWorld().AddNavMeshByTiles(&m_oMesh);
        m_oScene.AddContext(&m_oNavigation);
    }
    ~oSChaseFloor()
    {
        // Teardown runs against the setup: entities leave while the navigation context is still in
        // the scene, and tiles leave the mesh before the mesh leaves its world.
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oNavigation);
        m_oNavigation.GetWorld().CancelRebuild();
        for (auto& rpTile : m_vpTiles)
            if (rpTile != nullptr)
                rpTile->RemoveFromNavMesh(m_oMesh);
        m_oNavigation.GetWorld().RemoveNavMeshByTiles(&m_oMesh);
    }
    oCDetourSceneContext m_oNavigation;
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    // Declared after the mesh, so the tiles are destroyed before it.
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
};
} // namespace

// The written chaser finds an attack position within its range of the
// target and heads for it along a Detour path on the floor.
TEST(oSampleChaseTemplates, TheChaserHeadsForItsAttackPositionAlongAPath)
{
    oSChaseRoot oRoot;
    oSChaseFloor o;
    ASSERT_TRUE(oRoot.Load(o.m_pGo->GetSettings(), "Chaser.ot"));
    o.Spawn(oCVec3(1.0f, 0.0f, 1.0f));
    auto* pAttack = o.Named<oCEntityCpntAttackPosComputer>("AttackPos");
    auto* pGoTo = o.Named<oCEntityCpntGoToSteering>("GoTo");
    ASSERT_NE(pAttack, nullptr);
    ASSERT_NE(pGoTo, nullptr);
    ASSERT_NE(pGoTo->GetProfileCpnt(), nullptr);
    // Half a second of simulated time, in which the attack position has to be chosen and the path
    // to it found.
    for (int i = 0; i < 5; ++i)
        o.Frame(0.1f);
    const oCDetourRequest& rRequest = pGoTo->GetRequest();
    ASSERT_EQ(rRequest.GetMesh(), &o.m_oMesh);
    ASSERT_TRUE(rRequest.HasPath());
    const oCVec3 v3End = rRequest.GetLastPoint();
    const oCVec3 v3Off = v3End - oCVec3(6.0f, 0.0f, 6.0f);
    // Measured on the ground plane around (6, 0, 6). The chaser starts at (1, 0, 1), about 7.07 m
    // away, so it is not in the range of 1 to 3 m from the outset and has to travel at least 4 m.
    const float fDistance = std::sqrt(v3Off.m_fX * v3Off.m_fX + v3Off.m_fZ * v3Off.m_fZ);
    EXPECT_GE(fDistance, 1.0f - 1e-3f) << "the path ends at the attack position";
    EXPECT_LE(fDistance, 3.0f + 1e-3f);
    EXPECT_GT(pGoTo->GetSteering().Length(), 0.5f) << "it steers toward the next corner";
}
