#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntDetourMarkArea.h"
#include "Engine/Entities/oCEntityCpntDetourOffmeshLink.h"
#include "Engine/Entities/oCEntityCpntNavMeshRebuilder.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourOffMeshLink.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Kernel/Containers/oListenerWalkTestKit.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCMetaClassCategory.h"

#include <recastnavigation/DetourNavMesh.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace oEntityComputeKit;
using oEType = oCEntityValueUnion::oEType;

namespace oEntityNavigationTest
{
// The 2 x 2 test floor (4 m tiles from the origin; each tile a west and an
// east quad of 2 x 4 m, all six flags set) as an enabled mesh of a
// navigation world. It is built before the entity's scene and goes after it,
// so components still in the world at the end find it.
struct oSNavigationWorld
{
    oSNavigationWorld()
    {
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        for (int z = 0; z < 2; ++z)
            for (int x = 0; x < 2; ++x)
            {
                m_vpTiles.push_back(oAddNavigationTestFloorTile(m_oMesh, m_oFloor, x, z));
                EXPECT_NE(m_vpTiles.back(), nullptr);
            }
        m_oMesh.m_bEnabled = true;
        World().AddNavMeshByTiles(&m_oMesh);
    }
    ~oSNavigationWorld()
    {
        World().CancelRebuild();
        for (auto& rpTile : m_vpTiles)
            if (rpTile != nullptr)
                rpTile->RemoveFromNavMesh(m_oMesh);
        World().RemoveNavMeshByTiles(&m_oMesh);
    }
    oCDetourWorld& World() { return m_oNavigation.GetWorld(); }
    // The flags of quad a_iQuad (0 west, 1 east) of tile (x, z).
    std::uint16_t Flags(int a_iX, int a_iZ, int a_iQuad) const
    {
        const dtNavMesh* pDetour = m_oMesh.GetDetourMesh();
        const dtMeshTile* pTile = pDetour->getTileAt(a_iX, a_iZ, 0);
        std::uint16_t u16 = 0xFFFF;
        pDetour->getPolyFlags(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), &u16);
        return u16;
    }
    // Flags and area code, as a tile build leaves them.
    void SetFlags(int a_iX, int a_iZ, int a_iQuad, std::uint8_t a_u8)
    {
        dtNavMesh* pDetour = m_oMesh.GetDetourMesh();
        const dtMeshTile* pTile = pDetour->getTileAt(a_iX, a_iZ, 0);
        pDetour->setPolyFlags(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), a_u8);
        pDetour->setPolyArea(pDetour->getPolyRefBase(pTile) | dtPolyRef(a_iQuad), a_u8);
    }

    oCDetourSceneContext m_oNavigation;
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;
};

struct oSNavigationEntity : oSNavigationWorld, oSComputeEntity
{
    oSNavigationEntity() { m_oScene.AddContext(&m_oNavigation); }
    ~oSNavigationEntity()
    {
        // The entity goes first: its components leave the world with it.
        m_oContext.GetDefaultSpawner().DespawnAll();
        m_oScene.RemoveContext(&m_oNavigation);
    }
    void Push(const char* a_pConstant, const oCEntityValueUnion& a_rValue)
    {
        EXPECT_TRUE(Named<oCEntityCpntConstantValue>(a_pConstant)->PushValue(a_rValue));
    }
};

// A mark over the west quad of tile (0, 0) (x 0.5 to 1.5, z 1 to 3 around
// an entity at (1, 0, 2)), without the agent-radius growth.
oCEntityCpntDetourMarkAreaSettings* AddWestMark(oSNavigationEntity& a_rO, std::uint8_t a_u8Flags,
                                                std::uint8_t a_u8Mask, std::uint8_t a_u8InvertMask)
{
    a_rO.AddConstant("Invert", oCEntityValueUnion(false));
    auto* p = a_rO.Add<oCEntityCpntDetourMarkAreaSettings>("Mark");
    p->m_oBox = oCBox3(oCVec3(-0.5f, -1.0f, -1.0f), oCVec3(0.5f, 1.0f, 1.0f));
    p->m_bMarkOption = false;
    p->m_oFlags = oCDetourFlagSet(a_u8Flags);
    p->m_oMaskFlags = oCDetourFlagSet(a_u8Mask);
    p->m_oInvertMaskFlags = oCDetourFlagSet(a_u8InvertMask);
    p->m_oInvertPicker =
        SourcePicker("Invert", oEntityValueOutputIdOf(oEType::Bool), oCEntityValueUnion(false));
    p->m_bActivatedOnStart = true;
    return p;
}
} // namespace oEntityNavigationTest

