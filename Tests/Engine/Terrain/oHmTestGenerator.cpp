/*
 * Registers three test classes with the reflection system and gives the tiled one its mesh
 * builder. The other two do their recording inline in the header, so only their labels and
 * versions stand here. BuildTile counts the call first, then reads the height grid and spacing of
 * its base class and fills the mesh it was handed.
 */
#include "oHmTestGenerator.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Scene/oSTriangleMesh.h"

oMETA_CLASS_DEFINE_CONCRETE(oCHmTestGenerator, oCHmTestGenerator::ClassId, oIHmGenerator, oEMetaRoute::Virtual)

void oCHmTestGenerator::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test generator"));
    a_pClass->SetVersion(1, 0);
}

oMETA_CLASS_DEFINE_CONCRETE(oCHmTestTileGenerator, oCHmTestTileGenerator::ClassId, oIHmGeneratorTiledGeometry,
                            oEMetaRoute::Virtual)

void oCHmTestTileGenerator::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test tile generator"));
    a_pClass->SetVersion(1, 0);
}

void oCHmTestTileGenerator::BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh)
{
    // The index comes from the tile's address, so the argument must be an element of GetTiles()
    // itself, not a copy.
    const std::size_t uIndex = static_cast<std::size_t>(&a_rTile - GetTiles().Data());
    // Grows only: existing counts stay when tiles are added, and new ones start at 0.
    if (m_vuBuilds.size() < GetTiles().Count())
        m_vuBuilds.resize(GetTiles().Count(), 0);
    if (uIndex < m_vuBuilds.size())
        ++m_vuBuilds[uIndex];
    // Cleared before the early return, so a tile without heights or with under two points a side
    // ends up empty, yet still counted.
    a_rMesh.Clear();
    const oSHmGeneratorGrid oGrid = GetHeightGrid();
    const oCVec2 v2Spacing = GetSpacing();
    const std::uint32_t uW = a_rTile.m_uCountX, uD = a_rTile.m_uCountZ;
    if (!oGrid.m_pfHeights || uW < 2 || uD < 2)
        return;
    oSVertex* pVertices = a_rMesh.SetNbVertices(uW * uD);
    for (std::uint32_t z = 0; z < uD; ++z)
        for (std::uint32_t x = 0; x < uW; ++x)
        {
            const std::uint32_t uGx = a_rTile.m_uX0 + x, uGz = a_rTile.m_uZ0 + z;
            oSVertex& rV = pVertices[z * uW + x];
            rV.m_v3Position = oCVec3(float(uGx) * v2Spacing.m_fX, oGrid.m_pfHeights[uGz * oGrid.m_uCountX + uGx],
                                     float(uGz) * v2Spacing.m_fY);
            rV.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
            rV.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
    oSTriangle* pTriangles = a_rMesh.SetNbTriangles((uW - 1) * (uD - 1) * 2);
    for (std::uint32_t z = 0; z + 1 < uD; ++z)
        for (std::uint32_t x = 0; x + 1 < uW; ++x)
        {
            // With uW = 3, the cell x = 1, z = 0 gives a 1, b 2, c 4, d 5, hence triangles (1, 4,
            // 2) and (2, 4, 5), both facing up.
            const std::uint32_t a = z * uW + x, b = a + 1, c = a + uW, d = c + 1;
            *pTriangles++ = oSTriangle{{a, c, b}};
            *pTriangles++ = oSTriangle{{b, c, d}};
        }
}

oMETA_CLASS_DEFINE_CONCRETE(oCHmTestEffector, oCHmTestEffector::ClassId, oIHmLayerEffector, oEMetaRoute::Virtual)

void oCHmTestEffector::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Test effector"));
    a_pClass->SetVersion(1, 0);
}
