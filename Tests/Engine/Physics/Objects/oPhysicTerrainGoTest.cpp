// The terrain collision component and its placed object: the saved grid and
// its checks, the terrain object from registration to unregistration, and
// the recompute that samples another object's geometry from above.

#include "Engine/Physics/Objects/oCPhysicTerrainGo.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

namespace oPhysicTerrainGoTest
{
// A scene with a physics world attached for as long as the fixture lives. The destructor detaches
// the context while both members still exist. Tests declare this first, so it outlives their
// levels and terrain objects.
struct oSTerrainScene
{
    oSTerrainScene() { oScene.AddContext(&oContext); }
    ~oSTerrainScene() { oScene.RemoveContext(&oContext); }
    oCBulletWorld& World() { return oContext.GetBulletWorld(); }

    oCGameScene oScene;
    oCBulletSceneContext oContext{1.0f / 60.0f};
};

// A target carrying a geometry whose one sub-mesh is a flat square at
// height 2 over x and z from 0 to 4 (where the object stands).
struct oSGroundTarget
{
    // The object already exists when this body runs, because its member initializer creates it;
    // the resources can only follow once the resource manager has started.
    oSGroundTarget()
    {
        oSResourceManager::Get().Start();
        pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        pMesh->m_pMeshBuffer.Assign(oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0).Get());
        oSTriangleMesh* pTriangles = pMesh->m_pMeshBuffer->GetMesh();
        // Both triangles are wound so that their normals point up: for the first, the edges
        // (0,0,4) and (4,0,0) have the cross product (0,16,0). Together they cover the whole
        // square.
        pTriangles->AddTriangle(oCVec3(0, 2, 0), oCVec3(0, 2, 4), oCVec3(4, 2, 0));
        pTriangles->AddTriangle(oCVec3(4, 2, 0), oCVec3(0, 2, 4), oCVec3(4, 2, 4));
        pGeometry->AddMesh(pMesh.Get());
        // A sub-mesh with no triangle mesh of its own gets an empty one.
        pGeometry->AddMesh(oNewDynamicResource(oCMesh::GetLibrary(), 0).Get());
        oCpt.m_rGeometry.HoldResource(pGeometry.Get());
        pObject->SetName(oCString("Ground"));
        pObject->AddComponent(&oCpt, oCString());
    }
    // The order matters. The component is a member of this fixture, so it leaves the object before
    // the object is destroyed. Then the component and the fixture let go of the geometry, and only
    // after that are the mesh libraries released.
    ~oSGroundTarget()
    {
        pObject->RemoveComponent(&oCpt);
        oDestroySerializable(pObject);
        oCpt.m_rGeometry.HoldResource(nullptr);
        pGeometry.Assign(nullptr);
        oReleaseMeshResourceLibraries();
    }

    oCTResourcePtr<oCGeometry> pGeometry;
    oCGoCptGeometry oCpt;
    oCDummyGo* pObject = static_cast<oCDummyGo*>(oCreateSerializable(oCDummyGo::GetStaticMetaClass()));
};

// ASSERT_TRUE needs a function returning void, so a failed save is only recorded here and the
// caller still gets whatever text there is.
std::string SavedText(oCPhysicTerrainGo& a_rObject)
{
    oCString sText;
    EXPECT_TRUE(SaveToText(&a_rObject, sText));
    return sText.GetText();
}
} // namespace oPhysicTerrainGoTest

using namespace oPhysicTerrainGoTest;