using namespace oEntityNavigationTest;

TEST(oEntityNavigationCpnts, EachKindIsMadeCopiedAndFiledUnderPathFinding)
{
    struct oSKind
    {
        oIMetaClass* m_pSettings;
        const char* m_pLabel;
        std::uint32_t m_uSettingsId;
        std::uint32_t m_uCpntId;
        std::uint16_t m_uVersion;
        std::int32_t m_iPriority;
    } const aKinds[] = {
        {oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass(), "Pathfinding Profile", 0x10171CDE,
         0x10171CE0, 0, 200},
        {oCEntityCpntDetourMarkAreaSettings::GetStaticMetaClass(), "Detour Mark Area", 0x11EDDC43, 0x11EDE1C9,
         5, 200},
        {oCEntityCpntDetourOffmeshLinkSettings::GetStaticMetaClass(), "Detour Offmesh Link", 0x11D0EBFF,
         0x11D0EBFE, 0, 200},
        {oCEntityCpntNavMeshRebuilderSettings::GetStaticMetaClass(), "NavMesh Rebuilder", 0x0FB87CD0,
         0x0FB87CD3, 1, 600},
    };
    for (const oSKind& r : aKinds)
    {
        auto* pMeta = static_cast<oCMetaClass*>(r.m_pSettings);
        EXPECT_EQ(pMeta->GetId(), r.m_uSettingsId) << r.m_pLabel;
        EXPECT_STREQ(pMeta->GetLabel().GetText(), r.m_pLabel);
        EXPECT_EQ(pMeta->GetVersion() >> 16, r.m_uVersion) << r.m_pLabel;
        EXPECT_STREQ(oGetMetaClassCategory(pMeta).m_sName.GetText(), "Path finding") << r.m_pLabel;
        std::unique_ptr<oIEntityCpntSettings> pSettings(static_cast<oIEntityCpntSettings*>(
            pMeta->GetConstructCallback()(::operator new(pMeta->GetSizeAlign()->m_uSize))));
        ASSERT_NE(pSettings, nullptr);
        EXPECT_EQ(pSettings->GetSortPriority(), r.m_iPriority) << r.m_pLabel;
        auto* pCpntMeta = static_cast<oCMetaClass*>(pSettings->GetCpntMetaClass());
        EXPECT_EQ(pCpntMeta->GetId(), r.m_uCpntId) << r.m_pLabel;
        // Made in place without settings, copied, destroyed.
        std::vector<unsigned char> vStorage(pCpntMeta->GetSizeAlign()->m_uSize),
            vCopy(pCpntMeta->GetSizeAlign()->m_uSize);
        auto* pCpnt = static_cast<oIEntityCpnt*>(pCpntMeta->GetConstructCallback()(vStorage.data()));
        ASSERT_NE(pCpnt, nullptr) << r.m_pLabel;
        EXPECT_EQ(pCpnt->GetSettings(), nullptr);
        pCpnt->SetSettings(pSettings.get());
        pCpntMeta->GetCopyConstructCallback()(vCopy.data(), pCpnt);
        auto* pCopy = reinterpret_cast<oIEntityCpnt*>(vCopy.data());
        EXPECT_EQ(pCopy->GetSettings(), pSettings.get());
        EXPECT_EQ(pCopy->GetMetaClass(), pCpntMeta);
        pCpntMeta->GetDestroyCallback()(pCopy);
        pCpntMeta->GetDestroyCallback()(pCpnt);
    }
    EXPECT_TRUE(oCEntityCpntDetourMarkAreaSettings().GetDefaultActivatedOnStart());
    EXPECT_TRUE(oCEntityCpntNavMeshRebuilderSettings().GetDefaultAutoDeactivate());
}

