/*
 * Builds geometries from small triangle lists and checks the index meshes that come out: grouping
 * by material, triangle strips, the stream form and its refusal of malformed entries. The helpers
 * at the top carry most tests: one makes the geometry, one runs a strip builder over it and copies
 * the indices out, and the rest bring strips and triangle lists to a common form so that they
 * compare as multisets. The strip builder is shared state that stays set until it is set again, so
 * it has to be chosen before each build. The last test pins the builders' exact output by digest,
 * while the others accept any strip that draws the right triangles.
 */
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxStrip.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace
{
// TearDown puts the default strip builder back, so a test that leaves its own builder installed
// does not change the next one. It also runs when the assertion in SetUp fails.
struct GfxMeshTest : ::testing::Test
{
    // Being a member, the engine outlives TearDown, so the builder is reset while the engine still
    // exists.
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    void TearDown() override { GfxMeshSetStripBuilder(nullptr, nullptr); }
};

using MeshTestTri = std::array<std::uint16_t, 3>;

// A geometry of the triangles, each naming material a_vMaterials[i] (an
// index into a_vList; -1 none).
VoRovorive* MeshTestGeometry(const std::vector<MeshTestTri>& a_vTriangles, const std::vector<int>& a_vMaterials,
                             const std::vector<GfxMaterial*>& a_vList, std::uint32_t a_uFlags = 0x02)
{
    // The vertex count is the largest index plus one: triangles {0, 1, 2} and {2, 1, 3} give 4.
    // The sum is done in int, so an index of 65535 would not wrap to 0.
    std::uint16_t uLargest = 0;
    for (const MeshTestTri& t : a_vTriangles)
        uLargest = std::max({uLargest, t[0], t[1], t[2]});
    // Bit 0x01 of the flags decides the kind of mesh built here: the default 0x02 gives triangle
    // lists, and callers that want strips pass 0x03.
    VoRovorive* pGeometry = GfxGeometryCreate(uLargest + 1, std::int32_t(a_vTriangles.size()), a_uFlags);
    // Appended in the order of a_vList, because the triangles name their material by its position
    // there.
    for (GfxMaterial* pMaterial : a_vList)
        GfxMaterialListAppend(&pGeometry->m_oMaterials, pMaterial);
    for (std::size_t i = 0; i < a_vTriangles.size(); ++i)
    {
        GfxTriangleSetVertexIndices(pGeometry, &pGeometry->m_pTriangles[i], a_vTriangles[i][0], a_vTriangles[i][1],
                                    a_vTriangles[i][2]);
        // 0xFFFF in the 16-bit index marks a triangle without a material. a_vMaterials needs an
        // entry for each triangle, as the access is unchecked.
        pGeometry->m_pTriangles[i].m_uMaterialIndex = a_vMaterials[i] < 0 ? 0xFFFF : std::uint16_t(a_vMaterials[i]);
    }
    return pGeometry;
}

// Copies the indices out, so the result stays valid after the geometry that owns the mesh is
// destroyed.
std::vector<std::uint16_t> MeshTestIndices(const GfxMesh& a_rMesh)
{
    return std::vector<std::uint16_t>(a_rMesh.m_puIndices, a_rMesh.m_puIndices + a_rMesh.m_uIndexCount);
}

// The triangles a strip draws (degenerate ones dropped), each turned to its
// drawn winding and rotated to start at its smallest index.
std::multiset<MeshTestTri> MeshTestStripTriangles(const std::vector<std::uint16_t>& a_vStrip)
{
    // A multiset, so that a triangle drawn twice does not compare equal to one drawn once. A strip
    // of fewer than three indices gives an empty set.
    std::multiset<MeshTestTri> sOut;
    for (std::size_t i = 2; i < a_vStrip.size(); ++i)
    {
        // In a strip every second triangle runs the other way, so the first two indices are
        // swapped at odd positions. Strip 0 1 2 3 gives {0, 1, 2} at i = 2 and {2, 1, 3} at i = 3.
        MeshTestTri t = (i % 2 == 0) ? MeshTestTri{a_vStrip[i - 2], a_vStrip[i - 1], a_vStrip[i]}
                                     : MeshTestTri{a_vStrip[i - 1], a_vStrip[i - 2], a_vStrip[i]};
        // Repeated indices come from the joins between strips. They still take up a position, so
        // skipping them leaves the parity of i untouched.
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
            continue;
        // Rotating keeps the cyclic order and with it the winding: {2, 1, 3} becomes {1, 3, 2},
        // while its mirror {1, 2, 3} stays different. Sorting would make the two equal.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        sOut.insert(t);
    }
    return sOut;
}

// Brings a triangle list to the form MeshTestStripTriangles gives, by the same rotation.
// Degenerate triangles are kept here, so one in the list would never match a strip.
std::multiset<MeshTestTri> MeshTestCanonical(const std::vector<MeshTestTri>& a_vTriangles)
{
    std::multiset<MeshTestTri> sOut;
    for (MeshTestTri t : a_vTriangles)
    {
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        sOut.insert(t);
    }
    return sOut;
}

// The triangles a strip draws (degenerate ones dropped), and a triangle
// list's, each as its sorted indices: the same whatever the winding.
std::multiset<MeshTestTri> MeshTestUnwound(const std::vector<std::uint16_t>& a_vStrip)
{
    std::multiset<MeshTestTri> sOut;
    for (std::size_t i = 2; i < a_vStrip.size(); ++i)
    {
        MeshTestTri t{a_vStrip[i - 2], a_vStrip[i - 1], a_vStrip[i]};
        std::sort(t.begin(), t.end());
        // After the sort equal indices are adjacent, so two comparisons find any repeat.
        if (t[0] != t[1] && t[1] != t[2])
            sOut.insert(t);
    }
    return sOut;
}
// Unlike the strip overload this one keeps degenerate triangles, so the expected list must hold
// only triangles with three different vertices.
std::multiset<MeshTestTri> MeshTestUnwound(const std::vector<MeshTestTri>& a_vTriangles)
{
    std::multiset<MeshTestTri> sOut;
    for (MeshTestTri t : a_vTriangles)
    {
        std::sort(t.begin(), t.end());
        sOut.insert(t);
    }
    return sOut;
}

// The one strip a builder makes of triangles of one material.
std::vector<std::uint16_t> MeshTestStrip(const std::vector<MeshTestTri>& a_vTriangles, GfxStripBuilderFn a_pfnBuilder = nullptr)
{
    // Returns an empty vector when the build fails, which callers can test for. The chosen builder
    // stays installed on return; a null one selects the default.
    GfxMaterial* pMaterial = GfxMaterialCreate();
    VoRovorive* pGeometry = MeshTestGeometry(a_vTriangles, std::vector<int>(a_vTriangles.size(), 0), {pMaterial}, 0x03);
    GfxMeshSetStripBuilder(a_pfnBuilder, nullptr);
    std::vector<std::uint16_t> vStrip;
    if (GfxGeometryBuildMeshes(pGeometry))
    {
        EXPECT_EQ(pGeometry->m_pMeshHeader->m_uFlags, GfxMeshTriStrip);
        EXPECT_EQ(pGeometry->m_pMeshHeader->m_uMeshCount, 1);
        // Copied before the geometry is destroyed below, since the mesh's indices go with it.
        vStrip = MeshTestIndices(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[0]);
    }
    // The geometry goes before the material, because its material list and meshes point to it.
    GfxGeometryDestroy(pGeometry);
    GfxMaterialDestroy(pMaterial);
    return vStrip;
}
} // namespace

