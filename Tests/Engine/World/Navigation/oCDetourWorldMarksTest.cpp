/*
 * Tests how a navigation world on top of Detour edits polygon flags through boxes and keeps its
 * area marks and path requests in step. Path, selection and flag tests run on a small flat floor
 * that a fixture builds through the world's own rebuild, fed by a stub triangle builder. Flag
 * edits go in through the world and are read back from the raw Detour tiles. Marks, tiles and the
 * mesh are owned by the tests and handed over by address, so the order in which they are removed
 * and destroyed matters.
 */
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <recastnavigation/DetourCommon.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace oDetourWorldMarksTest
{
namespace
{
// Supplies the same flat quad whatever tile is asked for, so each tile is cut out of one
// continuous floor.
class oCFloorBuilder : public oIDetourMeshTileTriangleBuilder
{
public:
    void CollectTileSources(const oSDetourTileBuildInput&, oSDetourTileSources& a_rSources) override
    {
        oSTriangleMesh* pMesh = oSTriangleMesh::Create();
        pMesh->Allocate(4, 2);
        // The quad runs from -5 to 25 in x and z, 5 m past the mesh bounds of 0 to 19.2 on each
        // side. The outer edges of the mesh therefore come from the bounds and not from the rim of
        // the floor, where the agent radius would eat into the walkable area.
        pMesh->m_vVertices[0].m_v3Position.Set(-5, 0, -5);
        pMesh->m_vVertices[1].m_v3Position.Set(-5, 0, 25);
        pMesh->m_vVertices[2].m_v3Position.Set(25, 0, 25);
        pMesh->m_vVertices[3].m_v3Position.Set(25, 0, -5);
        pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
        pMesh->m_vTriangles[1] = oSTriangle{{0, 2, 3}};
        // 0x3F is the area that untouched polygons show in AreaAt, the starting value for the
        // expected flags in the tests.
        a_rSources.AddMesh(pMesh, nullptr, 0x3F, true, false);
    }
};

// A built 2 x 2-tile floor of 19.2 m at y 0 (all six flags), in a world.
struct oSFloorWorld
{
    // Members are destroyed in reverse order, so the builder outlives the world that was given its
    // address.
    oCFloorBuilder m_oBuilder;
    oCDetourWorld m_oWorld;
    oCDetourNavMeshByTiles m_oMesh;
    std::unique_ptr<oCDetourMeshTile> m_apTiles[4];

    oSFloorWorld()
    {
        // 32 cells to a side give the 9.6 m tiles that AreaAt divides by, which is 0.3 m a cell;
        // two tiles then span the 19.2 m bounds exactly. Changing this value or the bounds means
        // changing AreaAt and the box constants too.
        m_oMesh.GetConfig().GetRecastConfig().tileSize = 32;
        m_oMesh.SetLocalBounds(oCBox3(oCVec3(0, -1, 0), oCVec3(19.2f, 2, 19.2f)));
        EXPECT_TRUE(m_oMesh.Rebuild());
        m_oMesh.m_bEnabled = true;
        // The builder has to be in place before StartRebuild, since the geometry of the queued
        // tiles comes from it.
        m_oWorld.SetTriangleBuilder(&m_oBuilder);
        m_oWorld.AddNavMeshByTiles(&m_oMesh);
        for (std::int32_t i = 0; i < 4; ++i)
        {
            m_apTiles[i] = std::make_unique<oCDetourMeshTile>();
            // Tiles are numbered along x first: i = 0, 1, 2, 3 gives (0, 0), (1, 0), (0, 1), (1,
            // 1).
            m_apTiles[i]->SetTileCoordinates(i % 2, i / 2);
            m_apTiles[i]->SetOwner(&m_oMesh);
            m_oWorld.QueueTile(m_apTiles[i].get());
        }
        m_oWorld.StartRebuild(false);
        m_oWorld.PollRebuild();
        // A single poll has to be enough to add all four tiles; the tests read polygons straight
        // after construction.
        EXPECT_EQ(m_oMesh.GetTilesAdded(), 4);
    }
    ~oSFloorWorld()
    {
        // The tiles go first, while their owner mesh and the world still exist. The mesh is then
        // taken out by hand because, as a later member, it is destroyed before the world that
        // lists it.
        for (auto& rpTile : m_apTiles)
            rpTile.reset();
        m_oWorld.RemoveNavMeshByTiles(&m_oMesh);
    }
    // The area of the polygon under (x, z), read from the Detour tile
    // itself: queries never see polygons without flags. 0xFF for none.
    unsigned AreaAt(float a_fX, float a_fZ) const
    {
        const dtNavMesh& rMesh = *m_oMesh.GetDetourMesh();
        // The cast truncates, so coordinates must not be negative: 4.8 gives tile 0 and 15 gives
        // 1.56, hence tile 1.
        const int iX = static_cast<int>(a_fX / 9.6f), iZ = static_cast<int>(a_fZ / 9.6f);
        const dtMeshTile* pTile = rMesh.getTileAt(iX, iZ, 0);
        if (!pTile || !pTile->header)
            return 0xFFu;
        // The height is of no account, as dtPointInPolygon tests in the xz plane.
        const float afPoint[3] = {a_fX, 0, a_fZ};
        for (int i = 0; i < pTile->header->polyCount; ++i)
        {
            const dtPoly& rPoly = pTile->polys[i];
            float afVerts[DT_VERTS_PER_POLYGON * 3];
            // Polygons store indices into the vertex array of their tile, three floats to a
            // vertex, so the corners are gathered into one packed array for the point test.
            for (int v = 0; v < rPoly.vertCount; ++v)
                for (int k = 0; k < 3; ++k)
                    afVerts[v * 3 + k] = pTile->verts[rPoly.verts[v] * 3 + k];
            if (!dtPointInPolygon(afPoint, afVerts, rPoly.vertCount))
                continue;
            // The flags word mirrors the area.
            EXPECT_EQ(rPoly.flags, rPoly.getArea());
            return rPoly.getArea();
        }
        // Detour keeps an area in six bits, at most 0x3F, so 0xFF cannot be mistaken for a real
        // one.
        return 0xFFu;
    }
};

// Growth by the agent radius is switched off so that the test boxes mean exactly the metres they
// state. Disabled meshes stay at the default, which the selection test expects to be off.
oSDetourFlagApplyParams MarkParams(std::uint8_t a_u8Value, std::uint8_t a_u8Mask, bool a_bContained = false)
{
    oSDetourFlagApplyParams oParams;
    oParams.m_bContainedOnly = a_bContained;
    oParams.m_bExpandByAgentRadius = false;
    oParams.m_oValue.Set(a_u8Value);
    oParams.m_oMask.Set(a_u8Mask);
    return oParams;
}

// Its far sides lie on the border at 9.6, so polygons of the neighbouring tiles touch it without
// being inside.
const oCBox3 g_b3Tile0(oCVec3(0, -1, 0), oCVec3(9.6f, 1, 9.6f));
// Inside tile 0, touching no polygon of another tile.
const oCBox3 g_b3Inner(oCVec3(1, -1, 1), oCVec3(8.6f, 1, 8.6f));
} // namespace

// A new mark goes before marks of equal priority, except that it never displaces an equal first
// one. With 4, 4, 4 the second mark lands after the first and the third squeezes in between,
// giving 0, 2, 1. With 1, 4, 4, 9 the third mark goes ahead of the second, giving 0, 2, 1, 3.
TEST(oCDetourWorld, MarksKeepAscendingPriorityAndEqualOnesGoAfterTheFirst)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<int> m_viPriorities;
        std::vector<int> m_viOrder; // indices of the marks in list order
    };
    const oSCase aCases[] = {
        {"lower goes first", {5, 3}, {1, 0}},
        {"higher goes last", {3, 5, 7}, {0, 1, 2}},
        {"between", {1, 9, 5}, {0, 2, 1}},
        {"equal to the first: right after it", {4, 4, 4}, {0, 2, 1}},
        {"equal to a later one: before it", {1, 4, 4, 9}, {0, 2, 1, 3}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCDetourWorld oWorld;
        // Sized once up front, so the addresses given to the world stay valid and can be compared
        // with the list.
        std::vector<oSDetourAreaMark> voMarks(rCase.m_viPriorities.size());
        for (std::size_t i = 0; i < voMarks.size(); ++i)
        {
            voMarks[i].m_iPriority = rCase.m_viPriorities[i];
            oWorld.AddAreaMark(&voMarks[i]);
        }
        ASSERT_EQ(oWorld.GetAreaMarks().Count(), voMarks.size());
        for (std::size_t i = 0; i < voMarks.size(); ++i)
            EXPECT_EQ(oWorld.GetAreaMarks()[static_cast<std::uint32_t>(i)], &voMarks[rCase.m_viOrder[i]]) << i;
        oWorld.RemoveAreaMark(&voMarks[0]);
        EXPECT_EQ(oWorld.GetAreaMarks().Count(), voMarks.size() - 1);
    }
}

