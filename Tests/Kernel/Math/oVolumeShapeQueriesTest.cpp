// The volume shape's stored form and its queries in the local frame.

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSVertex.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oRandom.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using T = oCTapeSerializer;

// Returned by value, so each caller gets its own shape, with the transform and the other
// dimensions as constructed.
oCExtentUnion oVolumeSphere(float a_fRadius)
{
    oCExtentUnion e;
    e.SetSphere(a_fRadius);
    return e;
}

// Loads a hand-made tape into a shape that starts as a copy of a_rStart.
bool oVolumeLoad(std::vector<T::oSItem> a_vTape, oCExtentUnion& a_rShape, uint16_t a_u16Minor = 16)
{
    T oTape;
    oTape.m_vTape = std::move(a_vTape);
    // The default of 16 is new enough for the tape to begin with a version word; a minor version
    // below 6 makes the load expect the kind first.
    oTape.m_oVersion.m_u16Minor = a_u16Minor;
    oTape.StartReading();
    return a_rShape.Serialize(oTape);
}
} // namespace

TEST(oCExtentUnionStore, SphereIsWrittenWithVersionKindAndRadius)
{
    oCExtentUnion e = oVolumeSphere(2.0f);
    T oTape;
    ASSERT_TRUE(e.Serialize(oTape));
    // Three items: the version 2, the kind 1 for a sphere, and the radius. Only the dimension of
    // the current kind is written, not those of the other shapes.
    EXPECT_EQ(oTape.m_vLog, (std::vector<std::string>{"u:<null>", "i:<null>", "f:Sphere radius"}));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0);
    EXPECT_EQ(oTape.m_vTape[1].m_dValue, 1.0);
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, 2.0);
    oTape.StartReading();
    oCExtentUnion oBack;
    ASSERT_TRUE(oBack.Serialize(oTape));
    EXPECT_EQ(oBack.m_uKind, 1u);
    EXPECT_EQ(oBack.m_fSphereRadius, 2.0f);
}

TEST(oCExtentUnionStore, OldVersionsLoadByTheirRules)
{
    // Files before minor 6 hold no version: version 0, dimensions made positive.
    oCExtentUnion e;
    // Under minor version 5 the first item is already the kind. The stored radius -2 loads as 2.
    ASSERT_TRUE(oVolumeLoad({T::MakeInt32(1), T::MakeFloat(-2.0f)}, e, 5));
    EXPECT_EQ(e.m_fSphereRadius, 2.0f);
    // An explicit version 0 follows the same rule as a missing one: the signs of all three box
    // extents are dropped, so (-1, 2, -3) becomes (1, 2, 3).
    ASSERT_TRUE(oVolumeLoad({T::MakeUInt32(0), T::MakeInt32(0), T::MakeFloat(-1), T::MakeFloat(2), T::MakeFloat(-3)}, e));
    EXPECT_EQ(e.m_v3Extent, oCVec3(1, 2, 3));
    // A version-1 capsule holds no dimensions: they keep their values.
    e.m_fCapsuleRadius = 0.25f;
    e.m_fCapsuleHeight = 4.0f;
    // The tape ends after the kind, so the load succeeds only if it asks for nothing more.
    ASSERT_TRUE(oVolumeLoad({T::MakeUInt32(1), T::MakeInt32(4)}, e));
    EXPECT_EQ(e.m_uKind, 4u);
    EXPECT_EQ(e.m_fCapsuleRadius, 0.25f);
    EXPECT_EQ(e.m_fCapsuleHeight, 4.0f);
    // Version 2 reads them.
    ASSERT_TRUE(oVolumeLoad({T::MakeUInt32(2), T::MakeInt32(4), T::MakeFloat(1), T::MakeFloat(3)}, e));
    EXPECT_EQ(e.m_fCapsuleRadius, 1.0f);
    EXPECT_EQ(e.m_fCapsuleHeight, 3.0f);
}

