// The default tile triangle builder: geometry names, generated shape sizes,
// the world's marks over a tile, and its installation by a scene's
// navigation context.

#include "Engine/Navigation/Objects/oCDetourMeshTileTriangleBuilderDefault.h"

#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Physics/Objects/oCGoCptStaticShapeList.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oCCollisionMesh.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Resources/ResourcesTestHolder.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace oDetourTriangleBuilderDefaultTest
{
// The prefix is "Detour_" with its underscore, and case matters in the prefix and in the flag
// names. Each flag name found in the rest sets that flag's bit: Water is flag 1 (0x02) and Road
// flag 3 (0x08), so "Detour_WaterRoad" gives 0x0A, while "RoaD" loses the 0x08. A name with the
// prefix but no flag still matches, with area 0.
TEST(DetourTriangleBuilderDefault, MatchesGeometryNamesByPrefixAndFlagNames)
{
    oCDetourFlagsMgr& rFlags = oGetDetourFlagsMgr();
    // The flag names belong to one manager shared by the program, so the old ones are copied here
    // and put back at the end. The checks in between are EXPECTs, which do not leave the test
    // early and skip that.
    const oCString sOld1 = rFlags.GetFlagName(1), sOld3 = rFlags.GetFlagName(3);
    rFlags.SetFlagName(1, oCString("Water"));
    rFlags.SetFlagName(3, oCString("Road"));
    struct oSCase
    {
        const char* m_pName;
        bool m_bMatch;
        std::uint8_t m_u8Area;
    } aCases[] = {
        {"Detour_WaterRoad", true, 0x0A},
        {"Detour_WaterRoaD", true, 0x02},
        {"detour_WaterRoad", false, 0xEE},
        {"Detour_Ground", true, 0x00},
        {"Detour", false, 0xEE},
        {"CollisionSol", false, 0xEE},
        {"Detour_Flag 0Flag 5", true, 0x21},
    };
    oCDetourMeshTileTriangleBuilderDefault oBuilder;
    for (const oSCase& rCase : aCases)
    {
        // A value no case expects from a match: a name that does not match must leave the caller's
        // area untouched.
        std::uint8_t u8Area = 0xEE;
        EXPECT_EQ(oBuilder.MatchGeometryName(rCase.m_pName, u8Area), rCase.m_bMatch) << rCase.m_pName;
        EXPECT_EQ(u8Area, rCase.m_u8Area) << rCase.m_pName;
    }
    rFlags.SetFlagName(1, sOld1);
    rFlags.SetFlagName(3, sOld3);
}

TEST(DetourTriangleBuilderDefault, ShapeResolutionFollowsTheRadius)
{
    struct oSCase
    {
        float m_fRadius;
        std::uint32_t m_uSides, m_uRings;
    } aCases[] = {{2.0f, 8, 8}, {4.6f, 9, 9}, {20.0f, 40, 25}, {30.0f, 50, 25}, {-1.0f, 8, 8}};
    // The expected counts fit twice the radius as a whole number, held to 8 to 50 for sides and 8
    // to 25 for rings. A radius of 4.6 gives 9.2, so 9; 20 gives 40 sides but only 25 rings; 30
    // would give 60 and stops at 50. A negative radius falls to the lower limit.
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oCDetourMeshTileTriangleBuilderDefault::CylinderSides(rCase.m_fRadius), rCase.m_uSides);
        EXPECT_EQ(oCDetourMeshTileTriangleBuilderDefault::SphereRings(rCase.m_fRadius), rCase.m_uRings);
    }
}

// A scene with a navigation context and a mesh of 2 x 2 tiles of 9.6 m.
struct oSMarkScene
{
    oCGameScene m_oScene;
    oCDetourSceneContext m_oContext;
    oCDetourNavMeshByTiles m_oMesh;
    oCDetourMeshTile m_oTile;

