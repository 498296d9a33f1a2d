#include "Engine/Navigation/oCDetourDebugDraw.h"
#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Navigation/Support/oNavigationDrawRecorder.h"
#include "Engine/Navigation/Support/oNavigationTestFloor.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <recastnavigation/DetourDebugDraw.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace
{
// Keeps the colours of the triangles DebugUtils draws.
class oCTriangleColours : public oCDetourDebugDraw
{
public:
    oCTriangleColours() : oCDetourDebugDraw(0.0f, nullptr) {}
    void depthMask(bool) override {}
    void texture(bool) override {}
    void begin(duDebugDrawPrimitives a_ePrim, float) override { m_bTriangles = a_ePrim == DU_DRAW_TRIS; }
    void vertex(const float*, unsigned int a_uColour) override { Keep(a_uColour); }
    void vertex(const float, const float, const float, unsigned int a_uColour) override { Keep(a_uColour); }
    void vertex(const float*, unsigned int a_uColour, const float*) override { Keep(a_uColour); }
    void vertex(const float, const float, const float, unsigned int a_uColour, const float, const float) override
    {
        Keep(a_uColour);
    }
    void end() override { m_bTriangles = false; }

    std::set<unsigned int> m_oColours;

private:
    void Keep(unsigned int a_uColour)
    {
        if (m_bTriangles)
            m_oColours.insert(a_uColour);
    }
    bool m_bTriangles = false;
};
} // namespace

TEST(oCDetourDebugDraw, PolygonsTakeTheColourOfTheirFlags)
{
    oSNavigationTestFloor oFloor;
    oFloor.m_iTiles = 1;
    oCDetourNavMeshByTiles oMesh;
    ASSERT_TRUE(oSetUpNavigationTestFloorMesh(oMesh, oFloor));
    oCDetourMeshTile oTile;
    oTile.SetBuildResult(false, true);
    oTile.SetOwner(&oMesh);
    std::int32_t iSize = 0;
    unsigned char* pData = oBuildNavigationTestFloorTile(oFloor, 0, 0, iSize);
    ASSERT_TRUE(oTile.SetData(pData, iSize));
    ASSERT_TRUE(oTile.AddToNavMesh(oMesh));
    // The floor's two polygons: one with flags 0 and 2, one unwalkable.
    const dtMeshTile* pTile = static_cast<const dtNavMesh*>(oMesh.GetDetourMesh())->getTileAt(0, 0, 0);
    ASSERT_NE(pTile, nullptr);
    const dtPolyRef uBase = oMesh.GetDetourMesh()->getPolyRefBase(pTile);
    oMesh.GetDetourMesh()->setPolyArea(uBase | 0, 0x05);
    oMesh.GetDetourMesh()->setPolyArea(uBase | 1, 0x00);

    oCTriangleColours oDraw;
    duDebugDrawNavMesh(&oDraw, *oMesh.GetDetourMesh(), 0);
    const oCDetourFlagsMgr& rFlags = oGetDetourFlagsMgr();
    const std::set<unsigned int> oExpected = {duTransCol(rFlags.GetPackedFlagsColor(oCDetourFlagSet(0x05), 255), 64),
                                              duTransCol(duRGBA(0, 192, 255, 255), 64)};
    EXPECT_EQ(oDraw.m_oColours, oExpected);
    oTile.RemoveFromNavMesh(oMesh);
}

namespace
{
// The floor's tiles (x, z) added to a floor mesh, taken off again at the end.
struct oSDebugDrawFloor
{
    oSNavigationTestFloor m_oFloor;
    oCDetourNavMeshByTiles m_oMesh;
    std::vector<std::unique_ptr<oCDetourMeshTile>> m_vpTiles;

