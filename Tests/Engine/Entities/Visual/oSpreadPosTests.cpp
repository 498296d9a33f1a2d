#include "Engine/Entities/oEntityCpntComputeTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Visual/oCEntityCpntSpreadPos.h"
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
#include <vector>

using namespace oEntityComputeKit;

namespace
{
constexpr float Pi = 3.1415927f;

// An entity whose "Spread" component is made by the test, with a probe
// "Drop" it activates and a record of what its two outputs sent.
struct oSSpreadEntity : oSComputeEntity
{
    oCEntityCpntSpreadPosSettings* AddSpread()
    {
        auto* p = Add<oCEntityCpntSpreadPosSettings>("Spread");
        p->m_bActivatedOnStart = false;
        auto* pDrop = AddProbe("Drop");
        pDrop->m_bActivatedOnStart = false;
        pDrop->m_bAutoDeactivate = true;
        PickCpnt(p->m_oActivatedCpnt, "Drop");
        return p;
    }
    oCEntityCpntSpreadPos* Spread() const { return Named<oCEntityCpntSpreadPos>("Spread"); }
    // Listens to both outputs, then activates the spread once.
    void Run()
    {
        m_oPositions.BindWithHandler(m_pEntity, &m_vPositions, &Record,
                                     SourcePicker("Spread", oCEntityCpntSpreadPos::PositionOutputId,
                                                  oCEntityValueUnion(0.0f, 0.0f, 0.0f)));
        m_oDirections.BindWithHandler(m_pEntity, &m_vDirections, &Record,
                                      SourcePicker("Spread", oCEntityCpntSpreadPos::DirectionOutputId,
                                                   oCEntityValueUnion(0.0f, 0.0f, 0.0f)));
        oEntityTestKit::Journal().clear();
        Spread()->RequestActivate();
    }
    int Drops() const
    {
        int i = 0;
        for (const std::string& s : oEntityTestKit::Journal())
            i += s == "activate Drop" ? 1 : 0;
        return i;
    }
    static void Record(void* a_p, const oCEntityValueUnion& a_rValue)
    {
        static_cast<std::vector<oCVec3>*>(a_p)->push_back(a_rValue.AsVec3());
    }
    ~oSSpreadEntity()
    {
        m_oPositions.Unbind();
        m_oDirections.Unbind();
    }

    oCEntityCpntValueListener m_oPositions, m_oDirections;
    std::vector<oCVec3> m_vPositions, m_vDirections;
};

void SpreadExpect(const oCVec3& a_rv3, const oCVec3& a_rv3Expected, const std::string& a_rsWhat)
{
    EXPECT_NEAR(a_rv3.m_fX, a_rv3Expected.m_fX, 1e-4f) << a_rsWhat;
    EXPECT_NEAR(a_rv3.m_fY, a_rv3Expected.m_fY, 1e-4f) << a_rsWhat;
    EXPECT_NEAR(a_rv3.m_fZ, a_rv3Expected.m_fZ, 1e-4f) << a_rsWhat;
}

// A frame at the origin whose forward axis is a_v3Z (rows X, Y, Z).
oCMatrix4 Frame(const oCVec3& a_v3X, const oCVec3& a_v3Y, const oCVec3& a_v3Z)
{
    oCMatrix4 m4;
    const oCVec3 a[3] = {a_v3X, a_v3Y, a_v3Z};
    for (int i = 0; i < 3; ++i)
    {
        m4.At(i, 0) = a[i].m_fX;
        m4.At(i, 1) = a[i].m_fY;
        m4.At(i, 2) = a[i].m_fZ;
    }
    return m4;
}
} // namespace