TEST(oCExtentUnionStore, UnknownKindAndShortDataFailAndLeaveTheShape)
{
    const oCExtentUnion oBefore = oVolumeSphere(5.0f);
    const std::vector<std::vector<T::oSItem>> vBad = {
        // Kinds past the capsule, followed by what a box would hold.
        {T::MakeUInt32(2), T::MakeInt32(5), T::MakeFloat(1), T::MakeFloat(1), T::MakeFloat(1)},
        {T::MakeUInt32(2), T::MakeInt32(-1), T::MakeFloat(1), T::MakeFloat(1), T::MakeFloat(1)},
        {T::MakeUInt32(2), T::MakeInt32(2), T::MakeFloat(1)},  // cylinder without its half height
        {T::MakeUInt32(2)},
    };
    for (size_t i = 0; i < vBad.size(); ++i)
    {
        // Every case starts from a fresh copy, so a change made by one failed load cannot carry
        // over into the next.
        oCExtentUnion e = oBefore;
        EXPECT_FALSE(oVolumeLoad(vBad[i], e)) << i;
        EXPECT_EQ(e.m_uKind, 1u) << i;
        EXPECT_EQ(e.m_fSphereRadius, 5.0f) << i;
        // The truncated cylinder supplies a radius of 1 before the read of its half height fails.
        // Finding 0 here shows that dimensions are stored only once all of them have been read.
        EXPECT_EQ(e.m_fCylinderRadius, 0.0f) << i;
    }
}

TEST(oCExtentUnionStore, TransformFollowsTheShapeAndAFailureKeepsIt)
{
    oCExtentUnion e = oVolumeSphere(1.0f);
    e.m_m4Transform.SetTranslationPart(oCVec3(1, 2, 3));
    T oTape;
    ASSERT_TRUE(e.SerializeWithTransform(oTape));
    // Three items for the sphere (version, kind, radius) and then sixteen matrix floats make 19.
    ASSERT_EQ(oTape.m_vLog.size(), 19u);
    EXPECT_EQ(oTape.m_vLog.back(), "f:value[]");
    oTape.StartReading();
    oCExtentUnion oBack;
    ASSERT_TRUE(oBack.SerializeWithTransform(oTape));
    EXPECT_EQ(oBack.m_m4Transform.GetTranslation(), oCVec3(1, 2, 3));
    oTape.StartReading();
    // The first three calls belong to the shape and the next sixteen to the matrix, so failing at
    // 10 breaks off inside the matrix. The transform must then keep its zero translation.
    oTape.m_iFailAtCall = 10;
    oCExtentUnion oPartial;
    EXPECT_FALSE(oPartial.SerializeWithTransform(oTape));
    EXPECT_EQ(oPartial.m_m4Transform.GetTranslation(), oCVec3(0, 0, 0));
}

TEST(oCExtentUnion, LocalAndWorldBoxes)
{
    oCExtentUnion e;
    // The half angle is pi / 4 and the half height 1. The cone is 2 high from its apex at y = -1
    // to its base at y = 1, so the base radius is tan(pi / 4) * 2 = 2, which gives the X and Z
    // limits of the box.
    e.SetCone(0.78539819f, 1.0f);
    oCBox3 b3 = oCBox3::Empty();
    e.GetLocalBox(b3);
    EXPECT_NEAR(b3.m_v3Min.m_fX, -2.0f, 1e-5f);
    EXPECT_NEAR(b3.m_v3Max.m_fZ, 2.0f, 1e-5f);
    EXPECT_EQ(b3.m_v3Min.m_fY, -1.0f);
    EXPECT_NEAR(e.GetConeRadius(), 2.0f, 1e-5f);
    // A sphere's world box ignores the rotation: the cube of its radius.
    oCExtentUnion s = oVolumeSphere(2.0f);
    oCMatrix4 m4;
    m4.SetTranslationPart(oCVec3(10, 0, 0));
    oCBox3 b3World = oCBox3::Empty();
    // The placement comes from the matrix passed in; the shape's own transform is still the
    // default. The centre (10, 0, 0) plus and minus the radius 2 gives the corners.
    s.GetWorldBox(b3World, m4);
    EXPECT_EQ(b3World.m_v3Min, oCVec3(8, -2, -2));
    EXPECT_EQ(b3World.m_v3Max, oCVec3(12, 2, 2));
    oCOBox3 oOriented;
    oOriented.m_b3Box = oCBox3::Empty();
    // GetOrientedBox takes no matrix and uses the transform stored in the shape. The box itself
    // stays in the local frame, with the placement carried beside it.
    s.m_m4Transform = m4;
    s.GetOrientedBox(oOriented);
    EXPECT_EQ(oOriented.m_m4Transform.GetTranslation(), oCVec3(10, 0, 0));
    EXPECT_EQ(oOriented.m_b3Box.m_v3Max, oCVec3(2, 2, 2));
}

