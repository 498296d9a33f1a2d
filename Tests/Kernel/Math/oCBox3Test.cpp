/*
 * Checks axis-aligned boxes in three and two dimensions and the oriented box that joins a local
 * box with a matrix. Boxes are stored as minimum and maximum corners, and most operations are
 * checked by small numbers that can be worked out by hand. An inverted box stands for "empty" in
 * 3D, while the 2D box treats all zeros as unset, so the two grow from different starting values.
 * Oriented boxes keep their box in local space and apply the matrix when asked for world values.
 */
#include "Kernel/Math/oCBox3.h"

#include "Kernel/Math/oCBox2.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oScalar.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// At a quarter turn local z becomes world x and local x becomes world -z; the expected numbers
// below depend on this direction. The position is added after the turn.
oCMatrix4 RotationYTranslation(float a_fAngle, const oCVec3& a_v3Position)
{
    oCQuaternion q;
    q.SetFromAngleAxis(a_fAngle, oCVec3(0, 1, 0));
    oCMatrix4 m4;
    m4.SetRotationTranslation(a_v3Position, q);
    return m4;
}
} // namespace

TEST(oCBox3, FromNoPointsIsTheEmptyBoxAndGrowingGivesThePoint)
{
    oCBox3 b3 = oCBox3::FromPoints(nullptr, 0);
    EXPECT_TRUE(b3.m_v3Min.IsUnset());
    // The minimum starts huge and the maximum hugely negative, so the first point grown in
    // replaces both. A box starting at zero would keep the origin inside.
    EXPECT_EQ(b3.m_v3Max, oCVec3(-oUnsetFloat, -oUnsetFloat, -oUnsetFloat));
    EXPECT_TRUE(b3.IsInverted());
    b3.Grow(oCVec3(1, -2, 3));
    EXPECT_EQ(b3, oCBox3::FromPoint(oCVec3(1, -2, 3)));
    const oCVec3 av3[3] = {{1, 5, -1}, {-2, 0, 4}, {0, 7, 0}};
    EXPECT_EQ(oCBox3::FromPoints(av3, 3), oCBox3(oCVec3(-2, 0, -1), oCVec3(1, 7, 4)));
}

TEST(oCBox3, IntersectExcludesTouchingFaces)
{
    const oCBox3 b3Unit(oCVec3(0, 0, 0), oCVec3(1, 1, 1));
    oCBox3 b3Out(oCVec3(9, 9, 9), oCVec3(9, 9, 9));
    EXPECT_FALSE(b3Unit.Intersect(oCBox3(oCVec3(1, 1, 1), oCVec3(2, 2, 2)), b3Out));
    // The boxes share the face x = 1, an overlap of no thickness, which doesn't count.
    EXPECT_FALSE(b3Unit.Intersect(oCBox3(oCVec3(1, 0, 0), oCVec3(2, 1, 1)), b3Out));
    EXPECT_EQ(b3Out, oCBox3(oCVec3(9, 9, 9), oCVec3(9, 9, 9))); // nothing written
    EXPECT_TRUE(b3Unit.Intersect(oCBox3(oCVec3(0.5f, 0.5f, 0.5f), oCVec3(2, 2, 2)), b3Out));
    EXPECT_EQ(b3Out, oCBox3(oCVec3(0.5f, 0.5f, 0.5f), oCVec3(1, 1, 1)));
}

TEST(oCBox3, TransformGivesExactBoundsOfTurnedBox)
{
    oCBox3 b3;
    b3.Transform(oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)), RotationYTranslation(oPI / 2, oCVec3(5, 0, 0)));
    ExpectVec3Near(b3.m_v3Min, oCVec3(4, -1, -1));
    ExpectVec3Near(b3.m_v3Max, oCVec3(6, 1, 1));

    // A 45 degree turn matches the bounds of the eight transformed corners.
    const oCBox3 b3Local(oCVec3(0, 1, 2), oCVec3(3, 2, 5));
    const oCMatrix4 m4 = RotationYTranslation(oPI / 4, oCVec3(1, 2, 3));
    oCVec3 av3Corners[8];
    b3Local.GetCorners(av3Corners);
    // Source and target are the same array, so the points are transformed in place.
    m4.TransformPoints(av3Corners, av3Corners, 8);
    const oCBox3 b3Expected = oCBox3::FromPoints(av3Corners, 8);
    b3.Transform(b3Local, m4);
    ExpectVec3Near(b3.m_v3Min, b3Expected.m_v3Min);
    ExpectVec3Near(b3.m_v3Max, b3Expected.m_v3Max);
    // In place.
    oCBox3 b3Alias = b3Local;
    b3Alias.Transform(b3Alias, m4);
    // Compared exactly: reading and writing the same box must give the very result of the separate
    // call.
    EXPECT_EQ(b3Alias, b3);
}

