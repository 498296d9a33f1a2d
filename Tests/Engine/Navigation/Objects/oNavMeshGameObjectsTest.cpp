// The navigation-mesh game objects: what they register with a scene's
// path-finding world and in which order, their labels, bounds, saved state
// and stored forms.

#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshGo.h"
#include "Engine/Navigation/Objects/oCZvNavMeshGoState.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Physics/Objects/oCPhysicStaticShapeListGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oEMetaItemFlag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace oNavMeshGameObjectsTest
{
// A scene with (or without) a navigation context; objects join it by
// AddObject (which only gives them the scene) and are registered by hand.
struct oSScene
{
    oCGameScene m_oScene;
    oCDetourSceneContext m_oContext;
    bool m_bContext;

    explicit oSScene(bool a_bContext = true) : m_bContext(a_bContext)
    {
        if (m_bContext)
            m_oScene.AddContext(&m_oContext);
    }
    ~oSScene()
    {
        if (m_bContext)
            m_oScene.RemoveContext(&m_oContext);
    }
    oCDetourWorld& World() { return m_oContext.GetWorld(); }
};

std::string Label(const oCGameObject& a_rObject)
{
    oCString sLabel;
    a_rObject.AppendLabel(sLabel);
    return sLabel.GetText();
}

TEST(NavMeshGameObjects, ClassesAreRegisteredAsStored)
{
    const struct
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
        const char* m_pszLabel;
        std::uint32_t m_u16Version;
    } aCases[] = {
        {oCBasicDetourNavMeshGo::GetStaticMetaClass(), 0x4CBEC1D2, "Detour nav mesh", 3},
        {oCBasicDetourNavMeshByTilesGo::GetStaticMetaClass(), 0x0DBC43C7, "Detour nav mesh", 6},
        {oCBasicDetourMeshTileGo::GetStaticMetaClass(), 0x0DBC43C8, "Detour tile", 2},
        {oCZvNavMeshGoState::GetStaticMetaClass(), 0x0BCA9980, "NavMesh Go state", 0},
    };
    for (const auto& rCase : aCases)
    {
        ASSERT_NE(rCase.m_pClass, nullptr);
        EXPECT_EQ(rCase.m_pClass->GetId(), rCase.m_uId) << rCase.m_pszLabel;
        EXPECT_STREQ(rCase.m_pClass->GetLabel().GetText(), rCase.m_pszLabel);
        EXPECT_EQ(rCase.m_pClass->GetVersion() >> 16, rCase.m_u16Version)
            << rCase.m_pszLabel;
    }
    oIMetaClass* pSingle = oCBasicDetourNavMeshGo::GetStaticMetaClass();
    EXPECT_TRUE(pSingle->HasFlag(oEMetaItemFlag::Hidden));
    oIMetaAttribute* pSelect = pSingle->FindAttributeById(0x00BC6362, false);
    ASSERT_NE(pSelect, nullptr);
    EXPECT_STREQ(pSelect->GetLabelText(), "GO folder select");
    oIMetaAttribute* pCollision = pSingle->FindAttributeById(0x00BC6363, false);
    ASSERT_NE(pCollision, nullptr);
    EXPECT_STREQ(pCollision->GetLabelText(), "Use collision");
    // The tile object's pointer type has its own meta class for the target.
    EXPECT_NE(oCTGoPtr<oCBasicDetourNavMeshByTilesGo>::GetStaticMetaClass(), nullptr);
}

// The tiled mesh joins the world at its offset and leaves it; a scene
// without a navigation context gets nothing either way.
TEST(NavMeshGameObjects, TiledMeshJoinsAndLeavesTheWorld)
{
    for (bool bContext : {true, false})
    {
        oSScene o(bContext);
        oCBasicDetourNavMeshByTilesGo oMeshGo;
        oSNavigationTestFloor oFloor;
        ASSERT_TRUE(oSetUpNavigationTestFloorMesh(*oMeshGo.GetNavMesh(), oFloor));
        oMeshGo.m_v3Offset.Set(10, 0, 20);
        ASSERT_TRUE(o.m_oScene.AddObject(&oMeshGo));
        oMeshGo.GameRegister();
        EXPECT_EQ(o.World().GetNavMeshCount(), bContext ? 1u : 0u);
        EXPECT_EQ(oGetDetourWorldOf(*oMeshGo.GetNavMesh()), bContext ? &o.World() : nullptr);
        if (bContext)
        {
            EXPECT_EQ(oMeshGo.GetNavMesh()->GetPosition(), oCVec3(10, 0, 20));
            oCBox3 b3Bounds;
            oMeshGo.GetBounds(b3Bounds);
            EXPECT_EQ(b3Bounds.m_v3Min, oCVec3(10, -1, 20));
            EXPECT_EQ(b3Bounds.m_v3Max, oCVec3(10 + oFloor.Width(), 1, 20 + oFloor.Width()));
        }
        oMeshGo.GameUnregister();
        EXPECT_EQ(o.World().GetNavMeshCount(), 0u);
        EXPECT_EQ(oGetDetourWorldOf(*oMeshGo.GetNavMesh()), nullptr);
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oMeshGo));
    }
}

