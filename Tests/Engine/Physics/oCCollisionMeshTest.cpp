/*
 * Follows a collision mesh from filling to saving, reading and building Bullet shapes. One helper
 * fills a mesh with four kinds of shape and another lists their type ids in order, so that a mesh
 * and its read copy can be compared. Data goes out through a tape or an object file and comes back
 * into a second mesh. A separate path turns the shape list into Bullet objects, which are made and
 * released apart from the shapes.
 */
#include "Engine/Physics/oCCollisionMesh.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace
{
// A box, a sphere, a cylinder and a small mesh.
void CollisionMeshFill(oCCollisionMesh& a_rMesh)
{
    a_rMesh.AddBox(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
    oCSphere3dShape* pSphere = a_rMesh.AddSphere();
    pSphere->m_v3Centre = oCVec3(5, 0, 0);
    pSphere->m_fRadius = 1.0f;
    oCCylinder3dShape* pCylinder = a_rMesh.AddCylinder();
    pCylinder->m_fRadius = 0.5f;
    pCylinder->m_fTop = 2.0f;
    // Elements 12 to 14 hold the translation, so this lifts the cylinder by 3 and its top comes to
    // y = 2 + 3 = 5.
    pCylinder->m_m4Transform.m_afValues[13] = 3.0f;
    oSTriangleMesh oTriangles;
    oTriangles.AddQuads(1);
    // The low bit of i gives x and the next bit gives z, so the four vertices form a unit square
    // in the plane y = 0.
    for (uint32_t i = 0; i < 4; ++i)
        oTriangles.m_vVertices[i].m_v3Position = oCVec3(float(i & 1), 0.0f, float(i >> 1));
    a_rMesh.AddMesh(&oTriangles);
}

std::vector<std::uint32_t> CollisionMeshTypes(const oCCollisionMesh& a_rMesh)
{
    std::vector<std::uint32_t> v;
    for (const oI3dShape* pShape : a_rMesh.GetShapes())
        v.push_back(pShape->m_uTypeId);
    return v;
}
} // namespace

TEST(oCCollisionMesh, RoundTripsItsShapesInReverseOrder)
{
    oCCollisionMesh oMesh;
    CollisionMeshFill(oMesh);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oMesh.Serialize(oTape));
    oTape.StartReading();
    oCCollisionMesh oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    // Reading leaves the list in the opposite order to the source, so a shape's index must not be
    // carried across a save.
    std::vector<std::uint32_t> vExpected = CollisionMeshTypes(oMesh);
    std::reverse(vExpected.begin(), vExpected.end());
    EXPECT_EQ(CollisionMeshTypes(oRead), vExpected);
    const oCCylinder3dShape* pCylinder = nullptr;
    for (const oI3dShape* pShape : oRead.GetShapes())
        if (!pCylinder)
            pCylinder = dynamic_cast<const oCCylinder3dShape*>(pShape);
    ASSERT_NE(pCylinder, nullptr);
    EXPECT_EQ(pCylinder->m_fTop, 2.0f);
    EXPECT_EQ(pCylinder->m_m4Transform.m_afValues[13], 3.0f);
    oCString sInfo;
    oRead.GetInfo(sInfo);
    EXPECT_STREQ(sInfo.GetText(), "4 Shapes");
    std::uint64_t uMain = 0, uVideo = 0;
    oRead.AddMemoryUsage(uMain, uVideo);
    EXPECT_EQ(uMain, sizeof(oCCollisionMesh) + 4 * 48 + 2 * 12);
}

TEST(oCCollisionMesh, ADamagedFileFailsAndLeavesNoShape)
{
    oCCollisionMesh oSource;
    CollisionMeshFill(oSource);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oSource.Serialize(oTape));
    const std::vector<oCTapeSerializer::oSItem> vWhole = oTape.m_vTape;
    struct oSCase
    {
        const char* m_pName;
        std::vector<oCTapeSerializer::oSItem> m_vTape;
    };
    std::vector<oSCase> vCases;
    std::vector<oCTapeSerializer::oSItem> vUnknown = vWhole;
    // The index is 25: item 0 is the count and items 1 to 24 belong to the first shape.
    vUnknown[1 + 17 + 6 + 1].m_dValue = 12345.0; // the second shape's type
    vCases.push_back({"unknown shape type", vUnknown});
    std::vector<oCTapeSerializer::oSItem> vCut(vWhole.begin(), vWhole.begin() + long(vWhole.size() - 5));
    vCases.push_back({"cut inside the mesh", vCut});
    std::vector<oCTapeSerializer::oSItem> vCount = vWhole;
    // Five shapes are announced but four follow, so the read runs out at the fifth.
    vCount[0].m_dValue = 5.0;
    vCases.push_back({"count past the shapes", vCount});
    for (const oSCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCCollisionMesh oMesh;
        // The target starts with a box, so a count of 0 afterwards shows that a failed read drops
        // the old shapes as well as those read before the failure.
        oMesh.AddBox(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
        oCTapeSerializer oRead;
        oRead.m_vTape = rCase.m_vTape;
        oRead.StartReading();
        EXPECT_FALSE(oMesh.Serialize(oRead));
        EXPECT_EQ(oMesh.GetShapes().GetCount(), 0u);
    }
}

