/*
 * Checks two things about a geometry: whether the vertex ranges of its materials are apart, and
 * how DoVavazuvaRavoZeVurozaro copies it so that they are, duplicating shared vertices. Make
 * builds small geometries whose vertices carry their own number in several attributes, so a copied
 * vertex shows its origin. The remap table of new to old indices comes out through a callback into
 * a file-level vector, which the test clears before each call that fills it.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxGeometrySort.h"
#include "Legacy/Graphics/World/GfxGeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
struct GfxGeometrySortTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    std::vector<GfxMaterial*> m_vMaterials;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Started());
        for (int i = 0; i < 3; ++i)
            m_vMaterials.push_back(GfxMaterialCreate());
    }
    // The fixture's own references go last; by then each test has destroyed its geometries, whose
    // lists hold further ones.
    void TearDown() override
    {
        for (GfxMaterial* p : m_vMaterials)
            GfxMaterialDestroy(p);
    }
    // Triangles with material indices (-1 none) into a list of all three materials.
    VoRovorive* Make(std::int32_t a_iVertices, const std::vector<std::array<int, 4>>& a_vTriangles)
    {
        VoRovorive* pGeometry = GfxGeometryCreate(a_iVertices, std::int32_t(a_vTriangles.size()), 0x1E | 0x00010000);
        for (GfxMaterial* p : m_vMaterials)
            GfxMaterialListAppend(&pGeometry->m_oMaterials, p);
        for (std::size_t t = 0; t < a_vTriangles.size(); ++t)
        {
            const auto& r = a_vTriangles[t];
            pGeometry->m_pTriangles[t] = GfxTriangle{{std::uint16_t(r[0]), std::uint16_t(r[1]), std::uint16_t(r[2])},
                                                     r[3] < 0 ? std::uint16_t(0xFFFF) : std::uint16_t(r[3])};
        }
        // Position x, red and texture U all equal the vertex number; red is one byte, so this
        // holds for up to 256 vertices.
        for (std::int32_t v = 0; v < a_iVertices; ++v)
        {
            pGeometry->m_pMorphTargets[0].m_pVertices[v] = {float(v), 0, 0};
            pGeometry->m_pMorphTargets[0].m_pNormals[v] = {0, 0, 1};
            pGeometry->m_pPreLit[v] = GfxRGBA{std::uint8_t(v), 0, 0, 255};
            pGeometry->m_apTexCoords[0][v] = GfxTexCoords{float(v), 0};
        }
        return pGeometry;
    }
    std::int32_t Sorted(const VoRovorive* a_pGeometry)
    {
        // Starts at a value that is neither answer, so a result left unwritten fails the
        // comparison.
        std::int32_t iSorted = -1;
        EXPECT_EQ(GfxGeometryIsSortedByMaterial(a_pGeometry, &iSorted), a_pGeometry);
        return iSorted;
    }
};

std::vector<std::uint16_t> s_vSortTestRemap;
void SortTestKeepRemap(const VoRovorive*, VoRovorive*, const std::uint16_t* a_puRemap, std::int32_t a_iCount)
{
    s_vSortTestRemap.assign(a_puRemap, a_puRemap + a_iCount);
}
} // namespace

TEST_F(GfxGeometrySortTest, QuadsKeepOrDuplicateTheirSharedVertices)
{
    VoRovorive* pOne = Make(4, {{0, 1, 2, 0}, {0, 2, 3, 0}});
    VoRovorive* pSorted = DoVavazuvaRavoZeVurozaro(pOne, nullptr);
    ASSERT_NE(pSorted, nullptr);
    EXPECT_EQ(pSorted->m_iVertexCount, 4);
    EXPECT_EQ(pSorted->m_iRefCount, 1);
    EXPECT_EQ(pOne->m_iRefCount, 1);
    EXPECT_EQ(Sorted(pSorted), 1);
    GfxGeometryDestroy(pSorted);
    GfxGeometryDestroy(pOne);

    // Two materials sharing the edge 0-2: both shared vertices duplicated, material by material.
    VoRovorive* pTwo = Make(4, {{0, 1, 2, 1}, {0, 2, 3, 0}});
    EXPECT_EQ(Sorted(pTwo), 0);
    s_vSortTestRemap.clear();
    pSorted = DoVavazuvaRavoZeVurozaro(pTwo, &SortTestKeepRemap);
    ASSERT_NE(pSorted, nullptr);
    EXPECT_EQ(pSorted->m_iVertexCount, 6);
    // Material 0 goes first: its triangle 0, 2, 3 becomes vertices 0 to 2, then 0, 1, 2 of
    // material 1 becomes 3 to 5. Entry n names the old vertex behind new vertex n. The triangles
    // keep their places, so triangle 0 now uses 3, 4, 5.
    EXPECT_EQ(s_vSortTestRemap, (std::vector<std::uint16_t>{0, 2, 3, 0, 1, 2}));
    EXPECT_EQ(pSorted->m_pTriangles[1].m_auVertices[0], 0);
    EXPECT_EQ(pSorted->m_pTriangles[1].m_auVertices[2], 2);
    EXPECT_EQ(pSorted->m_pTriangles[0].m_auVertices[1], 4);
    EXPECT_EQ(pSorted->m_pTriangles[0].m_uMaterialIndex, 1);
    EXPECT_EQ(pSorted->m_pMorphTargets[0].m_pVertices[4].x, 1.0f);
    EXPECT_EQ(pSorted->m_pPreLit[5].m_uRed, 2);
    EXPECT_EQ(pSorted->m_apTexCoords[0][2].m_fU, 3.0f);
    EXPECT_EQ(pSorted->m_uChanged, 0x0FFF);
    EXPECT_EQ(pSorted->m_oMaterials.m_iCount, 3);
    // One reference each from the fixture, pTwo and pSorted.
    EXPECT_EQ(m_vMaterials[0]->m_iRefCount, 3);
    EXPECT_EQ(Sorted(pSorted), 1);
    EXPECT_NE(pSorted->m_pMeshHeader, nullptr);
    GfxGeometryDestroy(pSorted);
    // A triangle without a material (-1) sorts before material 0.
    VoRovorive* pNone = Make(6, {{3, 4, 5, 0}, {0, 1, 2, -1}});
    s_vSortTestRemap.clear();
    pSorted = DoVavazuvaRavoZeVurozaro(pNone, &SortTestKeepRemap);
    ASSERT_NE(pSorted, nullptr);
    // Had material 0 come first, this would read 3, 4, 5, 0, 1, 2.
    EXPECT_EQ(s_vSortTestRemap, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(pSorted->m_pTriangles[1].m_auVertices[0], 0);
    EXPECT_EQ(pSorted->m_pTriangles[1].m_uMaterialIndex, 0xFFFF);
    GfxGeometryDestroy(pSorted);
    GfxGeometryDestroy(pNone);
    GfxGeometryDestroy(pTwo);
}

// Each material counts last minus first vertex plus one, and the sum may not exceed the vertex
// count. Ranges 0-3 and 4-7 give 4 + 4 = 8 of 8 and pass, 0-5 and 2-7 give 6 + 6 = 12 and fail,
// and without a material the sum is 0, which passes.
TEST_F(GfxGeometrySortTest, SortedTestSumsTheMaterialsRanges)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<std::array<int, 4>> m_vTriangles;
        std::int32_t m_iSorted;
    };
    // Material 2 is used by no triangle in any case: it counts 0.
    const SCase aCases[] = {
        {"ranges 0-3 and 4-7", {{0, 1, 3, 0}, {4, 5, 7, 1}}, 1},
        {"ranges 0-5 and 2-7", {{0, 1, 5, 0}, {2, 3, 7, 1}}, 0},
        {"one material over all", {{0, 3, 7, 0}, {1, 2, 6, 0}}, 1},
        {"no material", {{0, 1, 7, -1}, {2, 3, 7, -1}}, 1},
    };
    for (const SCase& rCase : aCases)
    {
        VoRovorive* pGeometry = Make(8, rCase.m_vTriangles);
        EXPECT_EQ(Sorted(pGeometry), rCase.m_iSorted) << rCase.m_pName;
        GfxGeometryDestroy(pGeometry);
    }
    // A native geometry counts as sorted, and the sorting call answers null for it instead of a
    // copy.
    VoRovorive* pNative = GfxGeometryCreate(8, 2, GfxGeometryNative);
    EXPECT_EQ(Sorted(pNative), 1);
    EXPECT_EQ(DoVavazuvaRavoZeVurozaro(pNative, nullptr), nullptr);
    GfxGeometryDestroy(pNative);
}