TEST(oCEntityCpntDetourMarkArea, MarksItsBoxAndFollowsTheInvertInputUnderBothMasks)
{
    oSNavigationEntity o;
    // Flags 0x05 under mask 0x0F; the inversion may touch 0x07 only.
    AddWestMark(o, 0x05, 0x0F, 0x07);
    o.Spawn(oCVec3(1.0f, 0.0f, 2.0f));
    auto* pMark = o.Named<oCEntityCpntDetourMarkArea>("Mark");
    ASSERT_NE(pMark, nullptr);
    oSRecorder oStates;
    oStates.Listen(pMark->m_oStateOutput);
    o.Frame(0.1f);
    ASSERT_EQ(o.World().GetAreaMarks().Count(), 1u);
    EXPECT_EQ(o.World().GetAreaMarks()[0], &pMark->GetMark());
    EXPECT_EQ(std::string(pMark->GetMark().m_sName.GetText()), "/Compute [Entity]");
    // 0x3F with bits 0-3 set to 0101: 0x35 on the west quad only.
    EXPECT_EQ(o.Flags(0, 0, 0), 0x35);
    EXPECT_EQ(o.Flags(0, 0, 1), 0x3F);

    // Inverted: the complement within the six flags (0x3A) under 0x0F & 0x07.
    o.Push("Invert", oCEntityValueUnion(true));
    o.Frame(0.1f);
    EXPECT_EQ(o.Flags(0, 0, 0), 0x32);
    EXPECT_TRUE(pMark->GetToggleState());
    // The same value again marks nothing: a hand-made change stays.
    o.SetFlags(0, 0, 0, 0x3F);
    o.Push("Invert", oCEntityValueUnion(true));
    o.Frame(0.1f);
    EXPECT_EQ(o.Flags(0, 0, 0), 0x3F);
    // Forced, it marks again.
    EXPECT_TRUE(pMark->UpdateToggle(true, true));
    EXPECT_EQ(o.Flags(0, 0, 0), 0x3A);
    o.Push("Invert", oCEntityValueUnion(false));
    o.Frame(0.1f);
    EXPECT_EQ(o.Flags(0, 0, 0), 0x3D);
    // (The activation's false came before the recorder listened.)
    EXPECT_EQ(oStates.Bools(), (std::vector<bool>{true, true, false}));
}

TEST(oCEntityCpntDetourMarkArea, ARebuildPassMarksAgainAndTheRecordFollowsTheEntity)
{
    oSNavigationEntity o;
    AddWestMark(o, 0x00, 0x01, 0x01);
    o.Spawn(oCVec3(1.0f, 0.0f, 2.0f));
    o.Frame(0.1f);
    EXPECT_EQ(o.Flags(0, 0, 0), 0x3E);
    // A rebuilt tile comes back with its built flags; the pass's end marks
    // it again.
    o.SetFlags(0, 0, 0, 0x3F);
    ASSERT_TRUE(o.World().QueueTile(o.m_vpTiles[0].get()));
    o.World().StartRebuild(false);
    EXPECT_EQ(o.Flags(0, 0, 0), 0x3E);
    o.World().CancelRebuild();

    // A move places the box anew: the next marking covers the east quad.
    auto* pMark = o.Named<oCEntityCpntDetourMarkArea>("Mark");
    EXPECT_TRUE(o.m_pEntity->SetPosition(oCVec3(3.0f, 0.0f, 2.0f)));
    EXPECT_EQ(pMark->GetWorldTransform().GetRow(3), oCVec3(3.0f, 0.0f, 2.0f));
    EXPECT_TRUE(pMark->UpdateToggle(false, true));
    EXPECT_EQ(o.Flags(0, 0, 1), 0x3E);

    // Deactivated, the polygons keep their marking; despawned, the record
    // leaves the world.
    pMark->Deactivate();
    o.SetFlags(0, 0, 1, 0x3F);
    o.Frame(0.1f);
    EXPECT_EQ(o.Flags(0, 0, 1), 0x3F);
    o.m_oContext.GetDefaultSpawner().DespawnAll();
    EXPECT_EQ(o.World().GetAreaMarks().Count(), 0u);
}