    oSMarkScene()
    {
        m_oScene.AddContext(&m_oContext);
        // 32 cells of 0.3 m make a tile of 9.6 m, so bounds of 19.2 m along x and z hold two tiles
        // each way. Tile (0, 0) covers 0 to 9.6 on both axes, and the positions in the cases below
        // are chosen against that edge.
        m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
        m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
        EXPECT_TRUE(m_oMesh.Rebuild());
        // With this off, object names decide what a tile takes. Tests that need the collision
        // behaviour set it again before they collect.
        m_oMesh.m_bUseCollision = false;
        m_oTile.SetTileCoordinates(0, 0);
        m_oTile.SetOwner(&m_oMesh);
    }
    ~oSMarkScene()
    {
        // The tile lets go of the mesh and the context leaves the scene while all four members
        // still exist. They are then destroyed in reverse order: tile, mesh, context, scene.
        m_oTile.SetOwner(nullptr);
        m_oScene.RemoveContext(&m_oContext);
    }
};

TEST(DetourTriangleBuilderDefault, ContextInstallsItsBuilderOnAttach)
{
    oSMarkScene o;
    // The cast checks the concrete type as well as the presence: attaching the context in the
    // fixture's constructor is all it takes to get this builder.
    auto* pBuilder = dynamic_cast<oCDetourMeshTileTriangleBuilderDefault*>(o.m_oContext.GetWorld().GetTriangleBuilder());
    ASSERT_NE(pBuilder, nullptr);
    EXPECT_EQ(pBuilder->GetScene(), &o.m_oScene);
    // Detaching has to drop the builder, which holds a pointer to the scene. The fixture's
    // destructor removes the same context a second time.
    o.m_oScene.RemoveContext(&o.m_oContext);
    EXPECT_EQ(o.m_oContext.GetWorld().GetTriangleBuilder(), nullptr);
}

// World marks are tested against the tile itself, not the tile grown by the agent's radius as
// shapes are. Each box is 1 m wide and ends at the given x: 10.6 starts at 9.6 and touches the
// edge, which counts, while 10.7 starts at 9.7 and is left out. Value 0 with mask 0x3F is skipped
// when it comes from a world mark, although the builder's own carving marks hold that very pair.
TEST(DetourTriangleBuilderDefault, CopiesTheWorldMarksOverTheTileWithTheirOwnMatrix)
{
    oSMarkScene o;
    struct oSCase
    {
        const char* m_pWhat;
        float m_fX;
        std::uint8_t m_u8Value, m_u8Mask;
        bool m_bCopied;
    } aCases[] = {
        {"adds flag 2", 4.0f, 0x04, 0x04, true},
        {"touches the tile's edge", 10.6f, 0x04, 0x04, true},
        {"just outside the tile", 10.7f, 0x04, 0x04, false},
        {"changes nothing at run time", 4.0f, 0x00, 0x3F, false},
        {"carves with 0x40", 4.0f, 0x40, 0x3F, true},
    };
    // Sized once and never grown, because the world is given the address of each element and a
    // reallocation would leave it with dead pointers.
    std::vector<oSDetourAreaMark> voMarks(std::size(aCases));
    // Held on the heap so that it can be freed before the end of the test, while the collected
    // copy is still in use.
    auto pTurn = std::make_unique<oCMatrix4>();
    pTurn->SetTranslation(oCVec3(0, 0, 0));
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        voMarks[i].m_oBox = oCBox3(oCVec3(aCases[i].m_fX - 1, -1, 4), oCVec3(aCases[i].m_fX, 1, 5));
        voMarks[i].m_oValue.Set(aCases[i].m_u8Value);
        voMarks[i].m_oMask.Set(aCases[i].m_u8Mask);
        if (i == 0)
            voMarks[i].m_pTransform = pTurn.get();
        o.m_oContext.GetWorld().AddAreaMark(&voMarks[i]);
    }
    oSDetourTileSources oSources;
    o.m_oContext.GetWorld().GetTriangleBuilder()->CollectTileSources(
        oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile), oSources);
    std::size_t uCopied = 0;
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        bool bFound = false;
        // Three cases end at x = 4, so the value is compared too: 0x04, 0x00 and 0x40 tell them
        // apart.
        for (const oSDetourAreaMark& rCopy : oSources.m_vMarks)
            bFound |= rCopy.m_oBox.m_v3Max.m_fX == aCases[i].m_fX && rCopy.m_oValue.m_u8Value == aCases[i].m_u8Value;
        EXPECT_EQ(bFound, aCases[i].m_bCopied) << aCases[i].m_pWhat;
        uCopied += aCases[i].m_bCopied;
    }
    // The loop only shows that the expected marks are there; the count of three shows that nothing
    // else came along.
    EXPECT_EQ(oSources.m_vMarks.Count(), uCopied);
    // The copy keeps its matrix when the mark's goes.
    ASSERT_GT(oSources.m_vMarks.Count(), 0u);
    // Only the first mark was given a matrix, so this relies on the copies keeping the order in
    // which the marks were added.
    const oCMatrix4* pCopied = oSources.m_vMarks[0].m_pTransform;
    EXPECT_NE(pCopied, pTurn.get());
    EXPECT_FALSE(oSources.m_vMarks[0].IsAxisAligned());
    // The marks are destroyed before the scene, which was declared first, so the world must forget
    // their addresses here.
    for (oSDetourAreaMark& rMark : voMarks)
        o.m_oContext.GetWorld().RemoveAreaMark(&rMark);
    pTurn.reset();
    EXPECT_EQ(pCopied->GetTranslation().m_fX, 0.0f);
}
// The world box of an entry's triangles.
oCBox3 EntryBox(const oSDetourTileMeshEntry& a_rEntry)
{
    // An entry whose mesh has no vertices gives the empty box back. Without a transform the
    // vertices are taken to be in world space already.
    oCBox3 b3 = oCBox3::Empty();
    for (const oSVertex& rVertex : a_rEntry.m_pMesh->m_vVertices)
    {
        const oCVec3 v3 = a_rEntry.m_pTransform ? a_rEntry.m_pTransform->TransformPoint(rVertex.m_v3Position)
                                                : rVertex.m_v3Position;
        // The call takes the two corners of a box, so a single point is passed as both.
        b3.GrowByCorners(v3, v3);
    }
    return b3;
}