TEST_F(GfxMeshTest, TriangleListsGroupByMaterialAndSortTransparentLast)
{
    GfxMaterial* pA = GfxMaterialCreate();
    GfxMaterial* pB = GfxMaterialCreate();
    // The materials alternate, so grouping has to gather triangles 0 and 2 under pA and 1 and 3
    // under pB, six indices each.
    VoRovorive* pGeometry = MeshTestGeometry({{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}}, {0, 1, 0, 1}, {pA, pB});
    ASSERT_TRUE(GfxGeometryBuildMeshes(pGeometry));
    GfxMeshHeader* pHeader = pGeometry->m_pMeshHeader;
    EXPECT_EQ(pHeader->m_uFlags, 0u);
    ASSERT_EQ(pHeader->m_uMeshCount, 2);
    EXPECT_EQ(pHeader->m_uTotalIndexCount, 12u);
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pHeader);
    EXPECT_EQ(pMeshes[0].m_pMaterial, pA);
    EXPECT_EQ(pMeshes[0].m_uIndexCount, 6u);
    EXPECT_EQ(pMeshes[1].m_uIndexCount, 6u);
    // Triangles keep their input order within a mesh: the second and then the fourth.
    EXPECT_EQ(MeshTestIndices(pMeshes[1]), (std::vector<std::uint16_t>{3, 4, 5, 9, 10, 11}));
    GfxGeometryDestroy(pGeometry);

    // Alpha 128 sorts after every opaque material, whatever its index.
    pA->m_oColour.m_uAlpha = 128;
    // Built anew because the order of the meshes is settled by the build. pA holds slot 0, so only
    // its alpha can put it behind pB.
    pGeometry = MeshTestGeometry({{0, 1, 2}, {3, 4, 5}}, {0, 1}, {pA, pB});
    ASSERT_TRUE(GfxGeometryBuildMeshes(pGeometry));
    EXPECT_EQ(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[0].m_pMaterial, pB);
    EXPECT_EQ(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[1].m_pMaterial, pA);
    GfxGeometryDestroy(pGeometry);
    GfxMaterialDestroy(pA);
    GfxMaterialDestroy(pB);
}

