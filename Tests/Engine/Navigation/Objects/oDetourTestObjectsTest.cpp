// The two objects a level designer tries the navigation with: the request
// test (its path, the marker walking it, the probe that refreshes it) and
// the flags find tester (what it finds in its box), with their stored forms.

#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCDetourFlagsFindTestGo.h"
#include "Engine/Navigation/Objects/oCDetourRequestTestGo.h"

#include "Engine/Navigation/Support/oNavigationDrawRecorder.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"

#include "oNavObjectClassRows.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace oDetourTestObjectsTest
{
// A scene with a navigation context and a tiled mesh object over the 2 x 2
// test floor (4 m tiles from the origin, at y = 0), holding the listed tiles.
struct oSFloorScene
{
    oCGameScene m_oScene;
    oCDetourSceneContext m_oContext;
    oSNavigationTestFloor m_oFloor;
    oCBasicDetourNavMeshByTilesGo m_oMeshGo;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;

    explicit oSFloorScene(std::initializer_list<std::pair<int, int>> a_lCells = {{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    {
        m_oScene.AddContext(&m_oContext);
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(*m_oMeshGo.GetNavMesh(), m_oFloor));
        m_oMeshGo.SetName(oCString("Floor"));
        EXPECT_TRUE(m_oScene.AddObject(&m_oMeshGo));
        m_oMeshGo.GameRegister();
        for (const auto& [x, z] : a_lCells)
            AddTile(x, z);
    }
    ~oSFloorScene()
    {
        for (auto& rpTile : m_vpTiles)
            rpTile->RemoveFromNavMesh(*m_oMeshGo.GetNavMesh());
        m_vpTiles.clear();
        m_oMeshGo.GameUnregister();
        EXPECT_TRUE(m_oScene.RemoveObject(&m_oMeshGo));
        m_oScene.RemoveContext(&m_oContext);
    }
    void AddTile(int a_iX, int a_iZ)
    {
        auto pTile = std::make_unique<oCDetourMeshTile>();
        pTile->SetTileCoordinates(a_iX, a_iZ);
        pTile->SetBuildResult(false, true);
        pTile->SetOwner(m_oMeshGo.GetNavMesh());
        std::int32_t iSize = 0;
        unsigned char* pData = oBuildNavigationTestFloorTile(m_oFloor, a_iX, a_iZ, iSize);
        EXPECT_TRUE(pTile->SetData(pData, iSize));
        EXPECT_TRUE(pTile->AddToNavMesh(*m_oMeshGo.GetNavMesh()));
        m_vpTiles.push_back(std::move(pTile));
    }
    // Registers the object in the scene (its destructor leaves it).
    template <class T> void Add(T& a_rObject)
    {
        ASSERT_TRUE(m_oScene.AddObject(&a_rObject));
        a_rObject.GameRegister();
        a_rObject.OnPostGameRegister();
    }
    template <class T> void Remove(T& a_rObject)
    {
        a_rObject.GameUnregister();
        EXPECT_TRUE(m_oScene.RemoveObject(&a_rObject));
    }
};

oSTime Frame(float a_fDelta)
{
    oSTime oTime;
    oTime.m_fDelta = a_fDelta;
    return oTime;
}

float PathLength(const oCDetourRequest& a_rRequest)
{
    float f = 0.0f;
    for (std::int32_t i = 0; i + 1 < a_rRequest.GetPointCount(); ++i)
        f += a_rRequest.GetSegmentLength(i);
    return f;
}

// A request test at the origin from (1, 0, 1) to (5, 0, 7): straight over
// the whole floor, around the corner at (4, 4) without the north-west tile.
void PlaceAcrossTheFloor(oCDetourRequestTestGo& a_rTest)
{
    a_rTest.SetStartPoint(oCVec3(1, 0, 1));
    a_rTest.SetEndPoint(oCVec3(5, 0, 7));
}

TEST(DetourTestObjects, ClassesAreRegisteredAsStored)
{
    oExpectNavObjectClasses({
        {oCDetourRequestTestGo::GetStaticMetaClass(), 0x4CBEC1D3, "Detour Request test", 9},
        {oCDetourFlagsFindTestGo::GetStaticMetaClass(), 0x4CBEC1E7, "Detour flags find tester", 2},
    });
}

// Registration computes the path at once; the marker stays at the start at
// speed 0 and walks and loops at a positive speed.
TEST(DetourTestObjects, RequestTestFindsItsPathAndTheMarkerLoops)
{
    oSFloorScene o;
    oCDetourRequestTestGo oTest;
    PlaceAcrossTheFloor(oTest);
    oTest.m_fSpeed = 0.0f;
    o.Add(oTest);
    ASSERT_EQ(oTest.GetRequest().GetState(), oEDetourRequestState::PathFound);
    EXPECT_EQ(oTest.GetRequest().GetPointCount(), 2);
    const float fLength = PathLength(oTest.GetRequest());
    EXPECT_NEAR(fLength, 7.2111f, 0.01f);
    EXPECT_EQ(oTest.GetFollower().m_pRequest, &oTest.GetRequest());

    for (int i = 0; i < 5; ++i)
        oTest.Run(Frame(0.5f));
    EXPECT_FLOAT_EQ(oTest.GetTravelled(), 0.0f);
    EXPECT_NEAR((oTest.GetFollowerPosition() - oCVec3(1, 0, 1)).Length(), 0.0f, 0.05f);

    oTest.m_fSpeed = 2.0f;
    oTest.Run(Frame(1.0f));
    EXPECT_FLOAT_EQ(oTest.GetTravelled(), 2.0f);
    const oCVec3 v3Expected = oCVec3(1, 0, 1) + (oCVec3(5, 0, 7) - oCVec3(1, 0, 1)) * (2.0f / 7.2111f);
    EXPECT_NEAR(oTest.GetFollowerPosition().m_fX, v3Expected.m_fX, 0.05f);
    EXPECT_NEAR(oTest.GetFollowerPosition().m_fZ, v3Expected.m_fZ, 0.05f);
    // Past the end it starts again from the beginning.
    oTest.Run(Frame(3.0f));
    EXPECT_EQ(oTest.GetArrivals(), 1u);
    EXPECT_FLOAT_EQ(oTest.GetTravelled(), 0.0f);
    EXPECT_NEAR((oTest.GetFollowerPosition() - oCVec3(1, 0, 1)).Length(), 0.0f, 0.05f);
    // A step that is not a number walks nothing.
    oTest.m_fSpeed = std::numeric_limits<float>::quiet_NaN();
    oTest.Run(Frame(1.0f));
    EXPECT_FLOAT_EQ(oTest.GetTravelled(), 0.0f);
    o.Remove(oTest);
    EXPECT_EQ(oTest.GetRequest().GetMesh(), nullptr);
    EXPECT_EQ(oTest.GetFollower().m_pRequest, nullptr);
}

// Moving the handle moves both ends by the same offset and recomputes.
TEST(DetourTestObjects, RequestTestHandleMovesBothEnds)
{
    oSFloorScene o;
    oCDetourRequestTestGo oTest;
    PlaceAcrossTheFloor(oTest);
    o.Add(oTest);
    oTest.SetPosition(oCVec3(1, 0, 0));
    EXPECT_EQ(oTest.GetPosition(), oCVec3(1, 0, 0));
    EXPECT_EQ(oTest.GetStartPoint(), oCVec3(2, 0, 1));
    EXPECT_EQ(oTest.GetEndPoint(), oCVec3(6, 0, 7));
    ASSERT_EQ(oTest.GetRequest().GetPointCount(), 2);
    EXPECT_NEAR(oTest.GetRequest().GetPoints()[0].m_fX, 2.0f, 0.01f);
    EXPECT_NEAR(oTest.GetRequest().GetLastPoint().m_fX, 6.0f, 0.01f);
    // Extents below 0 are refused and change nothing.
    oTest.SetStartExtents(oCVec3(-1, 1, 1));
    EXPECT_EQ(oTest.GetStartExtents(), oCVec3(1, 1, 1));
    oTest.SwapEnds();
    EXPECT_NEAR(oTest.GetRequest().GetPoints()[0].m_fX, 6.0f, 0.01f);
    o.Remove(oTest);
}

// No mesh meets the start box: the request stays detached and the drawing
// shows a red line from start to end. A mesh without built data leaves it
// detached until a tile arrives, which the next frame's probe takes up.
TEST(DetourTestObjects, RequestTestWaitsForAMeshWithData)
{
    {
        oSFloorScene o;
        oCDetourRequestTestGo oTest;
        oTest.SetStartPoint(oCVec3(40, 0, 40));
        oTest.SetEndPoint(oCVec3(45, 0, 45));
        o.Add(oTest);
        EXPECT_EQ(oTest.GetRequest().GetState(), oEDetourRequestState::NotAvailable);
        oCNavigationDrawRecorder oDrawer;
        oTest.DebugDraw(oDrawer, oSDebugDrawContext());
        bool bRedLine = false;
        for (const auto& rLine : oDrawer.m_vLines)
            bRedLine = bRedLine || (rLine.m_v3From == oCVec3(40, 0, 40) && rLine.m_v3To == oCVec3(45, 0, 45) &&
                                    rLine.m_cColor == oCColor(1, 0, 0, 1));
        EXPECT_TRUE(bRedLine);
        o.Remove(oTest);
    }
    oSFloorScene o({});
    oCDetourRequestTestGo oTest;
    PlaceAcrossTheFloor(oTest);
    o.Add(oTest);
    EXPECT_EQ(oTest.GetRequest().GetMesh(), nullptr);
    oTest.Run(Frame(0.1f));
    EXPECT_EQ(oTest.GetRequest().GetMesh(), nullptr);
    for (const auto& [x, z] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
        o.AddTile(x, z);
    oTest.Run(Frame(0.1f));
    EXPECT_EQ(oTest.GetRequest().GetState(), oEDetourRequestState::PathFound);
    EXPECT_EQ(oTest.GetFollower().m_pRequest, &oTest.GetRequest());
    o.Remove(oTest);
}

// A tile added under the walked part of the path moves the probe path at
// the marker's distance by more than 0.1 m: the shown path is refreshed in
// that frame. At the start both paths meet, so nothing is refreshed yet.
TEST(DetourTestObjects, RequestTestRefreshesWhenThePathMovesUnderTheMarker)
{
    for (float fWalked : {0.0f, 2.0f})
    {
        SCOPED_TRACE(fWalked);
        oSFloorScene o({{0, 0}, {1, 0}, {1, 1}});
        oCDetourRequestTestGo oTest;
        PlaceAcrossTheFloor(oTest);
        oTest.m_fSpeed = 1.0f;
        o.Add(oTest);
        ASSERT_EQ(oTest.GetRequest().GetPointCount(), 3) << "around the missing tile's corner";
        if (fWalked > 0.0f)
            oTest.Run(Frame(fWalked));
        oTest.m_fSpeed = 0.0f;
        o.AddTile(0, 1);
        oTest.Run(Frame(0.1f));
        EXPECT_EQ(oTest.GetRequest().GetPointCount(), fWalked > 0.0f ? 2 : 3);
        EXPECT_FLOAT_EQ(oTest.GetTravelled(), fWalked > 0.0f ? 0.0f : fWalked);
        o.Remove(oTest);
    }
}

TEST(DetourTestObjects, RequestTestStoredFormRoundTrips)
{
    oCDetourRequestTestGo oWritten;
    oWritten.SetStartPoint(oCVec3(1, 2, 3));
    oWritten.SetEndPoint(oCVec3(4, 5, 6));
    oWritten.SetStartExtents(oCVec3(0.5f, 2, 0.5f));
    oWritten.m_fSpeed = 3.0f;
    oWritten.m_bDrawDistances = true;
    oWritten.m_bStartFromFollower = true;
    oWritten.m_bResample = true;
    oWritten.m_afAreaCosts[5] = 7.0f;
    oWritten.m_oExcludeFlags.m_u8Value = 0x4;
    oWritten.m_oMeshGo.SetPath(oSStringRef("scene:Floor"));
    for (bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary);
        oCDetourRequestTestGo oRead;
        if (bBinary)
        {
            oCTVector<std::uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oWritten, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        EXPECT_EQ(oRead.GetStartPoint(), oCVec3(1, 2, 3));
        EXPECT_EQ(oRead.GetEndPoint(), oCVec3(4, 5, 6));
        EXPECT_EQ(oRead.GetStartExtents(), oCVec3(0.5f, 2, 0.5f));
        EXPECT_FLOAT_EQ(oRead.m_fSpeed, 3.0f);
        EXPECT_TRUE(oRead.m_bDrawDistances);
        EXPECT_TRUE(oRead.m_bStartFromFollower);
        EXPECT_TRUE(oRead.m_bResample);
        EXPECT_FLOAT_EQ(oRead.m_afAreaCosts[5], 7.0f);
        EXPECT_EQ(oRead.m_oExcludeFlags.m_u8Value, 0x4);
        EXPECT_EQ(oRead.m_oIncludeFlags.m_u8Value, 0x3F);
        EXPECT_STREQ(oRead.m_oMeshGo.GetPath().GetText(), "scene:Floor");
    }
}

// The stored minor lowered in the text form, the fields that minor lacked
// cut out: the rest keeps its defaults.
std::string LowerClassMinor(std::string a_sText, const char* a_pszClass, int a_iMinor)
{
    const std::size_t uAt = a_sText.find(std::string("=") + a_pszClass + "[");
    const std::size_t uOpen = a_sText.find("(1.", uAt);
    const std::size_t uClose = a_sText.find(')', uOpen);
    a_sText.replace(uOpen + 3, uClose - uOpen - 3, std::to_string(a_iMinor));
    return a_sText;
}

// Cuts the last a_iLines value lines before the object's closing line.
std::string CutLastFields(std::string a_sText, int a_iLines)
{
    std::size_t uEnd = a_sText.rfind("\n]");
    std::size_t uStart = uEnd;
    for (int i = 0; i < a_iLines; ++i)
        uStart = a_sText.rfind('\n', uStart - 1);
    a_sText.erase(uStart, uEnd - uStart);
    return a_sText;
}

TEST(DetourTestObjects, FlagsTesterOfMinorZeroTakesOneRadius)
{
    oCDetourFlagsFindTestGo oWritten;
    oWritten.m_u8Flags.m_u8Value = 0x5;
    oWritten.m_bWDrawPolyWireframe = false;
    oWritten.m_v3HalfExtent = oCVec3(2, 2, 2);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    {
        oCDetourFlagsFindTestGo oRead;
        ASSERT_TRUE(LoadFromText(sText, &oRead));
        EXPECT_EQ(oRead.m_v3HalfExtent, oCVec3(2, 2, 2));
        EXPECT_FALSE(oRead.m_bWDrawPolyWireframe);
        EXPECT_EQ(oRead.m_u8Flags.m_u8Value, 0x5);
    }
    // Minor 0: the vector (three floats) becomes one float 2, no switch.
    std::string sOld = LowerClassMinor(sText.GetText(), "oCDetourFlagsFindTestGo", 0);
    sOld = CutLastFields(sOld, 3);
    oCDetourFlagsFindTestGo oRead;
    ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
    EXPECT_EQ(oRead.m_v3HalfExtent, oCVec3(2, 2, 2));
    EXPECT_TRUE(oRead.m_bWDrawPolyWireframe);
    EXPECT_EQ(oRead.m_u8Flags.m_u8Value, 0x5);
}

// The tester's frame query fills in what it finds: on the floor a polygon
// with the six flags, its tile's column, row and polygon count; off the
// floor nothing.
TEST(DetourTestObjects, FlagsTesterFindsThePolygonInItsBox)
{
    oSFloorScene o;
    oCDetourFlagsFindTestGo oTester;
    oTester.SetPosition(oCVec3(5, 0, 1));
    oTester.m_v3HalfExtent = oCVec3(0.5f, 1, 0.5f);
    oTester.m_pMeshGo.SetPath(oSStringRef("scene:Floor"));
    o.Add(oTester);
    oTester.GameStart();
    EXPECT_FALSE(oTester.IsFound());
    EXPECT_STREQ(oTester.FlagsText().GetText(), "<not found>");
    oTester.Update(Frame(0.0f));
    ASSERT_TRUE(oTester.IsFound());
    EXPECT_NE(oTester.Ui_GetPolyRef(), 0u);
    EXPECT_EQ(oTester.m_u8Flags.m_u8Value & 0x3F, 0x3F);
    std::int32_t iColumn = -1, iRow = -1, iPolys = -1;
    ASSERT_TRUE(oTester.GetTileUnder(iColumn, iRow, iPolys));
    EXPECT_EQ(iColumn, 1);
    EXPECT_EQ(iRow, 0);
    EXPECT_EQ(iPolys, 2);
    const std::string sFlags = oTester.FlagsText().GetText();
    EXPECT_NE(sFlags.find(" | "), std::string::npos) << sFlags;

    oCNavigationDrawRecorder oDrawer;
    oTester.DebugDraw(oDrawer, oSDebugDrawContext());
    bool bTileText = false;
    for (const auto& rLabel : oDrawer.m_vLabels)
        bTileText = bTileText || rLabel.m_sText == "1 | 0 | 2";
    EXPECT_TRUE(bTileText);

    oTester.SetPosition(oCVec3(30, 0, 30));
    oTester.Update(Frame(0.0f));
    EXPECT_FALSE(oTester.IsFound());
    EXPECT_EQ(oTester.Ui_GetPolyRef(), 0u);
    oTester.GameStop();
    o.Remove(oTester);
}
} // namespace oDetourTestObjectsTest