    explicit oSDebugDrawFloor(int a_iTiles, bool a_bAddTiles = true)
    {
        m_oFloor.m_iTiles = a_iTiles;
        EXPECT_TRUE(oSetUpNavigationTestFloorMesh(m_oMesh, m_oFloor));
        if (!a_bAddTiles)
            return;
        for (int z = 0; z < a_iTiles; ++z)
            for (int x = 0; x < a_iTiles; ++x)
            {
                auto pTile = std::make_unique<oCDetourMeshTile>();
                pTile->SetTileCoordinates(x, z);
                pTile->SetBuildResult(false, true);
                pTile->SetOwner(&m_oMesh);
                std::int32_t iSize = 0;
                unsigned char* pData = oBuildNavigationTestFloorTile(m_oFloor, x, z, iSize);
                EXPECT_TRUE(pTile->SetData(pData, iSize));
                EXPECT_TRUE(pTile->AddToNavMesh(m_oMesh));
                m_vpTiles.push_back(std::move(pTile));
            }
    }
    ~oSDebugDrawFloor()
    {
        for (auto& rpTile : m_vpTiles)
            rpTile->RemoveFromNavMesh(m_oMesh);
    }
};

void DebugDrawExpectColour(const oCColor& a_cActual, const oCColor& a_cExpected)
{
    EXPECT_NEAR(a_cActual.m_fR, a_cExpected.m_fR, 1e-6f);
    EXPECT_NEAR(a_cActual.m_fG, a_cExpected.m_fG, 1e-6f);
    EXPECT_NEAR(a_cActual.m_fB, a_cExpected.m_fB, 1e-6f);
    EXPECT_NEAR(a_cActual.m_fA, a_cExpected.m_fA, 1e-6f);
}
} // namespace

TEST(oCDetourDebugDraw, AdapterCases)
{
    // Lines after triangles: the batched triangles go out first, as one
    // list; the lines one by one, in the first vertex's colour, raised by
    // the offset; a left-over vertex is ignored.
    oCNavigationDrawRecorder oRecorder;
    {
        oCDetourDebugDraw oDraw(0.25f, &oRecorder);
        oDraw.begin(DU_DRAW_TRIS, 3.0f);
        oDraw.vertex(0, 0, 0, 0xFF0000FFu);
        oDraw.vertex(1, 0, 0, 0xFF0000FFu);
        oDraw.vertex(0, 0, 1, 0xFF0000FFu);
        oDraw.end();
        EXPECT_TRUE(oRecorder.m_vsOrder.empty());
        oDraw.begin(DU_DRAW_LINES, 2.0f);
        EXPECT_EQ(oRecorder.m_vsOrder, std::vector<std::string>({"triangles"}));
        const float afA[3] = {1, 2, 3}, afB[3] = {4, 5, 6}, afUv[2] = {0.5f, 0.5f};
        oDraw.vertex(afA, duRGBA(0, 255, 0, 10));
        oDraw.vertex(afB, duRGBA(0, 0, 255, 255), afUv);
        oDraw.vertex(7, 8, 9, duRGBA(255, 255, 255, 255), 0.0f, 1.0f);
        oDraw.end();
        // Points and quads draw nothing, and a later triangle batch waits
        // for the adapter to go.
        oDraw.begin(DU_DRAW_POINTS, 1.0f);
        oDraw.vertex(afA, 0xFFFFFFFFu);
        oDraw.end();
        oDraw.begin(DU_DRAW_QUADS, 1.0f);
        for (int i = 0; i < 4; ++i)
            oDraw.vertex(afA, 0xFFFFFFFFu);
        oDraw.end();
        oDraw.begin(DU_DRAW_TRIS, 1.0f);
        for (int i = 0; i < 3; ++i)
            oDraw.vertex(afA, duRGBA(0, 0, 255, 255));
        oDraw.end();
        EXPECT_EQ(oDraw.GetBatchedVertexCount(), 3u);
    }
    EXPECT_EQ(oRecorder.m_vsOrder, std::vector<std::string>({"triangles", "line", "triangles"}));
    ASSERT_EQ(oRecorder.m_vTriangles.size(), 2u);
    const auto& rFirst = oRecorder.m_vTriangles[0];
    ASSERT_EQ(rFirst.m_vVertices.size(), 3u);
    EXPECT_FALSE(rFirst.m_bDepthWrite);
    EXPECT_EQ(rFirst.m_fWidth, 3.0f);
    // 0xFF0000FF: red 1, green 0, blue 0, the alpha byte dropped for 0.5.
    DebugDrawExpectColour(rFirst.m_vVertices[0].m_cColor, oCColor(1, 0, 0, 0.5f));
    EXPECT_EQ(rFirst.m_vVertices[1].m_v3Position, oCVec3(1, 0.25f, 0));
    ASSERT_EQ(oRecorder.m_vLines.size(), 1u);
    EXPECT_EQ(oRecorder.m_vLines[0].m_v3From, oCVec3(1, 2.25f, 3));
    EXPECT_EQ(oRecorder.m_vLines[0].m_v3To, oCVec3(4, 5.25f, 6));
    EXPECT_EQ(oRecorder.m_vLines[0].m_fWidth, 2.0f);
    DebugDrawExpectColour(oRecorder.m_vLines[0].m_cColor, oCColor(0, 1, 0, 0.5f));
    DebugDrawExpectColour(oRecorder.m_vTriangles[1].m_vVertices[0].m_cColor, oCColor(0, 0, 1, 0.5f));
}