TEST_F(GfxMeshTest, TrianglesWithoutAMaterialGoToAMeshOfNone)
{
    GfxMaterial* pA = GfxMaterialCreate();
    // The first and third triangles share no vertex and are not adjacent in the list, yet both
    // have to land in the one mesh without a material.
    VoRovorive* pGeometry = MeshTestGeometry({{0, 1, 2}, {2, 1, 3}, {4, 5, 6}}, {-1, 0, -1}, {pA});
    ASSERT_TRUE(GfxGeometryBuildMeshes(pGeometry));
    ASSERT_EQ(pGeometry->m_pMeshHeader->m_uMeshCount, 2);
    GfxMesh* pMeshes = GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader);
    // The position of the mesh without a material is left open, so it is looked up by its null
    // pointer.
    const GfxMesh& rNone = pMeshes[0].m_pMaterial ? pMeshes[1] : pMeshes[0];
    EXPECT_EQ(rNone.m_pMaterial, nullptr);
    EXPECT_EQ(rNone.m_uIndexCount, 6u);
    // Written and read back, the mesh keeps no material.
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxGeometryStreamWrite(pGeometry, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    GfxReadStream oIn(vBytes);
    // The stream has to stand at the geometry chunk before GfxGeometryStreamRead is called.
    ASSERT_TRUE(GfxStreamFindChunk(oIn.Get(), GfxChunkGeometry, nullptr, nullptr));
    VoRovorive* pRead = GfxGeometryStreamRead(oIn.Get());
    ASSERT_NE(pRead, nullptr);
    GfxMesh* pReadMeshes = GfxMeshHeaderMeshes(pRead->m_pMeshHeader);
    // Compares only whether the first mesh has a material, not the pointers, together with its
    // indices. This also shows that the mesh order survives the round trip.
    EXPECT_EQ(pReadMeshes[0].m_pMaterial == nullptr, pMeshes[0].m_pMaterial == nullptr);
    EXPECT_EQ(MeshTestIndices(pReadMeshes[0]), MeshTestIndices(pMeshes[0]));
    GfxGeometryDestroy(pRead);
    GfxGeometryDestroy(pGeometry);
    GfxMaterialDestroy(pA);
}

TEST_F(GfxMeshTest, VertexSpreadingEmitsPassesOfDisjointTriangles)
{
    // The first pass takes {0, 1, 2}, skips {2, 3, 4} because vertex 2 is used, takes {5, 6, 7}
    // and skips {1, 5, 8}. The second pass takes the two skipped ones, which share no vertex with
    // each other. The mesh points into this vector, so the reordering shows up in it directly.
    std::vector<std::uint16_t> vIndices = {0, 1, 2, 2, 3, 4, 5, 6, 7, 1, 5, 8};
    GfxMesh oMesh{vIndices.data(), 12, nullptr};
    GfxMeshSpreadVertices(&oMesh);
    EXPECT_EQ(vIndices, (std::vector<std::uint16_t>{0, 1, 2, 5, 6, 7, 2, 3, 4, 1, 5, 8}));
}

TEST_F(GfxMeshTest, SerialNumbersCountAndWrap)
{
    // The counter's starting value is not assumed: the next number is compared with the first plus
    // one, cast to 16 bits so that it also holds at the wrap.
    const std::uint16_t uFirst = GfxMeshNextSerialNumber();
    EXPECT_EQ(GfxMeshNextSerialNumber(), std::uint16_t(uFirst + 1));
    // The condition itself draws the numbers, hence the empty body. At most 65536 calls reach
    // 0xFFFF, and the following one must give 0.
    while (GfxMeshNextSerialNumber() != 0xFFFF)
    {
    }
    EXPECT_EQ(GfxMeshNextSerialNumber(), 0);
    EXPECT_EQ(GfxMeshFlagsToPrimitive(0x01), 4);
    EXPECT_EQ(GfxMeshFlagsToPrimitive(0x00), 3);
    EXPECT_EQ(GfxMeshPrimitiveToFlags(1), 0x04u);
}