TEST(oCPhysicTerrainGoCpt, SavesItsGridAndRefusesGridsThatAreNotWhole)
{
    oCPhysicTerrainGo oTerrain;
    oCTVector<float> vfHeights;
    for (int i = 0; i < 6; ++i)
        vfHeights.Add(static_cast<float>(i));
    // The number of heights has to equal width times length, here 3 x 2 = 6.
    ASSERT_TRUE(oTerrain.GetTerrainCpt().SetGrid(3, 2, vfHeights));
    oTerrain.GetTerrainCpt().SetLocalBounds(oCBox3(oCVec3(-1, 0, -1), oCVec3(1, 5, 1)));
    oTerrain.GetTerrainCpt().m_fCellX = 0.5f;
    const std::string sText = SavedText(oTerrain);

    oCPhysicTerrainGo oRead;
    ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
    EXPECT_EQ(oRead.GetTerrainCpt().GetWidth(), 3u);
    EXPECT_EQ(oRead.GetTerrainCpt().GetLength(), 2u);
    ASSERT_EQ(oRead.GetTerrainCpt().GetHeights().Count(), 6u);
    // The last sample, column 2 of row 1: 1 * 3 + 2 = 5. Its value equals its index, so a shifted
    // or shortened list would show.
    EXPECT_EQ(oRead.GetTerrainCpt().GetHeights()[5], 5.0f);
    EXPECT_EQ(oRead.GetTerrainCpt().m_fCellX, 0.5f);
    EXPECT_TRUE(oRead.GetTerrainCpt().GetFollowTransform());
    EXPECT_EQ(oRead.GetTerrainCpt().GetLocalBounds().m_v3Max.m_fY, 5.0f);

    // The stored sizes against the stored count: each of these fails the load
    // and leaves the component's grid as it was.
    struct oSCase
    {
        const char* m_pName;
        const char* m_pSizes;
    };
    // Six heights stay stored in all of these. 2 x 2 = 4 and 4 x 2 = 8 miss that count. 1 x 6 and
    // 6 x 1 match it but have a side with a single sample, which spans no cell. 65536 x 65536 is
    // 2^32, which wraps to 0 in 32-bit arithmetic, so the product needs a wider type.
    const oSCase aCases[] = {{"count above width x length", "u|(null)=2\nu|(null)=2\n"},
                             {"count below width x length", "u|(null)=4\nu|(null)=2\n"},
                             {"one sample per row", "u|(null)=1\nu|(null)=6\n"},
                             {"one row", "u|(null)=6\nu|(null)=1\n"},
                             {"a product past 32 bits", "u|(null)=65536\nu|(null)=65536\n"}};
    // Width and length are saved as two neighbouring unsigned lines, so swapping this pair changes
    // the sizes and leaves the heights untouched.
    const std::string sSizes = "u|(null)=3\nu|(null)=2\n";
    const std::size_t uSizes = sText.find(sSizes);
    ASSERT_NE(uSizes, std::string::npos) << sText;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::string sBad = sText;
        sBad.replace(uSizes, sSizes.size(), rCase.m_pSizes);
        oCPhysicTerrainGo oBad;
        oCTVector<float> vfKept;
        vfKept.Add(7.0f);
        vfKept.Add(8.0f);
        vfKept.Add(9.0f);
        vfKept.Add(10.0f);
        // A grid unlike the file's 3 x 2 one, so a load that wrote its sizes or heights before
        // checking them would be noticed.
        ASSERT_TRUE(oBad.GetTerrainCpt().SetGrid(2, 2, vfKept));
        EXPECT_FALSE(LoadFromText(oCString(sBad.c_str()), &oBad));
        EXPECT_EQ(oBad.GetTerrainCpt().GetWidth(), 2u);
        EXPECT_EQ(oBad.GetTerrainCpt().GetHeights().Count(), 4u);
    }
}

