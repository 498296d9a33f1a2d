/*
 * Checks the bounding boxes of shapes held in oCExtentUnion, the free bounds functions for
 * cylinders and cones, and a point list that keeps its own box. A shape object stores the sizes of
 * its kinds side by side and a kind number says which apply, so the scaling test fills them all
 * and verifies that the other kinds' sizes stay put. The shapes are centred on the origin with
 * their axis along y, while the free cone functions take the apex, axis direction, height and half
 * angle.
 */
#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oSPointListWithBounds.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
void ExpectBox(const oCBox3& a_b3, const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    EXPECT_NEAR(a_b3.m_v3Min.m_fX, a_v3Min.m_fX, 1e-5f);
    EXPECT_NEAR(a_b3.m_v3Min.m_fY, a_v3Min.m_fY, 1e-5f);
    EXPECT_NEAR(a_b3.m_v3Min.m_fZ, a_v3Min.m_fZ, 1e-5f);
    EXPECT_NEAR(a_b3.m_v3Max.m_fX, a_v3Max.m_fX, 1e-5f);
    EXPECT_NEAR(a_b3.m_v3Max.m_fY, a_v3Max.m_fY, 1e-5f);
    EXPECT_NEAR(a_b3.m_v3Max.m_fZ, a_v3Max.m_fZ, 1e-5f);
}
} // namespace