bool SameBox(const oCBox3& a_rA, const oCBox3& a_rB)
{
    // The limit applies to the sum of all six differences, not to each of them. Two empty boxes
    // must compare equal for the last test, which needs their corners to be finite: infinity minus
    // infinity is not a number and would make the comparison false.
    const oCVec3 d0 = a_rA.m_v3Min - a_rB.m_v3Min, d1 = a_rA.m_v3Max - a_rB.m_v3Max;
    return std::fabs(d0.m_fX) + std::fabs(d0.m_fY) + std::fabs(d0.m_fZ) + std::fabs(d1.m_fX) + std::fabs(d1.m_fY) +
               std::fabs(d1.m_fZ) <
           1e-4f;
}

// "CollisionSol" turns the list's shapes into triangles and "CollisionHole" into a carving mark,
// whatever the mesh's collision switch says. Another name gives nothing unless that switch is on.
// The tile is grown here: a crate starting at 9.8 is past the edge at 9.6 but still taken, while
// one starting at 14 is not.
TEST(DetourTriangleBuilderDefault, ShapeListsWalkOrCarveByTheirObjectsName)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bUseCollision;
        float m_fMinX; // of the crate, 2 m wide
        std::uint32_t m_uEntries, m_uMarks;
    } aCases[] = {
        {"CollisionSol", false, 2.0f, 1, 0},
        {"CollisionHole", false, 2.0f, 0, 1},
        {"Crate", false, 2.0f, 0, 0},
        {"Crate", true, 2.0f, 1, 0},
        // Within the walkable radius and a cell of the tile's edge.
        {"CollisionSol", false, 9.8f, 1, 0},
        {"CollisionHole", false, 9.8f, 0, 1},
        {"CollisionSol", false, 14.0f, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pName) + " at " + std::to_string(rCase.m_fMinX));
        oSMarkScene o;
        o.m_oMesh.m_bUseCollision = rCase.m_bUseCollision;
        oCCollisionMesh oCrate;
        oCrate.AddBox(oCBox3(oCVec3(rCase.m_fMinX, 0, 1), oCVec3(rCase.m_fMinX + 2, 2, 3)));
        // The mesh is filled by hand and not read from a file, so it has to be flagged as loaded
        // here.
        oCrate.m_uLoaded = 1;
        oCGoCptStaticShapeList oList;
        oList.m_rCollisionMesh.Set(oSStringRef("Collision"), oSStringRef("crate.ot"));
        // Gives the reference its mesh directly, so the name set above does not have to lead to a
        // file.
        oList.m_rCollisionMesh.HoldResource(&oCrate);
        oCGameObject oObject;
        oObject.SetName(oCString(rCase.m_pName));
        oObject.AddComponent(&oList, oCString("Shapes"));
        ASSERT_TRUE(o.m_oScene.AddObject(&oObject));
        oSDetourTileSources oSources;
        o.m_oContext.GetWorld().GetTriangleBuilder()->CollectTileSources(
            oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile), oSources);
        const oCBox3 b3Crate(oCVec3(rCase.m_fMinX, 0, 1), oCVec3(rCase.m_fMinX + 2, 2, 3));
        ASSERT_EQ(oSources.m_vEntries.Count(), rCase.m_uEntries);
        ASSERT_EQ(oSources.m_vMarks.Count(), rCase.m_uMarks);
        for (const oSDetourTileMeshEntry& rEntry : oSources.m_vEntries)
        {
            // 4 is the bit of flag 2, the same area that the physics pass gives by default.
            EXPECT_EQ(rEntry.m_u8Area, 4);
            // The triangles and the matrix are made for this entry alone, so the sources have to
            // free both. Shown geometry is the opposite case: it lends its own.
            EXPECT_TRUE(rEntry.m_bOwnsMesh && rEntry.m_bOwnsTransform);
            // The box where the mesh has it, not centred on its frame.
            EXPECT_TRUE(SameBox(EntryBox(rEntry), b3Crate));
        }
        for (const oSDetourAreaMark& rMark : oSources.m_vMarks)
        {
            // Value 0 with mask 0x3F is the carving pair, also used for geometry that names no
            // flag. The box is the crate's plain size, and the widening by the agent's radius is
            // left to the flag checked below.
            EXPECT_EQ(rMark.m_oValue.m_u8Value, 0);
            EXPECT_EQ(rMark.m_oMask.m_u8Value, 0x3F);
            EXPECT_TRUE(rMark.m_bExpandByAgentRadius && rMark.IsAxisAligned());
            EXPECT_TRUE(SameBox(rMark.m_oBox, b3Crate));
        }
        // Scene, object and reference each point at a local of this loop, so the links are undone
        // from the outside in before those locals are destroyed.
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oObject));
        oObject.RemoveComponent(&oList);
        oList.m_rCollisionMesh.HoldResource(nullptr);
    }
}
// The pass holds, in order, the area, the include bits, the exclude bits and the hole bits, each
// tested against the object's user word. An exclude bit drops the object: word 0x3 with exclude
// 0x2 gives no entry although it is also included. A hole bit, or no include bit at all, keeps the
// triangles but with area 0: word 0x1 against include 0x2 shares no bit. Otherwise the entry gets
// the pass's area.
TEST(DetourTriangleBuilderDefault, PhysicsPassFlagsEachObjectByItsUserFlagsOnce)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uFlags;
        oSDetourPhysicsPass m_oPass;
        // This is the centre, so the box starts 1 m lower: 11.2 starts at 10.2, which is 0.6 past
        // the tile's edge and still inside the grown tile, while 14 starts at 13 and is outside.
        float m_fX; // of a 2 m box, standing on the tile's floor
        std::uint32_t m_uEntries;
        std::uint8_t m_u8Area;
    } aCases[] = {
        {"walks", 0x1, {}, 5.0f, 1, 4},
        {"no include flag", 0x0, {}, 5.0f, 1, 0},
        {"excluded", 0x3, {4, 0xFFFF, 0x2, 0}, 5.0f, 0, 0},
        {"hole", 0x3, {4, 0xFFFF, 0, 0x2}, 5.0f, 1, 0},
        {"other include", 0x1, {8, 0x2, 0, 0}, 5.0f, 1, 0},
        {"pass area", 0x2, {8, 0x2, 0, 0}, 5.0f, 1, 8},
        {"within radius and a cell", 0x1, {}, 11.2f, 1, 4},
        {"away", 0x1, {}, 14.0f, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSMarkScene o;
        oCBulletWorld oWorld;
        // The sizes are half extents, hence a 2 m box, and a centre at y = 1 puts its base at 0.
        oIStaticBox* pBox = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(1, 1, 1), nullptr);
        pBox->SetPosition(oCVec3(rCase.m_fX, 1, 5));
        pBox->m_uUserWord = rCase.m_uFlags;
        pBox->SetEnabled(true);
        // The physics world is passed in by hand and is separate from the scene, so the pass meets
        // this one box and nothing else.
        oCDetourMeshTileTriangleBuilderDefault oBuilder(&o.m_oScene);
        oSDetourTileSources oSources;
        const oSDetourTileBuildInput oInput = oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile);
        oBuilder.AddPhysicsObjects(oInput, oWorld, rCase.m_oPass, oSources);
        // A second pass over the same record adds nothing more.
        oBuilder.AddPhysicsObjects(oInput, oWorld, rCase.m_oPass, oSources);
        EXPECT_EQ(oSources.m_vEntries.Count(), rCase.m_uEntries);
        if (rCase.m_uEntries != 0 && oSources.m_vEntries.Count() != 0)
        {
            const oSDetourTileMeshEntry& rEntry = oSources.m_vEntries[0];
            EXPECT_EQ(rEntry.m_u8Area, rCase.m_u8Area);
            EXPECT_TRUE(rEntry.m_bOwnsMesh && rEntry.m_bOwnsTransform);
            // The box as Bullet holds it (inside its margin), where it stands.
            oCVec3 h;
            pBox->GetHalfSize(h);
            const oCBox3 b3 = EntryBox(rEntry);
            EXPECT_TRUE(SameBox(b3, oCBox3(oCVec3(rCase.m_fX, 1, 5) - h, oCVec3(rCase.m_fX, 1, 5) + h)))
                << b3.m_v3Min.m_fX << " " << b3.m_v3Min.m_fY << " " << b3.m_v3Min.m_fZ << " / " << b3.m_v3Max.m_fX
                << " " << b3.m_v3Max.m_fY << " " << b3.m_v3Max.m_fZ;
            // This list is what stops the second pass: an object already in it is not taken again.
            EXPECT_EQ(oSources.m_vpObjects.Count(), 1u);
            EXPECT_EQ(oSources.m_vpObjects.Count() ? oSources.m_vpObjects[0] : nullptr, pBox);
        }
        oWorld.DestroyStaticBox(pBox);
    }
}

