// The graphics library's model reading and strip building beside established
// peers. A grid of 125 x 200 quads (50,000 triangles, 25,326 vertices with
// normals and one texture-coordinate set) is read from memory as a model
// chunk with its meshes stored (the library's reader: frame list, geometry
// list, geometry with its mesh extension, atomic), and the same mesh as
// binary little-endian PLY by Assimp (no post-processing). Default strips of
// the grid's triangles (the library's bucket walker, joined into one strip
// per material) beside meshoptimizer's stripify with degenerate joins; both
// report the strip length in indices.
// pair: BM_GfxModelRead50k | BM_AssimpPlyRead50k | <= 0.5
// pair: BM_GfxStripDefault50k | BM_MeshoptStripify50k | <= 3 -- 1.9x on one run: matching the triangles' shared edges (GfxStripMatchEdges 36%), then building and extending the strips (GfxStripBuild 26%, Extend 20%)
// pair: BM_GfxStripDefault50k | BM_MeshoptStripify50k | report | metric=strip_indices -- strip lengths in indices
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMesh.h"
#include "Legacy/Graphics/World/GfxStrip.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <meshoptimizer.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// 126 x 201 = 25,326 vertices, which still fit the 16-bit indices of the library's triangles. A
// grid of more than 65,536 vertices would have its indices cut off in GfxBenchGeometry.
constexpr std::uint16_t GfxBenchColumns = 125;
constexpr std::uint16_t GfxBenchRows = 200;

bool GfxModelBenchStart()
{
    static int s_iWindow = 0;
    // Runs once and keeps its result, so a failed start is not retried. The world library is
    // attached between the init and the open.
    static const bool s_bStarted =
        GfxEngineInit(nullptr) && GfxWorldLibraryAttach() && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
    return s_bStarted;
}

// The one source of the mesh for all four benchmarks. The eight floats of a vertex lie in the
// order of the PLY header's properties, so the PLY writer can copy the array as it is.
struct SGfxBenchGrid
{
    std::vector<float> m_vVertices; // x y z nx ny nz u v
    std::vector<std::uint32_t> m_vIndices;
    std::uint32_t m_uVertexCount = 0;
};

// Builds the grid on the first call and returns the same object afterwards, so references to it
// stay valid for the whole run.
const SGfxBenchGrid& GfxBenchGrid()
{
    static const SGfxBenchGrid s_oGrid = [] {
        SGfxBenchGrid g;
        const std::uint32_t uW = GfxBenchColumns + 1;
        // The limits are inclusive because a row of 125 quads needs 126 vertices, and 200 rows of
        // quads need 201 rows of them.
        for (std::uint32_t y = 0; y <= GfxBenchRows; ++y)
            for (std::uint32_t x = 0; x < uW; ++x)
                g.m_vVertices.insert(g.m_vVertices.end(), {float(x), float(y), 0.0f, 0.0f, 0.0f, 1.0f, float(x) / GfxBenchColumns,
                                                           float(y) / GfxBenchRows});
        g.m_uVertexCount = uW * (GfxBenchRows + 1);
        for (std::uint32_t y = 0; y < GfxBenchRows; ++y)
            for (std::uint32_t x = 0; x < GfxBenchColumns; ++x)
            {
                // The quad's corners: a and b on one row, c and d above them on the next. The
                // first quad has 0, 1, 126 and 127 and gives the triangles 0 1 127 and 0 127 126,
                // both counter-clockwise seen from +z, the side the normals point to.
                const std::uint32_t a = y * uW + x, b = a + 1, c = a + uW, d = c + 1;
                g.m_vIndices.insert(g.m_vIndices.end(), {a, b, d, a, d, c});
            }
        return g;
    }();
    return s_oGrid;
}

// The grid as a library geometry with one material.
VoRovorive* GfxBenchGeometry(std::uint32_t a_uFlags)
{
    const SGfxBenchGrid& g = GfxBenchGrid();
    const std::int32_t iTriangles = std::int32_t(g.m_vIndices.size() / 3);
    VoRovorive* pGeometry = GfxGeometryCreate(std::int32_t(g.m_uVertexCount), iTriangles, a_uFlags);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    GfxMaterialListAppend(&pGeometry->m_oMaterials, pMaterial);
    GfxMaterialDestroy(pMaterial);
    for (std::uint32_t v = 0; v < g.m_uVertexCount; ++v)
    {
        // Eight floats a vertex: three of position, three of normal, two of texture coordinates.
        const float* f = &g.m_vVertices[8 * std::size_t(v)];
        pGeometry->m_pMorphTargets[0].m_pVertices[v] = {f[0], f[1], f[2]};
        pGeometry->m_pMorphTargets[0].m_pNormals[v] = {f[3], f[4], f[5]};
        pGeometry->m_apTexCoords[0][v] = {f[6], f[7]};
    }
    for (std::int32_t t = 0; t < iTriangles; ++t)
    {
        const std::uint32_t* i = &g.m_vIndices[3 * std::size_t(t)];
        // The narrowing loses nothing, as the highest index is 25,325.
        pGeometry->m_pTriangles[t] = GfxTriangle{{std::uint16_t(i[0]), std::uint16_t(i[1]), std::uint16_t(i[2])}, 0};
    }
    // Has to follow the vertex loop, since the sphere is computed from the positions written
    // there.
    GfxMorphTargetCalcBoundingSphere(&pGeometry->m_pMorphTargets[0], &pGeometry->m_pMorphTargets[0].m_oSphere);
    return pGeometry;
}