TEST(oCExtentUnion, BoundsByKind)
{
    oCExtentUnion e;
    EXPECT_EQ(std::string(e.GetKindName().GetText()), "Box");
    ExpectBox(oGetShapeBounds(e), oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
    // Half angle 45 degrees and half height 1: the full height 2 times tan 45 gives base radius 2,
    // while y spans -1 to 1.
    e.SetCone(0.78539819f, 1.0f);
    ExpectBox(oGetShapeBounds(e), oCVec3(-2, -1, -2), oCVec3(2, 1, 2));
    // The height 2 excludes the caps, so y reaches half the height plus the radius, 1 + 1 = 2, and
    // GetHalfHeight still returns 1.
    e.SetCapsule(1.0f, 2.0f);
    ExpectBox(oGetShapeBounds(e), oCVec3(-1, -2, -1), oCVec3(1, 2, 1));
    EXPECT_EQ(e.GetHalfHeight(), 1.0f);
    e.SetSphere(3.0f);
    ExpectBox(oGetShapeBounds(e), oCVec3(-3, -3, -3), oCVec3(3, 3, 3));
    e.SetCylinder(2.0f, 0.5f);
    ExpectBox(oGetShapeBounds(e), oCVec3(-2, -0.5f, -2), oCVec3(2, 0.5f, 2));
    EXPECT_EQ(std::string(e.GetKindName().GetText()), "Cylinder");
    // An unknown kind is treated as a box. The box extent is still 1 because setting the other
    // shapes did not write to it.
    e.m_uKind = 9;
    ExpectBox(oGetShapeBounds(e), oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
    EXPECT_EQ(std::string(e.GetKindName().GetText()), "Box");
}

TEST(oCExtentUnion, CylinderAndConeBoundsAndSphere)
{
    oCMatrix4 m;
    // Indices 0, 5, 10 and 15 are the diagonal, so this writes the identity.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    m.SetTranslationPart(oCVec3(1, 2, 3));
    ExpectBox(oGetCylinderBounds(m, -1.0f, 2.0f, 0.5f), oCVec3(0.5f, 1, 2.5f), oCVec3(1.5f, 4, 3.5f));
    // tan(0.46364761) = 0.5, so at height 2 the base radius is 1. The box starts at the apex, y =
    // 0.
    ExpectBox(oGetConeBounds(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 2.0f, 0.46364761f), oCVec3(-1, 0, -1),
              oCVec3(1, 2, 1));
    oCVec3 c;
    float r = 0.0f;
    oGetConeBoundingSphere(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 2.0f, 0.78539819f, c, r);
    EXPECT_NEAR(r, 2.0f, 1e-5f); // through the apex and the rim (2, 2)
    EXPECT_NEAR(c.m_fY, 2.0f, 1e-5f);
    const oCSphere s = oGetConeBoundingSphere(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 2.0f, 0.78539819f);
    EXPECT_NEAR(s.m_fSquaredRadius, 4.0f, 1e-4f);
    EXPECT_TRUE(oConeBoundsIntersectBox(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 2.0f, 0.78539819f,
                                        oCBox3(oCVec3(1, 1, 1), oCVec3(2, 2, 2))));
    EXPECT_FALSE(oConeBoundsIntersectBox(oCVec3(0, 0, 0), oCVec3(0, 1, 0), 2.0f, 0.78539819f,
                                         oCBox3(oCVec3(5, 5, 5), oCVec3(6, 6, 6))));
}

TEST(oSPointListWithBounds, BoundsFollowThePoints)
{
    oSPointListWithBounds o;
    o.RecomputeBounds();
    ExpectBox(o.m_oBounds, oCVec3(0, 0, 0), oCVec3(0, 0, 0));
    // The first point must replace the empty list's zero box; merging with it would leave the
    // minimum at 0. The fourth value takes no part in the bounds.
    o.AddPoint(1, 2, 3, 9);
    ExpectBox(o.m_oBounds, oCVec3(1, 2, 3), oCVec3(1, 2, 3));
    o.AddPoint(-1, 5, 0, 7);
    ExpectBox(o.m_oBounds, oCVec3(-1, 2, 0), oCVec3(1, 5, 3));
    // Replacing (-1, 5, 0) shrinks the box, which needs a pass over the points: growing the old
    // box could not bring y back from 5 to 2.
    o.SetPoint(1, 0, 0, 0, true);
    ExpectBox(o.m_oBounds, oCVec3(0, 0, 0), oCVec3(1, 2, 3));
    oCTapeSerializer oTape;
    ASSERT_TRUE(o.Serialize(oTape));
    // The same Serialize method both writes and reads, depending on the tape's state, so the tape
    // must be switched before p is filled from it.
    oTape.StartReading();
    oSPointListWithBounds p;
    ASSERT_TRUE(p.Serialize(oTape));
    EXPECT_EQ(p.m_vPoints.Count(), 2u);
    EXPECT_EQ(p.m_vPoints[0].m_fW, 9.0f);
    ExpectBox(p.m_oBounds, oCVec3(0, 0, 0), oCVec3(1, 2, 3));
}

// Scaling changes only the current kind's sizes, by the kind's rule.
TEST(oCExtentUnion, ScaleChangesOnlyTheCurrentKindsSizes)
{
    auto MakeAll = [](std::uint32_t a_uKind)
    {
        oCExtentUnion e;
        e.m_v3Extent.Set(1.0f, 1.0f, 1.0f);
        e.m_fSphereRadius = 1.0f;
        e.m_fCylinderRadius = 1.0f;
        e.m_fCylinderHalfHeight = 2.0f;
        e.m_fConeHalfAngle = std::atan2(1.0f, 2.0f); // base radius 1 at half height 1
        e.m_fConeHalfHeight = 1.0f;
        e.m_fCapsuleRadius = 0.5f;
        e.m_fCapsuleHeight = 3.0f;
        // The kind is set directly so that the sizes filled in above stay as they are.
        e.m_uKind = a_uKind;
        return e;
    };
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uKind;
        oCVec3 m_v3Scale;
        // box x y z, sphere r, cylinder r h, cone angle h, capsule r h
        float m_af[10];
    };
    const float fAngle = std::atan2(1.0f, 2.0f);
    // The sphere factor is 1 plus the largest |scale - 1|: 0.5 on all axes gives 1.5, and (1.2,
    // 0.1, 2) gives 2 because 1 beats 0.9 and 0.2. The cylinder radius takes the larger of x and
    // z, and its half height takes y.
    const oSCase aCases[] = {
        {"box unchanged", oCExtentUnion::Box, {1, 1, 1}, {1, 1, 1, 1, 1, 2, fAngle, 1, 0.5f, 3}},
        {"sphere unchanged", oCExtentUnion::Sphere, {1, 1, 1}, {1, 1, 1, 1, 1, 2, fAngle, 1, 0.5f, 3}},
        {"cylinder unchanged", oCExtentUnion::Cylinder, {1, 1, 1}, {1, 1, 1, 1, 1, 2, fAngle, 1, 0.5f, 3}},
        {"cone unchanged", oCExtentUnion::Cone, {1, 1, 1}, {1, 1, 1, 1, 1, 2, fAngle, 1, 0.5f, 3}},
        {"capsule unchanged", oCExtentUnion::Capsule, {1, 1, 1}, {1, 1, 1, 1, 1, 2, fAngle, 1, 0.5f, 3}},
        {"box per axis", oCExtentUnion::Box, {2, 3, 4}, {2, 3, 4, 1, 1, 2, fAngle, 1, 0.5f, 3}},
        {"a smaller sphere grows", oCExtentUnion::Sphere, {0.5f, 0.5f, 0.5f}, {1, 1, 1, 1.5f, 1, 2, fAngle, 1, 0.5f, 3}},
        {"sphere by the largest deviation", oCExtentUnion::Sphere, {1.2f, 0.1f, 2}, {1, 1, 1, 2, 1, 2, fAngle, 1, 0.5f, 3}},
        {"cylinder radius by z", oCExtentUnion::Cylinder, {2, 1, 3}, {1, 1, 1, 1, 3, 2, fAngle, 1, 0.5f, 3}},
        {"cylinder radius by x", oCExtentUnion::Cylinder, {3, 0.5f, 2}, {1, 1, 1, 1, 3, 1, fAngle, 1, 0.5f, 3}},
        {"capsule", oCExtentUnion::Capsule, {1, 2, 0.5f}, {1, 1, 1, 1, 1, 2, fAngle, 1, 0.25f, 6}},
        // Base radius 1 becomes 2, half height 1 becomes 0.5: atan2(2, 1).
        {"cone", oCExtentUnion::Cone, {2, 0.5f, 1}, {1, 1, 1, 1, 1, 2, std::atan2(2.0f, 1.0f), 0.5f, 0.5f, 3}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCExtentUnion e = MakeAll(rCase.m_uKind);
        e.Scale(rCase.m_v3Scale);
        // The order must match m_af, since the comparison is by index.
        const float afGot[10] = {e.m_v3Extent.m_fX,   e.m_v3Extent.m_fY,   e.m_v3Extent.m_fZ,
                                 e.m_fSphereRadius,   e.m_fCylinderRadius, e.m_fCylinderHalfHeight,
                                 e.m_fConeHalfAngle,  e.m_fConeHalfHeight, e.m_fCapsuleRadius,
                                 e.m_fCapsuleHeight};
        for (int i = 0; i < 10; ++i)
            EXPECT_NEAR(afGot[i], rCase.m_af[i], 1e-5f) << "size " << i;
        EXPECT_EQ(e.m_uKind, rCase.m_uKind);
    }
}