// Bits under the mask come from the value and the others stay: 0x05 under 0x0F turns 0x3F into
// 0x30 | 0x05 = 0x35. Zero under the full mask is the exception, as it counts as no change;
// clearing all six flags takes the extra bit 0x40.
TEST(oCDetourWorld, ApplyingFlagsWritesValueUnderMask)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint8_t m_u8Value;
        std::uint8_t m_u8Mask;
        unsigned m_uInside;
    };
    const oSCase aCases[] = {
        {"the default mark changes nothing", 0x00, 0x3F, 0x3F},
        {"the extra bit clears all six", 0x40, 0x3F, 0x00},
        {"its inverse changes nothing", 0x3F, 0x3F, 0x3F},
        {"one flag cleared", 0x00, 0x01, 0x3E},
        {"one flag set among cleared ones", 0x05, 0x0F, 0x35},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Flag edits stay in the tiles, so each case starts from a fresh floor.
        oSFloorWorld o;
        o.m_oWorld.ApplyFlagsInBox(g_b3Inner, MarkParams(rCase.m_u8Value, rCase.m_u8Mask));
        EXPECT_EQ(o.AreaAt(4.8f, 4.8f), rCase.m_uInside);
        // This point lies in tile (1, 1), which the box does not reach, so it shows that the edit
        // stayed local.
        EXPECT_EQ(o.AreaAt(15, 15), 0x3Fu);
    }
}