// Positions on a point, an arc (both ends kept unless the arc is a full
// circle, whose first position would repeat) and a line, in the spread
// frame (identity: forward +Z, right +X).
TEST(oCEntityCpntSpreadPos, PositionsLieOnTheirLayout)
{
    struct oSCase
    {
        const char* m_pWhat;
        oSEntityCpntSpreadShape m_eShape;
        std::int32_t m_iCount;
        float m_fRadius;
        float m_fArc;
        std::vector<float> m_vfAngles; // arc: the angles from +Z toward +X
        std::vector<float> m_vfAlong;  // line: the distances along +Z
    } const aCases[] = {
        {"full circle of four", oSEntityCpntSpreadShape::CircleUp, 4, 1.0f, 2.0f * Pi, {-Pi, -Pi / 2, 0, Pi / 2}, {}},
        {"half circle of four", oSEntityCpntSpreadShape::CircleUp, 4, 1.0f, Pi, {-Pi / 2, -Pi / 6, Pi / 6, Pi / 2}, {}},
        {"one on an arc lies ahead", oSEntityCpntSpreadShape::CircleUp, 1, 2.0f, Pi, {0}, {}},
        {"an arc above 2 pi is a full circle", oSEntityCpntSpreadShape::CircleUp, 2, 1.0f, 9.0f, {-Pi, 0}, {}},
        {"line of three", oSEntityCpntSpreadShape::LineAt, 3, 2.0f, 0.0f, {}, {0, 1, 2}},
        {"one on a line", oSEntityCpntSpreadShape::LineAt, 1, 2.0f, 0.0f, {}, {0}},
        {"points", oSEntityCpntSpreadShape::Point, 2, 2.0f, 0.0f, {}, {0, 0}},
    };
    for (const oSCase& r : aCases)
    {
        oSSpreadEntity o;
        auto* p = o.AddSpread();
        p->m_eShape = r.m_eShape;
        p->m_oRadiusPicker.m_oDefaultValue.SetFloat(r.m_fRadius);
        p->m_oArcAnglePicker.m_oDefaultValue.SetFloat(r.m_fArc);
        o.Spawn();
        for (std::int32_t i = 0; i < r.m_iCount; ++i)
        {
            oCVec3 v3P, v3V;
            o.Spread()->Spread(i, r.m_iCount, oCMatrix4(), oCMatrix4(), v3P, v3V);
            const std::string sWhat = std::string(r.m_pWhat) + " #" + std::to_string(i);
            if (!r.m_vfAngles.empty())
                SpreadExpect(v3P,
                           oCVec3(std::sin(r.m_vfAngles[i]), 0.0f, std::cos(r.m_vfAngles[i])) * r.m_fRadius, sWhat);
            else
                SpreadExpect(v3P, oCVec3(0.0f, 0.0f, r.m_vfAlong[i]), sWhat);
            SpreadExpect(v3V, oCVec3(0.0f, 0.0f, 1.0f), sWhat + ": the fixed direction");
        }
    }
}

