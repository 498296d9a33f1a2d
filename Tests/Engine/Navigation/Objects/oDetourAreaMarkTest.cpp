// Area marks: the record's stored forms, the component that keeps a record
// in the scene's world and writes flags, and the placed mark object with
// its script methods and saved choice.

#include "Engine/Navigation/Objects/oCBasicDetourAreaMarkGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCDetourAreaMarkGoCpt.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"

#include <recastnavigation/DetourNavMesh.h>

#include "oNavObjectClassRows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace oDetourAreaMarkTest
{
// The 2 x 2 test floor (4 m tiles from the origin; each tile a west and an
// east quad of 2 x 4 m, all six flags set) in a scene with a navigation
// context.
struct oSMarkScene
{
    oCGameScene m_oScene;
    oCDetourSceneContext m_oContext;
    oSNavigationTestFloor m_oFloor;
    oCBasicDetourNavMeshByTilesGo m_oMeshGo;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;

    oSMarkScene()
    {
        m_oScene.AddContext(&m_oContext);
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(*m_oMeshGo.GetNavMesh(), m_oFloor));
        EXPECT_TRUE(m_oScene.AddObject(&m_oMeshGo));
        m_oMeshGo.GameRegister();
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
            {
                m_vpTiles.push_back(oAddNavigationTestFloorTile(*m_oMeshGo.GetNavMesh(), m_oFloor, x, z));
                EXPECT_NE(m_vpTiles.back(), nullptr);
            }
    }
    ~oSMarkScene()
    {
        World().CancelRebuild();
        for (auto& rpTile : m_vpTiles)
            rpTile->RemoveFromNavMesh(*m_oMeshGo.GetNavMesh());
        m_vpTiles.clear();
        m_oMeshGo.GameUnregister();
        EXPECT_TRUE(m_oScene.RemoveObject(&m_oMeshGo));
        m_oScene.RemoveContext(&m_oContext);
    }
    oCDetourWorld& World() { return m_oContext.GetWorld(); }
    // The flags of quad a_iQuad (0 west, 1 east) of tile (0, 0).
    std::uint16_t Flags(int a_iQuad) const
    {
        const dtNavMesh* pDetour = m_oMeshGo.GetNavMesh()->GetDetourMesh();
        const dtMeshTile* pTile = pDetour->getTileAt(0, 0, 0);
        std::uint16_t u16 = 0xFFFF;
        pDetour->getPolyFlags(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), &u16);
        return u16;
    }
    void Add(oCGameObject& a_rObject)
    {
        ASSERT_TRUE(m_oScene.AddObject(&a_rObject));
        a_rObject.GameRegister();
        a_rObject.GameStart();
    }
    void Remove(oCGameObject& a_rObject)
    {
        a_rObject.GameStop();
        a_rObject.GameUnregister();
        EXPECT_TRUE(m_oScene.RemoveObject(&a_rObject));
    }
};

// A mark over the west quad of tile (0, 0): x 0 to 2, z 0 to 4 around the
// object placed at the origin.
void CoverWestQuad(oCBasicDetourAreaMarkGo& a_rMark, std::uint8_t a_u8Value, std::uint8_t a_u8Mask)
{
    oCDetourAreaMarkGoCpt& rCpt = a_rMark.GetAreaMark();
    rCpt.m_oExtent = oCBox3(oCVec3(0.05f, -1, 0.05f), oCVec3(1.95f, 1, 3.95f));
    rCpt.m_oMark.m_oValue.m_u8Value = a_u8Value;
    rCpt.m_oMark.m_oMask.m_u8Value = a_u8Mask;
}

TEST(DetourAreaMarks, ClassesAreRegisteredAsStored)
{
    oExpectNavObjectClasses({
        {oCDetourAreaMarkGoCpt::GetStaticMetaClass(), 3800, "Detour area mark", 9},
        {oCBasicDetourAreaMarkGo::GetStaticMetaClass(), 3700, "Basic detour area mark", 3},
        {oCBasicDetourAreaMarkGoState::GetStaticMetaClass(), 0x0D0E73F0, "Basic Detour Area Mark state", 0},
    });
}