TEST(NavMeshGameObjects, TiledMeshSavesItsEnabledSwitch)
{
    oCBasicDetourNavMeshByTilesGo oMeshGo;
    EXPECT_EQ(oMeshGo.GetSaveStateClass(), oCZvNavMeshGoState::GetStaticMetaClass());
    for (bool bEnabled : {true, false})
    {
        oCZvNavMeshGoState oState;
        oState.m_bIsEnabled = !bEnabled;
        oMeshGo.GetNavMesh()->m_bEnabled = bEnabled;
        oMeshGo.SaveState(&oState);
        EXPECT_EQ(oState.m_bIsEnabled, bEnabled);
        oMeshGo.GetNavMesh()->m_bEnabled = !bEnabled;
        oMeshGo.LoadState(&oState);
        EXPECT_EQ(oMeshGo.GetNavMesh()->m_bEnabled, bEnabled);
        // The state's stored form keeps the switch.
        oCTVector<std::uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oState, vBytes));
        oCZvNavMeshGoState oRead;
        oRead.m_bIsEnabled = !bEnabled;
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        EXPECT_EQ(oRead.m_bIsEnabled, bEnabled);
    }
}

// Registration orders of a tile object: after or before its mesh object,
// with a path that finds nothing, in a scene without context. A found mesh
// takes the tile's slot at GameRegister and its data at OnPostGameRegister;
// unregistration takes both back, the tile keeping its data.
TEST(NavMeshGameObjects, TileAttachesToItsMeshInEveryRegistrationOrder)
{
    const struct
    {
        const char* m_pszName;
        bool m_bContext;
        bool m_bTileFirst;
        const char* m_pszPath;
        bool m_bFound;
    } aCases[] = {
        {"tile after mesh", true, false, "scene:Floor", true},
        {"tile before mesh", true, true, "scene:Floor", true},
        {"unresolved pointer", true, false, "scene:Nowhere", false},
        {"no context", false, false, "scene:Floor", true},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        oSScene o(rCase.m_bContext);
        oSNavigationTestFloor oFloor;
        oCBasicDetourNavMeshByTilesGo oMeshGo;
        oMeshGo.SetName(oCString("Floor"));
        ASSERT_TRUE(oSetUpNavigationTestFloorMesh(*oMeshGo.GetNavMesh(), oFloor));
        oCBasicDetourMeshTileGo oTileGo;
        oTileGo.m_oTile.SetTileCoordinates(1, 0);
        oTileGo.m_oTile.m_uBuildStamp = 7;
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 1, 0, iSize);
        ASSERT_TRUE(oTileGo.m_oTile.SetData(pData, iSize));
        oTileGo.m_oNavMeshGo.SetPath(oSStringRef(rCase.m_pszPath));
        ASSERT_TRUE(o.m_oScene.AddObject(&oMeshGo));
        ASSERT_TRUE(o.m_oScene.AddObject(&oTileGo));

        EXPECT_EQ(Label(oTileGo), "");
        if (rCase.m_bTileFirst)
        {
            oTileGo.GameRegister();
            oMeshGo.GameRegister();
        }
        else
        {
            oMeshGo.GameRegister();
            oTileGo.GameRegister();
        }
        oCDetourNavMeshByTiles& rMesh = *oMeshGo.GetNavMesh();
        const std::int32_t iSlot = rMesh.GetSlot(1, 0);
        ASSERT_GE(iSlot, 0);
        EXPECT_EQ(rMesh.GetTiles()[std::uint32_t(iSlot)], rCase.m_bFound ? &oTileGo.m_oTile : nullptr);
        EXPECT_FALSE(oTileGo.m_oTile.IsAdded());
        oMeshGo.OnPostGameRegister();
        oTileGo.OnPostGameRegister();
        EXPECT_EQ(oTileGo.m_oTile.IsAdded(), rCase.m_bFound);
        EXPECT_EQ(rMesh.GetTilesAdded(), rCase.m_bFound ? 1 : 0);
        EXPECT_EQ(rMesh.GetDetourTileAt(1, 0) != nullptr, rCase.m_bFound);
        EXPECT_EQ(Label(oTileGo), rCase.m_bFound ? "Floor Tile 1.0  v7" : "");

        oCBox3 b3Bounds;
        oTileGo.GetBounds(b3Bounds);
        if (rCase.m_bFound)
        {
            EXPECT_FLOAT_EQ(b3Bounds.m_v3Min.m_fX, oFloor.TileWidth());
            EXPECT_FLOAT_EQ(b3Bounds.m_v3Max.m_fX, 2 * oFloor.TileWidth());
            EXPECT_FLOAT_EQ(b3Bounds.m_v3Min.m_fZ, 0.0f);
            EXPECT_FLOAT_EQ(b3Bounds.m_v3Max.m_fZ, oFloor.TileWidth());
        }
        else
            EXPECT_EQ(b3Bounds, oCBox3::Empty());

        oTileGo.SetName(oCString("Tile"));
        oTileGo.GameUnregister();
        EXPECT_FALSE(oTileGo.m_oTile.IsAdded());
        EXPECT_TRUE(oTileGo.m_oTile.HasData());
        EXPECT_EQ(oTileGo.m_oTile.GetOwner(), nullptr);
        EXPECT_EQ(rMesh.GetTiles()[std::uint32_t(iSlot)], nullptr);
        EXPECT_EQ(rMesh.GetTilesAdded(), 0);
        EXPECT_EQ(Label(oTileGo), "");
        EXPECT_TRUE(oTileGo.GetName().IsEmpty());
        oMeshGo.GameUnregister();
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oTileGo));
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oMeshGo));
    }
}