TEST_F(GfxMeshTest, MeshExtensionSizesAndMalformedEntries)
{
    // 2 meshes of 30 indices: 12 + 16 + 120 bytes; native: 28.
    std::vector<std::uint8_t> vStorage(sizeof(GfxMeshHeader) + 2 * sizeof(GfxMesh));
    // The meshes behind the header stay zeroed, so the size can only come from the header's own
    // counts. Each index takes four bytes in the stream form (30 * 4 = 120), and the native form
    // leaves the indices out.
    auto* pHeader = reinterpret_cast<GfxMeshHeader*>(vStorage.data());
    *pHeader = GfxMeshHeader{0, 2, 1, 30, 0};
    EXPECT_EQ(GfxMeshExtensionSize(pHeader, false), 148);
    EXPECT_EQ(GfxMeshExtensionSize(pHeader, true), 28);

    // Puts the entry as the sole extension of a sample geometry, writes that as a chunk and reads
    // it back. The result is null when the reader refuses it; otherwise the caller has to destroy
    // it.
    const auto Read = [](const std::vector<std::uint8_t>& a_vEntry) {
        oSGfxGeometryRecord oRecord = oGfxSampleTwoQuads();
        oRecord.m_vExtensions = {{GfxMeshExtensionId, a_vEntry}};
        oCGfxChunkBuilder oOut;
        oGfxWriteGeometryChunk(oOut, oRecord);
        GfxReadStream oIn(oOut.Bytes());
        VoRovorive* pGeometry = nullptr;
        if (GfxStreamFindChunk(oIn.Get(), GfxChunkGeometry, nullptr, nullptr))
            pGeometry = GfxGeometryStreamRead(oIn.Get());
        // Takes the error a refused entry recorded, since the first error stays until it is read
        // and would otherwise reach later checks.
        GfxTakeError();
        return pGeometry;
    };
    // A sound entry is taken as the geometry's meshes.
    VoRovorive* pGeometry = Read(oGfxMeshExtension(0, {{0, {0, 1, 4, 0, 4, 3}}, {0xFFFFFFFFu, {1, 2, 5}}}));
    ASSERT_NE(pGeometry, nullptr);
    ASSERT_EQ(pGeometry->m_pMeshHeader->m_uMeshCount, 2);
    // The first record names slot 0 of the geometry's list, while the 0xFFFFFFFF of the second
    // reads back as no material.
    EXPECT_EQ(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[0].m_pMaterial, pGeometry->m_oMaterials.m_ppMaterials[0]);
    EXPECT_EQ(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[1].m_pMaterial, nullptr);
    EXPECT_EQ(MeshTestIndices(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[1]), (std::vector<std::uint16_t>{1, 2, 5}));
    GfxGeometryDestroy(pGeometry);
    // Each entry breaks one rule, and the whole geometry has to be refused rather than read
    // without its meshes. The limits lie next to the sound entry above: vertex 5 and material 0
    // pass there, vertex 6 and material 1 fail here.
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vEntry;
    };
    // 65536 empty meshes: the count does not fit the header's 16 bits.
    const std::vector<oSGfxMeshRecord> vManyMeshes(65536, oSGfxMeshRecord{0, {}});
    // A total the meshes do not add up to, in an entry long enough for it.
    std::vector<std::uint8_t> vPadded = oGfxMeshExtension(0, {{0, {0, 1, 2}}}, false, ~0u, 6);
    // The total claims 6 indices where the mesh has 3. Twelve more bytes make room for the other
    // three at four bytes each, so a check of the length alone would let the entry through.
    vPadded.resize(vPadded.size() + 12, 0);
    const SCase aCases[] = {
        {"mesh count above 65535", oGfxMeshExtension(0, vManyMeshes)},
        {"mesh count above the entry", oGfxMeshExtension(0, {{0, {0, 1, 2}}}, false, 70000)},
        {"total above the meshes", vPadded},
        {"total larger than the meshes", oGfxMeshExtension(0, {{0, {0, 1, 2}}}, false, ~0u, 6)},
        {"total smaller than the meshes", oGfxMeshExtension(0, {{0, {0, 1, 2}}, {0, {3, 4, 5}}}, false, ~0u, 3)},
        {"index past the vertices", oGfxMeshExtension(0, {{0, {0, 1, 6}}})},
        {"material outside the list", oGfxMeshExtension(0, {{1, {0, 1, 2}}})},
        {"index count past the entry", oGfxMeshExtension(0, {oSGfxMeshRecord{0, {0, 1, 2}, 3000}}, false, ~0u, 3000)},
        {"short entry", std::vector<std::uint8_t>(8, 0)},
    };
    for (const SCase& rCase : aCases)
        EXPECT_EQ(Read(rCase.m_vEntry), nullptr) << rCase.m_pName;
}