TEST(oCCollisionMesh, FitsOneBoxUnderItsFlagAndBecomesBulletShapes)
{
    oCCollisionMesh oMesh;
    oMesh.AddBox(oCBox3(oCVec3(0, 0, 0), oCVec3(1, 1, 1)));
    oCSphere3dShape* pSphere = oMesh.AddSphere();
    pSphere->m_v3Centre = oCVec3(5, 0, 0);
    pSphere->m_fRadius = 1.0f;
    // The flag has to be set before CreateApiObject, which then swaps the shapes for one box round
    // them all. The box spans x 0 to 1, the sphere x 4 to 6 and y and z -1 to 1, so the fitted box
    // runs from (0, -1, -1) to (6, 1, 1), with half extents 3, 1 and 1.
    oMesh.m_uLoadFlags |= oCCollisionMesh::FitOneBoxFlag;
    ASSERT_TRUE(oMesh.CreateApiObject());
    ASSERT_EQ(oMesh.GetShapes().GetCount(), 1u);
    const oCBox3dShape* pBox = dynamic_cast<const oCBox3dShape*>(oMesh.GetShapes().GetFirst());
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_b3Box.m_v3Min.m_fY, -1.0f);
    EXPECT_EQ(pBox->m_b3Box.m_v3Max.m_fX, 6.0f);
    ASSERT_NE(oMesh.GetShapeList(), nullptr);
    ASSERT_EQ(oMesh.GetShapeList()->m_vpShapes.Count(), 1u);
    const btBoxShape* pBullet = static_cast<const btBoxShape*>(oMesh.GetShapeList()->m_vpShapes[0]);
    const btVector3 v3Half = pBullet->getHalfExtentsWithMargin();
    EXPECT_FLOAT_EQ(v3Half.x(), 3.0f);
    EXPECT_FLOAT_EQ(v3Half.y(), 1.0f);
    oMesh.ReleaseApiObject();
    EXPECT_EQ(oMesh.GetShapeList(), nullptr);

    oCCollisionMesh oInvalid;
    // An invalidated mesh still builds something to collide with, a box of half extent 0.5.
    oInvalid.Invalidate();
    EXPECT_TRUE(oInvalid.m_bDefaultContent);
    oInvalid.CreateApiObject();
    const btBoxShape* pUnit = static_cast<const btBoxShape*>(oInvalid.GetShapeList()->m_vpShapes[0]);
    EXPECT_FLOAT_EQ(pUnit->getHalfExtentsWithMargin().z(), 0.5f);
}

TEST(oCCollisionMesh, SavesToBothObjectFileFormsAndLoadsBack)
{
    const std::string sFolder = testing::TempDir();
    for (bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCCollisionMesh oMesh;
        CollisionMeshFill(oMesh);
        const std::string sFile = sFolder + (bBinary ? "colmesh.ob" : "colmesh.ot");
        const oCString sPath{oSStringRef(sFile)};
        ASSERT_TRUE(SaveObjectFile(&oMesh, sPath, bBinary));
        oCCollisionMesh oRead;
        ASSERT_TRUE(LoadObjectFile(&oRead, sPath, bBinary));
        EXPECT_EQ(oRead.GetShapes().GetCount(), 4u);
        oCBox3 b3Saved = oCBox3::Empty(), b3Read = oCBox3::Empty();
        // Bounds do not depend on list order, so they can be compared although reading reverses
        // the shapes. The equality is exact, so the text form must keep these floats without loss.
        oExtendShapeListBounds(oMesh.GetShapes(), b3Saved);
        oExtendShapeListBounds(oRead.GetShapes(), b3Read);
        EXPECT_EQ(b3Read.m_v3Min.m_fX, b3Saved.m_v3Min.m_fX);
        EXPECT_EQ(b3Read.m_v3Max.m_fY, b3Saved.m_v3Max.m_fY);
        std::remove(sFile.c_str());
    }
}