TEST(oCEntityCpntDetourMarkArea, WithoutANavigationContextNothingIsMarked)
{
    oSComputeEntity o;
    o.AddConstant("Invert", oCEntityValueUnion(false));
    o.Add<oCEntityCpntDetourMarkAreaSettings>("Mark")->m_bActivatedOnStart = true;
    o.Spawn();
    o.Frame(0.1f);
    auto* pMark = o.Named<oCEntityCpntDetourMarkArea>("Mark");
    EXPECT_TRUE(pMark->IsActive());
    EXPECT_FALSE(pMark->IsInWorld());
    EXPECT_TRUE(pMark->UpdateToggle(true, false));
    EXPECT_TRUE(pMark->GetToggleState());
}

TEST(oCEntityCpntDetourMarkAreaSettings, OlderFilesReadAsTheirVersionSays)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntDetourMarkAreaSettings oSettings;
    oSettings.m_oBox = oCBox3(oCVec3(-2.0f, -1.0f, -3.0f), oCVec3(2.0f, 1.0f, 3.0f));
    oSettings.m_bMarkOption = false;
    oSettings.m_oMaskFlags = oCDetourFlagSet(0x0C);
    oSettings.m_oFlags = oCDetourFlagSet(0x04);
    oSettings.m_oInvertMaskFlags = oCDetourFlagSet(0x08);
    const std::string sText = SaveText(oSettings);
    oCEntityCpntDetourMarkAreaSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_EQ(oBack.m_oInvertMaskFlags.m_u8Value, 0x08);

    // The invert mask is the last field: without it (version 3 and below)
    // it copies the mask.
    const std::string sId = "[" + std::to_string(oCEntityCpntDetourMarkAreaSettings::ClassId) + "](1.";
    std::string sV3 = Replaced(sText, sId + "5)", sId + "3)");
    // Cut the last flag set (the invert mask's four lines before the end).
    const std::size_t uEnd = sV3.rfind("}\n");
    std::size_t uCut = uEnd;
    for (int i = 0; i < 4; ++i)
        uCut = sV3.rfind('\n', uCut - 1);
    sV3.erase(uCut + 1, uEnd - uCut - 1);
    oCEntityCpntDetourMarkAreaSettings oOld;
    ASSERT_TRUE(LoadText(sV3, oOld)) << sV3;
    EXPECT_EQ(oOld.m_oInvertMaskFlags.m_u8Value, 0x0C);
    EXPECT_EQ(oOld.m_oFlags.m_u8Value, 0x04);
    EXPECT_FALSE(oOld.m_bMarkOption);
    // A version above the class's is refused.
    oCEntityCpntDetourMarkAreaSettings oNewer;
    EXPECT_FALSE(LoadText(Replaced(sText, sId + "5)", sId + "6)"), oNewer));
}