TEST(oCExtentUnion, ContainsTable)
{
    oCExtentUnion oBox, oCylinder, oCone, oCapsule;
    oBox.SetBox(oCVec3(1, 1, 1));
    oCylinder.SetCylinder(1.0f, 2.0f);
    oCone.SetCone(0.78539819f, 1.0f); // apex (0, -1, 0), base radius 2 at y = 1
    oCapsule.SetCapsule(1.0f, 2.0f);
    const oCExtentUnion oSphere = oVolumeSphere(1.0f);
    struct Case
    {
        const oCExtentUnion* m_pShape;
        oCVec3 m_v3Point;
        // Grows the shape before the test; a negative margin shrinks it.
        float m_fMargin;
        bool m_bInside;
    };
    // The cone's radius at height y is y + 1, so it is 0.1 just above the apex, 1 at y = 0 and 2
    // at the base; x = 1.9 is therefore inside only at the base. The capsule's top cap is centred
    // at y = 1 with radius 1: (0, 1.9, 0) is 0.9 away and inside, (0.9, 1.9, 0) about 1.27 away
    // and outside.
    const Case aCases[] = {
        {&oBox, oCVec3(1, 0, 0), 0.0f, false},       // a box face is outside
        {&oBox, oCVec3(0.99f, 0, 0), 0.0f, true},
        {&oBox, oCVec3(1, 0, 0), 0.01f, true},
        {&oSphere, oCVec3(1, 0, 0), 0.0f, true},     // a sphere's surface is inside
        {&oSphere, oCVec3(1.5f, 0, 0), 0.4f, false},
        {&oSphere, oCVec3(0, 0, 0), -2.0f, true},    // radius clamped at 0
        {&oCylinder, oCVec3(0, 2, 1), 0.0f, true},
        {&oCylinder, oCVec3(0, 2.1f, 0), 0.0f, false},
        {&oCone, oCVec3(0, -0.9f, 0), 0.0f, true},   // just above the apex
        {&oCone, oCVec3(1.9f, 1, 0), 0.0f, true},
        {&oCone, oCVec3(1.9f, 0, 0), 0.0f, false},
        {&oCapsule, oCVec3(0, 1.9f, 0), 0.0f, true}, // in the top cap
        {&oCapsule, oCVec3(0.9f, 1.9f, 0), 0.0f, false},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(c.m_pShape->Contains(c.m_v3Point, c.m_fMargin), c.m_bInside)
            << c.m_pShape->m_uKind << " (" << c.m_v3Point.m_fX << ", " << c.m_v3Point.m_fY << ", " << c.m_v3Point.m_fZ << ")";
}

TEST(oCExtentUnion, SignedDistanceAndNormalTable)
{
    oCExtentUnion oCylinder, oBox;
    oCylinder.SetCylinder(1.0f, 2.0f);
    oBox.SetBox(oCVec3(1, 2, 3));
    oCVec3 n;
    // Distances are positive inside and negative outside, and the normal belongs to the nearest
    // surface. Here the top is 0.5 away and the side 1, so the top wins.
    EXPECT_FLOAT_EQ(oCylinder.SignedDistanceAndNormal(oCVec3(0, 1.5f, 0), n), 0.5f);
    EXPECT_EQ(n, oCVec3(0, 1, 0));
    // Both the side and the top are 0.5 away. Which one wins decides the normal, so the order of
    // the comparison matters.
    EXPECT_FLOAT_EQ(oCylinder.SignedDistanceAndNormal(oCVec3(0.5f, 1.5f, 0), n), 0.5f); // tie: the side
    EXPECT_EQ(n, oCVec3(1, 0, 0));
    EXPECT_FLOAT_EQ(oCylinder.SignedDistanceAndNormal(oCVec3(0, -1.8f, 0), n), 0.2f);
    EXPECT_EQ(n, oCVec3(0, -1, 0));
    // From the centre the faces are 1, 2 and 3 away along X, Y and Z; the X face is the nearest.
    EXPECT_FLOAT_EQ(oBox.SignedDistanceAndNormal(oCVec3(0, 0, 0), n), 1.0f);
    EXPECT_EQ(n, oCVec3(1, 0, 0)); // sign + for 0
    // The distance to the Y face is 2 - 1.5 = 0.5, less than the 1 to the X face, and the normal
    // takes the sign of the point's y.
    EXPECT_FLOAT_EQ(oBox.SignedDistanceAndNormal(oCVec3(0, -1.5f, 0), n), 0.5f);
    EXPECT_EQ(n, oCVec3(0, -1, 0));
    EXPECT_FLOAT_EQ(oVolumeSphere(2.0f).SignedDistanceAndNormal(oCVec3(0, 0, 0), n), 2.0f);
    // At the centre no direction leads outwards, and normalizing a zero vector would fail, so the
    // normal falls back to +Y.
    EXPECT_EQ(n, oCVec3(0, 1, 0));
    EXPECT_FLOAT_EQ(oVolumeSphere(2.0f).SignedDistance(oCVec3(0, 3, 0)), -1.0f);
    oCExtentUnion oCone;
    oCone.SetCone(0.5f, 1.0f);
    // With a half height of 1 the apex is at y = -1, so the point is 0.5 beyond it; the next one
    // is 0.25 beyond the base at y = 1.
    EXPECT_FLOAT_EQ(oCone.SignedDistance(oCVec3(0, -1.5f, 0)), -0.5f); // below the apex
    EXPECT_FLOAT_EQ(oCone.SignedDistance(oCVec3(0, 1.25f, 0)), -0.25f); // above the base
}

TEST(oCExtentUnion, ClosestPointsAndInflate)
{
    oCExtentUnion oBox;
    oBox.SetBox(oCVec3(1, 1, 1));
    // The margin widens the half extents to 1.5. Each axis is clamped separately: 3 becomes 1.5,
    // -3 becomes -1.5, and 0.5 is kept because it is already within range.
    EXPECT_EQ(oBox.ClosestPoint(oCVec3(3, 0.5f, -3), 0.5f), oCVec3(1.5f, 0.5f, -1.5f));
    EXPECT_EQ(oVolumeSphere(1.0f).ClosestPoint(oCVec3(0, 4, 0), 1.0f), oCVec3(0, 2, 0));
    // A point inside is returned unchanged and not pushed out to the surface.
    EXPECT_EQ(oVolumeSphere(1.0f).ClosestPoint(oCVec3(0, 0.5f, 0)), oCVec3(0, 0.5f, 0));
    // Radius 1 with margin -2 is clamped at 0, so the sphere shrinks to its centre instead of
    // turning inside out.
    EXPECT_EQ(oVolumeSphere(1.0f).ClosestPoint(oCVec3(0, 4, 0), -2.0f), oCVec3(0, 0, 0));
    oCExtentUnion oCylinder;
    oCylinder.SetCylinder(1.0f, 1.0f);
    // The radial distance 4 is cut to 1 and the height 5 to 1, which lands on the rim of the top.
    EXPECT_EQ(oCylinder.ClosestPoint(oCVec3(4, 5, 0)), oCVec3(1, 1, 0));
    oCExtentUnion oCapsule;
    oCapsule.SetCapsule(1.0f, 2.0f);
    EXPECT_EQ(oCapsule.ClosestPoint(oCVec3(0, 5, 0)), oCVec3(0, 2, 0));
    oCapsule.Inflate(0.5f);
    EXPECT_EQ(oCapsule.m_fCapsuleRadius, 1.5f);
    // The height grows by twice the amount, 2 + 2 * 0.5 = 3, because the capsule gains at both
    // ends.
    EXPECT_EQ(oCapsule.m_fCapsuleHeight, 3.0f);
    oBox.Inflate(-2.0f);
    // 1 - 2 would be negative; the extents stop at 0.
    EXPECT_EQ(oBox.m_v3Extent, oCVec3(0, 0, 0));
}

TEST(oCExtentUnion, SegmentsEnterAtTheirFirstInsidePoint)
{
    oCExtentUnion oBox, oCylinder, oCone, oCapsule;
    oBox.SetBox(oCVec3(1, 1, 1));
    oCylinder.SetCylinder(1.0f, 1.0f);
    oCone.SetCone(0.78539819f, 1.0f);
    oCapsule.SetCapsule(1.0f, 2.0f);
    struct Case
    {
        const oCExtentUnion* m_pShape;
        oCVec3 m_v3A, m_v3B;
        bool m_bHit;
        oCVec3 m_v3Point;
    };
    const oCExtentUnion oSphere = oVolumeSphere(1.0f);
    // A segment that starts inside reports its own start, and one that ends before the surface is
    // a miss. The cone's last row passes at z = 1.5 where its radius is only 0.5. The capsule's
    // last row meets the top cap 0.5 above the cap's centre, at x = -sqrt(1 - 0.25), about -0.866.
    const Case aCases[] = {
        {&oBox, oCVec3(-3, 0, 0), oCVec3(3, 0, 0), true, oCVec3(-1, 0, 0)},
        {&oBox, oCVec3(-3, 2, 0), oCVec3(3, 2, 0), false, {}},
        {&oSphere, oCVec3(0, 3, 0), oCVec3(0, -3, 0), true, oCVec3(0, 1, 0)},
        {&oSphere, oCVec3(0, 0, 0), oCVec3(0, 5, 0), true, oCVec3(0, 0, 0)}, // starts inside
        {&oSphere, oCVec3(0, 3, 0), oCVec3(0, 2, 0), false, {}},              // stops short
        {&oCylinder, oCVec3(0, 4, 0), oCVec3(0, -4, 0), true, oCVec3(0, 1, 0)},
        {&oCylinder, oCVec3(-4, 0, 0), oCVec3(4, 0, 0), true, oCVec3(-1, 0, 0)},
        {&oCylinder, oCVec3(-4, 1.5f, 0), oCVec3(4, 1.5f, 0), false, {}},
        {&oCone, oCVec3(0, -3, 0), oCVec3(0, 3, 0), true, oCVec3(0, -1, 0)},  // through the apex
        {&oCone, oCVec3(-4, 1, 0), oCVec3(4, 1, 0), true, oCVec3(-2, 1, 0)},  // across the base
        {&oCone, oCVec3(-4, -0.5f, 1.5f), oCVec3(4, -0.5f, 1.5f), false, {}},
        {&oCapsule, oCVec3(0, 5, 0), oCVec3(0, -5, 0), true, oCVec3(0, 2, 0)},
        {&oCapsule, oCVec3(-4, 1.5f, 0), oCVec3(4, 1.5f, 0), true, oCVec3(-0.8660254f, 1.5f, 0)},
    };
    for (const Case& c : aCases)
    {
        oCVec3 v3Point(9, 9, 9);
        EXPECT_EQ(c.m_pShape->IntersectSegment(c.m_v3A, c.m_v3B, &v3Point), c.m_bHit) << c.m_pShape->m_uKind;
        // The table gives no point for a miss, so there is nothing to compare.
        if (!c.m_bHit)
            continue;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v3Point[i], c.m_v3Point[i], 1e-4f) << c.m_pShape->m_uKind << " axis " << i;
    }
}