// A tile whose mesh is not found is never walkable: the data check names
// it (and registration prints the same text); a resolved one is not named.
TEST(NavMeshGameObjects, UnresolvedTileIsReportedByTheDataCheck)
{
    EXPECT_STREQ(oCBasicDetourMeshTileGo::MeshNotFoundText(oCString("scene:Nowhere")).GetText(),
                 "oCBasicDetourMeshTileGo::OnPostGameRegister MESH Not found 'scene:Nowhere'");
    oSScene o;
    oCBasicDetourNavMeshByTilesGo oMeshGo;
    oMeshGo.SetName(oCString("Floor"));
    ASSERT_TRUE(o.m_oScene.AddObject(&oMeshGo));
    oMeshGo.GameRegister();
    for (const char* pszPath : {"scene:Nowhere", "scene:Floor"})
    {
        SCOPED_TRACE(pszPath);
        oCBasicDetourMeshTileGo oTileGo;
        oTileGo.m_oNavMeshGo.SetPath(oSStringRef(pszPath));
        ASSERT_TRUE(o.m_oScene.AddObject(&oTileGo));
        oTileGo.GameRegister();
        oTileGo.OnPostGameRegister();
        oSCheckReport oReport;
        oTileGo.CheckData(0, oReport);
        bool bNamed = false;
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
            bNamed = bNamed || std::string(pEntry->m_sText.GetText()).find("MESH Not found") != std::string::npos;
        EXPECT_EQ(bNamed, std::string(pszPath) == "scene:Nowhere");
        oTileGo.GameUnregister();
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oTileGo));
    }
    oMeshGo.GameUnregister();
    EXPECT_TRUE(o.m_oScene.RemoveObject(&oMeshGo));
}

// A tile object destroyed while attached leaves its mesh: the mesh keeps no
// slot or Detour tile pointing at it.
TEST(NavMeshGameObjects, DestroyedTileLeavesItsMesh)
{
    oSScene o;
    oSNavigationTestFloor oFloor;
    oCBasicDetourNavMeshByTilesGo oMeshGo;
    oMeshGo.SetName(oCString("Floor"));
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(*oMeshGo.GetNavMesh(), oFloor));
    ASSERT_TRUE(o.m_oScene.AddObject(&oMeshGo));
    oMeshGo.GameRegister();
    {
        oCBasicDetourMeshTileGo oTileGo;
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
        ASSERT_TRUE(oTileGo.m_oTile.SetData(pData, iSize));
        oTileGo.m_oNavMeshGo.SetPath(oSStringRef("scene:Floor"));
        ASSERT_TRUE(o.m_oScene.AddObject(&oTileGo));
        oTileGo.GameRegister();
        oTileGo.OnPostGameRegister();
        ASSERT_EQ(oMeshGo.GetNavMesh()->GetTilesAdded(), 1);
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oTileGo));
    }
    EXPECT_EQ(oMeshGo.GetNavMesh()->GetTilesAdded(), 0);
    EXPECT_EQ(oMeshGo.GetNavMesh()->GetDetourTileAt(0, 0), nullptr);
    EXPECT_EQ(oMeshGo.GetNavMesh()->GetTiles()[0], nullptr);
    oMeshGo.GameUnregister();
    EXPECT_TRUE(o.m_oScene.RemoveObject(&oMeshGo));
}