TEST(oCEntityCpntDetourOffmeshLink, EachMatchingMeshTakesALinkRebuiltOnEveryChange)
{
    oSNavigationEntity o;
    // A second enabled mesh for wider agents takes no link of radius 1.
    oCDetourNavMeshByTiles oWide;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oWide, o.m_oFloor));
    oWide.GetConfig().SetWalkableRadius(2.0f);
    oWide.m_bEnabled = true;
    o.World().AddNavMeshByTiles(&oWide);
    o.AddConstant("Radius", oCEntityValueUnion(1.0f));
    auto* p = o.Add<oCEntityCpntDetourOffmeshLinkSettings>("Link");
    p->m_oStartPicker.m_oDefaultValue.SetVec3(oCVec3(1.0f, 0.25f, 1.0f));
    p->m_oEndPicker.m_oDefaultValue.SetVec3(oCVec3(7.0f, 0.25f, 7.0f));
    p->m_oRadiusPicker =
        SourcePicker("Radius", oEntityValueOutputIdOf(oEType::Float), oCEntityValueUnion(1.0f));
    p->m_bBidirectional = true;
    p->m_oFlags = oCDetourFlagSet(0x03);
    p->m_bActivatedOnStart = true;
    o.Spawn();
    o.Frame(0.1f);
    auto* pLink = o.Named<oCEntityCpntDetourOffmeshLink>("Link");
    ASSERT_EQ(pLink->GetLinks().Count(), 1u);
    EXPECT_TRUE(pLink->IsCreated());
    EXPECT_EQ(pLink->GetLinkedMeshes()[0], &o.m_oMesh);
    const oCDetourOffMeshLink* pFirst = pLink->GetLinks()[0];
    EXPECT_EQ(pFirst->m_pNavMesh, &o.m_oMesh);
    EXPECT_EQ(pFirst->m_v3End, oCVec3(7.0f, 0.25f, 7.0f));
    EXPECT_TRUE(pFirst->m_bBidirectional);
    EXPECT_EQ(pFirst->m_oFlags.m_u8Value, 0x03);
    EXPECT_EQ(o.m_oMesh.GetLinks().Count(), 1u);
    EXPECT_EQ(oWide.GetLinks().Count(), 0u);

    // A radius of 3 reaches the wide mesh too (the world lists the newest
    // mesh first; links are made from the last to the first).
    o.Push("Radius", oCEntityValueUnion(3.0f));
    ASSERT_EQ(pLink->GetLinks().Count(), 2u);
    EXPECT_EQ(pLink->GetLinkedMeshes()[0], &o.m_oMesh);
    EXPECT_EQ(pLink->GetLinkedMeshes()[1], &oWide);
    EXPECT_EQ(o.m_oMesh.GetLinks().Count(), 1u);
    EXPECT_FLOAT_EQ(o.m_oMesh.GetLinks()[0]->m_fRadius, 3.0f);

    // A copy owns none of them: each frees only its own.
    {
        oCEntityCpntDetourOffmeshLink oCopy(*pLink);
        EXPECT_EQ(oCopy.GetLinks().Count(), 0u);
        EXPECT_FALSE(oCopy.IsCreated());
    }
    EXPECT_EQ(oWide.GetLinks().Count(), 1u);
    pLink->Deactivate();
    EXPECT_EQ(pLink->GetLinks().Count(), 0u);
    EXPECT_EQ(o.m_oMesh.GetLinks().Count(), 0u);
    EXPECT_EQ(oWide.GetLinks().Count(), 0u);
    o.World().RemoveNavMeshByTiles(&oWide);
}

TEST(oCEntityCpntDetourOffmeshLink, ALinkOutsideTheGridOrAMeshThatLeftFirstIsHandled)
{
    oSNavigationEntity o;
    for (const char* pName : {"Link", "Outside"})
    {
        auto* p = o.Add<oCEntityCpntDetourOffmeshLinkSettings>(pName);
        p->m_oStartPicker.m_oDefaultValue.SetVec3(
            oCVec3(std::strcmp(pName, "Link") == 0 ? 1.0f : -50.0f, 0.25f, 1.0f));
        p->m_oEndPicker.m_oDefaultValue.SetVec3(oCVec3(7.0f, 0.25f, 7.0f));
        p->m_bActivatedOnStart = true;
    }
    o.Spawn();
    o.Frame(0.1f);
    // A start outside the mesh's grid is dropped.
    auto* pOutside = o.Named<oCEntityCpntDetourOffmeshLink>("Outside");
    EXPECT_EQ(pOutside->GetLinks().Count(), 0u);
    EXPECT_TRUE(pOutside->IsCreated());
    auto* pLink = o.Named<oCEntityCpntDetourOffmeshLink>("Link");
    ASSERT_EQ(pLink->GetLinks().Count(), 1u);
    // The mesh leaves the world and closes its links; the component then
    // frees its link without reaching the mesh.
    o.World().RemoveNavMeshByTiles(&o.m_oMesh);
    pLink->Deactivate();
    EXPECT_EQ(pLink->GetLinks().Count(), 0u);
    o.World().AddNavMeshByTiles(&o.m_oMesh);
}