// What each application writes into the covered quad, and that the quad
// beside it (not wholly inside the grown box) keeps its flags.
TEST(DetourAreaMarks, ApplicationsWriteValueUnderMask)
{
    const struct
    {
        const char* m_pszWhat;
        std::uint8_t m_u8Value;
        std::uint8_t m_u8Mask;
        std::uint16_t m_u16Plain;
        std::uint16_t m_u16Inverted;
    } aCases[] = {
        {"a default mark changes nothing", 0x00, 0x3F, 0x3F, 0x3F},
        // Its inverted value writes all six flags without the clear bit:
        // such an application is skipped and the quad stays cleared.
        {"the clear bit clears all six flags", 0x40, 0x3F, 0x00, 0x00},
        {"flag 0 alone", 0x01, 0x01, 0x3F, 0x3E},
        {"flag 2 cleared", 0x00, 0x04, 0x3B, 0x3F},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszWhat);
        oSMarkScene o;
        oCBasicDetourAreaMarkGo oMark;
        CoverWestQuad(oMark, rCase.m_u8Value, rCase.m_u8Mask);
        o.Add(oMark);
        EXPECT_EQ(o.Flags(0), rCase.m_u16Plain);
        EXPECT_EQ(o.Flags(1), 0x3F);
        oMark.Sc_ApplyInvertedFlags();
        EXPECT_EQ(o.Flags(0), rCase.m_u16Inverted);
        EXPECT_TRUE(oMark.IsInverted());
        // Toggling twice comes back to the inverted choice.
        oMark.Sc_ToggleFlags();
        EXPECT_EQ(o.Flags(0), rCase.m_u16Plain);
        oMark.Sc_ToggleFlags();
        EXPECT_EQ(o.Flags(0), rCase.m_u16Inverted);
        // Unregistering keeps what was written; the world's list is empty.
        o.Remove(oMark);
        EXPECT_EQ(o.Flags(0), rCase.m_u16Inverted);
        EXPECT_EQ(o.World().GetAreaMarks().Count(), 0u);
    }
}

// Without contained-only, every quad the grown box overlaps is written.
TEST(DetourAreaMarks, ContainedOnlyLeavesLargerPolygonsAlone)
{
    for (bool bContained : {true, false})
    {
        SCOPED_TRACE(bContained);
        oSMarkScene o;
        oCBasicDetourAreaMarkGo oMark;
        CoverWestQuad(oMark, 0x40, 0x3F);
        oMark.GetAreaMark().m_oExtent = oCBox3(oCVec3(0.5f, -1, 0.5f), oCVec3(1.0f, 1, 1.0f));
        oMark.GetAreaMark().m_bContainedOnly = bContained;
        o.Add(oMark);
        EXPECT_EQ(o.Flags(0), bContained ? 0x3F : 0x00);
        o.Remove(oMark);
    }
}

// An application invalidates the mesh's requests; a disabled mesh is not
// written; the end of a rebuild pass applies the current choice again.
TEST(DetourAreaMarks, RequestsDisabledMeshesAndRebuildPasses)
{
    oSMarkScene o;
    oCDetourRequest oRequest;
    ASSERT_TRUE(oRequest.Attach(o.m_oMeshGo.GetNavMesh()));
    oCBasicDetourAreaMarkGo oMark;
    CoverWestQuad(oMark, 0x40, 0x3F);
    o.Add(oMark);
    EXPECT_EQ(o.Flags(0), 0x00);
    EXPECT_TRUE(oRequest.IsInvalidated());

    // The quad back as a rebuilt tile brings it; the pass's end writes the
    // mark again.
    dtNavMesh* pDetour = o.m_oMeshGo.GetNavMesh()->GetDetourMesh();
    const dtMeshTile* pTile = pDetour->getTileAt(0, 0, 0);
    pDetour->setPolyFlags(pDetour->getPolyRefBase(pTile), 0x3F);
    ASSERT_TRUE(o.World().QueueTile(o.m_vpTiles[3].get()));
    o.World().StartRebuild(true);
    o.World().CancelRebuild();
    EXPECT_EQ(o.Flags(0), 0x00);

    o.m_oMeshGo.GetNavMesh()->m_bEnabled = false;
    pDetour->setPolyFlags(pDetour->getPolyRefBase(pTile), 0x3F);
    oMark.Sc_ApplyFlags();
    EXPECT_EQ(o.Flags(0), 0x3F);
    o.m_oMeshGo.GetNavMesh()->m_bEnabled = true;
    o.Remove(oMark);
    oRequest.Detach();
}