// Two single-tile objects in one scene: the first registered owns the
// scene's mesh and the crowd; the second stays inert, and its leaving
// leaves the first's crowd alone. Without a context nobody gets a crowd.
TEST(NavMeshGameObjects, FirstSingleTileObjectOwnsTheSceneMeshAndCrowd)
{
    {
        oSScene o;
        oCBasicDetourNavMeshGo oFirst;
        oCBasicDetourNavMeshGo oSecond;
        EXPECT_TRUE(oFirst.WantsGameUpdate());
        ASSERT_TRUE(o.m_oScene.AddObject(&oFirst));
        ASSERT_TRUE(o.m_oScene.AddObject(&oSecond));
        oFirst.GameRegister();
        oSecond.GameRegister();
        EXPECT_EQ(o.World().GetMainNavMesh(), &oFirst.m_oNavMesh);
        ASSERT_NE(oFirst.m_pCrowd, nullptr);
        EXPECT_EQ(oSecond.m_pCrowd, nullptr);
        oCDetourCrowd* pCrowd = oFirst.m_pCrowd;
        EXPECT_EQ(o.World().GetCrowds().GetFirst(), pCrowd);
        oSTime oTime;
        oTime.m_fDelta = 0.1f;
        oFirst.GameUpdate(oTime);
        oSecond.GameUpdate(oTime);
        oSecond.GameUnregister();
        EXPECT_EQ(oFirst.m_pCrowd, pCrowd);
        EXPECT_EQ(o.World().GetMainNavMesh(), &oFirst.m_oNavMesh);
        EXPECT_EQ(o.World().GetCrowds().GetFirst(), pCrowd);
        oFirst.GameUnregister();
        EXPECT_EQ(oFirst.m_pCrowd, nullptr);
        EXPECT_EQ(o.World().GetMainNavMesh(), nullptr);
        EXPECT_TRUE(o.World().GetCrowds().IsEmpty());
        // Registered again while the scene has no mesh, the second takes it.
        oSecond.GameRegister();
        EXPECT_NE(oSecond.m_pCrowd, nullptr);
        oSecond.GameUnregister();
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oSecond));
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oFirst));
    }
    {
        oSScene o(false);
        oCBasicDetourNavMeshGo oAlone;
        ASSERT_TRUE(o.m_oScene.AddObject(&oAlone));
        oAlone.GameRegister();
        EXPECT_EQ(oAlone.m_pCrowd, nullptr);
        oAlone.GameUnregister();
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oAlone));
    }
}

// Build makes the one tile from the scene's walkable collision inside the
// object's box; without a scene, or with nothing walkable in the box, the
// mesh keeps what it had (it is never emptied by a build that built
// nothing). The scene's mesh gets a crowd over the new mesh.
TEST(NavMeshGameObjects, BuildMakesTheTileFromTheScene)
{
    {
        oCBasicDetourNavMeshGo oMeshGo;
        EXPECT_FALSE(oMeshGo.m_bBuilt);
        oMeshGo.Ui_Build();
        EXPECT_TRUE(oMeshGo.m_bBuilt);
        EXPECT_FALSE(oMeshGo.BuildFromScene());
    }
    for (bool bFloor : {true, false})
    {
        SCOPED_TRACE(bFloor);
        oSScene o;
        oCBulletSceneContext oPhysics;
        o.m_oScene.AddContext(&oPhysics);
        oCPhysicStaticShapeListGo oFloor;
        oFloor.SetName(oCString(bFloor ? "CollisionSol" : "Decor"));
        oFloor.SetPosition(oCVec3(0, -0.25f, 0));
        oFloor.GetShapeList().m_eShape = oEPhysicShapeKind::ManualBox;
        oFloor.GetShapeList().m_v3HalfExtent = oCVec3(5, 0.25f, 5);
        ASSERT_TRUE(o.m_oScene.AddObject(&oFloor));
        oFloor.GameRegister();
        oCBasicDetourNavMeshGo oMeshGo;
        oMeshGo.m_oExtent.SetBox(oCVec3(4, 2, 4));
        ASSERT_TRUE(o.m_oScene.AddObject(&oMeshGo));
        oMeshGo.GameRegister();
        ASSERT_NE(oMeshGo.GetCrowd(), nullptr);
        EXPECT_EQ(oMeshGo.BuildFromScene(), bFloor);
        const dtNavMesh* pDetour = oMeshGo.m_oNavMesh.GetDetourMesh();
        // A mesh never made from a tile has no tile table to look in.
        const dtMeshTile* pTile = pDetour && pDetour->getMaxTiles() > 0 ? pDetour->getTileAt(0, 0, 0) : nullptr;
        EXPECT_EQ(pTile != nullptr && pTile->header != nullptr, bFloor);
        if (bFloor && pTile && pTile->header)
        {
            EXPECT_GT(pTile->header->polyCount, 0);
            // The tile lies inside the object's box.
            EXPECT_GE(pTile->header->bmin[0], -4.01f);
            EXPECT_LE(pTile->header->bmax[0], 4.0f + oMeshGo.m_oConfig.GetRecastConfig().cs + 0.01f);
            EXPECT_NE(oMeshGo.GetCrowd(), nullptr);
        }
        oMeshGo.GameUnregister();
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oMeshGo));
        oFloor.GameUnregister();
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oFloor));
        o.m_oScene.RemoveContext(&oPhysics);
    }
}