TEST(oCExtentUnion, RandomPointsRepeatPerSeedAndStayInside)
{
    oCExtentUnion oBox, oCylinder, oCone, oCapsule;
    oBox.SetBox(oCVec3(1, 2, 3));
    oCylinder.SetCylinder(1.0f, 2.0f);
    oCone.SetCone(0.5f, 1.0f);
    oCapsule.SetCapsule(0.5f, 2.0f);
    const oCExtentUnion oSphere = oVolumeSphere(2.0f);
    const oCExtentUnion* apShapes[] = {&oBox, &oSphere, &oCylinder, &oCone, &oCapsule};
    for (const oCExtentUnion* pShape : apShapes)
    {
        // Two variables are needed because RandomPoint advances the seed it is given; equal seeds
        // must yield equal points.
        uint32_t uSeed = 77, uSeed2 = 77;
        EXPECT_EQ(pShape->RandomPoint(uSeed, 0.0f), pShape->RandomPoint(uSeed2, 0.0f));
        for (int i = 0; i < 200; ++i)
        {
            const oCVec3 v3 = pShape->RandomPoint(uSeed, 0.0f);
            // The small margin is needed because a point on a box face counts as outside, and
            // rounding may put a point slightly past a curved surface.
            EXPECT_TRUE(pShape->Contains(v3, 1e-4f)) << pShape->m_uKind << " draw " << i;
        }
    }
    // A box takes three generator steps, z first.
    uint32_t uSeed = 5, uExpected = 5;
    const oCVec3 v3 = oBox.RandomPoint(uSeed, 0.0f);
    oRandomNext(uExpected);
    // The state after the first step is the one that z is made from, so it is saved before the
    // other two steps overwrite it.
    const uint32_t uAfterZ = uExpected;
    oRandomNext(uExpected);
    oRandomNext(uExpected);
    // The number of steps is part of the result: one draw more or less would change every later
    // value taken from the same seed.
    EXPECT_EQ(uSeed, uExpected);
    // Bits 16 to 30 give a whole number from 0 to 32767. Since 32767 * 32769 is 2^30 - 1, the
    // quotient runs from 0 to just under 1, and the conversion to float rounds the largest one up
    // to 1.
    const float fU = float(double((uAfterZ >> 16) & 0x7FFF) * 32769.0 / 1073741824.0);
    // Maps 0 to 1 onto -3 to 3, the box's full range along Z.
    EXPECT_FLOAT_EQ(v3.m_fZ, -3.0f + fU * 6.0f);
}

