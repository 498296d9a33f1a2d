/*
 * Checks the bounds that boxes, spheres, cylinders and meshes report against results worked out by
 * hand. A shape widens the bounds it is handed, either an axis-aligned box or an upright cylinder
 * about the y axis, so a test starts from fresh bounds and reads them after the call.
 */
#include "Engine/Physics/oI3dShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
oCMatrix4 ShapeTestRotationY(float a_fRadians)
{
    oCMatrix4 m4;
    const float c = std::cos(a_fRadians), s = std::sin(a_fRadians);
    // Rows hold the axes: x turns to (c, 0, -s) and z to (s, 0, c), while y stays.
    m4.m_afValues[0] = c;
    m4.m_afValues[2] = -s;
    m4.m_afValues[8] = s;
    m4.m_afValues[10] = c;
    return m4;
}

void ExpectBox(const oCBox3& a_b3, const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(a_b3.m_v3Min[i], a_v3Min[i], 1e-5f) << "min " << i;
        EXPECT_NEAR(a_b3.m_v3Max[i], a_v3Max[i], 1e-5f) << "max " << i;
    }
}
} // namespace

TEST(oI3dShape, ABoxRotatedAboutYBoundsAsItsCornersDo)
{
    const oCBox3dShape oBox(oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1)), ShapeTestRotationY(0.78539816f));
    oCBox3 b3 = oCBox3::Empty();
    oBox.ExtendBounds(b3);
    // At 45 degrees the box's vertical edges lie on the x and z axes, sqrt(1 + 1) = 1.414 from the
    // centre, which is also the radius of the bounding cylinder.
    const float r = std::sqrt(2.0f);
    ExpectBox(b3, oCVec3(-r, -1, -r), oCVec3(r, 1, r));
    oSVerticalBounds oBounds;
    oBox.ExtendCylinderBounds(oBounds);
    EXPECT_NEAR(oBounds.m_fRadius, r, 1e-5f);
    EXPECT_FLOAT_EQ(oBounds.m_fTop, 1.0f);
    EXPECT_FLOAT_EQ(oBounds.m_fBottom, -1.0f);
}

TEST(oI3dShape, SpheresAndCylindersBoundAsTheirGeometry)
{
    const oCSphere3dShape oSphere(oCVec3(3, 4, 0), 2.0f);
    oSVerticalBounds oBounds;
    oSphere.ExtendCylinderBounds(oBounds);
    // The radius is measured from the y axis, not from the sphere's centre: 3 + 2 = 5. The heights
    // are 4 + 2 and 4 - 2.
    EXPECT_FLOAT_EQ(oBounds.m_fRadius, 5.0f);
    EXPECT_FLOAT_EQ(oBounds.m_fTop, 6.0f);
    EXPECT_FLOAT_EQ(oBounds.m_fBottom, 2.0f);
    oCBox3 b3 = oCBox3::Empty();
    oSphere.ExtendBounds(b3);
    ExpectBox(b3, oCVec3(1, 2, -2), oCVec3(5, 6, 2));

    struct oSCase
    {
        const char* m_pName;
        oCMatrix4 m_m4Transform;
        oCVec3 m_v3Min, m_v3Max;
    };
    oCMatrix4 m4Lying;
    // Y axis along X, X axis along -Y.
    m4Lying.m_afValues[0] = 0;
    m4Lying.m_afValues[1] = -1;
    m4Lying.m_afValues[4] = 1;
    m4Lying.m_afValues[5] = 0;
    const oSCase aCases[] = {
        {"upright", oCMatrix4(), oCVec3(-1, 0, -1), oCVec3(1, 2, 1)},
        {"lying along x", m4Lying, oCVec3(0, -1, -1), oCVec3(2, 1, 1)},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The first argument, (7, 7, 7), does not show in the expected bounds, which follow from
        // radius 1, heights 0 to 2 and the transform.
        const oCCylinder3dShape oCylinder(oCVec3(7, 7, 7), 1.0f, 2.0f, 0.0f, rCase.m_m4Transform);
        oCBox3 b3Cylinder = oCBox3::Empty();
        oCylinder.ExtendBounds(b3Cylinder);
        ExpectBox(b3Cylinder, rCase.m_v3Min, rCase.m_v3Max);
    }
}

TEST(oI3dShape, MeshesBoundTheirPlacedVerticesAndAnEmptyMeshNothing)
{
    oSTriangleMesh oMesh;
    oMesh.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oCMatrix4 m4Moved;
    m4Moved.m_afValues[12] = 10.0f;
    const oCMesh3dShape oShape(oMesh, m4Moved);
    oCBox3 b3 = oCBox3::Empty();
    oShape.ExtendBounds(b3);
    ExpectBox(b3, oCVec3(10, 0, 0), oCVec3(11, 1, 1));
    oSVerticalBounds oBounds;
    oShape.ExtendCylinderBounds(oBounds);
    // The farthest vertices are at x = 11 and z = 1, so the radius is sqrt(122), about 11.05.
    EXPECT_NEAR(oBounds.m_fRadius, std::sqrt(11.0f * 11.0f + 1.0f), 1e-4f);

    const oCMesh3dShape oEmpty;
    oSVerticalBounds oUnchanged;
    oEmpty.ExtendCylinderBounds(oUnchanged);
    EXPECT_EQ(oUnchanged.m_fRadius, oSVerticalBounds().m_fRadius);
    oCBox3 b3Empty = oCBox3::Empty();
    oEmpty.ExtendBounds(b3Empty);
    // An empty box is inverted, with min above max, and stays so when no vertex widens it.
    EXPECT_GT(b3Empty.m_v3Min.m_fX, b3Empty.m_v3Max.m_fX);

    const oCMesh3dShape oCopy(oShape);
    // Six faces with four vertices of their own make 24.
    EXPECT_EQ(oCopy.m_oMesh.GetNbVertices(), 24u);
    EXPECT_EQ(oCopy.m_m4Transform.m_afValues[12], 10.0f);
}