TEST(oCDetourNavMeshByTiles, DebugDrawOfTheMesh)
{
    // A mesh without tile data draws nothing.
    {
        oSDebugDrawFloor oEmpty(2, false);
        oCNavigationDrawRecorder oRecorder;
        oEmpty.m_oMesh.DebugDraw(oRecorder);
        EXPECT_TRUE(oRecorder.m_vsOrder.empty());
    }
    oSDebugDrawFloor oFloor(2);
    oCDetourNavMeshByTiles& rMesh = oFloor.m_oMesh;
    const dtMeshTile* pTile = static_cast<const dtNavMesh*>(rMesh.GetDetourMesh())->getTileAt(1, 0, 0);
    ASSERT_NE(pTile, nullptr);
    rMesh.GetDetourMesh()->setPolyArea(rMesh.GetDetourMesh()->getPolyRefBase(pTile) | 1, 0x05);
    ASSERT_TRUE(rMesh.IsDirty());
    oCNavigationDrawRecorder oRecorder;
    rMesh.DebugDraw(oRecorder);
    EXPECT_FALSE(rMesh.IsDirty());
    // Four tiles of two quads, each two detail triangles.
    ASSERT_NE(rMesh.GetDebugMesh(), nullptr);
    EXPECT_EQ(rMesh.GetDebugMesh()->GetNbVertices(), 4u * 2u * 2u * 3u);
    EXPECT_EQ(rMesh.GetDebugMesh()->GetNbTriangles(), 4u * 2u * 2u);
    float fH = 0, fS = 0, fL0 = 0, fL1 = 0;
    rMesh.GetDebugMesh()->m_vVertices[0].m_cColor.ToHsl(fH, fS, fL0);
    rMesh.GetDebugMesh()->m_vVertices[3].m_cColor.ToHsl(fH, fS, fL1);
    EXPECT_NEAR(fL1 - fL0, 0.02f, 1e-4f);

    // The polygons' triangles carry their flags' colour at half alpha; the
    // walkable floor is raised by the debug-draw value.
    std::set<std::uint32_t> oColours;
    bool bRaised = true;
    for (const auto& rList : oRecorder.m_vTriangles)
        for (const oSVertex& rVertex : rList.m_vVertices)
        {
            EXPECT_EQ(rVertex.m_cColor.m_fA, 0.5f);
            oColours.insert(duRGBA(int(rVertex.m_cColor.m_fR * 255 + 0.5f), int(rVertex.m_cColor.m_fG * 255 + 0.5f),
                                   int(rVertex.m_cColor.m_fB * 255 + 0.5f), 0));
            bRaised = bRaised && std::fabs(rVertex.m_v3Position.m_fY - 0.1f) < 1e-4f;
        }
    EXPECT_TRUE(bRaised);
    const oCDetourFlagsMgr& rFlags = oGetDetourFlagsMgr();
    const std::set<std::uint32_t> oExpected = {rFlags.GetPackedFlagsColor(oCDetourFlagSet(0x3F), 255) & 0xFFFFFFu,
                                               rFlags.GetPackedFlagsColor(oCDetourFlagSet(0x05), 255) & 0xFFFFFFu};
    EXPECT_EQ(oColours, oExpected);

    // Clean and drawn again: the cached mesh is kept.
    const oSTriangleMesh* pCached = rMesh.GetDebugMesh();
    rMesh.DebugDraw(oRecorder);
    EXPECT_EQ(rMesh.GetDebugMesh(), pCached);
}