// Puts one object of each kind over the same tile and tells the resulting entries apart by the
// size of their boxes, so the order in which the world returns them does not matter.
TEST(DetourTriangleBuilderDefault, PhysicsPassBuildsEachKindsShape)
{
    oSMarkScene o;
    oCBulletWorld oWorld;
    oIStaticSphere* pSphere = oWorld.CreateStaticSphere(oPhysicFilterAll, 20.0f, nullptr);
    oIStaticCylinder* pCylinder = oWorld.CreateStaticCylinder(oPhysicFilterAll, 1.0f, 1.5f, nullptr);
    oIStaticCapsule* pCapsule = oWorld.CreateStaticCapsule(oPhysicFilterAll, 1.0f, 3.0f, nullptr);
    ASSERT_TRUE(pSphere && pCylinder && pCapsule);
    // With a radius of 20 the top just reaches y = 0 and the bottom lies at -40, a depth that no
    // other object here has.
    pSphere->SetPosition(oCVec3(5, -20, 5));
    pCylinder->SetPosition(oCVec3(3, 1.5f, 3));
    pCapsule->SetPosition(oCVec3(7, 1.5f, 7));
    for (oIPhysicObject* p : std::initializer_list<oIPhysicObject*>{pSphere, pCylinder, pCapsule})
    {
        p->m_uUserWord = 1;
        p->SetEnabled(true);
    }
    // A terrain of 21 x 21 samples 1 m apart centred on (5, 0.5, 5): its
    // frame is not the world's, so the grown tile is asked for in its own.
    std::vector<float> vfHeights(21 * 21, 1.0f);
    // Bullet centres a height field on the middle of its height range. Heights of 1 in a range of
    // 0 to 2 lie exactly on that middle, so the surface ends up at the terrain's own y, 0.5.
    oIPhysicTerrain* pTerrain = oWorld.CreateTerrain(oPhysicFilterAll, vfHeights.data(), 21, 21, 0.0f, 2.0f, nullptr);
    ASSERT_NE(pTerrain, nullptr);
    pTerrain->SetPosition(oCVec3(5, 0.5f, 5));
    pTerrain->m_uUserWord = 1;
    pTerrain->SetEnabled(true);

    oCDetourMeshTileTriangleBuilderDefault oBuilder(&o.m_oScene);
    oSDetourTileSources oSources;
    oBuilder.AddPhysicsObjects(oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile), oWorld, {}, oSources);
    EXPECT_EQ(oSources.m_vpObjects.Count(), 4u); // the capsule is seen, but gives nothing
    ASSERT_EQ(oSources.m_vEntries.Count(), 3u);
    bool bSphere = false, bCylinder = false, bTerrain = false;
    for (const oSDetourTileMeshEntry& rEntry : oSources.m_vEntries)
    {
        EXPECT_EQ(rEntry.m_u8Area, 4);
        const oCBox3 b3 = EntryBox(rEntry);
        if (b3.m_v3Max.m_fY < 0.01f && b3.m_v3Min.m_fY < -30.0f)
        {
            bSphere = true;
            // 25 rings for a radius of 20.
            oSTriangleMesh oExpected;
            // Twice the radius would be 40, but rings stop at 25. Only the number of vertices is
            // compared, which is enough to show the resolution used.
            oExpected.AddSphere(20.0f, 25, 25);
            EXPECT_EQ(rEntry.m_pMesh->GetNbVertices(), oExpected.GetNbVertices());
        }
        else if (b3.m_v3Max.m_fX - b3.m_v3Min.m_fX < 3.0f)
        {
            bCylinder = true;
            // Upright about its centre, as Bullet holds it.
            const float r = pCylinder->GetRadius(), hh = pCylinder->GetHalfHeight();
            EXPECT_NEAR(b3.m_v3Min.m_fY, 1.5f - hh, 1e-3f);
            EXPECT_NEAR(b3.m_v3Max.m_fY, 1.5f + hh, 1e-3f);
            // The box reaches the full radius on both x and z only if corners of the cylinder lie
            // on both axes, which the 8 sides of so small a radius allow.
            EXPECT_NEAR(b3.m_v3Max.m_fX, 3.0f + r, 1e-3f);
            EXPECT_NEAR(b3.m_v3Max.m_fZ, 3.0f + r, 1e-3f);
        }
        else
        {
            bTerrain = true;
            // Flat at the terrain's height, over the grown tile on both
            // sides (its half below x = 5 too), not the whole map.
            EXPECT_NEAR(b3.m_v3Min.m_fY, 0.5f, 1e-4f);
            EXPECT_NEAR(b3.m_v3Max.m_fY, 0.5f, 1e-4f);
            // The whole terrain would span -5 to 15. The part taken is the grown tile widened to
            // whole 1 m samples, so each end may lie up to about 2 m outside the tile. In the
            // terrain's own frame the tile runs from -5 to 4.6, so a mix-up of frames would miss
            // these limits.
            EXPECT_LE(b3.m_v3Min.m_fX, 0.0f);
            EXPECT_GE(b3.m_v3Min.m_fX, -2.0f);
            EXPECT_GE(b3.m_v3Max.m_fX, 10.0f);
            EXPECT_LE(b3.m_v3Max.m_fX, 12.0f);
            EXPECT_LE(b3.m_v3Min.m_fZ, 0.0f);
            EXPECT_LE(b3.m_v3Max.m_fZ, 12.0f);
        }
    }
    EXPECT_TRUE(bSphere && bCylinder && bTerrain);
    oWorld.DestroyTerrain(pTerrain);
    oWorld.DestroyStaticCapsule(pCapsule);
    oWorld.DestroyStaticCylinder(pCylinder);
    oWorld.DestroyStaticSphere(pSphere);
}