TEST_F(GfxMeshTest, StripsOfNeighboursIsolatedTrianglesAndJoins)
{
    // Opposite directions on the shared edge: one strip of four indices.
    const std::vector<std::uint16_t> vPair = MeshTestStrip({{0, 1, 2}, {2, 1, 3}});
    // {0, 1, 2} runs along the shared edge from 1 to 2 and {2, 1, 3} from 2 to 1, so the second
    // triangle adds a single index, as in 0 1 2 3.
    EXPECT_EQ(vPair.size(), 4u);
    EXPECT_EQ(MeshTestStripTriangles(vPair), MeshTestCanonical({{0, 1, 2}, {2, 1, 3}}));
    // An isolated triangle keeps its own order.
    EXPECT_EQ(MeshTestStrip({{4, 2, 9}}), (std::vector<std::uint16_t>{4, 2, 9}));
    // The same direction on the shared edge: no neighbours, two strips bridged.
    const std::vector<std::uint16_t> vSame = MeshTestStrip({{0, 1, 2}, {1, 2, 3}});
    EXPECT_EQ(MeshTestStripTriangles(vSame), MeshTestCanonical({{0, 1, 2}, {1, 2, 3}}));
    // Two separate strips take 3 + 3 indices, so anything above 6 shows that bridging indices were
    // added.
    EXPECT_GT(vSame.size(), 6u);
    // Joining an odd strip to one that starts elsewhere: three bridging
    // indices keeping the winding, two without.
    const std::vector<MeshTestTri> vApart = {{0, 1, 2}, {5, 6, 7}};
    const std::vector<std::uint16_t> vWinding = MeshTestStrip(vApart);
    // With three bridging indices the second strip starts at position 6, an even one, and keeps
    // its winding.
    EXPECT_EQ(vWinding.size(), 3u + 3u + 3u);
    EXPECT_EQ(MeshTestStripTriangles(vWinding), MeshTestCanonical(vApart));
    const std::vector<std::uint16_t> vLoose = MeshTestStrip(vApart, &GfxStripBuildNoTrialsNoWinding);
    // With two it starts at position 5, where the winding flips, so only the length is checked
    // here.
    EXPECT_EQ(vLoose.size(), 3u + 2u + 3u);
}

TEST_F(GfxMeshTest, EveryBuilderDrawsEachTriangleOnceWithItsWinding)
{
    // A grid of 4 x 3 quads, two triangles each, wound alike.
    std::vector<MeshTestTri> vGrid;
    for (std::uint16_t y = 0; y < 3; ++y)
        for (std::uint16_t x = 0; x < 4; ++x)
        {
            // Five vertices make a row, so the quad at x = 1, y = 1 has corners 6, 7, 11 and 12.
            // Its two triangles run along the diagonal in opposite directions, which makes them
            // neighbours for a strip.
            const std::uint16_t a = std::uint16_t(y * 5 + x), b = std::uint16_t(a + 1), c = std::uint16_t(a + 5), d = std::uint16_t(c + 1);
            vGrid.push_back({a, b, d});
            vGrid.push_back({a, d, c});
        }
    struct SCase
    {
        const char* m_pName;
        GfxStripBuilderFn m_pfnBuilder;
        // Set for builders that must keep the winding; the others are held only to drawing the
        // right triangles.
        bool m_bWinding;
    };
    const SCase aCases[] = {
        {"default", nullptr, true},
        {"trials, winding", &GfxStripBuildTrialsWinding, true},
        {"trials", &GfxStripBuildTrialsNoWinding, false},
        {"no trials", &GfxStripBuildNoTrialsNoWinding, false},
        {"exhaustive, winding", &GfxStripBuildExhaustiveWinding, true},
        {"exhaustive", &GfxStripBuildExhaustiveNoWinding, false},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        const std::vector<std::uint16_t> vStrip = MeshTestStrip(vGrid, rCase.m_pfnBuilder);
        // An empty strip means that the build failed, so the comparisons below would say nothing
        // useful.
        ASSERT_FALSE(vStrip.empty());
        if (rCase.m_bWinding)
        {
            EXPECT_EQ(MeshTestStripTriangles(vStrip), MeshTestCanonical(vGrid));
        }
        // Each triangle once, whatever the winding.
        EXPECT_EQ(MeshTestUnwound(vStrip), MeshTestUnwound(vGrid));
    }
    // A strip of four triangles: two quads side by side make one run of six indices.
    const std::vector<std::uint16_t> vFour = MeshTestStrip({{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}});
    // n triangles in one run need n + 2 indices, so 6 proves there is no join. The strip 3 0 4 1 5
    // 2 is one such run with every winding kept.
    EXPECT_EQ(vFour.size(), 6u);
    EXPECT_EQ(MeshTestStripTriangles(vFour), MeshTestCanonical({{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}}));
}

