/*
 * Checks the go-to steering of an entity: straight-line steering, steering along a Detour path on
 * a real mesh, and the stored forms of its settings. The two steering tests work in a fixed order:
 * settings are filled in, Spawn makes the component from them, a Frame lets it compute, and the
 * test reads its outputs or getters. Settings and component are tied by the name "GoTo". The path
 * test adds a small navigation world to the entity's scene, and both must be taken apart in the
 * right order. The storage test needs neither entity nor world and works on text alone.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace oEntityComputeKit;

namespace
{
// The 2 x 2 test floor (8 m square from the origin, 4 m tiles of a west and
// an east quad) as the enabled mesh of the scene's navigation world, with
// an entity of its own in the same scene. The world is built first and
// goes last.
struct oSGoToWorld
{
    oSGoToWorld()
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
                m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, x, z));
        m_oMesh.m_bEnabled = true;
        // The world gets the address of a member, so the destructor has to take the mesh out again
        // before the member dies.
        m_oNavigation.GetWorld().AddNavMeshByTiles(&m_oMesh);
    }
    ~oSGoToWorld()
    {
        // Teardown runs from the inside out: no rebuild is left pending, the tiles leave the mesh
        // while it still exists, then the world lets go of the mesh.
        m_oNavigation.GetWorld().CancelRebuild();
        // An entry is null where adding the tile gave none, and such an entry has nothing to
        // remove.
        for (auto& rpTile : m_vpTiles)
            if (rpTile != nullptr)
                rpTile->RemoveFromNavMesh(m_oMesh);
        m_oNavigation.GetWorld().RemoveNavMeshByTiles(&m_oMesh);
    }
    // Quad a_iQuad (0 west, 1 east) of tile (x, z) gets the flags.
    void SetFlags(int a_iX, int a_iZ, int a_iQuad, std::uint16_t a_u16Flags)
    {
        dtNavMesh* pDetour = m_oMesh.GetDetourMesh();
        const dtMeshTile* pTile = pDetour->getTileAt(a_iX, a_iZ, 0);
        // The base reference names polygon 0 of the tile, so OR-ing in the quad's index gives that
        // quad's reference: index 1 is the east quad. The tile has to be in the mesh already.
        pDetour->setPolyFlags(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), a_u16Flags);
    }
    oCDetourSceneContext m_oNavigation;
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
};

// The order of the bases matters: the navigation world is built before the entity's scene and
// destroyed after it, so the scene never outlives the context registered with it.
struct oSGoToEntity : oSGoToWorld, oSComputeEntity
{
    oSGoToEntity() { m_oScene.AddContext(&m_oNavigation); }
    ~oSGoToEntity()
    {
        // The entities despawn while the navigation context is still in the scene, so steering
        // that is still active can leave its mesh in the normal way.
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oNavigation);
    }
    // Call it before Spawn. The returned settings can still be adjusted until then; slowing,
    // tolerance and the flags not set here keep their defaults.
    oCEntityCpntGoToSteeringSettings* AddSteering(float a_fSpeed, const oCVec3& a_v3Target)
    {
        auto* p = Add<oCEntityCpntGoToSteeringSettings>("GoTo");
        p->m_oSpeedPicker.m_oDefaultValue.SetFloat(a_fSpeed);
        p->m_oTargetPicker.m_oDefaultValue.SetVec3(a_v3Target);
        p->m_bActivatedOnStart = true;
        return p;
    }
    oCEntityCpntGoToSteering* Steering() const { return Named<oCEntityCpntGoToSteering>("GoTo"); }
};
} // namespace

TEST(oCEntityCpntGoToSteering, WithoutAProfileItSteersStraightSlowsOnTheLastLegAndArrives)
{
    struct oSCase
    {
        const char* m_pWhat;
        float m_fSpeed, m_fSlow, m_fTolerance;
        bool m_bUseTarget;
        // Height is left out where the steering slows: for {2, 5, 0} the flat distance 2 counts,
        // not 5.39. The row with 0.15 on two axes has no slowing, and its direction keeps the
        // height.
        oCVec3 m_v3Target;
        // Given as a share of the speed, not in metres per second: 2 away with a slowing radius of
        // 4 gives 2 / 4 = 0.5, and 0.2 away gives 0.05.
        oCVec3 m_v3Steering;
        // The tolerance is inclusive and applies to the distance, not to each axis: 0.2 arrives,
        // but 0.15 on two axes is about 0.212 away and does not. Arrival is also reported when the
        // straight line is switched off.
        bool m_bArrived;
    } const aCases[] = {
        {"full speed without slowing", 2.0f, 0.0f, 0.2f, true, {0, 0, 10}, {0, 0, 1}, false},
        {"full speed beyond the slowing radius", 2.0f, 4.0f, 0.2f, true, {0, 0, 10}, {0, 0, 1}, false},
        {"half speed at half the slowing radius", 2.0f, 4.0f, 0.2f, true, {2, 5, 0}, {0.5f, 0, 0}, false},
        // Speed 0: the desired velocity is 0 and the steering not divided.
        {"speed 0", 0.0f, 0.0f, 0.2f, true, {0, 0, 10}, {0, 0, 0}, false},
        {"on the target", 2.0f, 4.0f, 0.2f, true, {0, 0, 0}, {0, 0, 0}, true},
        {"0.2 away on one axis", 2.0f, 4.0f, 0.2f, true, {0.2f, 0, 0}, {0.05f, 0, 0}, true},
        {"0.21 away on one axis", 2.0f, 4.0f, 0.2f, true, {0.21f, 0, 0}, {0.0525f, 0, 0}, false},
        {"0.15 away on two axes", 2.0f, 0.0f, 0.2f, true, {0.15f, 0.15f, 0}, {0.7071068f, 0.7071068f, 0}, false},
        // No target to steer to: a brake (-v / s, 0 for a still entity).
        {"without the target", 2.0f, 0.0f, 0.2f, false, {0, 0, 10}, {0, 0, 0}, false},
        {"without the target, on it", 2.0f, 0.0f, 0.2f, false, {0, 0, 0}, {0, 0, 0}, true},
    };
    for (const oSCase& r : aCases)
    {
        // A new entity for each row, so no velocity or arrival carries over from the row before.
        oSComputeEntity o;
        auto* p = o.Add<oCEntityCpntGoToSteeringSettings>("GoTo");
        p->m_oSpeedPicker.m_oDefaultValue.SetFloat(r.m_fSpeed);
        p->m_oTargetPicker.m_oDefaultValue.SetVec3(r.m_v3Target);
        p->m_fSlowDownDistance = r.m_fSlow;
        p->m_fArrivalTolerance = r.m_fTolerance;
        p->m_bStraightLineWithoutPath = r.m_bUseTarget;
        p->m_bActivatedOnStart = true;
        o.Spawn(oCVec3());
        auto* pSteering = o.Named<oCEntityCpntGoToSteering>("GoTo");
        ASSERT_NE(pSteering, nullptr);
        oSRecorder oSteered, oArrived;
        // The outputs belong to the spawned component, so the recorders can only be attached after
        // Spawn, and must be before the frame whose values they record.
        oSteered.Listen(*pSteering->GetOutput(oCEntityCpntGoToSteering::SteeringOutputId));
        oArrived.Listen(*pSteering->GetOutput(oCEntityCpntGoToSteering::ArrivedOutputId));
        o.Frame(0.1f);
        ASSERT_GE(oSteered.Count(), 1u) << r.m_pWhat;
        ExpectVec3(oSteered.Last().AsVec3(), r.m_v3Steering, r.m_pWhat);
        EXPECT_EQ(oArrived.Last().AsBool(), r.m_bArrived) << r.m_pWhat;
        // Arrival alone does not end the steering: the rows that arrive stay active too, as the
        // settings do not ask for deactivation.
        EXPECT_TRUE(pSteering->IsActive()) << r.m_pWhat;
        pSteering->RequestDeactivate();
        // Deactivating publishes a zero steering, so a receiver is not left with the last push.
        EXPECT_EQ(oSteered.Last().AsVec3(), oCVec3()) << "deactivated: " << r.m_pWhat;
    }
    // Told to, it lets go on arrival.
    oSComputeEntity o;
    auto* p = o.Add<oCEntityCpntGoToSteeringSettings>("GoTo");
    // No tolerance is set here, so the default one has to cover this distance of 0.1.
    p->m_oTargetPicker.m_oDefaultValue.SetVec3(oCVec3(0.1f, 0.0f, 0.0f));
    p->m_bDeactivateOnArrival = true;
    p->m_bActivatedOnStart = true;
    o.Spawn(oCVec3());
    o.Frame(0.1f);
    EXPECT_FALSE(o.Named("GoTo")->IsActive());
}

TEST(oCEntityCpntGoToSteering, WithAProfileItFollowsTheCornersOfARealDetourPath)
{
    oSGoToEntity o;
    // The floor's south-east quad and both of tile (1, 0) lose their flags
    // (no filter includes them): from the south-west quad to the north-east
    // one the way turns at (2, 4).
    for (const auto& [iX, iZ, iQuad] : {std::tuple{0, 0, 1}, std::tuple{1, 0, 0}, std::tuple{1, 0, 1}})
        o.SetFlags(iX, iZ, iQuad, 0);
    auto* pProfile = o.Add<oCEntityCpntPathfindingProfileSettings>("Profile");
    pProfile->m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.5f);
    pProfile->m_fSearchExtent = 2.0f;
    auto* p = o.AddSteering(2.0f, oCVec3(7.0f, 0.0f, 7.0f));
    // The corner is about 3.16 from the start, within this distance. Slowing wrongly applied there
    // would give a steering of length 0.79 instead of 1, which the check below would catch.
    p->m_fSlowDownDistance = 4.0f;
    PickCpnt(p->m_oPathfindingProfilePicker, "Profile");
    o.Spawn(oCVec3(1.0f, 0.0f, 1.0f));
    oCEntityCpntGoToSteering* pSteering = o.Steering();
    ASSERT_NE(pSteering, nullptr);
    ASSERT_NE(pSteering->GetProfileCpnt(), nullptr);
    EXPECT_EQ(pSteering->GetRequest().GetMesh(), &o.m_oMesh) << "joined the profile's mesh at activation";
    o.Frame(0.1f);
    // The request is held by reference: the checks after the second frame and after the
    // deactivation see its new state through the same name.
    const oCDetourRequest& rRequest = pSteering->GetRequest();
    ASSERT_EQ(rRequest.GetState(), oEDetourRequestState::PathFound);
    // The start, the turn and the end, so index 1 is the corner.
    ASSERT_EQ(rRequest.GetPointCount(), 3);
    EXPECT_NEAR(rRequest.GetPoints()[1].m_fX, 2.0f, 1e-3f);
    EXPECT_NEAR(rRequest.GetPoints()[1].m_fZ, 4.0f, 1e-3f);
    oCVec3 v3Corner;
    ASSERT_TRUE(pSteering->GetTarget(v3Corner));
    EXPECT_EQ(v3Corner, rRequest.GetPoints()[1]);
    // Toward the corner at full speed: an intermediate corner is not slowed.
    const oCVec3 v3Way = v3Corner - oCVec3(1.0f, 0.0f, 1.0f);
    ExpectVec3(pSteering->GetSteering(), v3Way * (1.0f / v3Way.Length()), "toward the corner");
    EXPECT_FALSE(pSteering->HasArrived());

    // Past the corner the last leg is slowed within 4 of the end.
    EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(5.0f, 0.0f, 6.0f)));
    o.Frame(0.1f);
    ASSERT_EQ(rRequest.GetPointCount(), 2) << "asked again from the entity";
    const oCVec3 v3Leg = rRequest.GetPoints()[1] - o.m_pEntity->GetPosition();
    // The path's points may lie at another height than the entity, so the expected value uses the
    // flat length only.
    const float fFlat = std::sqrt(v3Leg.m_fX * v3Leg.m_fX + v3Leg.m_fZ * v3Leg.m_fZ);
    ExpectVec3(pSteering->GetSteering(), oCVec3(v3Leg.m_fX, 0.0f, v3Leg.m_fZ) * (1.0f / fFlat) * (fFlat / 4.0f),
               "slowed on the last leg");
    // Deactivated: off the mesh's list, no corners left.
    pSteering->RequestDeactivate();
    EXPECT_EQ(rRequest.GetMesh(), nullptr);
    EXPECT_EQ(rRequest.GetPointCount(), 0);
}

// The older forms are made from the current text by cutting fields off its end, so new fields must
// be appended last for this scheme to hold.
TEST(oCEntityCpntGoToSteeringSettings, StoredFormsReadBackAndOlderOnesKeepTheDefaults)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntGoToSteeringSettings oSaved;
    Pick(oSaved.m_oPathfindingProfilePicker, "Profile");
    oSaved.m_oSpeedPicker.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_fSlowDownDistance = 1.5f;
    oSaved.m_oTargetPicker.m_oDefaultValue.SetVec3(oCVec3(1.0f, 2.0f, 3.0f));
    oSaved.m_fArrivalTolerance = 0.5f;
    oSaved.m_bDeactivateOnArrival = true;
    // The opposite of the default, so that a form without this field can be told from one that has
    // it.
    oSaved.m_bStraightLineWithoutPath = false;
    const std::string sText = SaveText(oSaved);
    oCEntityCpntGoToSteeringSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    // Comparing the whole text also covers the fields not checked one by one below, such as the
    // speed and the profile's name.
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_fSlowDownDistance, 1.5f);
    EXPECT_EQ(oBack.m_oTargetPicker.m_oDefaultValue.AsVec3(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(oBack.m_bDeactivateOnArrival);
    EXPECT_FALSE(oBack.m_bStraightLineWithoutPath);

    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    ASSERT_EQ(vs.size(), B + 7);
    for (std::uint32_t uVersion : {0u, 1u})
    {
        // Version 0 keeps the first five of the component's own fields and version 1 the first
        // six. The sixth is the deactivation on arrival, the seventh the straight line, which
        // neither version has. The cut drops the end of the text, so the closing brace is added
        // again.
        const std::string sOld = StoredWithVersion(sHead, oCEntityCpntGoToSteeringSettings::ClassId, 2, uVersion) +
                                 StoredJoin(vs, 0, B + 5 + uVersion) + "}\n";
        oCEntityCpntGoToSteeringSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_fArrivalTolerance, 0.5f) << uVersion;
        // Saved as true: version 1 reads it back, while version 0 lacks the field and stays at
        // false.
        EXPECT_EQ(oOld.m_bDeactivateOnArrival, uVersion >= 1) << uVersion;
        EXPECT_TRUE(oOld.m_bStraightLineWithoutPath) << uVersion;
        // Files are written only when the variable is set, and the directory has to exist, as the
        // stream creates none.
        if (const char* pDir = std::getenv("KORVEL_STEERING_SEEDS"))
        {
            std::ofstream oOut(std::string(pDir) + "/go-to-steering-1." + std::to_string(uVersion) + "-text",
                               std::ios::binary);
            oOut.put(char(0x07));
            oOut << sOld;
        }
    }
    if (const char* pDir = std::getenv("KORVEL_STEERING_SEEDS"))
    {
        std::ofstream oOut(std::string(pDir) + "/go-to-steering-text", std::ios::binary);
        oOut.put(char(0x07));
        oOut << sText;
        const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
        std::ofstream oBinary(std::string(pDir) + "/go-to-steering-binary", std::ios::binary);
        oBinary.put(char(0x87));
        // Going through a string with an explicit range writes the full length, zero bytes
        // included.
        oBinary << std::string(vBinary.begin(), vBinary.end());
    }
}