// The stored forms keep what the objects hold: the single-tile object's
// members, the tiled mesh's offset and mesh, the tile's pointer path, cell
// and data.
TEST(NavMeshGameObjects, StoredFormsRoundTrip)
{
    {
        oCBasicDetourNavMeshGo oWritten;
        oWritten.m_bBuilt = true;
        oWritten.m_sGoSelect = oCString("Nav");
        oWritten.m_bUseCollision = true;
        oCTVector<std::uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
        oCBasicDetourNavMeshGo oRead;
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        EXPECT_TRUE(oRead.m_bBuilt);
        EXPECT_STREQ(oRead.m_sGoSelect.GetText(), "Nav");
        EXPECT_TRUE(oRead.m_bUseCollision);
    }
    oSNavigationTestFloor oFloor;
    oCBasicDetourNavMeshByTilesGo oMeshGo;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(*oMeshGo.GetNavMesh(), oFloor));
    oMeshGo.m_v3Offset.Set(1, 2, 3);
    oCTVector<std::uint8_t> vMeshBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oMeshGo, vMeshBytes));
    oCBasicDetourNavMeshByTilesGo oMeshRead;
    oCDetourNavMeshByTiles* pBefore = oMeshRead.GetNavMesh();
    ASSERT_TRUE(LoadFromBinaryBuffer(vMeshBytes, &oMeshRead));
    ASSERT_NE(oMeshRead.GetNavMesh(), nullptr);
    EXPECT_NE(oMeshRead.GetNavMesh(), pBefore);
    EXPECT_EQ(oMeshRead.m_v3Offset, oCVec3(1, 2, 3));
    EXPECT_EQ(oMeshRead.GetNavMesh()->GetTileSize(), oFloor.m_iTileCells);

    oCBasicDetourMeshTileGo oTileGo;
    oTileGo.m_oTile.SetTileCoordinates(1, 1);
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 1, 1, iSize);
    ASSERT_TRUE(oTileGo.m_oTile.SetData(pData, iSize));
    oTileGo.m_oNavMeshGo.SetPath(oSStringRef("scene:Floor"));
    oCTVector<std::uint8_t> vTileBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oTileGo, vTileBytes));
    oCBasicDetourMeshTileGo oTileRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vTileBytes, &oTileRead));
    std::int32_t iX = 0;
    std::int32_t iZ = 0;
    oTileRead.m_oTile.GetTileCoordinates(iX, iZ);
    EXPECT_EQ(iX, 1);
    EXPECT_EQ(iZ, 1);
    EXPECT_EQ(oTileRead.m_oTile.GetDataSize(), iSize);
    EXPECT_STREQ(oTileRead.m_oNavMeshGo.GetPath().GetText(), "scene:Floor");
}
} // namespace oNavMeshGameObjectsTest

namespace oNavMeshGameObjectsTest
{
// The text form of a single-tile object cut back to what an older class
// version stored: the version in the class table lowered, the fields that
// version lacked taken out.
struct oSOldSingleTileText
{
    std::string m_sText;