TEST(oCDetourWorld, SelectionFollowsContainmentMeshesAndOrientation)
{
    oSFloorWorld o;
    std::uint32_t uAll = 0, uContained = 0, uTiny = 0, uTinyContained = 0;
    ASSERT_TRUE(o.m_oWorld.CountPolysInBox(g_b3Tile0, MarkParams(0, 0x3F), uAll));
    ASSERT_TRUE(o.m_oWorld.CountPolysInBox(g_b3Tile0, MarkParams(0, 0x3F, true), uContained));
    // A 0.2 m box in the middle of tile 0, around the point that AreaAt reads below.
    const oCBox3 b3Tiny(oCVec3(4.7f, -1, 4.7f), oCVec3(4.9f, 1, 4.9f));
    ASSERT_TRUE(o.m_oWorld.CountPolysInBox(b3Tiny, MarkParams(0, 0x3F), uTiny));
    ASSERT_TRUE(o.m_oWorld.CountPolysInBox(b3Tiny, MarkParams(0, 0x3F, true), uTinyContained));
    // Without containment the polygons of the neighbouring tiles that touch
    // the box count too; a tiny box holds no whole polygon.
    EXPECT_GT(uAll, uContained);
    EXPECT_GT(uContained, 0u);
    EXPECT_GE(uTiny, 1u);
    EXPECT_EQ(uTinyContained, 0u);
    // The value would clear all six flags, so an unchanged 0x3F proves that nothing was selected.
    o.m_oWorld.ApplyFlagsInBox(b3Tiny, MarkParams(0x40, 0x3F, true));
    EXPECT_EQ(o.AreaAt(4.8f, 4.8f), 0x3Fu);

    // A disabled mesh is left alone unless asked for.
    o.m_oMesh.m_bEnabled = false;
    // Starting at 99 shows that a failed count still writes 0 to its output.
    std::uint32_t uCount = 99;
    EXPECT_FALSE(o.m_oWorld.CountPolysInBox(g_b3Tile0, MarkParams(0, 0x3F), uCount));
    EXPECT_EQ(uCount, 0u);
    o.m_oWorld.ApplyFlagsInBox(g_b3Inner, MarkParams(0x40, 0x3F));
    EXPECT_EQ(o.AreaAt(4.8f, 4.8f), 0x3Fu);
    oSDetourFlagApplyParams oAll = MarkParams(0x40, 0x3F);
    oAll.m_bIncludeDisabledMeshes = true;
    o.m_oWorld.ApplyFlagsInBox(g_b3Inner, oAll);
    EXPECT_EQ(o.AreaAt(4.8f, 4.8f), 0x00u);
    // The calls below do not ask for disabled meshes, so the mesh has to be on again.
    o.m_oMesh.m_bEnabled = true;

    // Oriented: a 2 x 2 m box turned a quarter turn about y and moved to
    // (15, 0, 15) selects there and nowhere else.
    oCMatrix4 m4Turn;
    // Row 0 sends local x to -z, row 2 sends local z to +x, and row 3 holds the translation. The
    // square box covers 14 to 16 in x and z, well inside tile (1, 1).
    m4Turn.At(0, 0) = 0;
    m4Turn.At(0, 2) = -1;
    m4Turn.At(2, 0) = 1;
    m4Turn.At(2, 2) = 0;
    m4Turn.At(3, 0) = 15;
    m4Turn.At(3, 2) = 15;
    const oCBox3 b3Local(oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
    ASSERT_TRUE(o.m_oWorld.CountPolysInOrientedBox(m4Turn, b3Local, MarkParams(0, 0x3F), uCount));
    EXPECT_GE(uCount, 1u);
    // Mask 0x03 with value 0x02 clears the lowest flag and keeps the next: 0x3F becomes 0x3C |
    // 0x02 = 0x3E.
    o.m_oWorld.ApplyFlagsInOrientedBox(m4Turn, b3Local, MarkParams(0x02, 0x02 | 0x01));
    EXPECT_EQ(o.AreaAt(15, 15), 0x3Eu);
    EXPECT_EQ(o.AreaAt(15, 4.8f), 0x3Fu);
    // Off the mesh: no start polygon, no answer.
    m4Turn.At(3, 0) = 100;
    EXPECT_FALSE(o.m_oWorld.CountPolysInOrientedBox(m4Turn, b3Local, MarkParams(0, 0x3F), uCount));
}

// Pairs come out from the end of the mark list backwards, the later mark named first: A, B and C
// give C-B, C-A, B-A. Both boxes grow by the margin of 0.9, so gaps under 1.8 are reported. From
// 0..2 and 3..5 come 2.9 and 2.1, which overlap; starting the second box at 3.9 gives 3.0, which
// clears 2.9.
TEST(oCDetourWorld, CheckMarkAreasReportsEveryOverlappingPairOnce)
{
    struct oSMarkSpec
    {
        float m_fMinX;
        float m_fMaxX;
        bool m_bNoChange;
    };
    struct oSCase
    {
        const char* m_pName;
        bool m_bMesh;
        std::vector<oSMarkSpec> m_voMarks;
        // Two names for each expected entry, flattened into one list, hence the doubled count and
        // the 2 * i indexing below.
        std::vector<std::string> m_vsEntries;
    };
    // With the floor mesh the horizontal margin is 0.6 + 0.3.
    const oSCase aCases[] = {
        {"two overlapping", false, {{0, 2, false}, {1, 3, false}}, {"B", "A"}},
        {"three mutually overlapping", false, {{0, 3, false}, {1, 4, false}, {2, 5, false}}, {"C", "B", "C", "A", "B", "A"}},
        {"a mark that changes nothing is left out", false, {{0, 2, false}, {1, 3, true}}, {}},
        {"apart, no mesh: no margin", false, {{0, 2, false}, {3, 5, false}}, {}},
        {"apart by less than the margins", true, {{0, 2, false}, {3, 5, false}}, {"B", "A"}},
        {"apart by more than the margins", true, {{0, 2, false}, {3.9f, 5, false}}, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::unique_ptr<oSFloorWorld> pFloor;
        // Has no mesh, so no margin applies to the marks added to it.
        oCDetourWorld oBare;
        oCDetourWorld* pWorld = &oBare;
        if (rCase.m_bMesh)
        {
            pFloor = std::make_unique<oSFloorWorld>();
            pWorld = &pFloor->m_oWorld;
        }
        std::vector<oSDetourAreaMark> voMarks(rCase.m_voMarks.size());
        for (std::size_t i = 0; i < voMarks.size(); ++i)
        {
            const oSMarkSpec& rSpec = rCase.m_voMarks[i];
            // All boxes share the same y and z range, so the x ranges alone decide which marks
            // overlap.
            voMarks[i].m_oBox = oCBox3(oCVec3(rSpec.m_fMinX, 0, 0), oCVec3(rSpec.m_fMaxX, 1, 1));
            voMarks[i].m_sName = oCString(oSStringRef(std::string(1, char('A' + i)).c_str()));
            voMarks[i].m_oValue.Set(rSpec.m_bNoChange ? 0x00 : 0x40);
            // Rising priorities keep the list in the order A, B, C, on which the expected order of
            // the pairs depends.
            voMarks[i].m_iPriority = static_cast<int>(i);
            pWorld->AddAreaMark(&voMarks[i]);
        }
        oSCheckReport oReport;
        pWorld->CheckMarkAreas(1, oReport);
        // The call with 1 must add nothing, so the same report can be reused for the call with 0.
        EXPECT_EQ(oReport.GetEntries().Count(), 0u);
        pWorld->CheckMarkAreas(0, oReport);
        ASSERT_EQ(oReport.GetEntries().Count() * 2, rCase.m_vsEntries.size());
        EXPECT_EQ(oReport.GetCount(2), oReport.GetEntries().Count());
        for (std::uint32_t i = 0; i < oReport.GetEntries().Count(); ++i)
        {
            const std::string sExpected = "Mark Areas intersection (please check the navMesh at the intersection) : "
                                          "MarkArea of '" + rCase.m_vsEntries[2 * i] + "' <---> MarkArea of '" +
                                          rCase.m_vsEntries[2 * i + 1] + "'.";
            EXPECT_EQ(oReport.GetEntries()[i]->m_sText.GetText(), sExpected);
        }
        // The marks are destroyed before either world, so they are taken off the list first.
        for (oSDetourAreaMark& rMark : voMarks)
            pWorld->RemoveAreaMark(&rMark);
    }
}
// --- Requests -------------------------------------------------------------------

TEST(oCDetourWorld, CreatedRequestsComputeAndGoBackDetached)
{
    oSFloorWorld o;
    oIPathFindingWorld& rBase = o.m_oWorld;
    oIPathFindingRequest* pMade = rBase.CreateRequest();
    oCDetourRequest* pRequest = static_cast<oCDetourRequest*>(pMade);
    ASSERT_NE(pRequest, nullptr);
    EXPECT_EQ(pRequest->GetWorld(), &o.m_oWorld);
    EXPECT_EQ(pRequest->GetState(), oEDetourRequestState::NotAvailable);
    ASSERT_TRUE(pRequest->Attach(&o.m_oMesh));
    // Start and goal lie in tiles (0, 0) and (1, 1), so a path is found only if the tiles are
    // linked across their borders.
    EXPECT_EQ(pRequest->Compute(oCVec3(2, 0, 2), oCVec3(17, 0, 17), oCDetourRequestProfile(), false),
              oEDetourRequestState::PathFound);
    // Handed back while still attached: the mesh must not keep it.
    rBase.DestroyRequest(pMade);
    EXPECT_TRUE(o.m_oMesh.GetRequests().IsEmpty());
    // Null has to be accepted as well.
    rBase.DestroyRequest(nullptr);
}

TEST(oCDetourWorld, MeshLeavingTheWorldDetachesItsRequests)
{
    oSFloorWorld o;
    oCDetourRequest oA, oB;
    oA.Attach(&o.m_oMesh);
    // Attached but never computed, so detaching is checked both with and without a path to drop.
    oB.Attach(&o.m_oMesh);
    ASSERT_EQ(oA.Compute(oCVec3(2, 0, 2), oCVec3(17, 0, 17), oCDetourRequestProfile(), false),
              oEDetourRequestState::PathFound);
    // The mesh-removed listeners already see the mesh without requests.
    struct oSSeen
    {
        // 99 tells a listener that was never called from one that saw an empty list.
        std::uint32_t m_uRequests = 99;
    } oSeen;
    o.m_oWorld.AddMeshRemovedListener({&oSeen, [](void* a_pUser, oCDetourNavMeshByTiles* a_pMesh) {
                                           static_cast<oSSeen*>(a_pUser)->m_uRequests = a_pMesh->GetRequests().Count();
                                       }});
    o.m_oWorld.RemoveNavMeshByTiles(&o.m_oMesh);
    EXPECT_EQ(oSeen.m_uRequests, 0u);
    for (const oCDetourRequest* pRequest : {&oA, &oB})
    {
        EXPECT_EQ(pRequest->GetState(), oEDetourRequestState::NotAvailable);
        EXPECT_EQ(pRequest->GetMesh(), nullptr);
        EXPECT_EQ(pRequest->GetPointCount(), 0);
    }
    EXPECT_TRUE(o.m_oMesh.GetRequests().IsEmpty());
}

// A request is invalidated only when flags on its mesh really change. Value 0x00 under mask 0x01
// turns 0x3F into 0x3E and counts; under mask 0x3F it changes nothing, so the found path stays
// valid.
TEST(oCDetourWorld, FlagChangesInvalidateTheMeshRequests)
{
    oCMatrix4 m4Near, m4Far;
    m4Near.At(3, 0) = 15;
    m4Near.At(3, 2) = 15;
    m4Far.At(3, 0) = 100;
    const oCBox3 b3Local(oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
    struct oSCase
    {
        const char* m_pName;
        bool m_bOriented;
        // Null for the plain box cases, and dereferenced only when m_bOriented is set.
        const oCMatrix4* m_pTransform;
        std::uint8_t m_u8Value, m_u8Mask;
        bool m_bMeshEnabled;
        bool m_bInvalidated;
    };
    const oSCase aCases[] = {
        {"a box that changes flags", false, nullptr, 0x00, 0x01, true, true},
        {"a box that changes nothing", false, nullptr, 0x00, 0x3F, true, false},
        {"a box on a disabled mesh", false, nullptr, 0x00, 0x01, false, false},
        {"an oriented box on the mesh", true, &m4Near, 0x00, 0x01, true, true},
        {"an oriented box off the mesh", true, &m4Far, 0x00, 0x01, true, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSFloorWorld o;
        oCDetourRequest oRequest;
        oRequest.Attach(&o.m_oMesh);
        ASSERT_EQ(oRequest.Compute(oCVec3(2, 0, 2), oCVec3(17, 0, 17), oCDetourRequestProfile(), false),
                  oEDetourRequestState::PathFound);
        // Set after the path is found, so that the disabled state bears on the flag edit and not
        // on the first Compute.
        o.m_oMesh.m_bEnabled = rCase.m_bMeshEnabled;
        const oSDetourFlagApplyParams oParams = MarkParams(rCase.m_u8Value, rCase.m_u8Mask);
        if (rCase.m_bOriented)
            o.m_oWorld.ApplyFlagsInOrientedBox(*rCase.m_pTransform, b3Local, oParams);
        else
            o.m_oWorld.ApplyFlagsInBox(g_b3Inner, oParams);
        EXPECT_EQ(oRequest.IsInvalidated(), rCase.m_bInvalidated);
        // Computing again takes the new flags and clears the switch.
        o.m_oMesh.m_bEnabled = true;
        oRequest.Compute(oCVec3(2, 0, 2), oCVec3(17, 0, 17), oCDetourRequestProfile(), false);
        EXPECT_FALSE(oRequest.IsInvalidated());
    }
}
} // namespace oDetourWorldMarksTest