TEST(oCEntityCpntNavMeshRebuilder, EachActivationQueuesTheTilesUnderItsPlacedBoxOnce)
{
    oSNavigationEntity o;
    auto* p = o.Add<oCEntityCpntNavMeshRebuilderSettings>("Rebuild");
    p->m_v3HalfExtents = oCVec3(0.5f, 0.5f, 0.5f);
    p->m_oTransformPicker.AddPosition(2.0f, 0.0f, 0.0f);
    p->m_bActivatedOnStart = true;
    // At (1, 0, 1) the box sits at x 2.5 to 3.5: tile (0, 0) and, grown by
    // the walkable radius (0.6), tile (1, 0).
    o.Spawn(oCVec3(1.0f, 0.0f, 1.0f));
    auto* pRebuilder = o.Named<oCEntityCpntNavMeshRebuilder>("Rebuild");
    const oCBox3 b3 = pRebuilder->ComputeWorldBox();
    ExpectVec3(b3.m_v3Min, oCVec3(2.5f, -0.5f, 0.5f), "min");
    ExpectVec3(b3.m_v3Max, oCVec3(3.5f, 0.5f, 1.5f), "max");
    EXPECT_EQ(pRebuilder->GetLastQueuedCount(), 2u);
    EXPECT_EQ(o.World().GetPendingTiles().Count(), 2u);
    // Deactivated after its one request; once more, nothing is new.
    EXPECT_FALSE(pRebuilder->IsActive());
    pRebuilder->Activate();
    EXPECT_EQ(pRebuilder->GetLastQueuedCount(), 0u);
    EXPECT_EQ(o.World().GetPendingTiles().Count(), 2u);
}

TEST(oCEntityCpntPathfindingProfile, SelectsTheNarrowestFittingMeshAndTellsEachChange)
{
    oSNavigationEntity o;
    oCDetourNavMeshByTiles oWide;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oWide, o.m_oFloor));
    oWide.GetConfig().SetWalkableRadius(2.0f);
    oWide.m_bEnabled = true;
    o.World().AddNavMeshByTiles(&oWide);
    o.AddConstant("Size", oCEntityValueUnion(0.5f));
    auto* p = o.Add<oCEntityCpntPathfindingProfileSettings>("Profile");
    p->m_oAgentSizePicker =
        SourcePicker("Size", oEntityValueOutputIdOf(oEType::Float), oCEntityValueUnion(0.5f));
    p->m_fSearchExtent = 4.0f;
    p->m_oExcludeFlags = oCDetourFlagSet(0x20);
    p->m_afAreaCosts[2] = 3.0f;
    o.Spawn(oCVec3(2.0f, 0.0f, 2.0f));
    auto* pProfile = o.Named<oCEntityCpntPathfindingProfile>("Profile");
    ASSERT_NE(pProfile, nullptr);
    EXPECT_EQ(pProfile->GetCurrentNavMesh(), &o.m_oMesh);
    ExpectVec3(pProfile->GetRequestProfile().GetStartExtents(), oCVec3(2.0f, 2.0f, 2.0f), "start extents");
    ExpectVec3(pProfile->GetRequestProfile().GetEndExtents(), oCVec3(2.0f, 2.0f, 2.0f), "end extents");
    EXPECT_EQ(pProfile->GetRequestProfile().GetFilter().getExcludeFlags(), 0x20);
    EXPECT_EQ(pProfile->GetRequestProfile().GetFilter().getIncludeFlags(), 0x3F);
    EXPECT_FLOAT_EQ(pProfile->GetRequestProfile().GetFilter().getAreaCost(2), 3.0f);

    std::vector<oCDetourNavMeshByTiles*> vpTold;
    struct oSTell
    {
        static void On(void* a_p, oCDetourNavMeshByTiles* a_pMesh)
        {
            static_cast<std::vector<oCDetourNavMeshByTiles*>*>(a_p)->push_back(a_pMesh);
        }
    };
    pProfile->AddChangeListener({&vpTold, &oSTell::On});
    // A wider agent fits the wide mesh only; wider still, none.
    o.Push("Size", oCEntityValueUnion(1.5f));
    o.Push("Size", oCEntityValueUnion(5.0f));
    EXPECT_EQ(pProfile->GetCurrentNavMesh(), nullptr);
    o.Push("Size", oCEntityValueUnion(0.5f));
    // Far from every mesh: a new selection finds none; the bound mesh is kept
    // while the position is within reach of its bounds.
    EXPECT_EQ(pProfile->GetNavMesh(oCVec3(9.0f, 0.0f, 2.0f)), &o.m_oMesh);
    EXPECT_EQ(pProfile->GetNavMesh(oCVec3(40.0f, 0.0f, 2.0f)), nullptr);
    EXPECT_EQ(pProfile->GetNavMesh(), &o.m_oMesh);
    // The bound mesh leaving the world sends the selection on.
    o.World().RemoveNavMeshByTiles(&o.m_oMesh);
    EXPECT_EQ(pProfile->GetCurrentNavMesh(), &oWide);
    EXPECT_EQ(vpTold, (std::vector<oCDetourNavMeshByTiles*>{&oWide, nullptr, &o.m_oMesh, nullptr, &o.m_oMesh,
                                                            &oWide}));
    o.World().AddNavMeshByTiles(&o.m_oMesh);
    o.m_oContext.GetDefaultSpawner().DespawnAll();
    o.World().RemoveNavMeshByTiles(&oWide);
}