    explicit oSOldSingleTileText(oCBasicDetourNavMeshGo& a_rObject)
    {
        oCString sText;
        EXPECT_TRUE(SaveToText(&a_rObject, sText));
        m_sText = sText.GetText();
    }
    // The index K of "*ClassK=<name>[".
    std::string ClassRef(const std::string& a_sName) const
    {
        const std::size_t uAt = m_sText.find("=" + a_sName + "[");
        const std::size_t uStart = m_sText.rfind("*Class", uAt) + 6;
        return "C" + m_sText.substr(uStart, uAt - uStart);
    }
    void SetVersion(int a_iMinor)
    {
        const std::size_t uAt = m_sText.find("=oCBasicDetourNavMeshGo[");
        const std::size_t uOpen = m_sText.find("(1.", uAt);
        const std::size_t uClose = m_sText.find(')', uOpen);
        m_sText.replace(uOpen + 3, uClose - uOpen - 3, std::to_string(a_iMinor));
    }
    // Cuts from the first line that starts with a_sFirst through the next
    // line that starts with a_sLast.
    void Cut(const std::string& a_sFirst, const std::string& a_sLast)
    {
        const std::size_t uStart = m_sText.find("\n" + a_sFirst) + 1;
        const std::size_t uLast = m_sText.find("\n" + a_sLast, uStart) + 1;
        const std::size_t uEnd = m_sText.find('\n', uLast) + 1;
        ASSERT_NE(uStart, std::string::npos);
        m_sText.erase(uStart, uEnd - uStart);
    }
    bool Read(oCBasicDetourNavMeshGo& a_rObject) const
    {
        return LoadFromText(oCString(m_sText.c_str()), &a_rObject);
    }
};

// Files of versions 0, 2 and 3: each reads the fields its version had and
// leaves the others at their defaults.
TEST(NavMeshGameObjects, OlderSingleTileFilesStopAtTheirLastField)
{
    const struct
    {
        int m_iVersion;
        bool m_bBuilt;
        bool m_bSettingsRead;
        const char* m_pszSelect;
        bool m_bUseCollision;
    } aCases[] = {
        {3, true, true, "Nav", true},
        {2, true, true, "", false},
        {0, false, false, "", false},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iVersion);
        oCBasicDetourNavMeshGo oWritten;
        oWritten.m_bBuilt = true;
        oWritten.m_sGoSelect = oCString("Nav");
        oWritten.m_bUseCollision = true;
        oWritten.m_oConfig.SetWalkableRadius(0.9f);
        const float fSpeed = oWritten.m_oCrowdAgentSettings.GetSpeedMax() + 1.5f;
        oWritten.m_oCrowdAgentSettings.SetSpeedMax(fSpeed);
        oSOldSingleTileText oText(oWritten);
        oText.SetVersion(rCase.m_iVersion);
        if (rCase.m_iVersion < 3)
            oText.Cut("s|(null)=Nav", "b|(null)=1");
        if (rCase.m_iVersion < 1)
            oText.Cut("(null)=" + oText.ClassRef("oCDetourNavMesh") + "\n", "b|(null)=1");
        oCBasicDetourNavMeshGo oRead;
        ASSERT_TRUE(oText.Read(oRead)) << oText.m_sText;
        EXPECT_EQ(oRead.m_bBuilt, rCase.m_bBuilt);
        EXPECT_STREQ(oRead.m_sGoSelect.GetText(), rCase.m_pszSelect);
        EXPECT_EQ(oRead.m_bUseCollision, rCase.m_bUseCollision);
        EXPECT_FLOAT_EQ(oRead.m_oConfig.GetWalkableRadius(), 0.9f);
        EXPECT_EQ(oRead.m_oCrowdAgentSettings.GetSpeedMax() == fSpeed, rCase.m_bSettingsRead);
    }
}
} // namespace oNavMeshGameObjectsTest

namespace oNavMeshGameObjectsTest
{
// A multi-tile object over the 2 x 2 test floor, each tile holding its
// block (or only the first row's when a_bAllData is false).
void SetUpMultiTile(oCBasicDetourMultiTileNavMeshGo& a_rObject, bool a_bAllData = true)
{
    oSNavigationTestFloor oFloor;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(*a_rObject.GetNavMesh(), oFloor));
    ASSERT_TRUE(a_rObject.SetGrid(2, 2));
    for (std::uint32_t j = 0; j < 2; ++j)
        for (std::uint32_t i = 0; i < 2; ++i)
        {
            oCDetourMeshTile* pTile = a_rObject.GetTile(i, j);
            pTile->m_b3Bounds = pTile->Bounds(*a_rObject.GetNavMesh());
            if (!a_bAllData && j == 1)
                continue;
            std::int32_t iSize = 0;
            unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, std::int32_t(i), std::int32_t(j), iSize);
            ASSERT_TRUE(pTile->SetData(pData, iSize));
        }
}