TEST(DetourTriangleBuilderDefault, PhysicsPassTakesASharedShapeListOnceWithEachShape)
{
    oSMarkScene o;
    oCCollisionMesh oCrates;
    oCrates.AddBox(oCBox3(oCVec3(1, 0, 1), oCVec3(3, 2, 3)));
    oCrates.AddBox(oCBox3(oCVec3(5, 0, 5), oCVec3(6, 1, 6)));
    // The handle is made apart from any world and the list only uses it. It is therefore released
    // by this test, after the list that stands on it has been destroyed.
    oSBulletShapeList* pHandle = oBuildBulletShapeList(oCrates.GetShapes());
    ASSERT_NE(pHandle, nullptr);
    oCBulletWorld oWorld;
    oIStaticSharedShapeList* pList = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
    ASSERT_NE(pList, nullptr);
    pList->SetPosition(oCVec3(1, 0, 0));
    pList->m_uUserWord = 1;
    pList->SetEnabled(true);

    oCDetourMeshTileTriangleBuilderDefault oBuilder(&o.m_oScene);
    oSDetourTileSources oSources;
    // Area 6 differs from the default of 4, so the check below shows that the pass's area reaches
    // every shape of the list.
    oBuilder.AddPhysicsObjects(oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile), oWorld, {6, 0xFFFF, 0, 0},
                               oSources);
    // Bullet holds one collision object per shape: the list is one object.
    EXPECT_EQ(oSources.m_vpObjects.Count(), 1u);
    ASSERT_EQ(oSources.m_vEntries.Count(), 2u);
    // Each box where the list stands it (in the mesh's order).
    const oCBox3 ab3Expected[2] = {oCBox3(oCVec3(2, 0, 1), oCVec3(4, 2, 3)), oCBox3(oCVec3(6, 0, 5), oCVec3(7, 1, 6))};
    // The list stands at x = 1, so the boxes from 1 to 3 and from 5 to 6 are expected at 2 to 4
    // and 6 to 7. Each must be found exactly once, in either order; a shape added twice would
    // fail.
    for (const oCBox3& rExpected : ab3Expected)
    {
        std::uint32_t uFound = 0;
        for (const oSDetourTileMeshEntry& rEntry : oSources.m_vEntries)
            uFound += SameBox(EntryBox(rEntry), rExpected) && rEntry.m_u8Area == 6 ? 1 : 0;
        EXPECT_EQ(uFound, 1u) << rExpected.m_v3Min.m_fX;
    }
    oWorld.DestroyStaticSharedShapeList(pList);
    oReleaseBulletShapeList(pHandle);
}