TEST(oCBox3, CornerOrders)
{
    const oCBox3 b3(oCVec3(0, 0, 0), oCVec3(1, 2, 3));
    oCVec3 av3[8];
    b3.GetCorners(av3, oCBox3::ECornerOrder::YFastest);
    // Index bit 0 selects y, bit 1 z and bit 2 x, a set bit meaning the maximum. Index 5 is 101 in
    // binary, so x and y are at their maximum: (1, 2, 0).
    const oCVec3 av3YFastest[8] = {{0, 0, 0}, {0, 2, 0}, {0, 0, 3}, {0, 2, 3}, {1, 0, 0}, {1, 2, 0}, {1, 0, 3}, {1, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(av3[i], av3YFastest[i]) << i;
    b3.GetCorners(av3, oCBox3::ECornerOrder::ZFastest);
    // Here bit 0 selects z and bit 1 y, so index 5 is (1, 0, 3). Code that picks corners by index
    // must ask for the matching order.
    const oCVec3 av3ZFastest[8] = {{0, 0, 0}, {0, 0, 3}, {0, 2, 0}, {0, 2, 3}, {1, 0, 0}, {1, 0, 3}, {1, 2, 0}, {1, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(av3[i], av3ZFastest[i]) << i;
}

TEST(oCBox3, FaceCentresAndSizes)
{
    const oCBox3 b3(oCVec3(0, 0, 0), oCVec3(2, 4, 6));
    oCVec3 av3[6];
    b3.GetFaceCenters(av3);
    // Faces come in pairs, minimum before maximum, for x, then y, then z.
    const oCVec3 av3Expected[6] = {{0, 2, 3}, {2, 2, 3}, {1, 0, 3}, {1, 4, 3}, {1, 2, 0}, {1, 2, 6}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(av3[i], av3Expected[i]) << i;
    // The extent (2, 4, 6) has the squared length 4 + 16 + 36 = 56.
    EXPECT_FLOAT_EQ(b3.HalfDiagonal(), std::sqrt(56.0f) / 2);
    EXPECT_EQ(b3.GetExtent(), oCVec3(2, 4, 6));
    EXPECT_EQ(b3.GetCenter(), oCVec3(1, 2, 3));
}

TEST(oCBox3, CentreAndExtentSettersKeepTheOther)
{
    oCBox3 b3(oCVec3(0, 0, 0), oCVec3(2, 2, 2));
    b3.SetExtentX(4);
    // The centre stays at x = 1, and half of the new extent goes to each side.
    EXPECT_EQ(b3.m_v3Min.m_fX, -1.0f);
    EXPECT_EQ(b3.m_v3Max.m_fX, 3.0f);
    b3.SetCenterY(5);
    EXPECT_EQ(b3.m_v3Min.m_fY, 4.0f);
    EXPECT_EQ(b3.m_v3Max.m_fY, 6.0f);
    b3.SetCenter(oCVec3(0, 0, 0));
    b3.SetExtent(oCVec3(2, 2, 2));
    EXPECT_EQ(b3, oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)));
    EXPECT_FLOAT_EQ(b3.GetCenterZ(), 0.0f);
    EXPECT_FLOAT_EQ(b3.GetExtentZ(), 2.0f);
}

TEST(oCBox3, GrowUnionAndScale)
{
    oCBox3 b3(oCVec3(0, 0, 0), oCVec3(1, 1, 1));
    // The two corners needn't be ordered: each axis takes its own smallest and largest value, so x
    // reaches 3 from the first corner and z reaches -2 from the second.
    b3.GrowByCorners(oCVec3(3, -1, 0.5f), oCVec3(2, 0.5f, -2));
    EXPECT_EQ(b3, oCBox3(oCVec3(0, -1, -2), oCVec3(3, 1, 1)));
    b3.Union(oCBox3(oCVec3(-5, 0, 0), oCVec3(0, 0, 9)));
    EXPECT_EQ(b3, oCBox3(oCVec3(-5, -1, -2), oCVec3(3, 1, 9)));

    oCBox3 b3Scale(oCVec3(1, 1, 1), oCVec3(3, 3, 3));
    b3Scale.ScaleFromMin(oCVec3(2, 1, 0.5f));
    // The minimum stays put and the extent of 2 is scaled per axis to 4, 2 and 1.
    EXPECT_EQ(b3Scale, oCBox3(oCVec3(1, 1, 1), oCVec3(5, 3, 2)));
    oCBox3 b3About(oCVec3(0, 0, 0), oCVec3(2, 2, 2));
    b3About.ScaleAboutCenter(2.0f);
    // Centre 1 stays and the half extent grows from 1 to 2, giving -1 to 3.
    EXPECT_EQ(b3About, oCBox3(oCVec3(-1, -1, -1), oCVec3(3, 3, 3)));

    oCBox3 b3Grown;
    // Needed before growing, so that the result is the bounds of the added box alone.
    b3Grown.SetEmpty();
    b3Grown.GrowByTransformedBox(oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)), RotationYTranslation(0, oCVec3(10, 0, 0)));
    ExpectVec3Near(b3Grown.m_v3Min, oCVec3(9, -1, -1));
    b3Grown.Clear();
    EXPECT_EQ(b3Grown, oCBox3());
}

TEST(oCBox2, CentreAndExtentSetters)
{
    oCBox2 b2(oCVec2(0, 0), oCVec2(2, 2));
    b2.SetExtentX(4);
    EXPECT_EQ(b2.m_v2Min.m_fX, -1.0f);
    EXPECT_EQ(b2.m_v2Max.m_fX, 3.0f);
    oCBox2 b2Move(oCVec2(0, 0), oCVec2(2, 2));
    b2Move.SetCenterX(5);
    EXPECT_EQ(b2Move.m_v2Min.m_fX, 4.0f);
    EXPECT_EQ(b2Move.m_v2Max.m_fX, 6.0f);
}

TEST(oCBox2, GrowXZTreatsAllZeroAsUnset)
{
    oCBox2 b2;
    b2.GrowXZ(5, 6, 1);
    // The square around (5, 6) with half size 1 replaces the unset box. Otherwise the minimum
    // would have stayed at 0.
    EXPECT_EQ(b2, oCBox2(oCVec2(4, 5), oCVec2(6, 7)));
    b2.GrowXZ(5, 8, 0.5f); // only the far z side moves
    EXPECT_EQ(b2, oCBox2(oCVec2(4, 5), oCVec2(6, 8.5f)));
    // Real growth that happens to give the all-zero box is forgotten next time.
    oCBox2 b2Zero;
    b2Zero.GrowXZ(0, 0, 0);
    EXPECT_EQ(b2Zero, oCBox2());
    b2Zero.GrowXZ(10, 10, 1);
    EXPECT_EQ(b2Zero, oCBox2(oCVec2(9, 9), oCVec2(11, 11)));
}

TEST(oCBox2, TopViewOfBox3)
{
    const oCBox3 b3(oCVec3(1, 2, 3), oCVec3(4, 5, 6));
    const oCBox2 b2 = oCBox2::FromBox3XZ(b3);
    // The second component of the 2D box holds z, and the y range 2 to 5 is dropped.
    EXPECT_EQ(b2, oCBox2(oCVec2(1, 3), oCVec2(4, 6)));
    EXPECT_TRUE(b2.EqualsBox3XZ(b3));
    // The comparison is exact, with no tolerance.
    EXPECT_FALSE(oCBox2(oCVec2(1, 3), oCVec2(4, 6.0001f)).EqualsBox3XZ(b3));
}

TEST(oCOBox3, WorldQueries)
{
    const oCOBox3 ob3(RotationYTranslation(oPI / 2, oCVec3(5, 0, 0)), oCBox3(oCVec3(-1, -1, -2), oCVec3(1, 1, 2)));
    const oCBox3 b3 = ob3.GetWorldBounds();
    // The local z half size of 2 now lies along x, so x runs from 5 - 2 to 5 + 2.
    ExpectVec3Near(b3.m_v3Min, oCVec3(3, -1, -1));
    ExpectVec3Near(b3.m_v3Max, oCVec3(7, 1, 1));
    const oCBox2 b2 = ob3.GetWorldRectXZ();
    EXPECT_NEAR(b2.m_v2Min.m_fX, 3, 1e-5f);
    // m_fY of the rectangle is world z here.
    EXPECT_NEAR(b2.m_v2Max.m_fY, 1, 1e-5f);
    ExpectVec3Near(ob3.GetWorldCenter(), oCVec3(5, 0, 0));
    oCVec3 av3[8];
    ob3.GetWorldCorners(av3);
    ExpectVec3Near(av3[0], oCVec3(3, -1, 1)); // local (-1, -1, -2)
    ExpectVec3Near(av3[1], oCVec3(7, -1, 1)); // local (-1, -1, 2): z fastest
    oCVec3 av3Faces[6];
    ob3.GetWorldFaceCenters(av3Faces);
    ExpectVec3Near(av3Faces[5], oCVec3(7, 0, 0)); // local +Z face
    // Local sizes (2, 2, 4) appear with x and z swapped by the quarter turn.
    ExpectVec3Near(ob3.GetWorldSizeVector(), oCVec3(4, 2, 2));
}

TEST(oCOBox3, MarginSortAndTranslate)
{
    oCMatrix4 m4;
    m4.SetRow(0, oCVec3(2, 0, 0)); // scaled x axis
    oCOBox3 ob3(m4, oCBox3(oCVec3(1, 1, 1), oCVec3(-1, -1, -1)));
    // Puts the swapped corners in order first, as the margin is meant to push the minimum and
    // maximum apart.
    ob3.SortMinMax();
    EXPECT_EQ(ob3.m_b3Box, oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)));
    ob3.GrowByMargin(1.0f);
    EXPECT_FLOAT_EQ(ob3.m_b3Box.m_v3Max.m_fX, 1.5f); // |1 * 2| / 4
    // The y axis isn't scaled, so the whole margin of 1 is added. On x a local 0.5 covers the same
    // world distance, because the matrix doubles it.
    EXPECT_FLOAT_EQ(ob3.m_b3Box.m_v3Max.m_fY, 2.0f);
    ob3.Translate(oCVec3(1, 2, 3));
    // The move goes into the matrix, whose translation was zero until now.
    EXPECT_EQ(ob3.m_m4Transform.GetTranslation(), oCVec3(1, 2, 3));
}