namespace
{
// Records each shape call as its name and its numbers.
class oCShapeCallRecorder : public oIDebugDrawer
{
public:
    struct oSCall
    {
        std::string m_sName;
        std::vector<float> m_vfValues;
    };
    std::vector<oSCall> m_vCalls;

    // The values are copied into the call's vector, so nothing refers to the caller's list once
    // Add returns.
    void Add(const char* a_szName, std::initializer_list<float> a_lValues) { m_vCalls.push_back({a_szName, a_lValues}); }
    static std::initializer_list<float> None() { return {}; }
    // Only the fact of a line is kept, not its ends; the tests that see lines use their number and
    // name.
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { Add("line", {}); }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor&, float) override
    {
        oSCall oCall{"strip", {}};
        // Flattens the points, three floats each, so point i starts at index 3 * i.
        for (uint32_t i = 0; i < a_uCount; ++i)
            oCall.m_vfValues.insert(oCall.m_vfValues.end(), {a_pv3Points[i].m_fX, a_pv3Points[i].m_fY, a_pv3Points[i].m_fZ});
        m_vCalls.push_back(oCall);
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { Add("sphere", {}); }
    void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4& a_m4, const oCColor&) override
    {
        // Element 12 is the X translation, the first number of matrix row 3. It stands for the
        // whole placement and shows which matrix was passed on.
        Add("box", {a_v3Min.m_fX, a_v3Min.m_fY, a_v3Min.m_fZ, a_v3Max.m_fX, a_v3Max.m_fY, a_v3Max.m_fZ, a_m4[12]});
    }
    void DrawPlacedSphere(const oCMatrix4& a_m4, float a_fRadius, const oCColor&) override
    {
        Add("placed sphere", {a_fRadius, a_m4[12]});
    }
    void DrawPlacedCylinder(const oCMatrix4& a_m4, float a_fRadius, float a_fHalfHeight, const oCColor&) override
    {
        Add("cylinder", {a_fRadius, a_fHalfHeight, a_m4[12]});
    }
    void DrawPlacedCapsule(const oCMatrix4& a_m4, float a_fRadius, float a_fHeight, const oCColor&) override
    {
        Add("capsule", {a_fRadius, a_fHeight, a_m4[12]});
    }
    void DrawConeShape(const oCCone& a_rCone, const oCColor&) override
    {
        // Order of the eight numbers: apex, axis direction, height, half angle.
        Add("cone", {a_rCone.m_v3Apex.m_fX, a_rCone.m_v3Apex.m_fY, a_rCone.m_v3Apex.m_fZ, a_rCone.m_v3At.m_fX,
                     a_rCone.m_v3At.m_fY, a_rCone.m_v3At.m_fZ, a_rCone.m_fHeight, a_rCone.m_fHalfAngle});
    }
    void DrawCircleAbout(const oCVec3& a_v3Centre, float a_fRadius, const oCVec3& a_v3Normal, const oCColor&) override
    {
        Add("circle", {a_v3Centre.m_fX, a_v3Centre.m_fY, a_v3Centre.m_fZ, a_fRadius, a_v3Normal.m_fX, a_v3Normal.m_fY,
                       a_v3Normal.m_fZ});
    }
};
} // namespace

