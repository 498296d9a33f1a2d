#include "Engine/Navigation/oCDetourDebugDraw.h"
#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include "Engine/Navigation/Support/oNavigationTestFloor.h"

#include <recastnavigation/DetourDebugDraw.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
// Keeps the colours of the triangles DebugUtils draws.
class oCTriangleColours : public oCDetourDebugDraw
{
public:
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