// Directions: radial from the direction locator (its forward axis where
// the position coincides with it), fanned, on a cone; a direction straight
// up builds its frame from the locator's X axis, so a random cone around it
// stays a unit vector.
TEST(oCEntityCpntSpreadPos, DirectionsFollowTheirMode)
{
    oSSpreadEntity o;
    auto* p = o.AddSpread();
    o.Spawn();
    oCEntityCpntSpreadPos& rSpread = *o.Spread();
    oCMatrix4 m4Spread;
    m4Spread.At(3, 0) = 2.0f; // the spread point at (2, 0, 0)
    oCVec3 v3P, v3V;

    p->m_eDirection = oSEntityCpntSpreadDir::Epicenter;
    rSpread.Spread(0, 1, m4Spread, oCMatrix4(), v3P, v3V);
    SpreadExpect(v3V, oCVec3(1.0f, 0.0f, 0.0f), "away from the direction locator");
    rSpread.Spread(0, 1, oCMatrix4(), oCMatrix4(), v3P, v3V);
    SpreadExpect(v3V, oCVec3(0.0f, 0.0f, 1.0f), "at the locator itself: its forward axis");

    // Picked values are read when the links resolve: a fresh entity each.
    oSSpreadEntity o2;
    auto* p2 = o2.AddSpread();
    p2->m_eDirection = oSEntityCpntSpreadDir::ArcAroundUp;
    p2->m_oDirectionAnglePicker.m_oDefaultValue.SetFloat(90.0f);
    o2.Spawn();
    o2.Spread()->Spread(0, 3, oCMatrix4(), oCMatrix4(), v3P, v3V);
    SpreadExpect(v3V, oCVec3(-std::sin(Pi / 4), 0.0f, std::cos(Pi / 4)), "fan start");
    o2.Spread()->Spread(2, 3, oCMatrix4(), oCMatrix4(), v3P, v3V);
    SpreadExpect(v3V, oCVec3(std::sin(Pi / 4), 0.0f, std::cos(Pi / 4)), "fan end");

    oSSpreadEntity o3;
    auto* p3 = o3.AddSpread();
    p3->m_eDirection = oSEntityCpntSpreadDir::ConeAlongZ;
    p3->m_oDirectionAnglePicker.m_oDefaultValue.SetFloat(120.0f); // clamped to 90
    o3.Spawn();
    o3.Spread()->Spread(1, 4, oCMatrix4(), oCMatrix4(), v3P, v3V);
    SpreadExpect(v3V, oCVec3(1.0f, 0.0f, 0.0f), "a quarter round the cone, opened to 90 degrees");

    // Straight up: the frame comes from the locator's X axis.
    oSSpreadEntity o4;
    auto* p4 = o4.AddSpread();
    p4->m_fRandomConeAngle = 0.3f;
    o4.Spawn();
    const oCMatrix4 m4Up = Frame(oCVec3(1, 0, 0), oCVec3(0, 0, -1), oCVec3(0, 1, 0));
    for (int i = 0; i < 8; ++i)
    {
        o4.Spread()->Spread(0, 1, oCMatrix4(), m4Up, v3P, v3V);
        EXPECT_NEAR(v3V.Length(), 1.0f, 1e-5f) << i;
        EXPECT_GE(v3V.m_fY, std::cos(0.3f) - 1e-5f) << i;
    }
}

// A volume jitters every position anew (the shared state moves on); the
// default volume does not jitter.
TEST(oCEntityCpntSpreadPos, AVolumeJittersEachSpreadAnew)
{
    oSSpreadEntity o;
    auto* p = o.AddSpread();
    o.Spawn();
    oCVec3 v3A, v3B, v3V;
    o.Spread()->Spread(0, 1, oCMatrix4(), oCMatrix4(), v3A, v3V);
    SpreadExpect(v3A, oCVec3(), "the default volume: no jitter");
    p->m_oVolume.m_iKind = oSVolumeShape::Box;
    p->m_oVolume.m_v3BoxHalfExtents = oCVec3(1.0f, 2.0f, 3.0f);
    o.Spread()->Spread(0, 1, oCMatrix4(), oCMatrix4(), v3A, v3V);
    o.Spread()->Spread(0, 1, oCMatrix4(), oCMatrix4(), v3B, v3V);
    EXPECT_FALSE(v3A == v3B);
    for (const oCVec3& v : {v3A, v3B})
    {
        EXPECT_LE(std::fabs(v.m_fX), 1.0f);
        EXPECT_LE(std::fabs(v.m_fY), 2.0f);
        EXPECT_LE(std::fabs(v.m_fZ), 3.0f);
    }
    // The draws: state 1 gives these three values in turn.
    std::uint32_t uState = 1;
    oSVolumeShape oSphere;
    oSphere.m_iKind = oSVolumeShape::Sphere;
    oSphere.m_fSphereRadius = 2.0f;
    const oCVec3 v = oCEntityCpntSpreadPos::SampleVolume(oSphere, uState);
    EXPECT_LE(v.Length(), 2.0f + 1e-5f);
    EXPECT_NE(uState, 1u);
    oSVolumeShape oCylinder;
    oCylinder.m_iKind = oSVolumeShape::Capsule; // read as a cylinder
    oCylinder.m_fCylinderRadius = 1.0f;
    oCylinder.m_fCylinderHalfHeight = 0.5f;
    for (int i = 0; i < 16; ++i)
    {
        const oCVec3 c = oCEntityCpntSpreadPos::SampleVolume(oCylinder, uState);
        EXPECT_LE(std::sqrt(c.m_fX * c.m_fX + c.m_fZ * c.m_fZ), 1.0f + 1e-5f);
        EXPECT_LE(std::fabs(c.m_fY), 0.5f + 1e-5f);
    }
}