TEST(oCPhysicTerrainGoCpt, AVersionThreeFileTakesItsLocalBoundsFromTheOwnersPosition)
{
    oCPhysicTerrainGo oTerrain;
    oTerrain.SetPosition(oCVec3(10.0f, 0.0f, 10.0f));
    oTerrain.GetTerrainCpt().SetLocalBounds(oCBox3(oCVec3(-1, 0, -1), oCVec3(1, 2, 1)));
    std::string sText = SavedText(oTerrain);
    const std::size_t uVersion = sText.find("oCPhysicTerrainGoCpt[");
    ASSERT_NE(uVersion, std::string::npos) << sText;
    // The search starts at the component's own header, so a (1.4) belonging to something saved
    // earlier is not changed by mistake.
    const std::size_t uMinor = sText.find("(1.4)", uVersion);
    ASSERT_NE(uMinor, std::string::npos) << sText;
    sText.replace(uMinor, 5, "(1.3)");
    // Version 3 ends with the filter: the local bounds' six floats go.
    const std::size_t uEnd = sText.rfind("f|(null)=-1\nf|(null)=0\nf|(null)=-1\nf|(null)=1\nf|(null)=2\nf|(null)=1\n");
    ASSERT_NE(uEnd, std::string::npos) << sText;
    // The six floats are the local box, minimum then maximum: -1, 0, -1 and 1, 2, 1. The world box
    // cannot be mistaken for it, since the owner's position moves its x and z to 9 and 11.
    sText.erase(uEnd, std::string("f|(null)=-1\nf|(null)=0\nf|(null)=-1\nf|(null)=1\nf|(null)=2\nf|(null)=1\n").size());

    oCPhysicTerrainGo oRead;
    ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oRead)) << sText;
    const oCBox3& rWorld = oRead.GetTerrainCpt().GetWorldBounds();
    // World bounds are the local ones moved by the owner: -1 + 10 = 9 and 1 + 10 = 11. The load
    // has to go the other way for the old version, 9 - 10 = -1 and 11 - 10 = 1, which the local
    // checks below confirm.
    EXPECT_EQ(rWorld.m_v3Min.m_fX, 9.0f);
    EXPECT_EQ(rWorld.m_v3Max.m_fZ, 11.0f);
    const oCBox3& rLocal = oRead.GetTerrainCpt().GetLocalBounds();
    EXPECT_EQ(rLocal.m_v3Min.m_fX, -1.0f);
    EXPECT_EQ(rLocal.m_v3Min.m_fY, 0.0f);
    EXPECT_EQ(rLocal.m_v3Min.m_fZ, -1.0f);
    EXPECT_EQ(rLocal.m_v3Max.m_fX, 1.0f);
    EXPECT_EQ(rLocal.m_v3Max.m_fY, 2.0f);
    EXPECT_EQ(rLocal.m_v3Max.m_fZ, 1.0f);
}