// Builds a model around the grid, writes it to a memory stream and keeps the bytes. The library
// must have been started before the first call. If the atomic refuses the geometry the result is
// empty, and stays so for the run.
const std::vector<std::uint8_t>& GfxBenchModelBytes()
{
    static const std::vector<std::uint8_t> s_vBytes = [] {
        VoRovorive* pGeometry = GfxBenchGeometry(0x16);
        // The meshes have to exist before the model is written for the chunk to contain them.
        GfxGeometryBuildMeshes(pGeometry);
        GfxModel* pModel = GfxModelCreate();
        GfxFrame* pFrame = GfxFrameCreate();
        GfxModelSetFrame(pModel, pFrame);
        GfxAtomic* pAtomic = GfxAtomicCreate();
        if (!GfxAtomicSetGeometry(pAtomic, pGeometry))
        {
            GfxAtomicDestroy(pAtomic); // a new atomic: refused, not destroyed
            GfxGeometryDestroy(pGeometry);
            GfxModelDestroy(pModel);
            return std::vector<std::uint8_t>{};
        }
        // Gives up this function's own hold; the geometry is still needed by the write below,
        // which reaches it through the model's atomic.
        GfxGeometryDestroy(pGeometry);
        GfxAtomicSetFrame(pAtomic, pFrame);
        GfxModelAddAtomic(pModel, pAtomic);
        // No memory is passed for writing: the stream makes its own buffer and hands it over when
        // it is closed.
        GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessWrite, nullptr);
        GfxModelStreamWrite(pModel, pStream);
        GfxStreamMemory oOut{nullptr, 0};
        // Only the close fills in the buffer and its length. The bytes are then copied out before
        // the buffer, now the caller's, goes back through GfxFree.
        GfxStreamClose(pStream, &oOut);
        std::vector<std::uint8_t> vBytes(oOut.m_pBuffer, oOut.m_pBuffer + oOut.m_uLength);
        GfxFree(oOut.m_pBuffer);
        GfxModelDestroy(pModel);
        return vBytes;
    }();
    return s_vBytes;
}

// Writes the same grid as a PLY file in memory, once. The body is 25,326 vertices of 32 bytes and
// 50,000 faces of 13.
const std::vector<std::uint8_t>& GfxBenchPlyBytes()
{
    static const std::vector<std::uint8_t> s_vBytes = [] {
        const SGfxBenchGrid& g = GfxBenchGrid();
        // The property order must match the float order in SGfxBenchGrid, and the two counts must
        // match what is appended below, as a binary body has no separators.
        const std::string sHeader = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(g.m_uVertexCount)
                                    + "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty "
                                      "float ny\nproperty float nz\nproperty float s\nproperty float t\nelement face "
                                    + std::to_string(g.m_vIndices.size() / 3) + "\nproperty list uchar int vertex_indices\nend_header\n";
        std::vector<std::uint8_t> vBytes(sHeader.begin(), sHeader.end());
        // Copied as raw memory, which agrees with the header's little-endian format on a
        // little-endian machine.
        const auto* pVertices = reinterpret_cast<const std::uint8_t*>(g.m_vVertices.data());
        vBytes.insert(vBytes.end(), pVertices, pVertices + sizeof(float) * g.m_vVertices.size());
        for (std::size_t t = 0; t < g.m_vIndices.size(); t += 3)
        {
            // Each face is a count byte followed by three 32-bit indices, the "list uchar int" of
            // the header.
            vBytes.push_back(3);
            const auto* p = reinterpret_cast<const std::uint8_t*>(&g.m_vIndices[t]);
            vBytes.insert(vBytes.end(), p, p + 12);
        }
        return vBytes;
    }();
    return s_vBytes;
}