// Each activation publishes every position and direction and activates the
// named component once per position; a count of 0 or below does nothing,
// one above 4,096 is cut there.
TEST(oCEntityCpntSpreadPos, ActivationPublishesEachPositionAndActivatesTheComponent)
{
    const struct
    {
        std::int32_t m_iCount;
        int m_iSpread;
    } aCases[] = {{3, 3}, {0, 0}, {-2, 0}, {5000, 4096}};
    for (const auto& r : aCases)
    {
        oSSpreadEntity o;
        auto* p = o.AddSpread();
        p->m_eShape = oSEntityCpntSpreadShape::LineAt;
        p->m_oRadiusPicker.m_oDefaultValue.SetFloat(2.0f);
        p->m_oCountPicker.m_oDefaultValue.SetInt(r.m_iCount);
        o.Spawn(oCVec3(1.0f, 0.0f, 0.0f));
        o.Run();
        EXPECT_EQ(int(o.m_vPositions.size()), r.m_iSpread) << r.m_iCount;
        // Listeners hear a value when it changes: the line's directions
        // are all the same.
        EXPECT_EQ(int(o.m_vDirections.size()), r.m_iSpread > 0 ? 1 : 0) << r.m_iCount;
        EXPECT_EQ(o.Drops(), r.m_iSpread) << r.m_iCount;
        if (r.m_iCount == 3)
            for (int i = 0; i < 3; ++i)
                SpreadExpect(o.m_vPositions[i], oCVec3(1.0f, 0.0f, float(i)), "along the entity's forward axis");
        EXPECT_FALSE(o.Spread()->IsActive()) << "auto-deactivated";
    }
}

namespace
{
// The navigation test floor (8 m square, 4 m tiles of two quads) in the
// entity's scene, with a profile "Profile" the spread names.
struct oSSpreadOnFloor : oSSpreadEntity
{
    oSSpreadOnFloor()
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
                m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, x, z));
        m_oMesh.m_bEnabled = true;
        m_oNavigation.GetWorld().AddNavMeshByTiles(&m_oMesh);
        m_oScene.AddContext(&m_oNavigation);
    }
    ~oSSpreadOnFloor()
    {
        m_oPositions.Unbind();
        m_oDirections.Unbind();
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oNavigation);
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
        pDetour->setPolyFlags(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), a_u16Flags);
    }
    oCDetourSceneContext m_oNavigation;
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
};
} // namespace