TEST(oCExtentUnion, DebugDrawSolidShapesAndFootprints)
{
    // The frame's Y axis is world +Z; its origin (1, 2, 3).
    oCMatrix4 m4;
    // The rows are the images of the local axes: X stays X, Y becomes world +Z and Z becomes world
    // -Y. A local point (x, y, z) therefore lands at (1 + x, 2 - z, 3 + y).
    m4.SetRow(0, oCVec3(1, 0, 0));
    m4.SetRow(1, oCVec3(0, 0, 1));
    m4.SetRow(2, oCVec3(0, -1, 0));
    m4.SetRow(3, oCVec3(1, 2, 3));
    oCExtentUnion oBox, oSphere, oCylinder, oCone, oCapsule;
    oBox.SetBox(oCVec3(2, 3, 4));
    oSphere.SetSphere(1.5f);
    oCylinder.SetCylinder(0.5f, 2.0f);
    oCone.SetCone(0.25f, 3.0f);
    oCapsule.SetCapsule(0.75f, 4.0f);
    struct oSCase
    {
        const oCExtentUnion* m_pShape;
        bool m_bSolid;
        const char* m_szName;
        std::vector<float> m_vfValues;
    };
    // The half height 3 makes the cone 6 high, so its base radius is tan(0.25) * 6, about 1.53.
    const float fConeRadius = std::tan(0.25f) * 6.0f;
    // Solid shapes go out as one call each, with local dimensions and the matrix, except the cone,
    // which is given in world space: its local apex (0, -3, 0) becomes (1, 2, 0). Footprints lie
    // in the plane through the frame's origin, at right angles to its Y axis. For the box, the
    // local corner x = -2, z = -4 becomes (-1, 6, 3).
    const oSCase aCases[] = {
        {&oBox, true, "box", {-2, -3, -4, 2, 3, 4, 1}},
        {&oSphere, true, "placed sphere", {1.5f, 1}},
        {&oCylinder, true, "cylinder", {0.5f, 2.0f, 1}},
        {&oCone, true, "cone", {1, 2, 0, 0, 0, 1, 6.0f, 0.25f}},
        {&oCapsule, true, "capsule", {0.75f, 4.0f, 1}},
        {&oSphere, false, "circle", {1, 2, 3, 1.5f, 0, 0, 1}},
        {&oCylinder, false, "circle", {1, 2, 3, 0.5f, 0, 0, 1}},
        {&oCone, false, "circle", {1, 2, 3, fConeRadius, 0, 0, 1}},
        {&oCapsule, false, "circle", {1, 2, 3, 0.75f, 0, 0, 1}},
        // The X and Z half extents, closed: (-x, -z), (x, -z), (x, z), (-x, z), (-x, -z).
        {&oBox, false, "strip", {-1, 6, 3, 3, 6, 3, 3, -2, 3, -1, -2, 3, -1, 6, 3}},
    };
    for (const oSCase& c : aCases)
    {
        oCShapeCallRecorder oDrawer;
        c.m_pShape->DebugDraw(oDrawer, m4, oCColor(1, 1, 1, 1), c.m_bSolid);
        // Exactly one call also shows that the shape was not broken up into lines. The assertion
        // stops the test before the first call is looked up.
        ASSERT_EQ(oDrawer.m_vCalls.size(), 1u) << c.m_szName;
        EXPECT_EQ(oDrawer.m_vCalls[0].m_sName, c.m_szName);
        // The sizes must match before the loop below indexes both vectors.
        ASSERT_EQ(oDrawer.m_vCalls[0].m_vfValues.size(), c.m_vfValues.size()) << c.m_szName;
        for (size_t i = 0; i < c.m_vfValues.size(); ++i)
            EXPECT_NEAR(oDrawer.m_vCalls[0].m_vfValues[i], c.m_vfValues[i], 1e-5f) << c.m_szName << " " << i;
    }
}