TEST(oCDetourNavMeshByTiles, BoundingVolumeLeavesPolygonsAndTileBounds)
{
    oSDebugDrawFloor oFloor(2);
    oCDetourNavMeshByTiles& rMesh = oFloor.m_oMesh;
    // Two polygons per tile, each a leaf of its tile's tree; Detour sizes
    // the tree for 2 n nodes and fills 2 n - 1, so the last, zeroed node
    // reads as a third leaf (polygon 0) at the tile's corner, as DebugUtils
    // draws it too.
    oCNavigationDrawRecorder oLeaves;
    rMesh.DrawBVTrees(oLeaves);
    ASSERT_EQ(oLeaves.m_vBoxes.size(), 4u * 3u);
    for (const auto& rBox : oLeaves.m_vBoxes)
    {
        DebugDrawExpectColour(rBox.m_cColor, oCColor(1, 0, 1, 1));
        EXPECT_GE(rBox.m_b3Box.m_v3Min.m_fX, -1e-4f);
        EXPECT_LE(rBox.m_b3Box.m_v3Max.m_fX, 8.0f + 1e-4f);
    }

    // The box over the south-west tile's two halves: polygon 0 black,
    // polygon 1 in red and blue 42.5 / 255, each filled at twice the
    // debug-draw value with a box at each of its four corners.
    oCNavigationDrawRecorder oPolys;
    ASSERT_TRUE(rMesh.DrawPolysInBox(oCBox3(oCVec3(1.5f, -0.5f, 1.5f), oCVec3(3.5f, 0.5f, 3.5f)), oPolys));
    ASSERT_EQ(oPolys.m_vPolygons.size(), 2u);
    EXPECT_EQ(oPolys.m_vBoxes.size(), 8u);
    DebugDrawExpectColour(oPolys.m_vPolygons[0].m_cColor, oCColor(0, 0, 0, 1));
    DebugDrawExpectColour(oPolys.m_vPolygons[1].m_cColor, oCColor(42.5f / 255, 0, 42.5f / 255, 1));
    for (const auto& rPolygon : oPolys.m_vPolygons)
    {
        EXPECT_TRUE(rPolygon.m_bFilled);
        ASSERT_EQ(rPolygon.m_vPoints.size(), 4u);
        EXPECT_NEAR(rPolygon.m_vPoints[0].m_fY, 0.2f, 1e-4f);
    }

    // The bounds of the tiles around a point: its cell and the neighbours
    // that exist.
    oCTVector<oCBox3> vBounds;
    rMesh.CollectTileBoundsAround(oCVec3(1, 0, 1), vBounds);
    EXPECT_EQ(vBounds.Count(), 4u);
    vBounds.Clear();
    rMesh.CollectTileBoundsAround(oCVec3(-6, 0, 1), vBounds);
    EXPECT_EQ(vBounds.Count(), 0u);

    // A point is clamped into a tile before it is quantised.
    const dtMeshTile* pTile = static_cast<const dtNavMesh*>(rMesh.GetDetourMesh())->getTileAt(0, 0, 0);
    std::uint16_t au16[3];
    oCDetourNavMeshByTiles::QuantisePointInTile(*pTile, oCVec3(-3, 0, 2), au16);
    EXPECT_EQ(au16[0], 0);
    EXPECT_EQ(au16[1], static_cast<std::uint16_t>(1.0f * pTile->header->bvQuantFactor));
    EXPECT_EQ(au16[2], static_cast<std::uint16_t>(2.0f * pTile->header->bvQuantFactor));
    oCDetourNavMeshByTiles::QuantisePointInTile(*pTile, oCVec3(NAN, 50, 2), au16);
    EXPECT_EQ(au16[0], 0);
    EXPECT_EQ(au16[1], static_cast<std::uint16_t>(2.0f * pTile->header->bvQuantFactor));
}