TEST(DetourTriangleBuilderDefault, ShownGeometryGivesThePartsNearTheTileWithItsNodesTransform)
{
    // Comes before any library is used, since the geometry and its parts below are made as
    // resources.
    oSResourceManager::Get().Start();
    // A geometry, as if its file had loaded, of two 2 m squares at height
    // 0.5, from x = 0 and from x = 40, and a part with no triangles.
    oCResourcesTestHolder oResources;
    oCGoCptGeometry oNamed;
    oNamed.m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Held\\Floor.ogeo"));
    const auto& rShown = oNamed.m_rGeometry;
    oCTResourcePtr<oIResource> pHolder = oResources.Hold(oCGeometry::GetLibrary(), rShown);
    auto* pShown = static_cast<oCGeometry*>(pHolder.Get());
    ASSERT_NE(pShown, nullptr);
    // Kept so that the entries can be compared by address: the builder must hand on the geometry's
    // own triangles and not a copy.
    oSTriangleMesh* apParts[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i)
    {
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        pMesh->m_pMeshBuffer.Assign(oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0).Get());
        apParts[i] = pMesh->m_pMeshBuffer->GetMesh();
        const float x = 40.0f * i;
        apParts[i]->AddTriangle(oCVec3(x, 0.5f, 0), oCVec3(x, 0.5f, 2), oCVec3(x + 2, 0.5f, 0));
        apParts[i]->AddTriangle(oCVec3(x + 2, 0.5f, 0), oCVec3(x, 0.5f, 2), oCVec3(x + 2, 0.5f, 2));
        pShown->AddMesh(pMesh.Get());
    }
    // This mesh never gets a buffer, so the builder has to pass over a part that has none.
    pShown->AddMesh(oNewDynamicResource(oCMesh::GetLibrary(), 0).Get());
    // Nothing is loaded that would work out the bounds, so they are set by hand to cover both
    // squares, 0 to 42 along x.
    pShown->m_b3Bounds = oCBox3(oCVec3(0, 0.5f, 0), oCVec3(42, 0.5f, 2));

    struct oSCase
    {
        const char* m_pWhat;
        float m_fX; // where the node stands
        // The bounds only sort out whole geometries; each part is then tested by itself. At -6 the
        // bounds run from -6 to 36, across the tile, but the squares lie at -6 to -4 and 34 to 36.
        // At 10 the near square starts 0.4 past the edge and is still taken.
        std::uint32_t m_uEntries;
    } aCases[] = {
        // The near square only: the far one is 40 m along x.
        {"over the tile", 2.0f, 1},
        // Its bounds reach over the tile, but neither square does.
        {"squares on both sides", -6.0f, 0},
        // Within the walkable radius and a cell of the tile's edge.
        {"near the edge", 10.0f, 1},
        {"away", 60.0f, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSMarkScene o;
        oCGoCptGeometry oGeometry;
        oGeometry.m_rGeometry = rShown;
        oCGameObject oObject;
        oObject.SetName(oCString("Detour_Flag 1"));
        oObject.AddComponent(&oGeometry, oCString("Geometry"));
        // The node exists only once the component is registered, so this comes before it is
        // placed.
        oGeometry.GameRegister();
        ASSERT_NE(oGeometry.GetNode(), nullptr);
        oGeometry.GetNode()->SetTranslation(oCVec3(rCase.m_fX, 0, 3));
        // The entry uses the world matrix, which has to be brought up to date after the move and
        // before the tile is collected.
        oGeometry.GetNode()->UpdateWorldTransform();
        ASSERT_TRUE(o.m_oScene.AddObject(&oObject));

        oSDetourTileSources oSources;
        o.m_oContext.GetWorld().GetTriangleBuilder()->CollectTileSources(
            oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile), oSources);
        EXPECT_EQ(oSources.m_vMarks.Count(), 0u);
        EXPECT_EQ(oSources.m_vEntries.Count(), rCase.m_uEntries);
        for (const oSDetourTileMeshEntry& rEntry : oSources.m_vEntries)
        {
            // The geometry's own near square, flag 1's bit, placed by the
            // node and owned by neither.
            EXPECT_EQ(rEntry.m_pMesh, apParts[0]);
            EXPECT_EQ(rEntry.m_u8Area, 0x02);
            EXPECT_FALSE(rEntry.m_bOwnsMesh || rEntry.m_bOwnsTransform);
            // The entry points at the node's live matrix, so it can be used only while the
            // component stays registered.
            EXPECT_EQ(rEntry.m_pTransform, &oGeometry.GetNode()->GetWorldTransform());
            EXPECT_TRUE(SameBox(EntryBox(rEntry), oCBox3(oCVec3(rCase.m_fX, 0.5f, 3), oCVec3(rCase.m_fX + 2, 0.5f, 5))));
        }
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oObject));
        oGeometry.GameUnregister();
        oObject.RemoveComponent(&oGeometry);
    }
    // The last reference held here goes before the mesh libraries are released.
    pHolder.Assign(nullptr);
    oReleaseMeshResourceLibraries();
}