TEST(oIDebugDrawer, ShapesFallBackOnLines)
{
    // A drawer with only lines still draws every shape with them.
    oCShapeCallRecorder oRecorder;
    oIDebugDrawer& rBase = oRecorder;
    // The qualified name bypasses the recorder's override and runs the base class body. The calls
    // that body makes are still virtual, so they come back to the recorder and are counted. A
    // plain call would just record the shape itself.
    rBase.oIDebugDrawer::DrawAlignedBox(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 2, 3)), oCColor(1, 1, 1, 1), 1.0f);
    // A box has twelve edges, one line for each.
    EXPECT_EQ(oRecorder.m_vCalls.size(), 12u);
    oRecorder.m_vCalls.clear();
    rBase.oIDebugDrawer::DrawPlacedCylinder(oCMatrix4(), 1.0f, 2.0f, oCColor(1, 1, 1, 1));
    ASSERT_EQ(oRecorder.m_vCalls.size(), 2u + 4u); // two circles and four sides
    EXPECT_EQ(oRecorder.m_vCalls[0].m_sName, "circle");
    // Value 1 is the Y of the circle's centre. The half height is 2, so the first circle is the
    // one at y = 2.
    EXPECT_EQ(oRecorder.m_vCalls[0].m_vfValues[1], 2.0f); // the top, along Y
    oRecorder.m_vCalls.clear();
    rBase.oIDebugDrawer::DrawCircleAbout(oCVec3(0, 0, 0), 2.0f, oCVec3(0, 1, 0), oCColor(1, 1, 1, 1));
    // The circle becomes a single strip, so all its points are in this one call.
    ASSERT_EQ(oRecorder.m_vCalls.size(), 1u);
    const std::vector<float>& v = oRecorder.m_vCalls[0].m_vfValues;
    ASSERT_EQ(v.size() % 3, 0u);
    for (size_t i = 0; i < v.size(); i += 3)
    {
        // The normal is Y, so the points must keep y = 0 while their distance from the centre in X
        // and Z stays at the radius 2.
        EXPECT_NEAR(v[i + 1], 0.0f, 1e-6f);
        EXPECT_NEAR(std::sqrt(v[i] * v[i] + v[i + 2] * v[i + 2]), 2.0f, 1e-5f);
    }
    // The last point's X is three floats before the end; it must meet the first point's X again.
    EXPECT_NEAR(v[0], v[v.size() - 3], 1e-5f); // closed

    // Triangles as their edges (a left-over vertex ignored), polygons as
    // their closed outline, labels not at all.
    oRecorder.m_vCalls.clear();
    oSVertex aVertices[4];
    rBase.oIDebugDrawer::DrawTriangleList(aVertices, 4, false, 1.0f);
    // Four vertices make one whole triangle, which gives three edge calls; the fourth vertex adds
    // none.
    EXPECT_EQ(oRecorder.m_vCalls.size(), 3u);
    oRecorder.m_vCalls.clear();
    const oCVec3 av3Polygon[3] = {oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 0, 1)};
    rBase.oIDebugDrawer::DrawConvexPolygon(av3Polygon, 3, oCColor(1, 1, 1, 1), 1.0f, true);
    // The outline is a strip through the given points, followed by one line that closes it.
    ASSERT_EQ(oRecorder.m_vCalls.size(), 2u);
    EXPECT_EQ(oRecorder.m_vCalls[0].m_sName, "strip");
    EXPECT_EQ(oRecorder.m_vCalls[1].m_sName, "line");
    oRecorder.m_vCalls.clear();
    rBase.oIDebugDrawer::DrawLabel("text", oCVec3(0, 0, 0), 1.0f, oCColor(1, 1, 1, 1));
    EXPECT_TRUE(oRecorder.m_vCalls.empty());
}
