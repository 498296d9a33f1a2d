/*
 * Checks where the attack position computer sends an entity, whether the entity is in range,
 * whether a Detour path leads there, and how older stored settings load. AddComputer fills the
 * settings, the entity is spawned, one Frame runs the step, and getters or recorded outputs are
 * compared. The geometry cases have no pathfinding profile and expect reachable to be true; the
 * path cases build a tiled mesh in oSAttackWorld, which oSAttackEntity joins to the entity's
 * scene. The storage test needs neither: it cuts saved text into fields and joins them again as
 * earlier versions held them.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// Fills in default values only, so no other component has to supply them. Tests change the
// distances or the profile through the returned pointer, and do so before Spawn.
oCEntityCpntAttackPosComputerSettings* AddComputer(oSComputeEntity& a_rO, const oCVec3& a_v3Target, float a_fRadius,
                                                   bool a_bStay)
{
    auto* p = a_rO.Add<oCEntityCpntAttackPosComputerSettings>("Attack");
    p->m_oTargetPosition.m_oDefaultValue.SetVec3(a_v3Target);
    p->m_oTargetRadius.m_oDefaultValue.SetFloat(a_fRadius);
    p->m_oStayWhenInRange.m_oDefaultValue.SetBool(a_bStay);
    p->m_bActivatedOnStart = true;
    return p;
}
} // namespace

TEST(oCEntityCpntAttackPosComputer, StandsThePreferredDistanceFromTheTargetsEdge)
{
    // The entity stands at the origin in every row. The attack position lies back from the
    // target's centre by radius plus preferred distance: 10 - (1 + 1.5) = 7.5. Its height is the
    // target's, so (0, 3, 4) gives (0, 3, 3). A close target pushes it past the entity: 0.5 - 2 =
    // -1.5.
    struct oSCase
    {
        const char* m_pWhat;
        oCVec3 m_v3Target;
        float m_fRadius, m_fMin, m_fPreferred, m_fMax;
        // Staying gives the entity's own position, but only while it is in range: with the target
        // at 2.5 it stays at 0, at 10 it is still sent to 8.
        bool m_bStay;
        oCVec3 m_v3Attack;
        // Judged from where the entity stands, by the flat distance to the target's edge: 2.5 - 1
        // = 1.5 is within 0 to 2, 10 - 1 = 9 is not. Height does not count: with the target 2
        // above, 2 - 1 = 1 would pass a minimum of 0.5, yet the row expects false.
        bool m_bInRange;
    } const aCases[] = {
        {"at 10, radius 1, preferred 1.5", {10, 0, 0}, 1.0f, 0.0f, 1.5f, 2.0f, false, {7.5f, 0, 0}, false},
        {"at 5, radius 1", {0, 0, 5}, 1.0f, 0.0f, 1.0f, 2.0f, false, {0, 0, 3}, false},
        {"at 2.5, radius 1: in range", {2.5f, 0, 0}, 1.0f, 0.0f, 1.0f, 2.0f, false, {0.5f, 0, 0}, true},
        {"at 2.5, radius 1, staying", {2.5f, 0, 0}, 1.0f, 0.0f, 1.0f, 2.0f, true, {0, 0, 0}, true},
        {"staying but out of range", {10, 0, 0}, 1.0f, 0.0f, 1.0f, 2.0f, true, {8, 0, 0}, false},
        {"the target's height", {0, 3, 4}, 0.0f, 0.0f, 1.0f, 2.0f, false, {0, 3, 3}, false},
        // Straight above: no direction, the target itself.
        {"above the target", {0, 2, 0}, 1.0f, 0.0f, 1.0f, 2.0f, false, {0, 2, 0}, true},
        {"above the target, band from 0.5", {0, 2, 0}, 1.0f, 0.5f, 1.0f, 2.0f, false, {0, 2, 0}, false},
        {"inside the radius", {0.5f, 0, 0}, 1.0f, 0.0f, 1.0f, 2.0f, false, {-1.5f, 0, 0}, true},
    };
    for (const oSCase& r : aCases)
    {
        oSComputeEntity o;
        auto* p = AddComputer(o, r.m_v3Target, r.m_fRadius, r.m_bStay);
        p->m_fMinDistance = r.m_fMin;
        p->m_fPreferredDistance = r.m_fPreferred;
        p->m_fMaxDistance = r.m_fMax;
        o.Spawn(oCVec3());
        auto* pAttack = o.Named<oCEntityCpntAttackPosComputer>("Attack");
        ASSERT_NE(pAttack, nullptr);
        // One recorder listens to all three outputs, so it also keeps the order between them,
        // which separate recorders would lose.
        oSRecorder oOrder;
        for (std::uint32_t u : {oCEntityCpntAttackPosComputer::AttackPositionOutputId,
                                oCEntityCpntAttackPosComputer::InRangeOutputId,
                                oCEntityCpntAttackPosComputer::ReachableOutputId})
            oOrder.Listen(*pAttack->GetOutput(u));
        // One step (a frame of one slice).
        o.Frame(0.02f);
        ExpectVec3(pAttack->GetAttackPosition(), r.m_v3Attack, r.m_pWhat);
        EXPECT_EQ(pAttack->IsInRange(), r.m_bInRange) << r.m_pWhat;
        EXPECT_TRUE(pAttack->IsReachable()) << "no profile: " << r.m_pWhat;
        // Position, in range, reachable: once per step, in that order.
        ASSERT_EQ(oOrder.Count(), 3u) << r.m_pWhat;
        ExpectVec3(oOrder.m_vValues[0].AsVec3(), r.m_v3Attack, r.m_pWhat);
        EXPECT_EQ(oOrder.m_vValues[1].AsBool(), r.m_bInRange) << r.m_pWhat;
        EXPECT_TRUE(oOrder.m_vValues[2].AsBool()) << r.m_pWhat;
    }
}

namespace
{
// The 2 x 2 test floor (8 m square, 4 m tiles of a west and an east quad)
// as the enabled mesh of the scene's navigation world.
struct oSAttackWorld
{
    // The ASSERT macros of gtest return from the function and cannot be used in a constructor, so
    // a failed set-up is recorded here and construction goes on.
    oSAttackWorld()
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
                m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, x, z));
        m_oMesh.m_bEnabled = true;
        m_oNavigation.GetWorld().AddNavMeshByTiles(&m_oMesh);
    }
    // Rebuilding is cancelled before the tiles are taken out, and the mesh leaves the world last.
    // m_vpTiles is declared after m_oMesh, so the tile objects are also destroyed before the mesh
    // they were added to.
    ~oSAttackWorld()
    {
        m_oNavigation.GetWorld().CancelRebuild();
        for (auto& rpTile : m_vpTiles)
            if (rpTile != nullptr)
                rpTile->RemoveFromNavMesh(m_oMesh);
        m_oNavigation.GetWorld().RemoveNavMeshByTiles(&m_oMesh);
    }
    void SetFlags(int a_iX, int a_iZ, int a_iQuad, std::uint16_t a_u16Flags)
    {
        dtNavMesh* pDetour = m_oMesh.GetDetourMesh();
        const dtMeshTile* pTile = pDetour->getTileAt(a_iX, a_iZ, 0);
        // getPolyRefBase gives the reference of the tile's polygon 0. The polygon index sits in
        // the low bits, so OR-ing in the quad number selects that quad.
        pDetour->setPolyFlags(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), a_u16Flags);
    }
    oCDetourSceneContext m_oNavigation;
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
};

// The order of the bases matters: oSAttackWorld is built first and destroyed last, so the
// navigation context outlives the scene that holds a pointer to it.
struct oSAttackEntity : oSAttackWorld, oSComputeEntity
{
    oSAttackEntity() { m_oScene.AddContext(&m_oNavigation); }
    // Runs before either base is torn down. The entity goes first, while its scene still has the
    // navigation context.
    ~oSAttackEntity()
    {
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oNavigation);
    }
};
} // namespace

TEST(oCEntityCpntAttackPosComputer, ReachableIsARealDetourPathToTheAttackPosition)
{
    for (bool bWalledOff : {false, true})
    {
        oSAttackEntity o;
        // The north-east quad cut off from the rest (flags no filter includes).
        if (bWalledOff)
            for (const auto& [iX, iZ, iQuad] : {std::tuple{0, 1, 1}, std::tuple{1, 1, 0}, std::tuple{1, 0, 1}})
                o.SetFlags(iX, iZ, iQuad, 0);
        auto* pProfile = o.Add<oCEntityCpntPathfindingProfileSettings>("Profile");
        pProfile->m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.5f);
        pProfile->m_fSearchExtent = 2.0f;
        auto* p = AddComputer(o, oCVec3(7.0f, 0.0f, 7.0f), 0.0f, false);
        PickCpnt(p->m_oPathfindingProfileCpnt, "Profile");
        o.Spawn(oCVec3(1.0f, 0.0f, 1.0f));
        auto* pAttack = o.Named<oCEntityCpntAttackPosComputer>("Attack");
        ASSERT_NE(pAttack, nullptr);
        EXPECT_EQ(pAttack->GetRequest().GetMesh(), &o.m_oMesh) << bWalledOff;
        o.Frame(0.1f);
        // One metre short of the target, in the north-east quad.
        const float f = 7.0f - 1.0f / std::sqrt(2.0f);
        // The direction is the diagonal, so one metre takes 0.707 off both x and z: about 6.293.
        // That metre is a radius of 0 plus the preferred distance, which this test leaves at its
        // default.
        ExpectVec3(pAttack->GetAttackPosition(), oCVec3(f, 0.0f, f), "attack position");
        EXPECT_EQ(pAttack->IsReachable(), !bWalledOff) << oGetDetourRequestStateName(pAttack->GetRequest().GetState());
        EXPECT_EQ(pAttack->GetRequest().GetState(), bWalledOff ? oEDetourRequestState::PathFoundCantReach
                                                                : oEDetourRequestState::PathFound);
        // Deactivated: off the mesh's list, no longer told of changes.
        pAttack->RequestDeactivate();
        EXPECT_EQ(pAttack->GetRequest().GetMesh(), nullptr);
    }
}

TEST(oCEntityCpntAttackPosComputerSettings, EachStoredVersionReadsItsOwnFields)
{
    using namespace oEntityFlowTestKit;
    // Radius, stay flag and profile get values other than their defaults (0, false, no name), so a
    // field that was read can be told from one that was not.
    oCEntityCpntAttackPosComputerSettings oSaved;
    Pick(oSaved.m_oPathfindingProfileCpnt, "Profile");
    oSaved.m_oTargetPosition.m_oDefaultValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    oSaved.m_oTargetRadius.m_oDefaultValue.SetFloat(0.5f);
    oSaved.m_oStayWhenInRange.m_oDefaultValue.SetBool(true);
    oSaved.m_fMinDistance = 0.25f;
    oSaved.m_fPreferredDistance = 1.5f;
    oSaved.m_fMaxDistance = 3.0f;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntAttackPosComputerSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    // Seed files are written only if the variable is set. The directory has to exist, since
    // ofstream creates files but no folders.
    if (const char* pDir = std::getenv("KORVEL_STEERING_SEEDS"))
    {
        const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
        std::ofstream oOut(std::string(pDir) + "/attack-position-binary", std::ios::binary);
        oOut.put(char(0x88));
        oOut << std::string(vBinary.begin(), vBinary.end());
    }
    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // Fields are picked by index below, so a field added to or removed from the settings must stop
    // the test here and not shift the others.
    ASSERT_EQ(vs.size(), B + 8);
    // Field indices after the base: spare 0, position 1, radius 2, stay 3,
    // the three distances 4-6, the profile 7.
    struct oSCase
    {
        std::uint32_t m_uVersion;
        std::vector<std::size_t> m_vFields;
        bool m_bTarget, m_bStay, m_bProfile;
    } const aCases[] = {
        {0, {0, 4, 5, 6}, false, false, false},
        {1, {0, 4, 5, 6, 7}, false, false, true},
        {2, {0, 1, 2, 4, 5, 6, 7}, true, false, true},
        {3, {0, 1, 2, 4, 5, 6, 7}, true, false, true},
        {4, {0, 1, 2, 3, 4, 5, 6, 7}, true, true, true},
    };
    for (const oSCase& r : aCases)
    {
        // The head is changed from version 4 to the wanted one, and only the fields of that
        // version follow the base. Version 1 adds the profile to version 0, version 2 adds
        // position and radius, version 3 has the same fields as 2, and version 4 adds the stay
        // flag.
        std::string sOld = StoredWithVersion(sHead, oCEntityCpntAttackPosComputerSettings::ClassId, 4, r.m_uVersion) +
                           StoredJoin(vs, 0, B);
        for (std::size_t u : r.m_vFields)
            sOld += vs[B + u];
        sOld += "}\n";
        oCEntityCpntAttackPosComputerSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_fMinDistance, 0.25f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_fPreferredDistance, 1.5f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_fMaxDistance, 3.0f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_oTargetRadius.m_oDefaultValue.AsFloat(), r.m_bTarget ? 0.5f : 0.0f) << r.m_uVersion;
        EXPECT_EQ(oOld.m_oStayWhenInRange.m_oDefaultValue.AsBool(), r.m_bStay) << r.m_uVersion;
        EXPECT_EQ(oOld.m_oPathfindingProfileCpnt.GetEffectiveName().GetNameString().Length() != 0, r.m_bProfile)
            << r.m_uVersion;
        if (const char* pDir = std::getenv("KORVEL_STEERING_SEEDS"))
        {
            // The action settings fuzzer's seeds (bit 0x08 of the first
            // byte: attack position settings).
            std::ofstream oOut(std::string(pDir) + "/attack-position-1." + std::to_string(r.m_uVersion) + "-text",
                               std::ios::binary);
            oOut.put(char(0x09));
            oOut << sOld;
        }
    }
}