TEST(oCEntityCpntPathfindingProfileSettings, TheFlagNotesSayWhenNoPathCanBeFound)
{
    struct oSCase
    {
        std::uint8_t m_u8Include;
        std::uint8_t m_u8Exclude;
        bool m_bNamed;
        std::vector<std::string> m_vsNotes;
    } const aCases[] = {
        {0x3F, 0x00, true, {}},
        {0x00, 0x00, true, {"All Include Flags are false, no path will be found"}},
        {0x03,
         0x3F,
         true,
         {"Flag 0 flag is in included and excluded flag lists",
          "Flag 1 flag is in included and excluded flag lists",
          "All Exclude Flags are true, no path will be found"}},
        // Without named flags no flag exists: neither list holds one.
        {0x3F,
         0x00,
         false,
         {"All Include Flags are false, no path will be found",
          "All Exclude Flags are true, no path will be found"}},
    };
    for (const oSCase& r : aCases)
    {
        if (!r.m_bNamed)
            oGetDetourFlagsMgr().ClearNames();
        oCEntityCpntPathfindingProfileSettings oSettings;
        oSettings.m_oIncludeFlags = oCDetourFlagSet(r.m_u8Include);
        oSettings.m_oExcludeFlags = oCDetourFlagSet(r.m_u8Exclude);
        oSCheckReport oReport;
        oSettings.CollectEditionNotes(0, oReport, nullptr);
        std::vector<std::string> vsNotes;
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
            if (pEntry->m_sText.Length() != 0 && std::strstr(pEntry->m_sText.GetText(), "lag") != nullptr)
            {
                vsNotes.emplace_back(pEntry->m_sText.GetText());
                EXPECT_EQ(pEntry->m_uSeverity, 1u);
            }
        EXPECT_EQ(vsNotes, r.m_vsNotes) << int(r.m_u8Include) << " " << int(r.m_u8Exclude);
        // With a game object, the template's own notes are not repeated.
        oSCheckReport oForObject;
        oSettings.CollectEditionNotes(0, oForObject, reinterpret_cast<oCGameObject*>(&oSettings));
        for (const oSCheckReport::oSEntry* pEntry : oForObject.GetEntries())
            EXPECT_EQ(std::strstr(pEntry->m_sText.GetText(), "no path"), nullptr);
        oGetDetourFlagsMgr().ResetDefaults();
    }
}

