/*
 * Pins down how geometries are created, shared, transformed, streamed and torn down. The stream
 * tests turn a geometry or a hand-made record into chunk bytes and read them back, checking byte
 * offsets, the refusal of damaged input and that writing what was read gives the same bytes again.
 * The library keeps an error until it is taken, so tests empty that state before a call whose
 * error they check. The teardown test at the end registers its own extension destructors, which
 * act on the dying geometry and report through a global probe set for one case at a time.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct GfxGeometryTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

// Null stands for both outcomes, no geometry chunk found and a chunk the reader refused. The end
// position is stored either way, and a returned geometry belongs to the caller.
VoRovorive* GeometryTestRead(const std::vector<std::uint8_t>& a_vBytes, std::uint32_t* a_puEnd = nullptr)
{
    GfxReadStream oStream(a_vBytes);
    VoRovorive* pGeometry = nullptr;
    if (GfxStreamFindChunk(oStream.Get(), GfxChunkGeometry, nullptr, nullptr))
        pGeometry = GfxGeometryStreamRead(oStream.Get());
    if (a_puEnd)
        *a_puEnd = oStream.Position();
    return pGeometry;
}

std::vector<std::uint8_t> GeometryTestWrite(const VoRovorive* a_pGeometry)
{
    GfxWriteStream oOut;
    EXPECT_TRUE(GfxGeometryStreamWrite(a_pGeometry, oOut.Get()));
    return oOut.Take();
}

std::vector<std::uint8_t> GeometryTestChunk(const oSGfxGeometryRecord& a_rRecord)
{
    oCGfxChunkBuilder oOut;
    oGfxWriteGeometryChunk(oOut, a_rRecord);
    return oOut.Bytes();
}
} // namespace

TEST_F(GfxGeometryTest, CreateCountsAndTexCoordSets)
{
    // With no vertices there is still one morph target, but without a vertex array, and building
    // meshes gives the shared empty header rather than an allocated one.
    VoRovorive* pEmpty = GfxGeometryCreate(0, 0, 0);
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->m_oObject.m_uType, 8);
    EXPECT_EQ(pEmpty->m_iRefCount, 1);
    ASSERT_EQ(pEmpty->m_iMorphTargetCount, 1);
    EXPECT_EQ(pEmpty->m_pMorphTargets[0].m_pVertices, nullptr);
    EXPECT_EQ(pEmpty->m_pMorphTargets[0].m_pGeometry, pEmpty);
    ASSERT_EQ(GfxGeometryBuildMeshes(pEmpty), pEmpty);
    EXPECT_EQ(pEmpty->m_pMeshHeader, &g_oGfxEmptyMeshHeader);
    GfxGeometryDestroy(pEmpty);

    VoRovorive* pLargest = GfxGeometryCreate(65535, 1, 0x12);
    ASSERT_NE(pLargest, nullptr);
    EXPECT_NE(pLargest->m_pMorphTargets[0].m_pNormals, nullptr);
    GfxGeometryDestroy(pLargest);
    // Empties the stored error so that the one taken below comes from the next call alone. 65535
    // vertices passed above; one more is refused with an error.
    GfxTakeError();
    EXPECT_EQ(GfxGeometryCreate(65536, 0, 0), nullptr);
    const GfxError oError = GfxTakeError();
    EXPECT_EQ(oError.m_uPluginId, GfxWorldPluginId);
    EXPECT_EQ(oError.m_uCode, GfxErrTooManyVertices);
    // A negative count is refused too, but without an error; the previous one has just been taken,
    // so the code reads as none.
    EXPECT_EQ(GfxGeometryCreate(-1, 0, 0), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_NOERROR);

    struct SCase
    {
        std::uint32_t m_uFlags;
        std::int32_t m_iSets;
        std::uint32_t m_uStored;
    };
    // A set count in bits 16 to 23 wins over the flags; without one, 0x80 means two sets and 0x04
    // one. The stored flags drop the count and hold 0x04 for one set or 0x80 for more, not both:
    // 0x0001008A asks for one set, so 0x80 is replaced by 0x04 and 0x0E remains.
    for (const SCase& rCase : {SCase{0x80, 2, 0x80}, SCase{0x00030004, 3, 0x80}, SCase{0x04, 1, 0x04}, SCase{0x0001008A, 1, 0x0E},
                               SCase{0x0F0000FF, 2, 0x0F0000FB}})
    {
        VoRovorive* pGeometry = GfxGeometryCreate(4, 2, rCase.m_uFlags);
        ASSERT_NE(pGeometry, nullptr) << rCase.m_uFlags;
        EXPECT_EQ(pGeometry->m_iTexCoordSetCount, rCase.m_iSets) << rCase.m_uFlags;
        EXPECT_EQ(pGeometry->m_uFlags, rCase.m_uStored) << rCase.m_uFlags;
        // A native geometry keeps its set count and flags but gets neither texture-coordinate
        // arrays nor triangles.
        if (rCase.m_uFlags & GfxGeometryNative)
        {
            EXPECT_EQ(pGeometry->m_apTexCoords[0], nullptr);
            EXPECT_EQ(pGeometry->m_pTriangles, nullptr);
        }
        else
        {
            for (std::int32_t s = 0; s < 8; ++s)
                EXPECT_EQ(pGeometry->m_apTexCoords[s] != nullptr, s < rCase.m_iSets) << s;
            EXPECT_EQ(pGeometry->m_pTriangles[1].m_uMaterialIndex, 0xFFFF);
        }
        GfxGeometryDestroy(pGeometry);
    }
    // The record has eight sets.
    EXPECT_EQ(GfxGeometryCreate(4, 2, 0x00090000), nullptr);
}

// Each triangle takes four 16-bit halves in the order vertex 1, vertex 0, material, vertex 2.
// Vertices 3, 4, 5 with material 2 thus give 4, 3, 2, 5, low byte first.
TEST_F(GfxGeometryTest, TrianglesAreWrittenAsSwappedHalves)
{
    VoRovorive* pGeometry = GfxGeometryCreate(6, 1, 0x02);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    // The same material is listed three times so that index 2 lies inside the list; the reader
    // refuses an index outside it.
    for (int i = 0; i < 3; ++i)
        GfxMaterialListAppend(&pGeometry->m_oMaterials, pMaterial);
    GfxTriangleSetVertexIndices(pGeometry, &pGeometry->m_pTriangles[0], 3, 4, 5);
    pGeometry->m_pTriangles[0].m_uMaterialIndex = 2;
    const std::vector<std::uint8_t> vBytes = GeometryTestWrite(pGeometry);
    // Chunk header, struct header, 16 bytes of counts, then the triangle.
    const std::vector<std::uint8_t> vTriangle = {0x04, 0x00, 0x03, 0x00, 0x02, 0x00, 0x05, 0x00};
    ASSERT_GT(vBytes.size(), 48u);
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin() + 40, vBytes.begin() + 48), vTriangle);
    // The chunk size leaves out its own 12-byte header. The struct size adds 16 bytes of counts, 8
    // for the triangle, 24 for the target's sphere and two presence words, and 6 * 12 = 72 for the
    // vertices, 120 in all.
    const std::vector<std::uint8_t> vHead = GfxWords({0x0F, std::uint32_t(vBytes.size() - 12), 0x1C020065, 1,
                                                      16 + 8 + 24 + 72, 0x1C020065, 0x02, 1, 6, 1});
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + 40), vHead);
    EXPECT_EQ(GfxGeometryStreamGetSize(pGeometry) + 12, vBytes.size());
    VoRovorive* pRead = GeometryTestRead(vBytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_pTriangles[0].m_auVertices[0], 3);
    EXPECT_EQ(pRead->m_pTriangles[0].m_auVertices[2], 5);
    EXPECT_EQ(pRead->m_pTriangles[0].m_uMaterialIndex, 2);
    GfxGeometryDestroy(pRead);
    GfxGeometryDestroy(pGeometry);
    GfxMaterialDestroy(pMaterial);
}

TEST_F(GfxGeometryTest, MorphTargetsWithNormalsRoundTripAndRemove)
{
    VoRovorive* pGeometry = GfxGeometryCreate(2, 0, 0x12 | GfxGeometryPreLit | 0x00010000);
    ASSERT_EQ(GfxGeometryAddMorphTarget(pGeometry), 1);
    for (std::int32_t m = 0; m < 2; ++m)
        for (std::int32_t i = 0; i < 2; ++i)
        {
            pGeometry->m_pMorphTargets[m].m_pVertices[i] = {float(m * 10 + i), 1.0f, 2.0f};
            pGeometry->m_pMorphTargets[m].m_pNormals[i] = {0.0f, float(m), 1.0f};
        }
    pGeometry->m_pMorphTargets[1].m_oSphere = GfxSphere{{5, 6, 7}, 8};
    pGeometry->m_pPreLit[1] = GfxRGBA{1, 2, 3, 4};
    pGeometry->m_apTexCoords[0][1] = GfxTexCoords{0.25f, 0.75f};
    const std::vector<std::uint8_t> vBytes = GeometryTestWrite(pGeometry);
    // Per target: sphere, 1, 1, vertices, normals.
    const std::size_t uTarget1 = 12 + 12 + 16 + 8 + 16 + (24 + 48);
    // Target 1 starts at byte 136: two 12-byte headers, 16 of counts, 2 * 4 of colours, 2 * 8 of
    // texture coordinates, then all of target 0 with 24 + 2 * 12 + 2 * 12 = 72.
    const std::vector<std::uint8_t> vEntry = GfxWords({GfxFloatWord(5), GfxFloatWord(6), GfxFloatWord(7), GfxFloatWord(8), 1, 1,
                                                       GfxFloatWord(10), GfxFloatWord(1), GfxFloatWord(2)});
    ASSERT_GT(vBytes.size(), uTarget1 + vEntry.size());
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin() + std::ptrdiff_t(uTarget1),
                                        vBytes.begin() + std::ptrdiff_t(uTarget1 + vEntry.size())),
              vEntry);
    VoRovorive* pRead = GeometryTestRead(vBytes);
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->m_iMorphTargetCount, 2);
    for (std::int32_t m = 0; m < 2; ++m)
        for (std::int32_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(pRead->m_pMorphTargets[m].m_pVertices[i].x, float(m * 10 + i));
            EXPECT_EQ(pRead->m_pMorphTargets[m].m_pNormals[i].y, float(m));
        }
    EXPECT_EQ(pRead->m_pPreLit[1].m_uAlpha, 4);
    EXPECT_EQ(pRead->m_apTexCoords[0][1].m_fV, 0.75f);
    // Read back, it carries its (empty) meshes: written again it reads as itself.
    const std::vector<std::uint8_t> vAgain = GeometryTestWrite(pRead);
    VoRovorive* pAgain = GeometryTestRead(vAgain);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(GeometryTestWrite(pAgain), vAgain);
    GfxGeometryDestroy(pAgain);
    // Removing target 0 keeps the second one's sphere and arrays as the first.
    ASSERT_EQ(GfxGeometryRemoveMorphTarget(pRead, 0), pRead);
    ASSERT_EQ(pRead->m_iMorphTargetCount, 1);
    EXPECT_EQ(pRead->m_pMorphTargets[0].m_oSphere.m_fRadius, 8.0f);
    EXPECT_EQ(pRead->m_pMorphTargets[0].m_pVertices[1].x, 11.0f);
    EXPECT_EQ(pRead->m_pMorphTargets[0].m_pNormals[0].y, 1.0f);
    GfxGeometryDestroy(pRead);
    GfxGeometryDestroy(pGeometry);
}

TEST_F(GfxGeometryTest, SharedGeometriesAndTriangleMaterials)
{
    VoRovorive* pGeometry = GfxGeometryCreate(3, 2, 0x02);
    ASSERT_EQ(GfxGeometryAddRef(pGeometry), pGeometry);
    EXPECT_TRUE(GfxGeometryDestroy(pGeometry));
    EXPECT_EQ(pGeometry->m_iRefCount, 1);
    GfxMaterial* pA = GfxMaterialCreate();
    ASSERT_TRUE(GfxGeometrySetTriangleMaterial(pGeometry, &pGeometry->m_pTriangles[0], pA));
    // The second triangle reuses the list entry of the first, so the list holds one material and
    // one reference beside the test's own.
    ASSERT_TRUE(GfxGeometrySetTriangleMaterial(pGeometry, &pGeometry->m_pTriangles[1], pA));
    EXPECT_EQ(pGeometry->m_oMaterials.m_iCount, 1);
    EXPECT_EQ(pA->m_iRefCount, 2);
    EXPECT_EQ(GfxGeometryGetTriangleMaterial(pGeometry, &pGeometry->m_pTriangles[1]), pA);
    ASSERT_TRUE(GfxGeometrySetTriangleMaterial(pGeometry, &pGeometry->m_pTriangles[1], nullptr));
    EXPECT_EQ(pGeometry->m_pTriangles[1].m_uMaterialIndex, 0xFFFF);
    EXPECT_EQ(GfxGeometryGetTriangleMaterial(pGeometry, &pGeometry->m_pTriangles[1]), nullptr);
    GfxGeometryDestroy(pGeometry);
    EXPECT_EQ(pA->m_iRefCount, 1);
    GfxMaterialDestroy(pA);
}

TEST_F(GfxGeometryTest, BoundingSpheresAndTransforms)
{
    VoRovorive* pGeometry = GfxGeometryCreate(3, 0, 0x12);
    GfxVector3* pV = pGeometry->m_pMorphTargets[0].m_pVertices;
    pV[0] = {0, 0, 0};
    pV[1] = {2, 0, 0};
    pV[2] = {1, 1, 0};
    GfxSphere oSphere;
    // The sphere is centred on the bounding box, x 0 to 2 and y 0 to 1, so at (1, 0.5, 0). Its
    // radius reaches the box corner, sqrt(1 + 0.25), enlarged by a factor of 1.001.
    GfxMorphTargetCalcBoundingSphere(&pGeometry->m_pMorphTargets[0], &oSphere);
    EXPECT_FLOAT_EQ(oSphere.m_vCentre.x, 1.0f);
    EXPECT_FLOAT_EQ(oSphere.m_vCentre.y, 0.5f);
    EXPECT_NEAR(oSphere.m_fRadius, std::sqrt(1.25f) * 1.001f, 1e-3f);
    // Has length 2 and is expected back with length 1, so the transform has to normalise it.
    pGeometry->m_pMorphTargets[0].m_pNormals[0] = {0, 0, 2};
    GfxMatrix oMove;
    GfxMatrixSetIdentity(&oMove);
    // Doubles x and then moves by 10, so vertex 1 goes from 2 to 14 and the sphere's centre from 1
    // to 12. The fields are set by hand, so the flags must be worked out again before the matrix
    // is used.
    oMove.m_vPos = {10, 0, 0};
    oMove.m_vRight = {2, 0, 0};
    GfxMatrixUpdateFlags(&oMove);
    ASSERT_EQ(GfxGeometryTransform(pGeometry, &oMove), pGeometry);
    EXPECT_FLOAT_EQ(pV[1].x, 14.0f);
    EXPECT_NEAR(pGeometry->m_pMorphTargets[0].m_pNormals[0].z, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(pGeometry->m_pMorphTargets[0].m_oSphere.m_vCentre.x, 12.0f);
    EXPECT_EQ(pGeometry->m_uChanged, 0x0006);
    EXPECT_NE(pGeometry->m_pMeshHeader, nullptr);
    GfxGeometryDestroy(pGeometry);
    VoRovorive* pBounds = GfxGeometryCreateBounds(3.5f);
    ASSERT_NE(pBounds, nullptr);
    EXPECT_EQ(pBounds->m_pMorphTargets[0].m_oSphere.m_fRadius, 3.5f);
    EXPECT_EQ(pBounds->m_pMeshHeader, &g_oGfxEmptyMeshHeader);
    GfxGeometryDestroy(pBounds);
}

TEST_F(GfxGeometryTest, SampleRecordReadsAndWritesBackTheSameBytes)
{
    const std::vector<std::uint8_t> vBytes = GeometryTestChunk(oGfxSampleTwoQuads());
    std::uint32_t uEnd = 0;
    VoRovorive* pGeometry = GeometryTestRead(vBytes, &uEnd);
    ASSERT_NE(pGeometry, nullptr);
    EXPECT_EQ(uEnd, vBytes.size());
    EXPECT_EQ(pGeometry->m_iVertexCount, 6);
    EXPECT_EQ(pGeometry->m_iTriangleCount, 4);
    EXPECT_EQ(pGeometry->m_iTexCoordSetCount, 1);
    EXPECT_EQ(pGeometry->m_pPreLit[5].m_uRed, 255);
    ASSERT_NE(pGeometry->m_pMeshHeader, nullptr);
    EXPECT_EQ(pGeometry->m_pMeshHeader->m_uMeshCount, 1);
    EXPECT_EQ(pGeometry->m_pMeshHeader->m_uTotalIndexCount, 12u);
    // Written again: the same struct (the texture is not found here, so the
    // material list differs), then the mesh extension.
    const std::vector<std::uint8_t> vWritten = GeometryTestWrite(pGeometry);
    // The struct's size is read from its header, low byte first, and both 12-byte headers are
    // added. 216 is 16 of counts, 6 * 4 of colours, 6 * 8 of texture coordinates, 4 * 8 of
    // triangles, 24 for the target and 6 * 12 of vertices.
    const std::size_t uStructEnd = 24 + (std::size_t(vBytes[16]) | std::size_t(vBytes[17]) << 8);
    EXPECT_EQ(uStructEnd, 24u + 216u);
    ASSERT_GT(vWritten.size(), uStructEnd);
    // Compared from byte 12 on, because the outer header holds a chunk size that changes with the
    // material list.
    EXPECT_EQ(std::vector<std::uint8_t>(vWritten.begin() + 12, vWritten.begin() + std::ptrdiff_t(uStructEnd)),
              std::vector<std::uint8_t>(vBytes.begin() + 12, vBytes.begin() + std::ptrdiff_t(uStructEnd)));
    VoRovorive* pAgain = GeometryTestRead(vWritten);
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(GeometryTestWrite(pAgain), vWritten);
    GfxGeometryDestroy(pAgain);
    GfxGeometryDestroy(pGeometry);
}

TEST_F(GfxGeometryTest, MalformedChunksAreRefused)
{
    struct SCase
    {
        const char* m_pName;
        void (*m_pfnDamage)(oSGfxGeometryRecord&);
    };
    // Index 6 is the first past the sample's six vertices, 0 to 5. The 18 normal floats are three
    // for each of those vertices, so the amount fits and the absent flag is what must be refused.
    const SCase aCases[] = {
        {"vertex index past the vertices", [](oSGfxGeometryRecord& g) { g.m_vTriangles[2].m_au[1] = 6; }},
        {"material index outside the list", [](oSGfxGeometryRecord& g) { g.m_vTriangles[0].m_uMaterial = 1; }},
        {"nine texture-coordinate sets", [](oSGfxGeometryRecord& g) { g.m_uFormat = (g.m_uFormat & 0xFFFF) | (9u << 16); }},
        {"normals without flag 0x10", [](oSGfxGeometryRecord& g) { g.m_vTargets[0].m_vNormals.assign(18, 0.0f); }},
        {"vertices of a native geometry",
         [](oSGfxGeometryRecord& g) {
             // Strips what a native geometry has no arrays for, which leaves the vertices in the
             // target as the one thing to refuse. The count is set by hand because the list it
             // stands for is now empty.
             g.m_uFormat |= 0x01000000;
             g.m_vPreLit.clear();
             g.m_uFormat &= ~0x08u;
             g.m_vTexCoords.clear();
             g.m_vTriangles.clear();
             g.m_iTriangleCount = 4;
         }},
        {"triangles without vertices",
         [](oSGfxGeometryRecord& g) {
             g.m_iVertexCount = 0;
             g.m_vPreLit.clear();
             g.m_vTexCoords.clear();
             g.m_vTriangles.clear();
             // At 8 bytes a triangle this count asks for 0x80000000 bytes, which the chunk does
             // not hold; with zero vertices no index could be valid either.
             g.m_iTriangleCount = 0x10000000;
             g.m_vTargets[0].m_vVertices.clear();
         }},
        {"morph targets the bytes do not hold", [](oSGfxGeometryRecord& g) { g.m_iMorphTargetCount = 5000; }},
        {"negative triangle count", [](oSGfxGeometryRecord& g) { g.m_iTriangleCount = -4; }},
        {"too many vertices", [](oSGfxGeometryRecord& g) { g.m_iVertexCount = 70000; }},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSGfxGeometryRecord oRecord = oGfxSampleTwoQuads();
        rCase.m_pfnDamage(oRecord);
        GfxTakeError();
        EXPECT_EQ(GeometryTestRead(GeometryTestChunk(oRecord)), nullptr);
        EXPECT_NE(GfxTakeError().m_uCode, E_GFX_NOERROR);
    }
    // A longer struct is read and its tail skipped.
    oSGfxGeometryRecord oLong = oGfxSampleTwoQuads();
    oLong.m_uExtraStructBytes = 12;
    VoRovorive* pGeometry = GeometryTestRead(GeometryTestChunk(oLong));
    ASSERT_NE(pGeometry, nullptr);
    GfxGeometryDestroy(pGeometry);
    // Every truncation fails without a crash.
    const std::vector<std::uint8_t> vBytes = GeometryTestChunk(oGfxSampleTwoQuads());
    for (std::size_t uCut = 0; uCut < vBytes.size(); uCut += 3)
    {
        std::vector<std::uint8_t> vCut(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut));
        EXPECT_EQ(GeometryTestRead(vCut), nullptr) << uCut;
        GfxTakeError();
    }
}

namespace
{
// What a geometry extension's destructor does to the geometry being torn down.
enum class EGeometryTeardownAct
{
    Nothing,
    DropIt,
    TakeAReference,
    TakeAReferenceAndDropIt,
    CreateAnother,
    GiveItData,         // instance data, given by the destructor
    MaterialGivesItData, // instance data, given by its material's destructor
};
struct SGeometryTeardownProbe
{
    EGeometryTeardownAct m_eAct = EGeometryTeardownAct::Nothing;
    VoRovorive* m_pGeometry = nullptr;
    // What GfxGeometryAddRef answered during the teardown; the test expects null, as the count
    // must not be raised again.
    VoRovorive* m_pTaken = nullptr;
    VoRovorive* m_pOther = nullptr;
    int m_iDestructs = 0;
    int m_iMaterialDestructs = 0;
    int m_iGivenFrees = 0;
};
// Null between cases, which makes the registered destructors and the free callback do nothing.
SGeometryTeardownProbe* g_pGeometryTeardownProbe = nullptr;
constexpr std::uint32_t GeometryTeardownId = 0xF6;

void GeometryTeardownGivenFreed(GfxResEntry*)
{
    if (g_pGeometryTeardownProbe)
        ++g_pGeometryTeardownProbe->m_iGivenFrees;
}

// Ties the entry to the m_pInstanceData field inside the geometry, so an entry that outlived the
// geometry would refer to storage that is gone. The test therefore expects the teardown itself to
// free it.
void GeometryTeardownGive(VoRovorive* a_pGeometry)
{
    EXPECT_NE(GfxResArenaAlloc(&a_pGeometry->m_pInstanceData, &a_pGeometry->m_oLife, 0, 16, &GeometryTeardownGivenFreed),
              nullptr);
}

void* GeometryTeardownMaterialDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGeometryTeardownProbe* pProbe = g_pGeometryTeardownProbe;
    // The count goes up just for this act, since && stops before the increment in the others, and
    // the first material destroyed does the giving. The geometry's list holds the last reference
    // to it, so this runs within the geometry's teardown.
    if (pProbe && pProbe->m_eAct == EGeometryTeardownAct::MaterialGivesItData && !pProbe->m_iMaterialDestructs++)
        GeometryTeardownGive(pProbe->m_pGeometry);
    return a_pObject;
}

// Runs for every geometry, so others than the probed one are passed over, such as the one made by
// CreateAnother. The run is counted before the act; a nested or second run would raise the count
// to 2, which the test notices, but would not act again.
void* GeometryTeardownDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGeometryTeardownProbe* pProbe = g_pGeometryTeardownProbe;
    if (!pProbe || a_pObject != pProbe->m_pGeometry)
        return a_pObject;
    if (pProbe->m_iDestructs++)
        return a_pObject;
    VoRovorive* const pGeometry = pProbe->m_pGeometry;
    switch (pProbe->m_eAct)
    {
    case EGeometryTeardownAct::Nothing:
        break;
    case EGeometryTeardownAct::DropIt:
        // Must answer 1 without starting the teardown again, though it is called from inside it.
        EXPECT_EQ(GfxGeometryDestroy(pGeometry), 1);
        break;
    case EGeometryTeardownAct::TakeAReference:
        pProbe->m_pTaken = GfxGeometryAddRef(pGeometry);
        break;
    case EGeometryTeardownAct::TakeAReferenceAndDropIt:
        pProbe->m_pTaken = GfxGeometryAddRef(pGeometry);
        // As m_pTaken is expected to be null here, this also requires GfxGeometryDestroy to accept
        // null and answer 1.
        EXPECT_EQ(GfxGeometryDestroy(pProbe->m_pTaken), 1);
        break;
    case EGeometryTeardownAct::CreateAnother:
        pProbe->m_pOther = GfxGeometryCreate(2, 1, 0x02);
        break;
    case EGeometryTeardownAct::GiveItData:
        GeometryTeardownGive(pGeometry);
        break;
    case EGeometryTeardownAct::MaterialGivesItData:
        break;
    }
    return a_pObject;
}

// Passed to the engine as its attach step, so the extensions are registered before the test
// creates a geometry. The world library comes first, and a negative result from either
// registration makes the attach fail.
int GeometryTeardownAttach()
{
    return GfxWorldLibraryAttach()
                   && GfxGeometryRegisterExtension(4, GeometryTeardownId, nullptr, &GeometryTeardownDestruct, nullptr) >= 0
                   && GfxMaterialRegisterExtension(4, GeometryTeardownId, nullptr, &GeometryTeardownMaterialDestruct, nullptr) >= 0
               ? 1
               : 0;
}
} // namespace

// The extensions' destructors run on a geometry whose last reference went: a
// destructor that drops it starts no second destruction, one that takes a
// reference is refused (no reference outlives the geometry), and one that
// creates another geometry leaves that one whole. Each destructor runs once.
// Instance data given to it by a destructor (its own or its material's) goes
// with it: freed once, and an eviction afterwards touches nothing of it.
TEST(GfxGeometryTeardown, ExtensionDestructorsThatDropOrTakeTheGeometry)
{
    GfxStartedEngine oEngine(&GeometryTeardownAttach);
    ASSERT_TRUE(oEngine.Started());
    ASSERT_EQ(GfxResArenaSetSize(1 << 16), 1);
    struct SCase
    {
        const char* m_pName;
        EGeometryTeardownAct m_eAct;
        int m_iGiven = 0; // instance data the teardown is given
    };
    const SCase aCases[] = {
        {"nothing", EGeometryTeardownAct::Nothing},
        {"drop it", EGeometryTeardownAct::DropIt},
        {"take a reference", EGeometryTeardownAct::TakeAReference},
        {"take a reference and drop it", EGeometryTeardownAct::TakeAReferenceAndDropIt},
        {"create another", EGeometryTeardownAct::CreateAnother},
        {"give it instance data", EGeometryTeardownAct::GiveItData, 1},
        {"its material gives it instance data", EGeometryTeardownAct::MaterialGivesItData, 1},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        SGeometryTeardownProbe oProbe;
        oProbe.m_eAct = rCase.m_eAct;
        oProbe.m_pGeometry = GfxGeometryCreate(3, 1, 0x02);
        ASSERT_NE(oProbe.m_pGeometry, nullptr);
        GfxMaterial* const pMaterial = GfxMaterialCreate();
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_EQ(GfxMaterialListAppend(&oProbe.m_pGeometry->m_oMaterials, pMaterial), 0);
        GfxMaterialDestroy(pMaterial); // the geometry's list holds the one reference
        ASSERT_EQ(GfxGeometryAddRef(oProbe.m_pGeometry), oProbe.m_pGeometry);
        g_pGeometryTeardownProbe = &oProbe;
        EXPECT_EQ(GfxGeometryDestroy(oProbe.m_pGeometry), 1); // one reference left: nothing torn down
        EXPECT_EQ(oProbe.m_iDestructs, 0);
        EXPECT_EQ(GfxGeometryDestroy(oProbe.m_pGeometry), 1);
        EXPECT_EQ(oProbe.m_iDestructs, 1);
        EXPECT_EQ(oProbe.m_iGivenFrees, rCase.m_iGiven);
        oProbe.m_iGivenFrees = 0;
        // Shrinking the arena to nothing evicts whatever is still in it. With the counter back at
        // 0, an entry the teardown had left behind would show up as 1.
        EXPECT_EQ(GfxResArenaSetSize(0), 1);
        EXPECT_EQ(oProbe.m_iGivenFrees, 0);
        EXPECT_EQ(GfxResArenaSetSize(1 << 16), 1);
        // Unhooks the probe before pOther is destroyed and before oProbe leaves scope.
        g_pGeometryTeardownProbe = nullptr;
        EXPECT_EQ(oProbe.m_pTaken, nullptr);
        if (VoRovorive* pOther = oProbe.m_pOther)
        {
            EXPECT_EQ(pOther->m_iRefCount, 1);
            EXPECT_EQ(pOther->m_iVertexCount, 2);
            EXPECT_EQ(GfxGeometryDestroy(pOther), 1);
        }
        GfxTakeError();
    }
}
