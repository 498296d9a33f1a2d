/*
 * Tests the editor's geometry and ramp test objects: their start values, their inside and hit
 * results, what they draw, and that they save and load in binary and text form. Drawing is checked
 * without a renderer, by passing DebugDraw a drawer that records each call and then looking at the
 * recorded shapes by index, so the order of drawing is part of what is tested. A helper rewrites
 * saved text into the older 1.0 form of the intersection test, which serves both the loading test
 * and the last test, which writes seed files for the fuzzer when an environment variable asks for
 * them.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Editor/oCFrustumTestGo.h"
#include "Engine/Editor/oCGeomtryIntersectTestGo.h"
#include "Engine/Editor/oCLine3dTestGo.h"
#include "Engine/Editor/oCRampTestGo.h"
#include "Engine/Editor/oCSphericalTestGo.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Construction and destruction stay, copies have no callback: a copy
// request stops with the meta class's error before anything is built.
template <class TGo> void ExpectNoCopies(const char* a_pLabel, std::uint32_t a_uId)
{
    // The callbacks are read through oCMetaClass, hence the cast. It is unchecked and holds as
    // long as the class's meta class really is an oCMetaClass.
    auto* pClass = static_cast<oCMetaClass*>(TGo::GetStaticMetaClass());
    EXPECT_EQ(pClass->GetCopyConstructCallback(), nullptr) << a_pLabel;
    EXPECT_NE(pClass->GetConstructCallback(), nullptr) << a_pLabel;
    EXPECT_NE(pClass->GetDestroyCallback(), nullptr) << a_pLabel;
    EXPECT_STREQ(pClass->GetLabel().GetText(), a_pLabel);
    EXPECT_EQ(pClass->GetId(), a_uId) << a_pLabel;
}

// What a debug drawing asked for, in order.
struct oSTestObjectDrawnShape
{
    enum class Kind
    {
        Line,
        Strip,
        Sphere,
        Box,
        Cone
    };
    // Tells how to read the points and the size below, whose meaning changes with the kind. For a
    // box the size is the line width, for a cone its height.
    Kind m_eKind;
    oCColor m_cColor;
    std::vector<oCVec3> m_vPoints; // the line's ends, the strip, the sphere's centre, the box's min and max
    float m_fSize = 0.0f;          // line width, sphere radius
};

// Stands in for a real drawer: each override appends one entry, so an index in m_vShapes is the
// place in the drawing order. Use a new one for each DebugDraw call, as nothing empties the list.
class oCTestObjectRecordingDrawer : public oIDebugDrawer
{
public:
    using Kind = oSTestObjectDrawnShape::Kind;
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vShapes.push_back({Kind::Line, a_cColor, {a_v3From, a_v3To}, a_fWidth});
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor& a_cColor, float a_fWidth) override
    {
        // Copies the points, since the caller's array need not outlive the call.
        m_vShapes.push_back({Kind::Strip, a_cColor, std::vector<oCVec3>(a_pv3Points, a_pv3Points + a_uCount), a_fWidth});
    }
    void DrawSphere(const oCVec3& a_v3Centre, float a_fRadius, const oCColor& a_cColor) override
    {
        m_vShapes.push_back({Kind::Sphere, a_cColor, {a_v3Centre}, a_fRadius});
    }
    void DrawAlignedBox(const oCBox3& a_rBox, const oCColor& a_cColor, float a_fWidth) override
    {
        m_vShapes.push_back({Kind::Box, a_cColor, {a_rBox.m_v3Min, a_rBox.m_v3Max}, a_fWidth});
    }
    void DrawConeShape(const oCCone& a_rCone, const oCColor& a_cColor) override
    {
        // Only the apex and the height are kept; the cone's axis and half angle are not recorded,
        // so no test can check them from here.
        m_vShapes.push_back({Kind::Cone, a_cColor, {a_rCone.m_v3Apex}, a_rCone.m_fHeight});
    }
    std::vector<oSTestObjectDrawnShape> m_vShapes;
};

// Exact comparison without a tolerance: the colours are passed through as constants, not computed.
bool SameTestColor(const oCColor& a_cA, const oCColor& a_cB)
{
    return a_cA.m_fR == a_cB.m_fR && a_cA.m_fG == a_cB.m_fG && a_cA.m_fB == a_cB.m_fB && a_cA.m_fA == a_cB.m_fA;
}

constexpr oCColor s_cTestGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr oCColor s_cTestRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr oCColor s_cTestWhite{1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

TEST(oEditorTestObjects, TheTestObjectsAreNeverCopied)
{
    ExpectNoCopies<oCLine3dTestGo>("3D line test", 952);
    ExpectNoCopies<oCSphericalTestGo>("Spherical test", 958);
    ExpectNoCopies<oCFrustumTestGo>("Frustum test", 947);
    ExpectNoCopies<oCGeomtryIntersectTestGo>("Geometry intersections test", 941);
    ExpectNoCopies<oCFloatRampTestGo>("Float ramp test", 957);
    ExpectNoCopies<oCColorRampTestGo>("Color ramp test", 954);
    // The value packs two numbers, one in each 16-bit half: 1 | (1 << 16) = 65537 is the 1.1 that
    // this class shows in its saved text. The frustum test below has nothing in its upper half.
    EXPECT_EQ(static_cast<oCMetaClass*>(oCGeomtryIntersectTestGo::GetStaticMetaClass())->GetVersion(), 1u | (1u << 16));
    EXPECT_EQ(static_cast<oCMetaClass*>(oCFrustumTestGo::GetStaticMetaClass())->GetVersion(), 1u);
    // The checks above look at the meta class; these go on to ask for a copy and expect the
    // refusal.
    oExpectCopyRefused<oCFrustumTestGo>("frustum test");
    oExpectCopyRefused<oCLine3dTestGo>("3D line test");
    oExpectCopyRefused<oCSphericalTestGo>("spherical test");
}

// The line starts as ten points on the unit circle (not closed) and both
// test objects read back what they wrote, in both forms.
TEST(oEditorTestObjects, TheLineAndSphericalTestsStartAsGivenAndReadBack)
{
    oCLine3dTestGo oLine;
    const oCLine3d& rLine = oLine.m_oWorldLine;
    ASSERT_EQ(rLine.GetNbPoints(), 10u);
    EXPECT_NEAR(rLine.GetPoint(0).m_fZ, 1.0f, 1e-6f);
    // The points are 0.62831855 radians apart, a tenth of a full turn, starting at +Z. Point 3 is
    // at 108 degrees, so its X is sin(108 degrees), about 0.951.
    EXPECT_NEAR(rLine.GetPoint(3).m_fX, std::sin(3.0f * 0.62831855f), 1e-6f);
    EXPECT_NEAR(rLine.GetPoint(9).m_fX, std::sin(9.0f * 0.62831855f), 1e-6f);
    EXPECT_NE(rLine.GetPoint(9).m_fX, rLine.GetPoint(0).m_fX);
    // Ten points that are not closed make nine chords, each 2 * sin(0.31415927), about 0.618 long.
    // Ten of them would be 20 * sin(0.31415927), hence the factor 0.9; the length is about 5.562.
    EXPECT_NEAR(oLine.m_oWorldLine.GetLength(), 20.0f * std::sin(0.31415927f) * 0.9f, 1e-4f);

    // An eleventh point tells a real load from a fresh object, which already has ten points of its
    // own.
    oLine.m_oWorldLine.AddPoint(oCVec3(0.0f, 2.0f, 0.0f));
    oCLine3dTestGo oLineBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oLine), &oLineBack));
    ASSERT_EQ(oLineBack.m_oWorldLine.GetNbPoints(), 11u);
    EXPECT_EQ(oLineBack.m_oWorldLine.GetPoint(10).m_fY, 2.0f);
    oCLine3dTestGo oLineText;
    ASSERT_TRUE(oLoadText(oSaveText(&oLine), &oLineText));
    EXPECT_EQ(oLineText.m_oWorldLine.GetNbPoints(), 11u);

    oCSphericalTestGo oSpherical;
    EXPECT_EQ(oSpherical.m_oVal.m_fRadius, 1.0f);
    // All three numbers have exact binary forms, so they can be compared with EXPECT_EQ after the
    // text form too.
    oSpherical.m_oVal = oCSpherical(0.5f, -0.25f, 3.0f);
    for (const bool bBinary : {true, false})
    {
        oCSphericalTestGo oBack;
        ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oSpherical), &oBack)
                            : oLoadText(oSaveText(&oSpherical), &oBack));
        EXPECT_EQ(oBack.m_oVal.m_fLongitude, 0.5f);
        EXPECT_EQ(oBack.m_oVal.m_fLatitude, -0.25f);
        EXPECT_EQ(oBack.m_oVal.m_fRadius, 3.0f);
    }
}

// The tested point and box are green only inside the volume seen from the
// eye through the quad (behind the quad, within its four sides): a point on
// the eye's side of the quad or beside the volume is red. A degenerate quad
// gives no volume: nothing is drawn, not even the eye.
TEST(oEditorTestObjects, TheFrustumTestColoursWhatLiesInsideTheVolume)
{
    using Kind = oSTestObjectDrawnShape::Kind;
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Point;
        bool m_bInside;
    };
    // The eye is at (1, 1, 1) and the default quad lies in the plane z = 0, so each point can be
    // judged by where its line to the eye crosses that plane. (-1, -1, -1) crosses at the origin,
    // the quad's centre; (5, 0, -1) crosses at x = 3 and (-9, 0, -3) at x = -1.5, both past the
    // quad's sides.
    const oSCase aCases[] = {
        {"the default point, behind the quad", oCVec3(-1.0f, -1.0f, -1.0f), true},
        {"just behind the quad's centre", oCVec3(0.0f, 0.0f, -0.01f), true},
        {"beside the volume", oCVec3(5.0f, 0.0f, -1.0f), false},
        {"on the eye's side of the quad", oCVec3(0.0f, 0.0f, 0.5f), false},
        {"the eye itself", oCVec3(1.0f, 1.0f, 1.0f), false},
        {"far behind, outside the left side", oCVec3(-9.0f, 0.0f, -3.0f), false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCFrustumTestGo oTest;
        oTest.m_v3InsideTestedPoint = rCase.m_v3Point;
        EXPECT_EQ(oTest.IsPointInside(), rCase.m_bInside) << rCase.m_pName;
        oCTestObjectRecordingDrawer oDrawer;
        oSDebugDrawContext oOptions;
        oOptions.m_cColor = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
        oTest.DebugDraw(oDrawer, oOptions);
        // The outline comes first, the tested point third and the tested box fourth. The checks
        // below go by these places, so a shape drawn in between would shift them.
        ASSERT_EQ(oDrawer.m_vShapes.size(), 4u) << rCase.m_pName;
        EXPECT_EQ(oDrawer.m_vShapes[0].m_eKind, Kind::Strip);
        EXPECT_EQ(oDrawer.m_vShapes[0].m_vPoints.size(), 21u);
        EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[0].m_cColor, oOptions.m_cColor));
        EXPECT_EQ(oDrawer.m_vShapes[1].m_fSize, 0.2f);
        EXPECT_EQ(oDrawer.m_vShapes[2].m_eKind, Kind::Sphere);
        EXPECT_EQ(oDrawer.m_vShapes[2].m_fSize, 0.1f);
        EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[2].m_cColor, rCase.m_bInside ? s_cTestGreen : s_cTestRed))
            << rCase.m_pName;
        // The default box reaches into the volume.
        EXPECT_EQ(oDrawer.m_vShapes[3].m_eKind, Kind::Box);
        // The box keeps its default in every case and stays green even where the point is red: the
        // two are tested independently.
        EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[3].m_cColor, s_cTestGreen)) << rCase.m_pName;
    }

    // Every point of the outline lies on one of the five planes.
    oCFrustumTestGo oTurned;
    // An eighth of a turn about Y: 0.38268343 and 0.9238795 are the sine and cosine of 22.5
    // degrees, half the angle. With unequal sides as well, an outline that ignored the rotation or
    // swapped the sides would leave the planes.
    oTurned.m_qQuadRot = oCQuaternion(0.0f, 0.38268343f, 0.0f, 0.9238795f);
    oTurned.m_v2QuadSize = oCVec2(2.0f, 0.5f);
    oSPlaneSet oPlanes;
    // ASSERT, because the planes are read below and hold a volume only when BuildPlanes returns
    // true.
    ASSERT_TRUE(oTurned.BuildPlanes(oPlanes));
    oCTestObjectRecordingDrawer oOutline;
    oTurned.DebugDraw(oOutline, oSDebugDrawContext());
    ASSERT_FALSE(oOutline.m_vShapes.empty());
    for (const oCVec3& v3 : oOutline.m_vShapes[0].m_vPoints)
    {
        // Starts far above any real distance, then falls to the distance from the nearest plane.
        // The bound of 1e-4 leaves room for float rounding.
        float fNearest = 1e9f;
        for (uint32_t i = 0; i < oPlanes.m_uCount; ++i)
            fNearest = std::min(fNearest, std::fabs(oPlanes.m_aPlanes[i].SignedDistance(v3)));
        EXPECT_LT(fNearest, 1e-4f);
    }

    // A box wholly beside the volume is red.
    oCFrustumTestGo oAside;
    // Even the corner nearest to the volume, (10, 10, -2), is seen from the eye through x = y = 4
    // in the plane z = 0, well outside the quad.
    oAside.m_b3InsideTestedBox = oCBox3(oCVec3(10.0f, 10.0f, -2.0f), oCVec3(11.0f, 11.0f, -1.0f));
    EXPECT_FALSE(oAside.IsBoxInside());
    oCTestObjectRecordingDrawer oAsideDrawer;
    oAside.DebugDraw(oAsideDrawer, oSDebugDrawContext());
    ASSERT_EQ(oAsideDrawer.m_vShapes.size(), 4u);
    EXPECT_TRUE(SameTestColor(oAsideDrawer.m_vShapes[3].m_cColor, s_cTestRed));

    // No width, no height, then neither: one zero side is enough to leave no volume, and both
    // inside tests must then answer false.
    for (const oCVec2& v2Size : {oCVec2(0.0f, 1.0f), oCVec2(1.0f, 0.0f), oCVec2(0.0f, 0.0f)})
    {
        oCFrustumTestGo oFlat;
        oFlat.m_v2QuadSize = v2Size;
        oCTestObjectRecordingDrawer oDrawer;
        oFlat.DebugDraw(oDrawer, oSDebugDrawContext());
        EXPECT_TRUE(oDrawer.m_vShapes.empty());
        EXPECT_FALSE(oFlat.IsPointInside());
        EXPECT_FALSE(oFlat.IsBoxInside());
    }
}

// Cone and sphere bright on a hit, dark otherwise; the bounding volumes drawn
// only with their switches, in white.
TEST(oEditorTestObjects, TheIntersectionTestDrawsHitsAndBoundingVolumes)
{
    using Kind = oSTestObjectDrawnShape::Kind;
    const oCColor cBlue(0.0f, 0.0f, 1.0f, 1.0f), cDarkBlue(0.0f, 0.0f, 0.5f, 1.0f);
    const oCColor cDarkGreen(0.0f, 0.5f, 0.0f, 1.0f);
    struct oSCase
    {
        const char* m_pName;
        oCVec3 m_v3Centre;
        float m_fRadius;
        bool m_bHit;
    };
    // The default cone has its apex at (1, 0, 0), its axis along +Z, height 1 and a half angle of
    // 45 degrees, so its base is a disc of radius 1 at z = 1. From (-1, 0, 0) the nearest cone
    // point is (0, 0, 1) on the rim, sqrt(2) = 1.414 away: radius 1 misses and 1.5 hits. The
    // sphere at z = 1.4 with radius 0.5 reaches down to 0.9, past the base; the one at z = -2 with
    // radius 1 ends at z = -1, short of the apex.
    const oSCase aCases[] = {
        {"the defaults: 1.414 from the side", oCVec3(-1.0f, 0.0f, 0.0f), 1.0f, false},
        {"grown to reach the side", oCVec3(-1.0f, 0.0f, 0.0f), 1.5f, true},
        {"inside the cone", oCVec3(1.0f, 0.0f, 0.5f), 0.01f, true},
        {"radius 0 on the axis", oCVec3(1.0f, 0.0f, 0.9f), 0.0f, true},
        {"radius 0 beyond the base", oCVec3(1.0f, 0.0f, 1.5f), 0.0f, false},
        {"touching the base from above", oCVec3(1.0f, 0.0f, 1.4f), 0.5f, true},
        {"behind the apex", oCVec3(1.0f, 0.0f, -2.0f), 1.0f, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGeomtryIntersectTestGo oTest;
        oTest.m_oSphere2 = oCSphere(rCase.m_v3Centre, rCase.m_fRadius);
        EXPECT_EQ(oTest.Intersects(), rCase.m_bHit) << rCase.m_pName;
        oCTestObjectRecordingDrawer oDrawer;
        oTest.DebugDraw(oDrawer, oSDebugDrawContext());
        // Just the cone and the sphere, which also shows that the three bounding switches start
        // off.
        ASSERT_EQ(oDrawer.m_vShapes.size(), 2u) << rCase.m_pName;
        EXPECT_EQ(oDrawer.m_vShapes[0].m_eKind, Kind::Cone);
        EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[0].m_cColor, rCase.m_bHit ? cBlue : cDarkBlue)) << rCase.m_pName;
        EXPECT_EQ(oDrawer.m_vShapes[1].m_eKind, Kind::Sphere);
        EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[1].m_cColor, rCase.m_bHit ? s_cTestGreen : cDarkGreen))
            << rCase.m_pName;
    }

    // A half angle of 45 degrees: the bounding sphere sits on the base
    // centre with the height as radius; an axis along Z adds no Z extent.
    oCGeomtryIntersectTestGo oTest;
    oTest.m_bDisplayBoundingSphere1 = oTest.m_bDisplayBoundingAABox1 = oTest.m_bDisplayBoundingSphere2 = true;
    const oCSphere oBound = oTest.GetConeBoundingSphere();
    // The base radius is the height times the tangent of 45 degrees, so 1. A sphere of radius 1
    // around the base centre (1, 0, 1) then touches both the rim and the apex.
    EXPECT_NEAR(oBound.m_fRadius, 1.0f, 1e-5f);
    EXPECT_NEAR(oBound.m_v3Center.m_fX, 1.0f, 1e-5f);
    EXPECT_NEAR(oBound.m_v3Center.m_fZ, 1.0f, 1e-5f);
    const oCBox3 b3 = oTest.GetConeBoundingBox();
    // The base disc spreads by 1 around (1, 0, 1), giving 0 to 2 in X and -1 to 1 in Y. It is flat
    // in Z, so that range runs from the apex to the base and is compared exactly.
    EXPECT_NEAR(b3.m_v3Min.m_fX, 0.0f, 1e-5f);
    EXPECT_NEAR(b3.m_v3Max.m_fX, 2.0f, 1e-5f);
    EXPECT_NEAR(b3.m_v3Min.m_fY, -1.0f, 1e-5f);
    EXPECT_NEAR(b3.m_v3Max.m_fY, 1.0f, 1e-5f);
    EXPECT_EQ(b3.m_v3Min.m_fZ, 0.0f);
    EXPECT_EQ(b3.m_v3Max.m_fZ, 1.0f);
    oCTestObjectRecordingDrawer oDrawer;
    oTest.DebugDraw(oDrawer, oSDebugDrawContext());
    ASSERT_EQ(oDrawer.m_vShapes.size(), 5u);
    // Each bounding volume follows the shape it belongs to: the cone, its sphere and its box, then
    // the second sphere and its own bounding sphere.
    const Kind aeKinds[] = {Kind::Cone, Kind::Sphere, Kind::Box, Kind::Sphere, Kind::Sphere};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(oDrawer.m_vShapes[i].m_eKind, aeKinds[i]) << i;
    EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[1].m_cColor, s_cTestWhite));
    EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[2].m_cColor, s_cTestWhite));
    EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[4].m_cColor, s_cTestWhite));

    // A tilted axis whose component is a hair above 1 (a hand-edited file)
    // gives a finite box.
    oTest.m_oCone1.m_v3At = oCVec3(1.0000001f, 0.0f, 0.0f);
    const oCBox3 b3Tilted = oTest.GetConeBoundingBox();
    EXPECT_TRUE(std::isfinite(b3Tilted.m_v3Min.m_fX) && std::isfinite(b3Tilted.m_v3Max.m_fX));
}

// The spherical point and its drawing; a radius of 0 draws no sphere and
// puts both unit segments at the centre.
TEST(oEditorTestObjects, TheSphericalTestDrawsItsPointAndDirections)
{
    using Kind = oSTestObjectDrawnShape::Kind;
    oCSphericalTestGo oTest;
    oTest.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    // A longitude of a quarter turn at latitude 0 points along +X, so radius 2 takes the position
    // (1, 2, 3) to (3, 2, 3).
    oTest.m_oVal = oCSpherical(1.5707964f, 0.0f, 2.0f);
    const oCVec3 v3Point = oTest.GetPoint();
    EXPECT_NEAR(v3Point.m_fX, 3.0f, 1e-5f);
    EXPECT_NEAR(v3Point.m_fY, 2.0f, 1e-5f);
    EXPECT_NEAR(v3Point.m_fZ, 3.0f, 1e-5f);
    oCTestObjectRecordingDrawer oDrawer;
    oTest.DebugDraw(oDrawer, oSDebugDrawContext());
    ASSERT_EQ(oDrawer.m_vShapes.size(), 4u);
    EXPECT_EQ(oDrawer.m_vShapes[0].m_eKind, Kind::Sphere);
    EXPECT_EQ(oDrawer.m_vShapes[0].m_fSize, 2.0f);
    // Growing latitude points up at the equator; back to the centre is -X here.
    EXPECT_NEAR(oDrawer.m_vShapes[2].m_vPoints[1].m_fY - v3Point.m_fY, 1.0f, 1e-5f);
    EXPECT_TRUE(SameTestColor(oDrawer.m_vShapes[2].m_cColor, s_cTestGreen));
    // The segment towards the centre has length 1, not 2: it shows a direction and does not reach
    // the centre.
    EXPECT_NEAR(oDrawer.m_vShapes[3].m_vPoints[1].m_fX - v3Point.m_fX, -1.0f, 1e-5f);

    // With radius 0 the point falls on the centre, so there is no direction back to it to
    // normalise. The drawing must still give its three lines, each starting at the object's
    // position.
    oTest.m_oVal.m_fRadius = 0.0f;
    oCTestObjectRecordingDrawer oFlat;
    oTest.DebugDraw(oFlat, oSDebugDrawContext());
    ASSERT_EQ(oFlat.m_vShapes.size(), 3u);
    for (const oSTestObjectDrawnShape& rShape : oFlat.m_vShapes)
    {
        EXPECT_EQ(rShape.m_eKind, Kind::Line);
        EXPECT_EQ(rShape.m_vPoints[0].m_fX, 1.0f);
        EXPECT_EQ(rShape.m_vPoints[0].m_fY, 2.0f);
        EXPECT_EQ(rShape.m_vPoints[0].m_fZ, 3.0f);
    }
}

// The frustum, intersection and ramp tests start as given and read back what
// they wrote, in both forms.
TEST(oEditorTestObjects, TheOtherTestObjectsStartAsGivenAndReadBack)
{
    oCFrustumTestGo oFrustum;
    EXPECT_EQ(oFrustum.m_v3EyePos.m_fX, 1.0f);
    EXPECT_EQ(oFrustum.m_b3InsideTestedBox.m_v3Min.m_fZ, -1.0f);
    // The values set from here on differ from the start values checked above, so a field that is
    // not saved or not loaded shows up after the round trip.
    oFrustum.m_v3EyePos = oCVec3(4.0f, 5.0f, 6.0f);
    oFrustum.m_qQuadRot = oCQuaternion(0.0f, 0.6f, 0.0f, 0.8f);
    oFrustum.m_v2QuadSize = oCVec2(3.0f, 0.25f);
    oFrustum.m_b3InsideTestedBox.m_v3Max = oCVec3(7.0f, 8.0f, 9.0f);

    oCGeomtryIntersectTestGo oGeometry;
    EXPECT_EQ(oGeometry.m_oCone1.m_fHalfAngle, 0.7853982f);
    EXPECT_EQ(oGeometry.m_oSphere2.m_v3Center.m_fX, -1.0f);
    oGeometry.m_oCone1.m_fHeight = 2.5f;
    // One cone switch is changed and the other left off, so that a load which mixes up the order
    // of the switches is caught.
    oGeometry.m_bDisplayBoundingAABox1 = true;
    oGeometry.m_bDisplayBoundingSphere2 = true;
    oGeometry.m_oSphere2.SetRadius(0.75f);

    oCFloatRampTestGo oFloatRamp;
    ASSERT_EQ(oFloatRamp.GetRamp().GetKeyCount(), 2u);
    EXPECT_NEAR(oFloatRamp.GetRamp().Evaluate(0.5f), 0.55f, 1e-6f);
    // A ramp without a range set reaches down to the lowest float.
    EXPECT_EQ(oFloatRamp.GetRamp().GetXMin(), -FLT_MAX);
    oCColorRampTestGo oColorRamp;
    EXPECT_NEAR(oColorRamp.GetRamp().Evaluate(0.5f).m_fG, 0.3f, 1e-6f);
    EXPECT_NEAR(oColorRamp.GetRamp().Evaluate(0.5f).m_fB, 0.25f, 1e-6f);
    // One key at x = 2, inside a range of 0 to 3. Evaluated at 0, before its key, the ramp gives
    // the key's value 4. The key count of 1 shows that SetRamp replaces the two start keys and
    // does not add to them.
    oCFloatRamp oOther;
    oOther.SetKey(2.0f, 4.0f);
    oOther.SetRange(0.0f, 3.0f);
    oFloatRamp.SetRamp(oOther);
    EXPECT_EQ(oFloatRamp.GetRamp().GetKeyCount(), 1u);
    EXPECT_EQ(oFloatRamp.GetRamp().Evaluate(0.0f), 4.0f);

    for (const bool bBinary : {true, false})
    {
        // Picks the binary or the text form by the loop's flag, so that both go through the same
        // checks.
        const auto RoundTrip = [bBinary](oISerializable* a_pFrom, oISerializable* a_pTo)
        { return bBinary ? oLoadBinary(oSaveBinary(a_pFrom), a_pTo) : oLoadText(oSaveText(a_pFrom), a_pTo); };
        oCFrustumTestGo oFrustumBack;
        ASSERT_TRUE(RoundTrip(&oFrustum, &oFrustumBack));
        EXPECT_EQ(oFrustumBack.m_v3EyePos.m_fZ, 6.0f);
        EXPECT_EQ(oFrustumBack.m_qQuadRot.m_fY, 0.6f);
        EXPECT_EQ(oFrustumBack.m_v2QuadSize.m_fY, 0.25f);
        EXPECT_EQ(oFrustumBack.m_b3InsideTestedBox.m_v3Max.m_fZ, 9.0f);
        oCGeomtryIntersectTestGo oGeometryBack;
        ASSERT_TRUE(RoundTrip(&oGeometry, &oGeometryBack));
        EXPECT_EQ(oGeometryBack.m_oCone1.m_fHeight, 2.5f);
        EXPECT_FALSE(oGeometryBack.m_bDisplayBoundingSphere1);
        EXPECT_TRUE(oGeometryBack.m_bDisplayBoundingAABox1);
        EXPECT_TRUE(oGeometryBack.m_bDisplayBoundingSphere2);
        // The sphere also holds its squared radius, which must match after loading: 0.75 * 0.75 =
        // 0.5625.
        EXPECT_EQ(oGeometryBack.m_oSphere2.m_fSquaredRadius, 0.5625f);
        oCFloatRampTestGo oFloatBack;
        ASSERT_TRUE(RoundTrip(&oFloatRamp, &oFloatBack));
        EXPECT_EQ(oFloatBack.GetRamp().GetKeyCount(), 1u);
        EXPECT_EQ(oFloatBack.GetRamp().GetXMax(), 3.0f);
        oCColorRampTestGo oColorBack;
        ASSERT_TRUE(RoundTrip(&oColorRamp, &oColorBack));
        EXPECT_EQ(oColorBack.GetRamp().GetKeyCount(), 2u);
    }
}

namespace
{
// A text file of the intersection test turned into the 1.0 form: the class
// at version 1.0 and the box switch (the middle of the last three bools,
// written here as sphere on, box off, sphere on) taken out.
std::string TestGeometryTextAsVersion10(std::string a_sText, const std::string& a_sEnd = "\n")
{
    // The class name with its id and number as they stand in the saved text. If this or the
    // switches are not found, the result is an empty string, which callers must check for.
    const std::string sClass = "oCGeomtryIntersectTestGo[941](1.1)";
    const std::size_t uClass = a_sText.find(sClass);
    if (uClass == std::string::npos)
        return std::string();
    a_sText.replace(uClass, sClass.size(), "oCGeomtryIntersectTestGo[941](1.0)");
    // The closing brace ties the match to the end of an object, and rfind takes the last such
    // place. The match needs the switches at 1, 0, 1 and the file's own line ending, so another
    // setting or the wrong a_sEnd gives an empty result.
    const std::string sSwitches = "b|(null)=1" + a_sEnd + "b|(null)=0" + a_sEnd + "b|(null)=1" + a_sEnd + "}";
    const std::size_t uSwitches = a_sText.rfind(sSwitches);
    if (uSwitches == std::string::npos)
        return std::string();
    a_sText.replace(uSwitches, sSwitches.size(), "b|(null)=1" + a_sEnd + "b|(null)=1" + a_sEnd + "}");
    return a_sText;
}
} // namespace

// A 1.0 file holds no box switch: the two sphere switches read right and
// the box switch stays as it was.
TEST(oEditorTestObjects, AnIntersectionTestOfVersion10HasNoBoxSwitch)
{
    oCGeomtryIntersectTestGo oGeometry;
    // The box switch stays off, as the conversion below looks for on, off, on.
    oGeometry.m_bDisplayBoundingSphere1 = oGeometry.m_bDisplayBoundingSphere2 = true;
    oGeometry.m_oCone1.m_fHeight = 3.0f;
    const std::string sOld = TestGeometryTextAsVersion10(oSaveText(&oGeometry));
    ASSERT_FALSE(sOld.empty());
    // Both start values are tried: a load that simply cleared the switch would pass with false
    // alone.
    for (const bool bBoxBefore : {false, true})
    {
        oCGeomtryIntersectTestGo oBack;
        oBack.m_bDisplayBoundingAABox1 = bBoxBefore;
        ASSERT_TRUE(oLoadText(sOld, &oBack)) << sOld;
        EXPECT_EQ(oBack.m_oCone1.m_fHeight, 3.0f);
        EXPECT_TRUE(oBack.m_bDisplayBoundingSphere1);
        EXPECT_TRUE(oBack.m_bDisplayBoundingSphere2);
        EXPECT_EQ(oBack.m_bDisplayBoundingAABox1, bBoxBefore);
    }
    // Read as 1.1, the same bytes lack a bool.
    std::string sShort = sOld;
    // Replaces just the five characters "(1.0)"; the rest of the search text makes sure that the
    // right header is hit. The body still has two bools where 1.1 reads three, so the load must
    // fail. Should the header not be found, replace throws instead of letting the test pass.
    sShort.replace(sShort.find("(1.0)<[5488623]"), 5, "(1.1)");
    oCGeomtryIntersectTestGo oWrong;
    EXPECT_FALSE(oLoadText(sShort, &oWrong));
}

// With KORVEL_LEVEL_SEEDS set to a folder, the level fuzzer's seeds of these
// objects are written there: a level of the line and spherical tests, one of
// the frustum, intersection and ramp tests.
TEST(oEditorTestObjects, LevelSeeds)
{
    const char* pDir = std::getenv("KORVEL_LEVEL_SEEDS");
    // An ordinary run has no folder to write to and skips.
    if (pDir == nullptr)
        GTEST_SKIP() << "KORVEL_LEVEL_SEEDS not set";
    // Saves a level of the given objects to a temporary file, then writes its bytes to the seed
    // file behind one extra byte. ASSERT_TRUE leaves just this lambda, not the whole test.
    const auto Write = [pDir](const char* a_pName, std::initializer_list<oCGameObject*> a_lpObjects)
    {
        oCGameLevel oLevel;
        for (oCGameObject* p : a_lpObjects)
            oLevel.AddObject(p);
        const std::string sTemp = std::string(pDir) + "/" + a_pName + ".level.ot";
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        ASSERT_TRUE(oLevel.SaveLevelText(oCString(oSStringRef(sTemp.c_str())), 0, &oIdentifier, &oLinks));
        // The fuzzer's first byte: even, the text file.
        std::ifstream oIn(sTemp, std::ios::binary);
        // Read and written in binary mode, so that the CR LF line ends are kept. The space put in
        // front has the value 32, which is even and so selects the text form.
        const std::string sText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
        std::ofstream(std::string(pDir) + "/" + a_pName, std::ios::binary) << ' ' << sText;
        std::remove(sTemp.c_str());
    };
    auto* pLine = static_cast<oCLine3dTestGo*>(oCreateSerializable(oCLine3dTestGo::GetStaticMetaClass()));
    auto* pSpherical = static_cast<oCSphericalTestGo*>(oCreateSerializable(oCSphericalTestGo::GetStaticMetaClass()));
    Write("text_line_spherical_tests", {pLine, pSpherical});
    auto* pFrustum = static_cast<oCFrustumTestGo*>(oCreateSerializable(oCFrustumTestGo::GetStaticMetaClass()));
    auto* pGeometry =
        static_cast<oCGeomtryIntersectTestGo*>(oCreateSerializable(oCGeomtryIntersectTestGo::GetStaticMetaClass()));
    pGeometry->m_bDisplayBoundingAABox1 = pGeometry->m_bDisplayBoundingSphere1 = true;
    auto* pFloatRamp = static_cast<oCFloatRampTestGo*>(oCreateSerializable(oCFloatRampTestGo::GetStaticMetaClass()));
    auto* pColorRamp = static_cast<oCColorRampTestGo*>(oCreateSerializable(oCColorRampTestGo::GetStaticMetaClass()));
    Write("text_frustum_intersection_ramp_tests", {pFrustum, pGeometry, pFloatRamp, pColorRamp});
    // The intersection test's 1.0 form, alone in its level.
    auto* pOld = static_cast<oCGeomtryIntersectTestGo*>(oCreateSerializable(oCGeomtryIntersectTestGo::GetStaticMetaClass()));
    // Sphere switches on and box switch off, the pattern that TestGeometryTextAsVersion10 can
    // convert.
    pOld->m_bDisplayBoundingSphere1 = pOld->m_bDisplayBoundingSphere2 = true;
    Write("text_intersection_test_1.0", {pOld});
    const std::string sOldSeed = std::string(pDir) + "/text_intersection_test_1.0";
    // The seed is first written in the 1.1 form, then read back and converted. The leading byte is
    // kept, because the conversion replaces text only where it finds its two matches.
    std::ifstream oIn(sOldSeed, std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(oIn)), std::istreambuf_iterator<char>());
    // Closed before the same file is opened again for writing below.
    oIn.close();
    // (Level files end their lines with CR LF.)
    const std::string sOld = TestGeometryTextAsVersion10(sText, "\r\n");
    // Checked before the write, so that a failed conversion does not replace the seed with an
    // empty file.
    ASSERT_FALSE(sOld.empty());
    std::ofstream(sOldSeed, std::ios::binary) << sOld;
}