TEST(oCEntityCpntPathfindingProfileSettings, CostsStoredWithMoreThanSixItemsLoadTheFirstSix)
{
    using namespace oEntityFlowTestKit;
    oCEntityCpntPathfindingProfileSettings oSettings;
    for (std::uint32_t i = 0; i < 6; ++i)
        oSettings.m_afAreaCosts[i] = float(i + 2);
    oSettings.m_fSearchExtent = 12.0f;
    const std::string sText = SaveText(oSettings);
    oCEntityCpntPathfindingProfileSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    // Two more items after the sixth.
    std::string sLonger = Replaced(sText, "Array.Length=6", "Array.Length=8");
    const std::size_t uSixth = sLonger.find("Array[5]=");
    ASSERT_NE(uSixth, std::string::npos) << sText;
    const std::size_t uLineEnd = sLonger.find('\n', sLonger.find('\n', uSixth) + 1);
    const std::string sSixth = sLonger.substr(uSixth, uLineEnd + 1 - uSixth);
    sLonger.insert(uLineEnd + 1, Replaced(sSixth, "Array[5]=7", "Array[6]=9") +
                                     Replaced(sSixth, "Array[5]=7", "Array[7]=10"));
    oCEntityCpntPathfindingProfileSettings oLonger;
    ASSERT_TRUE(LoadText(sLonger, oLonger)) << sLonger;
    EXPECT_FLOAT_EQ(oLonger.m_afAreaCosts[5], 7.0f);
    EXPECT_FLOAT_EQ(oLonger.m_fSearchExtent, 12.0f);
}

TEST(oCDetourSceneContext, APathQueryRunsOnTheMeshAroundItsStart)
{
    oSNavigationWorld o;
    EXPECT_EQ(o.m_oNavigation.QueryPath(oCVec3(1.0f, 0.0f, 1.0f), oCVec3(7.0f, 0.0f, 7.0f)),
              oEDetourRequestState::PathFound);
    EXPECT_EQ(o.m_oNavigation.QueryPath(oCVec3(40.0f, 0.0f, 1.0f), oCVec3(7.0f, 0.0f, 7.0f)),
              oEDetourRequestState::NotAvailable);
    // Nothing stays in the mesh's request list.
    EXPECT_EQ(o.m_oMesh.GetRequests().Count(), 0u);
}

// The profile's change listeners while the first one removes the next,
// removes and frees it, adds one, or takes the next out and adds it again:
// one removed before its turn is not told, one added (or added again) is
// told from the next change on.
TEST(oCEntityCpntPathfindingProfile, ListenersThatRemoveDestroyOrAddListenersWhileTold)
{
    for (const oSListenerWalkCase& r : g_aListenerWalkCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSNavigationEntity o;
        oCDetourNavMeshByTiles oWide;
        ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oWide, o.m_oFloor));
        oWide.GetConfig().SetWalkableRadius(2.0f);
        oWide.m_bEnabled = true;
        o.World().AddNavMeshByTiles(&oWide);
        o.AddConstant("Size", oCEntityValueUnion(0.5f));
        auto* p = o.Add<oCEntityCpntPathfindingProfileSettings>("Profile");
        p->m_oAgentSizePicker = SourcePicker("Size", oEntityValueOutputIdOf(oEType::Float), oCEntityValueUnion(0.5f));
        o.Spawn(oCVec3(2.0f, 0.0f, 2.0f));
        auto* pProfile = o.Named<oCEntityCpntPathfindingProfile>("Profile");
        ASSERT_NE(pProfile, nullptr);
        const auto fnListener = [](oSListenerCell& a_rCell) {
            return oCEntityCpntPathfindingProfile::oSChangeListener{&a_rCell, [](void* a_p, oCDetourNavMeshByTiles*) {
                                                                        static_cast<oSListenerCell*>(a_p)->Heard();
                                                                    }};
        };
        const std::function<void(oSListenerCell&)> fnAdd = [&](oSListenerCell& a_rCell) {
            pProfile->AddChangeListener(fnListener(a_rCell));
        };
        const std::function<void(oSListenerCell&)> fnRemove = [&](oSListenerCell& a_rCell) {
            pProfile->RemoveChangeListener(fnListener(a_rCell));
        };
        // To the wide mesh, then to none.
        const float afSizes[2] = {1.5f, 5.0f};
        int iChange = 0;
        const auto fnChange = [&] {
            o.Push("Size", oCEntityValueUnion(afSizes[iChange++]));
            return true;
        };
        EXPECT_EQ(oRunListenerWalkCase(r.m_eAct, fnAdd, fnRemove, fnChange), r.m_pHeard);
        o.m_oContext.GetDefaultSpawner().DespawnAll();
        o.World().RemoveNavMeshByTiles(&oWide);
    }
}