// Registration adds the mesh and every tile with data; unregistration takes
// them back, the tiles keeping their data. No context: nothing joins.
TEST(NavMeshGameObjects, MultiTileObjectRegistersEveryTile)
{
    const struct
    {
        bool m_bContext;
        bool m_bAllData;
        std::int32_t m_iAdded;
    } aCases[] = {{true, true, 4}, {true, false, 2}, {false, true, 0}};
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iAdded);
        oSScene o(rCase.m_bContext);
        oCBasicDetourMultiTileNavMeshGo oObject;
        SetUpMultiTile(oObject, rCase.m_bAllData);
        ASSERT_TRUE(o.m_oScene.AddObject(&oObject));
        oObject.GameRegister();
        oCDetourNavMeshByTiles& rMesh = *oObject.GetNavMesh();
        EXPECT_EQ(o.World().GetNavMeshCount(), rCase.m_bContext ? 1u : 0u);
        EXPECT_EQ(rMesh.GetTilesAdded(), rCase.m_iAdded);
        // The grid cannot change under the mesh's slots.
        EXPECT_EQ(oObject.SetGrid(3, 3), !rCase.m_bContext);
        if (rCase.m_bContext)
            for (std::uint32_t j = 0; j < 2; ++j)
                for (std::uint32_t i = 0; i < 2; ++i)
                    EXPECT_EQ(rMesh.GetTiles()[std::uint32_t(rMesh.GetSlot(std::int32_t(i), std::int32_t(j)))],
                              oObject.GetTile(i, j));
        oObject.GameUnregister();
        EXPECT_EQ(o.World().GetNavMeshCount(), 0u);
        EXPECT_EQ(rMesh.GetTilesAdded(), 0);
        if (rCase.m_bContext)
        {
            EXPECT_TRUE(oObject.GetTile(0, 0)->HasData());
            EXPECT_EQ(oObject.GetTile(0, 0)->GetOwner(), nullptr);
            // Registered again, the kept blocks make a walkable mesh once
            // more: a path crosses from the first tile to the second.
            oObject.GameRegister();
            EXPECT_EQ(rMesh.GetTilesAdded(), rCase.m_iAdded);
            oCDetourRequest oRequest;
            ASSERT_TRUE(oRequest.Attach(&rMesh));
            EXPECT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 1), oCDetourRequestProfile(), false),
                      oEDetourRequestState::PathFound);
            // Leaving takes the request off the mesh.
            oObject.GameUnregister();
            EXPECT_EQ(oRequest.GetMesh(), nullptr);
            EXPECT_EQ(rMesh.GetTilesAdded(), 0);
        }
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oObject));
    }
}

// The stored grid: a tile count other than columns x rows fails the load
// (the elements would not match their cells).
TEST(NavMeshGameObjects, MultiTileGridMustMatchItsCounts)
{
    oCBasicDetourMultiTileNavMeshGo oWritten;
    SetUpMultiTile(oWritten, false);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    const std::string sStored = sText.GetText();
    const std::string sCounts = "\nu|(null)=2\nu|(null)=2\n";
    ASSERT_NE(sStored.find(sCounts), std::string::npos);
    const struct
    {
        const char* m_pszCounts;
        bool m_bLoads;
    } aCases[] = {
        {"\nu|(null)=2\nu|(null)=2\n", true},
        {"\nu|(null)=3\nu|(null)=2\n", false},
        {"\nu|(null)=1\nu|(null)=2\n", false},
        {"\nu|(null)=65536\nu|(null)=65536\n", false},
    };
    for (const auto& rCase : aCases)
    {
        std::string sEdited = sStored;
        sEdited.replace(sEdited.find(sCounts), sCounts.size(), rCase.m_pszCounts);
        oCBasicDetourMultiTileNavMeshGo oRead;
        EXPECT_EQ(LoadFromText(oCString(sEdited.c_str()), &oRead), rCase.m_bLoads) << rCase.m_pszCounts;
        if (rCase.m_bLoads)
        {
            ASSERT_EQ(oRead.GetColumns(), 2u);
            ASSERT_EQ(oRead.GetRows(), 2u);
            EXPECT_TRUE(oRead.GetTile(1, 0)->HasData());
            EXPECT_FALSE(oRead.GetTile(1, 1)->HasData());
            // A copy read from the same file holds its own blocks.
            oCBasicDetourMultiTileNavMeshGo oTwin;
            ASSERT_TRUE(LoadFromText(oCString(sEdited.c_str()), &oTwin));
            EXPECT_NE(oTwin.GetTile(1, 0)->GetData(), oRead.GetTile(1, 0)->GetData());
        }
        else
            EXPECT_EQ(oRead.GetTile(0, 0), nullptr);
    }
}