TEST(oCDetourRequest, DebugDrawOfAPath)
{
    oSDebugDrawFloor oFloor(2);
    oCDetourRequest oRequest;
    oCNavigationDrawRecorder oNothing;
    oRequest.DebugDraw(oNothing, true, true, true);
    EXPECT_TRUE(oNothing.m_vsOrder.empty());

    ASSERT_TRUE(oRequest.Attach(&oFloor.m_oMesh));
    ASSERT_EQ(oRequest.Compute(oCVec3(1, 0, 1), oCVec3(7, 0, 1), oCDetourRequestProfile(), false),
              oEDetourRequestState::PathFound);
    ASSERT_EQ(oRequest.GetPointCount(), 2);
    oCNavigationDrawRecorder oRecorder;
    oRequest.DebugDraw(oRecorder, true, true, true);
    ASSERT_EQ(oRecorder.m_vStrips.size(), 1u);
    EXPECT_EQ(oRecorder.m_vStrips[0].m_vPoints.size(), 2u);
    EXPECT_EQ(oRecorder.m_vStrips[0].m_fWidth, 2.0f);
    DebugDrawExpectColour(oRecorder.m_vStrips[0].m_cColor, oCColor(1, 0, 0, 1));
    EXPECT_EQ(oRecorder.m_vSpheres.size(), 2u);
    EXPECT_EQ(oRecorder.m_vSpheres[1].m_fRadius, 0.1f);
    ASSERT_EQ(oRecorder.m_vLines.size(), 2u);
    EXPECT_EQ(oRecorder.m_vLines[0].m_v3From, oCVec3(1, -1, 1));
    EXPECT_EQ(oRecorder.m_vLines[0].m_v3To, oCVec3(1, 1, 1));
    // The corridor: from the west half of the south-west tile to the west
    // half of the south-east one.
    EXPECT_EQ(oRecorder.m_vPolygons.size(), oRequest.GetPolys().Count());
    for (const auto& rPolygon : oRecorder.m_vPolygons)
    {
        DebugDrawExpectColour(rPolygon.m_cColor, oCColor(0.34f, 0.16f, 0, 1));
        EXPECT_TRUE(rPolygon.m_bFilled);
    }
    ASSERT_EQ(oRecorder.m_vLabels.size(), 2u);
    EXPECT_EQ(oRecorder.m_vLabels[0].m_sText, "(+6m)");
    EXPECT_EQ(oRecorder.m_vLabels[0].m_v3Position, oCVec3(4, 1, 1));
    EXPECT_EQ(oRecorder.m_vLabels[0].m_fSize, 0.5f);
    EXPECT_EQ(oRecorder.m_vLabels[1].m_sText, "=6m");
    EXPECT_EQ(oRecorder.m_vLabels[1].m_v3Position, oCVec3(7, 1, 1));
    EXPECT_EQ(oRecorder.m_vLabels[1].m_fSize, 1.0f);

    // Nothing asked: the polyline alone.
    oCNavigationDrawRecorder oLine;
    oRequest.DebugDraw(oLine, false, false, false);
    EXPECT_EQ(oLine.m_vsOrder, std::vector<std::string>({"strip"}));
    oRequest.Detach();
}

TEST(oDetourTileData, TriangleMeshFromTileData)
{
    const std::vector<std::uint8_t> vTile = oNavigationTestFloorTileBytes(oSNavigationTestFloor(), 0, 0);
    ASSERT_FALSE(vTile.empty());
    // Two quads over six vertices: two fans of two triangles, indices past
    // what the mesh held.
    oSTriangleMesh oMesh;
    oMesh.AppendVertices(1);
    ASSERT_TRUE(oBuildTriangleMeshFromTileData(vTile.data(), static_cast<std::int32_t>(vTile.size()), oMesh));
    EXPECT_EQ(oMesh.GetNbVertices(), 1u + 6u);
    ASSERT_EQ(oMesh.GetNbTriangles(), 4u);
    EXPECT_EQ(oMesh.m_vTriangles[0].m_au32[0], 1u + 0u);
    EXPECT_EQ(oMesh.m_vTriangles[0].m_au32[1], 1u + 3u);
    EXPECT_EQ(oMesh.m_vTriangles[0].m_au32[2], 1u + 4u);
    for (const oSTriangle& rTriangle : oMesh.m_vTriangles)
        EXPECT_TRUE(oMesh.IsTriangleValid(rTriangle));

    // Blocks the tile check refuses leave the mesh as it was: a wrong magic,
    // a cut block, and a polygon naming a vertex the tile lacks.
    std::vector<std::uint8_t> vMagic = vTile;
    vMagic[0] ^= 0xFF;
    std::vector<std::uint8_t> vCut(vTile.begin(), vTile.end() - 4);
    std::vector<std::uint8_t> vBadIndex = vTile;
    dtMeshHeader oHeader;
    std::memcpy(&oHeader, vTile.data(), sizeof(oHeader));
    const std::size_t uPolys = ((sizeof(dtMeshHeader) + 3) & ~std::size_t(3)) +
                               ((sizeof(float) * 3 * static_cast<std::size_t>(oHeader.vertCount) + 3) & ~std::size_t(3));
    const std::uint16_t u16Far = 40000;
    std::memcpy(&vBadIndex[uPolys + offsetof(dtPoly, verts) + sizeof(std::uint16_t)], &u16Far, sizeof(u16Far));
    for (const std::vector<std::uint8_t>* pBlock : {&vMagic, &vCut, &vBadIndex})
    {
        oSTriangleMesh oUntouched;
        EXPECT_FALSE(oBuildTriangleMeshFromTileData(pBlock->data(), static_cast<std::int32_t>(pBlock->size()),
                                                    oUntouched));
        EXPECT_EQ(oUntouched.GetNbVertices(), 0u);
        EXPECT_EQ(oUntouched.GetNbTriangles(), 0u);
    }
}