void BM_GfxModelRead50k(benchmark::State& a_rState)
{
    if (!GfxModelBenchStart())
    {
        a_rState.SkipWithError("library did not start");
        return;
    }
    // A copy of its own, because the stream's memory block takes a pointer to writable bytes.
    std::vector<std::uint8_t> vBytes = GfxBenchModelBytes();
    for (auto _ : a_rState)
    {
        GfxStreamMemory oMemory{vBytes.data(), std::uint32_t(vBytes.size())};
        GfxStream* pStream = GfxStreamOpen(GfxStreamTypeMemory, GfxStreamAccessRead, &oMemory);
        // The read starts only once the search has found the model chunk; a missing chunk and a
        // failed read both end as null.
        GfxModel* pModel = GfxStreamFindChunk(pStream, GfxChunkModel, nullptr, nullptr) ? GfxModelStreamRead(pStream) : nullptr;
        if (!pModel)
        {
            // SkipWithError does not leave the loop by itself, so the stream is closed and the
            // function returns here.
            a_rState.SkipWithError("model did not read");
            GfxStreamClose(pStream, nullptr);
            return;
        }
        benchmark::DoNotOptimize(pModel);
        // Freeing the model is part of the measured time, as freeing the scene is on Assimp's
        // side.
        GfxModelDestroy(pModel);
        GfxStreamClose(pStream, nullptr);
    }
    // Counts this side's own chunk size. The PLY file has a different size, so compare the two by
    // time rather than by bytes per second.
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vBytes.size()));
}
BENCHMARK(BM_GfxModelRead50k)->Unit(benchmark::kMillisecond);

void BM_AssimpPlyRead50k(benchmark::State& a_rState)
{
    const std::vector<std::uint8_t>& vBytes = GfxBenchPlyBytes();
    for (auto _ : a_rState)
    {
        // Made anew in each iteration: the importer owns the scene and frees it when it goes out
        // of scope, inside the timing.
        Assimp::Importer oImporter;
        // Zero asks for no post-processing. The "ply" hint stands in for the file extension that a
        // block of memory does not have.
        const aiScene* pScene = oImporter.ReadFileFromMemory(vBytes.data(), vBytes.size(), 0, "ply");
        if (!pScene || pScene->mNumMeshes != 1)
        {
            a_rState.SkipWithError("PLY did not read");
            return;
        }
        benchmark::DoNotOptimize(pScene);
    }
    a_rState.SetBytesProcessed(std::int64_t(a_rState.iterations()) * std::int64_t(vBytes.size()));
}
BENCHMARK(BM_AssimpPlyRead50k)->Unit(benchmark::kMillisecond);

void BM_GfxStripDefault50k(benchmark::State& a_rState)
{
    if (!GfxModelBenchStart())
    {
        a_rState.SkipWithError("library did not start");
        return;
    }
    VoRovorive* pGeometry = GfxBenchGeometry(0x17);
    std::uint32_t uLength = 0;
    for (auto _ : a_rState)
    {
        // Drops the strips of the previous iteration, so that each one builds them from the
        // triangles again. The geometry comes without meshes, so the first iteration has none to
        // drop.
        GfxGeometryFreeMeshes(pGeometry);
        if (!GfxGeometryBuildMeshes(pGeometry))
        {
            // Leaves by break rather than return, so that the geometry is still destroyed below.
            a_rState.SkipWithError("strips did not build");
            break;
        }
        uLength = pGeometry->m_pMeshHeader->m_uTotalIndexCount;
        benchmark::DoNotOptimize(pGeometry->m_pMeshHeader);
    }
    a_rState.counters["strip_indices"] = double(uLength);
    GfxGeometryDestroy(pGeometry);
}
BENCHMARK(BM_GfxStripDefault50k)->Unit(benchmark::kMillisecond);

void BM_MeshoptStripify50k(benchmark::State& a_rState)
{
    const SGfxBenchGrid& g = GfxBenchGrid();
    // Room for the longest strip these indices can give, allocated once outside the timing.
    std::vector<std::uint32_t> vStrip(meshopt_stripifyBound(g.m_vIndices.size()));
    std::size_t uLength = 0;
    for (auto _ : a_rState)
    {
        // Returns the indices actually written, usually far below the bound. The final 0 means no
        // restart index, so strips are joined by degenerate triangles and the length includes
        // those joins.
        uLength = meshopt_stripify(vStrip.data(), g.m_vIndices.data(), g.m_vIndices.size(), g.m_uVertexCount, 0);
        benchmark::DoNotOptimize(vStrip.data());
    }
    a_rState.counters["strip_indices"] = double(uLength);
}
BENCHMARK(BM_MeshoptStripify50k)->Unit(benchmark::kMillisecond);
} // namespace