// The data check: one entry at the first tile whose box leaves the mesh's
// world bounds by more than 0.01, none when all fit.
TEST(NavMeshGameObjects, MultiTileCheckWantsEveryTileInsideTheMesh)
{
    const struct
    {
        const char* m_pszName;
        oCBox3 m_b3Tile;
        bool m_bReported;
    } aCases[] = {
        {"inside", oCBox3(oCVec3(0, -1, 0), oCVec3(4, 1, 4)), false},
        {"within the slack", oCBox3(oCVec3(-0.005f, -1, 0), oCVec3(4, 1.005f, 4)), false},
        {"unset box at the corner", oCBox3(oCVec3(0, 0, 0), oCVec3(0, 0, 0)), false},
        {"beyond x", oCBox3(oCVec3(-0.5f, -1, 0), oCVec3(4, 1, 4)), true},
        {"above", oCBox3(oCVec3(0, -1, 0), oCVec3(4, 3, 4)), true},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        oCBasicDetourMultiTileNavMeshGo oObject;
        oObject.SetName(oCString("Ground"));
        SetUpMultiTile(oObject, false);
        oObject.GetTile(1, 1)->m_b3Bounds = rCase.m_b3Tile;
        // Two bad tiles still make one entry.
        if (rCase.m_bReported)
            oObject.GetTile(0, 1)->m_b3Bounds = rCase.m_b3Tile;
        oSCheckReport oReport;
        oObject.CheckData(0, oReport);
        std::uint32_t uFound = 0;
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
            if (std::string(pEntry->m_sText.GetText()) ==
                "The bounds of the navMesh 'Ground' must contain all the tiles of this navMesh!")
            {
                ++uFound;
                EXPECT_EQ(pEntry->m_uSeverity, 2u);
                EXPECT_EQ(pEntry->m_pObject, &oObject);
            }
        EXPECT_EQ(uFound, rCase.m_bReported ? 1u : 0u);
    }
}
} // namespace oNavMeshGameObjectsTest

namespace oNavMeshGameObjectsTest
{
// Tile class 8 stored no box: a multi-tile file of that version gives every
// tile with data the box of its cell; version 9 keeps the stored boxes.
TEST(NavMeshGameObjects, MultiTileFilesOfTileVersion8GetTheirBoxesFromTheirCells)
{
    oCBasicDetourMultiTileNavMeshGo oWritten;
    SetUpMultiTile(oWritten, false);
    const oCBox3 b3Stored(oCVec3(50, 50, 50), oCVec3(60, 60, 60));
    for (std::uint32_t j = 0; j < 2; ++j)
        for (std::uint32_t i = 0; i < 2; ++i)
            oWritten.GetTile(i, j)->m_b3Bounds = b3Stored;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    for (std::uint32_t uVersion : {9u, 8u})
    {
        SCOPED_TRACE(uVersion);
        std::string s = sText.GetText();
        if (uVersion == 8)
        {
            const std::size_t uClass = s.find("=oCDetourMeshTile[");
            const std::size_t uOpen = s.find("(1.9)", uClass);
            ASSERT_NE(uOpen, std::string::npos);
            s.replace(uOpen, 5, "(1.8)");
            // Each tile block ends with its box: six lines before its "}".
            for (std::size_t uAt = s.find("\nVector["); uAt != std::string::npos; uAt = s.find("\nVector[", uAt + 1))
            {
                std::size_t uEnd = s.find("\n}", uAt);
                std::size_t uStart = uEnd;
                for (int i = 0; i < 6; ++i)
                    uStart = s.rfind('\n', uStart - 1);
                s.erase(uStart, uEnd - uStart);
            }
        }
        oCBasicDetourMultiTileNavMeshGo oRead;
        ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oRead));
        for (std::uint32_t j = 0; j < 2; ++j)
            for (std::uint32_t i = 0; i < 2; ++i)
            {
                const oCDetourMeshTile* pTile = oRead.GetTile(i, j);
                if (uVersion == 9)
                    EXPECT_EQ(pTile->m_b3Bounds, b3Stored);
                else if (pTile->HasData())
                    EXPECT_EQ(pTile->m_b3Bounds, pTile->Bounds(*oRead.GetNavMesh()));
                else
                    EXPECT_NE(pTile->m_b3Bounds, b3Stored);
            }
    }
}
} // namespace oNavMeshGameObjectsTest

namespace oNavMeshGameObjectsTest
{
// Destroyed while registered, the multi-tile object takes its mesh out of
// the world first: the world keeps nothing that points at freed tiles.
TEST(NavMeshGameObjects, DestroyedMultiTileObjectLeavesTheWorld)
{
    oSScene o;
    {
        oCBasicDetourMultiTileNavMeshGo oObject;
        SetUpMultiTile(oObject);
        ASSERT_TRUE(o.m_oScene.AddObject(&oObject));
        oObject.GameRegister();
        ASSERT_EQ(o.World().GetNavMeshCount(), 1u);
        EXPECT_TRUE(o.m_oScene.RemoveObject(&oObject));
    }
    EXPECT_EQ(o.World().GetNavMeshCount(), 0u);
    EXPECT_TRUE(o.World().GetPendingTiles().IsEmpty());
}
} // namespace oNavMeshGameObjectsTest