// With a profile, a reachable position stays, one the entity cannot walk
// to comes back as where its path ends, and one off the mesh as the
// entity's own position; the request leaves the mesh after the burst.
TEST(oCEntityCpntSpreadPos, WithAProfilePositionsArePulledBackToWhereTheEntityCanWalk)
{
    // The positions come from the spread locator's offset.
    const struct
    {
        const char* m_pWhat;
        oCVec3 m_v3Offset;
        bool m_bSame;
        bool m_bAtEntity;
    } aCases[] = {
        {"reachable on the floor", {2.0f, 0.0f, 1.0f}, true, false},
        {"inside the unflagged tile", {5.0f, 0.0f, 5.0f}, false, false},
        {"far off the mesh", {40.0f, 0.0f, 40.0f}, false, true},
    };
    for (const auto& r : aCases)
    {
        oSSpreadOnFloor o;
        // Tile (1, 1) loses its flags: no filter includes its quads.
        o.SetFlags(1, 1, 0, 0);
        o.SetFlags(1, 1, 1, 0);
        auto* pProfile = o.Add<oCEntityCpntPathfindingProfileSettings>("Profile");
        pProfile->m_oAgentSizePicker.m_oDefaultValue.SetFloat(0.5f);
        pProfile->m_fSearchExtent = 2.0f;
        auto* p = o.AddSpread();
        PickCpnt(p->m_oPathfindingProfile, "Profile");
        p->m_oLocator.m_oLocalTransform.m_oPositionX.m_oDefaultValue.SetFloat(r.m_v3Offset.m_fX);
        p->m_oLocator.m_oLocalTransform.m_oPositionY.m_oDefaultValue.SetFloat(r.m_v3Offset.m_fY);
        p->m_oLocator.m_oLocalTransform.m_oPositionZ.m_oDefaultValue.SetFloat(r.m_v3Offset.m_fZ);
        o.Spawn(oCVec3(1.0f, 0.0f, 1.0f));
        auto* pProfileCpnt = o.Named<oCEntityCpntPathfindingProfile>("Profile");
        ASSERT_NE(pProfileCpnt, nullptr);
        pProfileCpnt->SelectNavMesh(oCVec3(1.0f, 0.0f, 1.0f));
        ASSERT_EQ(pProfileCpnt->GetCurrentNavMesh(), &o.m_oMesh);
        o.Run();
        ASSERT_EQ(o.m_vPositions.size(), 1u) << r.m_pWhat;
        const oCVec3 v3Target = oCVec3(1.0f, 0.0f, 1.0f) + r.m_v3Offset;
        const oCVec3 v3Got = o.m_vPositions[0];
        if (r.m_bSame)
            SpreadExpect(v3Got, v3Target, r.m_pWhat);
        else if (r.m_bAtEntity)
            SpreadExpect(v3Got, oCVec3(1.0f, 0.0f, 1.0f), r.m_pWhat);
        else
        {
            EXPECT_GT((v3Got - v3Target).Length(), 0.5f) << r.m_pWhat;
            EXPECT_LE(v3Got.m_fX, 4.01f) << r.m_pWhat;
        }
        EXPECT_EQ(o.Spread()->GetRequest().GetMesh(), nullptr) << r.m_pWhat;
    }
}