TEST(oCPhysicTerrainGoCpt, StandsInTheWorldWhileRegisteredAndIsRecomputedFromItsTarget)
{
    oSTerrainScene oPhysics;
    oSGroundTarget oGround;
    oCGameLevel oLevel;
    auto* pTerrain = static_cast<oCPhysicTerrainGo*>(oCreateSerializable(oCPhysicTerrainGo::GetStaticMetaClass()));
    oCPhysicTerrainGoCpt& rCpt = pTerrain->GetTerrainCpt();
    rCpt.SetLocalBounds(oCBox3(oCVec3(0, 0, 0), oCVec3(10, 3, 10)));
    // The part after the colon is the name the fixture gave its object.
    rCpt.m_oTarget.SetPath(oSStringRef("level:Ground"));
    oLevel.AddObject(oGround.pObject);
    oLevel.AddObject(pTerrain);
    oPhysics.oScene.RegisterLevel(&oLevel, true);
    // No heights yet: no object.
    EXPECT_EQ(rCpt.GetTerrain(), nullptr);

    // 0 to 10 a cell apart: 11 samples a side; 2 over the ground's square,
    // the bounds' floor elsewhere.
    pTerrain->Sc_RecomputeHeightMapFromGo();
    ASSERT_EQ(rCpt.GetWidth(), 11u);
    ASSERT_EQ(rCpt.GetLength(), 11u);
    // Heights are indexed as row * width + column. Sample (1, 1) lies inside the 4 x 4 square and
    // takes its height 2; sample (8, 8) lies outside it and falls back to the bounds' minimum
    // height, 0.
    EXPECT_EQ(rCpt.GetHeights()[1 * 11 + 1], 2.0f);
    EXPECT_EQ(rCpt.GetHeights()[8 * 11 + 8], 0.0f);
    oIPhysicTerrain* pObject = rCpt.GetTerrain();
    ASSERT_NE(pObject, nullptr);
    // The recompute makes the object but leaves it disabled; enabling it is up to the user.
    EXPECT_FALSE(pObject->IsEnabled());
    float fX = 0, fZ = 0;
    pObject->GetHorizontalScale(fX, fZ);
    EXPECT_EQ(fX, 1.0f);
    oCMatrix4 m4Transform;
    pObject->GetTransform(m4Transform);
    // The object stands at the centre of the bounds, not at their corner: (0 + 10) / 2 = 5 along x
    // and (0 + 3) / 2 = 1.5 in height.
    EXPECT_FLOAT_EQ(m4Transform.GetTranslation().m_fX, 5.0f);
    EXPECT_FLOAT_EQ(m4Transform.GetTranslation().m_fY, 1.5f);

    // Enabled by its user, the ground answers rays where it was sampled.
    pObject->SetEnabled(true);
    oPhysics.World().Step(1.0f / 60.0f);
    oCVec3 v3Hit;
    // The ray falls in the middle of a cell whose four corner samples, at 1 and 2 along x and z,
    // are all 2, so interpolation cannot blur the result.
    ASSERT_TRUE(oPhysics.World().RayTestClosest(oPhysicFilterAll, oCVec3(1.5f, 10, 1.5f), oCVec3(1.5f, -10, 1.5f),
                                                &v3Hit, nullptr, nullptr));
    EXPECT_NEAR(v3Hit.m_fY, 2.0f, 1e-3f);
    // Here the four corners, at 8 and 9, all lie off the square and hold 0.
    ASSERT_TRUE(oPhysics.World().RayTestClosest(oPhysicFilterAll, oCVec3(8.5f, 10, 8.5f), oCVec3(8.5f, -10, 8.5f),
                                                &v3Hit, nullptr, nullptr));
    EXPECT_NEAR(v3Hit.m_fY, 0.0f, 1e-3f);

    // From 0 to 10.5 still 11 samples; the object is made again.
    rCpt.SetLocalBounds(oCBox3(oCVec3(0, 0, 0), oCVec3(10.5f, 3, 10.5f)));
    pTerrain->Sc_RecomputeHeightMapFromGo();
    EXPECT_EQ(rCpt.GetWidth(), 11u);
    ASSERT_NE(rCpt.GetTerrain(), nullptr);
    // The enabled state is not carried over from the old object, so a user must enable the terrain
    // again after a recompute and must fetch its pointer anew.
    EXPECT_FALSE(rCpt.GetTerrain()->IsEnabled());
    // The old object was enabled and the new one is not, so a count of 0 also shows that the old
    // one has left Bullet's world.
    EXPECT_EQ(oPhysics.World().GetDynamicsWorld().getNumCollisionObjects(), 0);

    // Unregistering destroys the physics object, while the component and its owner live on until
    // they are destroyed below.
    EXPECT_TRUE(oPhysics.oScene.UnregisterLevel(&oLevel));
    EXPECT_EQ(rCpt.GetTerrain(), nullptr);
    EXPECT_EQ(oPhysics.World().GetObjects().Count(), 0u);
    // Both objects leave the level before either is destroyed. Only the terrain is destroyed here;
    // the ground belongs to its fixture, whose destructor does it.
    oLevel.RemoveObject(pTerrain);
    oLevel.RemoveObject(oGround.pObject);
    oDestroySerializable(pTerrain);
}