// The saved choice: an inverted mark saves it, a loaded state applies it at
// once and again at GameStart.
TEST(DetourAreaMarks, SavedStateKeepsTheInvertedChoice)
{
    oSMarkScene o;
    oCBasicDetourAreaMarkGo oMark;
    CoverWestQuad(oMark, 0x01, 0x01);
    o.Add(oMark);
    oMark.Sc_ApplyInvertedFlags();
    oCBasicDetourAreaMarkGoState oState;
    ASSERT_EQ(oMark.GetSaveStateClass(), oCBasicDetourAreaMarkGoState::GetStaticMetaClass());
    oMark.SaveState(&oState);
    EXPECT_TRUE(oState.m_bInverted);
    oMark.Sc_ApplyFlags();
    EXPECT_EQ(o.Flags(0), 0x3F);
    oMark.LoadState(&oState);
    EXPECT_EQ(o.Flags(0), 0x3E);
    oMark.GameStop();
    oMark.GameStart();
    EXPECT_EQ(o.Flags(0), 0x3E);
    o.Remove(oMark);
}

// Marks sit in the world in ascending priority; overlapping marks that
// change something are reported pairwise; a component destroyed while
// registered leaves the list.
TEST(DetourAreaMarks, WorldListOrderAndCheck)
{
    oSMarkScene o;
    std::vector<std::unique_ptr<oCBasicDetourAreaMarkGo>> vpMarks;
    for (std::int32_t iPriority : {5, 1, 5, 3})
    {
        auto pMark = std::make_unique<oCBasicDetourAreaMarkGo>();
        CoverWestQuad(*pMark, 0x40, 0x3F);
        pMark->GetAreaMark().m_oMark.m_iPriority = iPriority;
        o.Add(*pMark);
        vpMarks.push_back(std::move(pMark));
    }
    const auto& rvpList = o.World().GetAreaMarks();
    ASSERT_EQ(rvpList.Count(), 4u);
    std::vector<std::int32_t> vOrder;
    for (const oSDetourAreaMark* pMark : rvpList)
        vOrder.push_back(pMark->m_iPriority);
    EXPECT_EQ(vOrder, (std::vector<std::int32_t>{1, 3, 5, 5}));
    oSCheckReport oReport;
    o.World().CheckMarkAreas(0, oReport);
    EXPECT_EQ(oReport.GetEntries().Count(), 6u);
    // Destroyed registered: the component leaves first.
    vpMarks[0]->GameStop();
    vpMarks[0].reset();
    EXPECT_EQ(rvpList.Count(), 3u);
    for (auto& rpMark : vpMarks)
        if (rpMark)
            o.Remove(*rpMark);
}

TEST(DetourAreaMarks, StoredFormsRoundTrip)
{
    oCBasicDetourAreaMarkGo oWritten;
    CoverWestQuad(oWritten, 0x05, 0x07);
    oWritten.m_bOriented = true;
    oCDetourAreaMarkGoCpt& rCpt = oWritten.GetAreaMark();
    rCpt.m_oMark.m_iPriority = -3;
    rCpt.m_oMark.m_iAreaType = 2;
    rCpt.m_oMark.m_bExpandByAgentRadius = false;
    rCpt.m_bDrawAffectedZone = true;
    rCpt.m_bContainedOnly = false;
    rCpt.m_oTransform.At(3, 0) = 9.0f;
    for (bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary);
        oCBasicDetourAreaMarkGo oRead;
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
        const oCDetourAreaMarkGoCpt& rRead = oRead.GetAreaMark();
        EXPECT_TRUE(oRead.m_bOriented);
        EXPECT_EQ(rRead.m_oExtent.m_v3Max, oCVec3(1.95f, 1, 3.95f));
        EXPECT_EQ(rRead.m_oMark.m_oValue.m_u8Value, 0x05);
        EXPECT_EQ(rRead.m_oMark.m_oMask.m_u8Value, 0x07);
        EXPECT_EQ(rRead.m_oMark.m_iPriority, -3);
        EXPECT_EQ(rRead.m_oMark.m_iAreaType, 2);
        EXPECT_FALSE(rRead.m_oMark.m_bExpandByAgentRadius);
        EXPECT_TRUE(rRead.m_bDrawAffectedZone);
        EXPECT_FALSE(rRead.m_bContainedOnly);
        EXPECT_FLOAT_EQ(rRead.m_oTransform.At(3, 0), 9.0f);
    }

}
} // namespace oDetourAreaMarkTest