// Every stored version reads (older ones keep the defaults of what they
// lack); shapes above 2 and directions above 3 fail the read.
TEST(oCEntityCpntSpreadPosSettings, EveryStoredVersionReadsAndBadEnumerationsFail)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntSpreadPosSettings oSaved;
    oSaved.m_oCountPicker.m_oDefaultValue.SetInt(4);
    oSaved.m_eShape = oSEntityCpntSpreadShape::CircleUp;
    oSaved.m_oRadiusPicker.m_oDefaultValue.SetFloat(3.0f);
    oSaved.m_oRadiusRandomPicker.m_oDefaultValue.SetFloat(0.5f);
    oSaved.m_oArcAnglePicker.m_oDefaultValue.SetFloat(2.0f);
    oSaved.m_oArcAngleRandomPicker.m_oDefaultValue.SetFloat(0.25f);
    oSaved.m_bRegular = false;
    oSaved.m_eDirection = oSEntityCpntSpreadDir::ConeAlongZ;
    oSaved.m_v3RandomRotation = oCVec3(0.1f, 0.2f, 0.3f);
    oSaved.m_fRandomConeAngle = 0.4f;
    Pick(oSaved.m_oActivatedCpnt, "Drop");
    Pick(oSaved.m_oPathfindingProfile, "Profile");
    const std::string sText = SaveText(oSaved);
    oCEntityCpntSpreadPosSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_TRUE(oExpectBinaryFormLoadsAlike(sText, oCEntityCpntSpreadPosSettings::GetStaticMetaClass()));
    EXPECT_FALSE(oBack.m_bRegular);
    EXPECT_EQ(oBack.m_eDirection, oSEntityCpntSpreadDir::ConeAlongZ);
    EXPECT_EQ(oBack.m_fRandomConeAngle, 0.4f);

    std::string sHead;
    const std::vector<std::string> vs = StoredFields(sText, sHead);
    const std::size_t B = StoredBaseFields;
    // count, shape, locator, radius, radius width, arc, arc width come
    // first; from the end: profile, activated, cone, three rotation floats,
    // direction angle, direction locator, direction, then the regular
    // switch.
    const std::size_t uRegular = vs.size() - 10;
    const std::size_t uEnd = vs.size();
    const auto Old = [&](std::uint32_t a_uVersion)
    {
        std::string s = StoredWithVersion(sHead, oCEntityCpntSpreadPosSettings::ClassId, 4, a_uVersion) +
                        StoredJoin(vs, 0, B + 4);
        if (a_uVersion >= 4)
            s += StoredJoin(vs, B + 4, B + 5);
        if (a_uVersion >= 3)
            s += StoredJoin(vs, B + 5, B + 6);
        if (a_uVersion >= 4)
            s += StoredJoin(vs, B + 6, B + 7);
        s += StoredJoin(vs, B + 7, uRegular);
        if (a_uVersion >= 2)
            s += StoredJoin(vs, uRegular, uRegular + 1);
        s += StoredJoin(vs, uRegular + 1, a_uVersion >= 1 ? uEnd : uEnd - 1);
        return s + "}\n";
    };
    for (std::uint32_t uVersion = 0; uVersion <= 4; ++uVersion)
    {
        const std::string sOld = Old(uVersion);
        oCEntityCpntSpreadPosSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_EQ(oOld.m_oRadiusPicker.m_oDefaultValue.AsFloat(), 3.0f) << uVersion;
        EXPECT_EQ(oOld.m_oRadiusRandomPicker.m_oDefaultValue.AsFloat(), uVersion >= 4 ? 0.5f : 0.0f) << uVersion;
        EXPECT_FLOAT_EQ(oOld.m_oArcAnglePicker.m_oDefaultValue.AsFloat(), uVersion >= 3 ? 2.0f : 2.0f * Pi)
            << uVersion;
        EXPECT_EQ(oOld.m_oArcAngleRandomPicker.m_oDefaultValue.AsFloat(), uVersion >= 4 ? 0.25f : 0.0f) << uVersion;
        EXPECT_EQ(oOld.m_bRegular, uVersion < 2) << uVersion;
        EXPECT_EQ(oOld.m_fRandomConeAngle, 0.4f) << uVersion;
        EXPECT_EQ(oOld.m_oPathfindingProfile.GetEffectiveName().GetHash() != 0, uVersion >= 1) << uVersion;
        if (const char* pDir = std::getenv("KORVEL_SPREAD_SEEDS"))
        {
            // The fuzzer's first byte: 0, the text loader.
            std::ofstream oOut(std::string(pDir) + "/spread-pos-" + std::to_string(uVersion) + "-text",
                               std::ios::binary);
            oOut.put(char(0x00));
            oOut << sOld;
        }
    }
    // A shape of 3, a direction of 4: refused.
    for (const auto& [iShape, iDirection] : {std::pair{3, 0}, std::pair{0, 4}})
    {
        oCEntityCpntSpreadPosSettings oBad;
        oBad.m_eShape = oSEntityCpntSpreadShape(iShape);
        oBad.m_eDirection = oSEntityCpntSpreadDir(iDirection);
        oCEntityCpntSpreadPosSettings oRead;
        EXPECT_FALSE(LoadText(SaveText(oBad), oRead)) << iShape << " " << iDirection;
    }
    if (const char* pDir = std::getenv("KORVEL_SPREAD_SEEDS"))
    {
        std::ofstream oText(std::string(pDir) + "/spread-pos-text", std::ios::binary);
        oText.put(char(0x00));
        oText << sText;
        // 0x80: the binary loader.
        const std::vector<uint8_t> vBinary = oSaveBinary(&oSaved);
        std::ofstream oBinary(std::string(pDir) + "/spread-pos-binary", std::ios::binary);
        oBinary.put(char(0x80));
        oBinary << std::string(vBinary.begin(), vBinary.end());
    }
}