TEST_F(GfxMeshTest, TrivialBuilderMakesOneStripPerTriangle)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    VoRovorive* pGeometry = MeshTestGeometry({{0, 1, 2}, {2, 1, 3}}, {0, 0}, {pMaterial}, 0x03);
    GfxMeshSetStripBuilder(&GfxStripBuildTrivial, nullptr);
    GfxStripBuilderFn pfnBuilder = nullptr;
    GfxMeshGetStripBuilder(&pfnBuilder, nullptr);
    EXPECT_EQ(pfnBuilder, &GfxStripBuildTrivial);
    ASSERT_TRUE(GfxGeometryBuildMeshes(pGeometry));
    // The two triangles share a material and an edge, yet each gets a mesh of its own with its
    // indices in their given order.
    EXPECT_EQ(pGeometry->m_pMeshHeader->m_uMeshCount, 2);
    EXPECT_EQ(pGeometry->m_pMeshHeader->m_uSerialNumber, 0);
    EXPECT_EQ(MeshTestIndices(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[1]), (std::vector<std::uint16_t>{2, 1, 3}));
    GfxGeometryDestroy(pGeometry);
    GfxMaterialDestroy(pMaterial);
    GfxMeshSetStripBuilder(nullptr, nullptr);
    GfxMeshGetStripBuilder(&pfnBuilder, nullptr);
    // After a reset to null the getter answers the default builder's address, not null.
    EXPECT_EQ(pfnBuilder, &GfxStripBuildDefault);
}

TEST_F(GfxMeshTest, MethodDrivenStripsKeepTheContract)
{
    std::vector<MeshTestTri> vGrid;
    for (std::uint16_t y = 0; y < 3; ++y)
        for (std::uint16_t x = 0; x < 4; ++x)
        {
            const std::uint16_t a = std::uint16_t(y * 5 + x), b = std::uint16_t(a + 1), c = std::uint16_t(a + 5), d = std::uint16_t(c + 1);
            vGrid.push_back({a, b, d});
            vGrid.push_back({a, d, c});
        }
    // Declared outside the loop because the case table keeps its address.
    GfxStripTunnelData oTunnel{1.0f, 4, nullptr, nullptr};
    struct SCase
    {
        const char* m_pName;
        GfxStripMethodFn m_pfnMethod;
        void* m_pData;
        std::int32_t m_iIgnoreWinding;
    };
    const SCase aCases[] = {
        {"no method: one strip per triangle, joined", nullptr, nullptr, 0},
        {"greedy marker", &GfxStripMethodGreedy, nullptr, 0},
        {"greedy marker, winding ignored", &GfxStripMethodGreedy, nullptr, 1},
        {"tunnelling improver", &GfxStripMethodTunnel, &oTunnel, 0},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // The builder is handed a pointer to this, so it has to stay alive until the meshes are
        // built.
        GfxStripMethodData oData{rCase.m_iIgnoreWinding, rCase.m_pfnMethod, rCase.m_pData};
        GfxMaterial* pMaterial = GfxMaterialCreate();
        std::vector<MeshTestTri> vInput = vGrid;
        // The expected sets below are made from vGrid, without this triangle, so the builder has
        // to drop it and not draw it as a sliver.
        vInput.push_back({3, 3, 7}); // three vertices, two alike: left out
        VoRovorive* pGeometry = MeshTestGeometry(vInput, std::vector<int>(vInput.size(), 0), {pMaterial}, 0x03);
        GfxMeshSetStripBuilder(&GfxStripBuildMethod, &oData);
        ASSERT_TRUE(GfxGeometryBuildMeshes(pGeometry));
        ASSERT_EQ(pGeometry->m_pMeshHeader->m_uMeshCount, 1);
        // The number is 0 for each case, so these builds do not take successive serial numbers.
        EXPECT_EQ(pGeometry->m_pMeshHeader->m_uSerialNumber, 0);
        const std::vector<std::uint16_t> vStrip = MeshTestIndices(GfxMeshHeaderMeshes(pGeometry->m_pMeshHeader)[0]);
        EXPECT_EQ(pGeometry->m_pMeshHeader->m_uTotalIndexCount, vStrip.size());
        if (!rCase.m_iIgnoreWinding)
        {
            EXPECT_EQ(MeshTestStripTriangles(vStrip), MeshTestCanonical(vGrid));
        }
        EXPECT_EQ(MeshTestUnwound(vStrip), MeshTestUnwound(vGrid));
        // The greedy marker joins the grid into long runs: far fewer indices than a strip per triangle.
        if (rCase.m_pfnMethod)
        {
            // The 24 triangles of the grid would need 72 indices as separate strips, before any
            // join is counted.
            EXPECT_LT(vStrip.size(), 3 * vGrid.size());
        }
        GfxGeometryDestroy(pGeometry);
        GfxMaterialDestroy(pMaterial);
    }
}