TEST(oCPhysicTerrainGoCpt, TheRecomputeRefusesCellsAndGridsItCannotMake)
{
    oSTerrainScene oPhysics;
    oSGroundTarget oGround;
    oCGameLevel oLevel;
    auto* pTerrain = static_cast<oCPhysicTerrainGo*>(oCreateSerializable(oCPhysicTerrainGo::GetStaticMetaClass()));
    oCPhysicTerrainGoCpt& rCpt = pTerrain->GetTerrainCpt();
    oLevel.AddObject(oGround.pObject);
    oLevel.AddObject(pTerrain);
    oPhysics.oScene.RegisterLevel(&oLevel, true);
    struct oSCase
    {
        const char* m_pName;
        const char* m_pTarget;
        float m_fCell;
        float m_fSide;
    };
    // The side of 0.01 keeps the grid small for the cell of 0.0005: 0.01 / 0.0005 = 20 cells, so
    // only the cell size can be the reason to refuse. The last case is the reverse, a valid cell
    // with 3000 / 1 + 1 = 3001 samples a side.
    const oSCase aCases[] = {{"no target", "", 1.0f, 10.0f},
                             {"a scope only", "level:", 1.0f, 10.0f},
                             {"a target not found", "level:Nobody", 1.0f, 10.0f},
                             {"a cell of 0", "level:Ground", 0.0f, 10.0f},
                             {"a negative cell", "level:Ground", -1.0f, 10.0f},
                             {"a cell below a millimetre", "level:Ground", 0.0005f, 0.01f},
                             {"a grid past the largest", "level:Ground", 1.0f, 3000.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCTVector<float> vfKept;
        for (int i = 0; i < 4; ++i)
            vfKept.Add(1.0f);
        ASSERT_TRUE(rCpt.SetGrid(2, 2, vfKept));
        // Builds an object from the kept grid, so that there is something a refused recompute
        // could wrongly take away.
        rCpt.CreatePhysicObject();
        oIPhysicTerrain* pBefore = rCpt.GetTerrain();
        ASSERT_NE(pBefore, nullptr);
        rCpt.m_oTarget.SetPath(oSStringRef(rCase.m_pTarget));
        rCpt.m_fCellX = rCase.m_fCell;
        rCpt.m_fCellZ = 1.0f;
        rCpt.SetLocalBounds(oCBox3(oCVec3(0, 0, 0), oCVec3(rCase.m_fSide, 3, rCase.m_fSide)));
        pTerrain->Sc_RecomputeHeightMapFromGo();
        EXPECT_EQ(rCpt.GetWidth(), 2u);
        EXPECT_EQ(rCpt.GetHeights().Count(), 4u);
        // The same pointer as before: a refusal has to come before the old object is touched, not
        // after it has been torn down.
        EXPECT_EQ(rCpt.GetTerrain(), pBefore);
        // The next round builds its object before setting its own cell, and a cell below a
        // millimetre left over from this one would give it none.
        rCpt.m_fCellX = 1.0f;
    }
    EXPECT_TRUE(oPhysics.oScene.UnregisterLevel(&oLevel));
    oLevel.RemoveObject(pTerrain);
    oLevel.RemoveObject(oGround.pObject);
    oDestroySerializable(pTerrain);
}

TEST(oCPhysicTerrainGoCpt, CellsBelowAMillimetreMakeNoObject)
{
    // Bullet walks a ray cell by cell: over cells of a nanometre a ray of a
    // few metres never ends (a fuzzing finding).
    oSTerrainScene oPhysics;
    // No level is involved: the terrain gets its scene directly and is registered and unregistered
    // by hand. It is declared after the physics scene, so it is destroyed first.
    oCPhysicTerrainGo oTerrain;
    oCPhysicTerrainGoCpt& rCpt = oTerrain.GetTerrainCpt();
    oCTVector<float> vfHeights;
    for (int i = 0; i < 4; ++i)
        vfHeights.Add(0.0f);
    ASSERT_TRUE(rCpt.SetGrid(2, 2, vfHeights));
    rCpt.SetLocalBounds(oCBox3(oCVec3(-1, 0, -1), oCVec3(1, 1, 1)));
    // Two values under the limit and the limit itself, which is still accepted.
    const float afCells[] = {1e-9f, 0.0009f, 0.001f};
    for (float fCell : afCells)
    {
        SCOPED_TRACE(fCell);
        rCpt.m_fCellX = fCell;
        rCpt.m_fCellZ = 1.0f;
        oTerrain.SetScene(&oPhysics.oScene);
        oTerrain.GameRegister();
        // The two branches together pin the limit. An object for a smaller cell fails the
        // equality, and no object at 0.001 fails the less-than check in the other branch.
        if (oIPhysicTerrain* pObject = rCpt.GetTerrain())
        {
            EXPECT_EQ(fCell, 0.001f);
            pObject->SetEnabled(true);
            oPhysics.World().Step(1.0f / 60.0f);
            oCVec3 v3Hit;
            // The result is ignored on purpose; what counts is that a 10 m ray along x comes back
            // at all over the smallest cell allowed.
            oPhysics.World().RayTestClosest(oPhysicFilterAll, oCVec3(-5, 0.5f, 0), oCVec3(5, 0.5f, 0), &v3Hit, nullptr,
                                            nullptr);
        }
        else
        {
            EXPECT_LT(fCell, 0.001f);
        }
        // Ends the round's registration, so the next cell size starts without an object from this
        // one.
        oTerrain.GameUnregister();
    }
}