TEST(DetourTriangleBuilderDefault, GeometryWithoutFlagNamesCarvesItsBounds)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bUseCollision;
        std::uint32_t m_uMarks;
    } aCases[] = {
        // No flag name: a carving mark (of the empty box without an object).
        {"Detour_Ground", false, 1},
        // A flag name but nothing shown: no triangles.
        {"Detour_Flag 1", false, 0},
        {"Ground", false, 0},
        // Meshes that use collision take no geometry.
        {"Detour_Ground", true, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSMarkScene o;
        o.m_oMesh.m_bUseCollision = rCase.m_bUseCollision;
        // It gets neither a geometry nor a registration, so there is no node and nothing to show.
        // That is why the flagged name yields no triangles and why the carving box below is the
        // empty one.
        oCGoCptGeometry oGeometry;
        oCGameObject oObject;
        oObject.SetName(oCString(rCase.m_pName));
        oObject.AddComponent(&oGeometry, oCString("Geometry"));
        ASSERT_TRUE(o.m_oScene.AddObject(&oObject));
        oSDetourTileSources oSources;
        o.m_oContext.GetWorld().GetTriangleBuilder()->CollectTileSources(
            oSDetourTileBuildInput::For(o.m_oMesh, o.m_oTile), oSources);
        EXPECT_EQ(oSources.m_vEntries.Count(), 0u);
        ASSERT_EQ(oSources.m_vMarks.Count(), rCase.m_uMarks);
        for (const oSDetourAreaMark& rMark : oSources.m_vMarks)
        {
            EXPECT_EQ(rMark.m_oValue.m_u8Value, 0);
            EXPECT_EQ(rMark.m_oMask.m_u8Value, 0x3F);
            EXPECT_TRUE(rMark.m_bExpandByAgentRadius && rMark.IsAxisAligned());
            EXPECT_TRUE(SameBox(rMark.m_oBox, oCBox3::Empty()));
        }
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oObject));
        oObject.RemoveComponent(&oGeometry);
    }
}
} // namespace oDetourTriangleBuilderDefaultTest