namespace
{
// FNV-1a over every mesh of a header: index count, material slot, indices.
std::uint64_t MeshTestDigest(GfxMeshHeader* a_pHeader, const std::vector<GfxMaterial*>& a_vMaterials)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto fnAdd = [&h](std::uint32_t u) {
        // The bytes are taken by shifting, lowest first, so the digest does not depend on the
        // machine's byte order.
        for (int i = 0; i < 4; ++i)
        {
            h ^= (u >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    fnAdd(a_pHeader->m_uMeshCount);
    for (std::uint32_t m = 0; m < a_pHeader->m_uMeshCount; ++m)
    {
        const GfxMesh& r = GfxMeshHeaderMeshes(a_pHeader)[m];
        // The count goes in before the indices, so that the same indices split differently between
        // meshes give another digest.
        fnAdd(r.m_uIndexCount);
        // Uses the material's position in the list because its address differs from run to run. A
        // material that is not listed, null included, gives the list's size.
        fnAdd(std::uint32_t(std::find(a_vMaterials.begin(), a_vMaterials.end(), r.m_pMaterial) - a_vMaterials.begin()));
        for (std::uint32_t i = 0; i < r.m_uIndexCount; ++i)
            fnAdd(r.m_puIndices[i]);
    }
    return h;
}
} // namespace

// The builders' output, index for index, on meshes that reach every path of
// the edge matching (small and large groups of edges per vertex, a sparse
// vertex range, non-manifold and repeated edges, edges from a vertex to
// itself) and of the material sort (three materials, one transparent, or
// one material). The
// digests were taken from the builders before their adjacency was built by
// sorting edges instead of hashing them: the strips must stay the same.
TEST_F(GfxMeshTest, StripsStayIndexForIndexTheSame)
{
    // A fixed seed and plain 32-bit arithmetic that wraps give the same meshes on every run. Each
    // draw advances the seed, so adding, removing or reordering a draw changes all later input and
    // the digests with it.
    std::uint32_t uSeed = 7;
    const auto fnNext = [&uSeed](std::uint32_t a_uRange) {
        uSeed = uSeed * 1664525u + 1013904223u;
        // Drops the low eight bits, which repeat soonest in such a generator. The result lies in 0
        // to a_uRange - 1, and a_uRange must not be 0.
        return (uSeed >> 8) % a_uRange;
    };
    std::vector<std::vector<MeshTestTri>> vMeshes(4);
    // A 60 x 40 grid, diagonals and windings mixed, with a fan of 40 around vertex 0.
    for (std::uint16_t y = 0; y < 40; ++y)
        for (std::uint16_t x = 0; x < 60; ++x)
        {
            // 60 quads need 61 vertices a row. The grid ends at vertex 2500 and the fan below
            // starts at 3000, which leaves a gap in the vertices used.
            const std::uint16_t a = std::uint16_t(y * 61 + x), b = std::uint16_t(a + 1), c = std::uint16_t(a + 61),
                                d = std::uint16_t(c + 1);
            // Drawn before the diagonal is chosen, so each quad takes two draws whichever branch
            // follows. About one quad in five gets a triangle wound against its neighbour.
            const bool bFlip = fnNext(5) == 0;
            if (fnNext(2))
            {
                vMeshes[0].push_back(bFlip ? MeshTestTri{a, d, b} : MeshTestTri{a, b, d});
                vMeshes[0].push_back({a, d, c});
            }
            else
            {
                vMeshes[0].push_back({a, b, c});
                vMeshes[0].push_back(bFlip ? MeshTestTri{b, c, d} : MeshTestTri{b, d, c});
            }
        }
    for (std::uint16_t i = 0; i < 40; ++i)
        vMeshes[0].push_back({0, std::uint16_t(3000 + i), std::uint16_t(3001 + i)});
    // 3,000 triangles over 200 vertices: shared, repeated and degenerate edges.
    for (int i = 0; i < 3000; ++i)
        vMeshes[1].push_back({std::uint16_t(fnNext(200)), std::uint16_t(fnNext(200)), std::uint16_t(fnNext(200))});
    // 200 triangles over the whole vertex range, half of them twice the other way.
    for (int i = 0; i < 100; ++i)
    {
        // Braces evaluate their elements from left to right, so the three draws have a fixed
        // order; as arguments of an ordinary function call they would not. The largest index is
        // 65534.
        const MeshTestTri t{std::uint16_t(fnNext(65535)), std::uint16_t(fnNext(65535)), std::uint16_t(fnNext(65535))};
        vMeshes[2].push_back(t);
        // Swapping two corners reverses all three edges, so each triangle has its own mirror as a
        // possible neighbour on every side.
        vMeshes[2].push_back({t[0], t[2], t[1]});
    }
    // A small strip-like mesh with a self edge.
    for (std::uint16_t i = 0; i < 30; ++i)
        vMeshes[3].push_back(i % 2 ? MeshTestTri{i, std::uint16_t(i + 2), std::uint16_t(i + 1)} : MeshTestTri{i, std::uint16_t(i + 1), std::uint16_t(i + 2)});
    // Both triangles contain an edge from vertex 5 to itself as well as 5 to 6 in both directions,
    // so a triangle can match its own edges.
    vMeshes[3].push_back({5, 5, 6});
    vMeshes[3].push_back({6, 5, 5});

    std::vector<GfxMaterial*> vMaterials = {GfxMaterialCreate(), GfxMaterialCreate(), GfxMaterialCreate()};
    vMaterials[2]->m_oColour.m_uAlpha = 128;
    GfxStripMethodData oGreedy{0, &GfxStripMethodGreedy, nullptr};
    struct SBuilder
    {
        const char* m_pName;
        GfxStripBuilderFn m_pfnBuilder;
        void* m_pData;
        // False for the exhaustive builders, which are kept off the first two meshes with their
        // 4840 and 3000 triangles.
        bool m_bLarge; // also on the two large meshes
    };
    const SBuilder aBuilders[] = {
        {"default", nullptr, nullptr, true},
        {"trials, winding", &GfxStripBuildTrialsWinding, nullptr, true},
        {"trials", &GfxStripBuildTrialsNoWinding, nullptr, true},
        {"no trials", &GfxStripBuildNoTrialsNoWinding, nullptr, true},
        {"exhaustive, winding", &GfxStripBuildExhaustiveWinding, nullptr, false},
        {"exhaustive", &GfxStripBuildExhaustiveNoWinding, nullptr, false},
        {"greedy method", &GfxStripBuildMethod, &oGreedy, true},
    };
    std::vector<std::uint64_t> vDigests;
    // The first four rounds spread the triangles over three materials and the last four give them
    // all material 1. Each half yields 5 + 5 + 7 + 7 = 24 digests, 48 in all.
    for (std::size_t u = 0; u < 2 * vMeshes.size(); ++u)
    {
        // Each mesh with three materials, then with one.
        const std::size_t m = u % vMeshes.size();
        // Chosen once per round, ahead of the builder loop, so every builder works on the same
        // material assignment.
        std::vector<int> vSlots(vMeshes[m].size());
        for (int& r : vSlots)
            r = u < vMeshes.size() ? int(fnNext(7) % 3) : 1;
        for (const SBuilder& rBuilder : aBuilders)
        {
            // No number is drawn past this point, so skipping a builder leaves the later meshes as
            // they are.
            if (m < 2 && !rBuilder.m_bLarge)
                continue;
            VoRovorive* pGeometry = MeshTestGeometry(vMeshes[m], vSlots, vMaterials, 0x03);
            GfxMeshSetStripBuilder(rBuilder.m_pfnBuilder, rBuilder.m_pData);
            ASSERT_NE(nullptr, GfxGeometryBuildMeshes(pGeometry)) << m << " " << rBuilder.m_pName;
            // Taken before the geometry is destroyed, as the digest reads the meshes through its
            // header.
            vDigests.push_back(MeshTestDigest(pGeometry->m_pMeshHeader, vMaterials));
            GfxGeometryDestroy(pGeometry);
        }
    }
    for (GfxMaterial* p : vMaterials)
        GfxMaterialDestroy(p);
    // The order is round by round and, within a round, that of aBuilders without the skipped ones.
    // A new builder or mesh therefore needs its digests inserted at the matching places, not
    // appended.
    const std::vector<std::uint64_t> vExpected = {
        13358893467276725961ull, 3775995275156467865ull, 13702708990197686813ull,
        14644156186120748764ull, 17758555765423310963ull, 8994244061094080968ull,
        8943423909382379713ull, 2068532163632183577ull, 13986406823532635077ull,
        2505106443651855838ull, 6404569140668364377ull, 6404569140668364377ull,
        15914478385053219201ull, 15914478385053219201ull, 4112864015389621618ull,
        5469595909865489906ull, 4999597862202253442ull, 8217830184184674154ull,
        12391104265080487638ull, 1705759648170104144ull, 16693714032469057299ull,
        11291492911406850430ull, 15863406394553251695ull, 6356431624479865779ull,
        15404359355161815911ull, 15171136670380138098ull, 2283957293692714414ull,
        5761945424074623611ull, 2720392090982066907ull, 4320907535371909195ull,
        9483803626850759471ull, 4297180378884273186ull, 1195215696330691383ull,
        13666889344208350265ull, 744328222936582847ull, 744328222936582847ull,
        744328222936582847ull, 744328222936582847ull, 16408513034196024053ull,
        16408513034196024053ull, 4658938442037976823ull, 7968757420141637753ull,
        8486115731915302915ull, 8486115731915302915ull, 4552233511236774878ull,
        8486115731915302915ull, 8486115731915302915ull, 17876164438639380179ull,
    };
    // Comparing whole vectors checks the number of digests too, so a build that was skipped or
    // added shows up here.
    EXPECT_EQ(vExpected, vDigests);
}
