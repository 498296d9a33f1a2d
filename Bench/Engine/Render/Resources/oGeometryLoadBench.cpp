// Loading a one-million-triangle ".ogeo" from memory (plain and quantised
// stored forms) beside Assimp importing the same mesh as binary PLY, in MB/s
// of the file; and MinimumBits index decoding beside meshoptimizer's index
// decoder over the same triangles.
// pair: BM_GeometryLoadPlain | BM_AssimpPlyImport | <= 0.5
// pair: BM_GeometryLoadQuantized | BM_AssimpPlyImport | <= 0.5
// pair: BM_MinimumBitsDecode | BM_MeshoptIndexDecode | <= 2
#include "Engine/Render/Resources/Meshes/oCGeometry.h"

#include "Common/Files/oObjectLoadSave.h"
#include "../oRenderBenchStart.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Measures how fast one generated grid gets from bytes in memory to a usable mesh, and how fast
// its packed indices are decoded. GeoBenchFill supplies the grid to every benchmark. For loading,
// GeoBenchFile saves it once in the engine's format and GeoBenchLoad reads it back repeatedly,
// while the Assimp side writes its own PLY string first. The two decoding benchmarks encode once,
// untimed, and then unpack into an output array sized in advance.
constexpr uint32_t kGeoBenchGrid = 708; // 707 x 707 quads x 2 = 999698 triangles

// A wavy grid: positions, normals, uvs and a colour per vertex.
void GeoBenchFill(oSTriangleMesh& a_rMesh)
{
    const uint32_t n = kGeoBenchGrid;
    // 708 * 708 = 501264 vertices, stored row by row, so vertex (x, y) is at y * n + x; the
    // triangle indices below rely on this.
    oSVertex* pV = a_rMesh.SetNbVertices(n * n);
    for (uint32_t y = 0; y < n; ++y)
        for (uint32_t x = 0; x < n; ++x)
        {
            oSVertex& r = pV[y * n + x];
            r.m_v3Position = oCVec3(float(x), std::sin(x * 0.1f) * std::cos(y * 0.1f), float(y));
            r.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
            r.m_v2TexCoord = oCVec2(x / float(n), y / float(n));
            r.m_cColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
        }
    oSTriangle* pT = a_rMesh.SetNbTriangles((n - 1) * (n - 1) * 2);
    uint32_t t = 0;
    for (uint32_t y = 0; y + 1 < n; ++y)
        for (uint32_t x = 0; x + 1 < n; ++x)
        {
            // The quad's lowest corner. The first quad has a = 0 and gives (0, 708, 1) and (1,
            // 708, 709): two triangles with the same winding that share the edge from 1 to 708.
            const uint32_t a = y * n + x;
            pT[t++] = oSTriangle{{a, a + n, a + 1}};
            pT[t++] = oSTriangle{{a + 1, a + n, a + n + 1}};
        }
}

// The ".ogeo" bytes of a geometry with one mesh of the grid.
std::vector<uint8_t> GeoBenchFile(uint32_t a_uIndices, uint32_t a_uVertices)
{
    // Comes first because the resource libraries are used right below.
    oRenderBenchStart();
    oCTResourcePtr<oIResource> pGeometryHolder, pMeshHolder;
    oCGeometry::GetLibrary().CreateDynamic(pGeometryHolder);
    oCMesh::GetLibrary().CreateDynamic(pMeshHolder);
    oCGeometry* pGeometry = static_cast<oCGeometry*>(pGeometryHolder.Get());
    oCMesh* pMesh = static_cast<oCMesh*>(pMeshHolder.Get());
    pMesh->m_pMeshBuffer = oLoadMeshBuffer(oCResourceRef::GetDynamic(), oRESOURCE_KEEP_SOURCE);
    pMesh->m_pMaterial = oCreateDynamicMaterial();
    oSTriangleMesh* pTriangles = pMesh->m_pMeshBuffer->GetMesh();
    GeoBenchFill(*pTriangles);
    // Both forms are chosen on the mesh before saving, so they shape the bytes that are written;
    // the grid itself is the same for every form.
    pTriangles->SetIndexCompression(a_uIndices);
    pTriangles->SetVertexCompression(a_uVertices);
    pGeometry->AddMesh(pMesh);
    oCTVector<uint8_t> vBytes;
    SaveToBinaryBuffer(pGeometry, vBytes);
    return std::vector<uint8_t>(vBytes.Data(), vBytes.Data() + vBytes.Count());
}

// Saves the file once, then times complete load cycles, including the release of everything that
// was loaded.
void GeoBenchLoad(benchmark::State& a_rState, uint32_t a_uIndices, uint32_t a_uVertices)
{
    const std::vector<uint8_t> vFile = GeoBenchFile(a_uIndices, a_uVertices);
    oCTVector<uint8_t> vBytes;
    // LoadFromBinaryBuffer takes the engine's array type, so the bytes are copied over once before
    // timing.
    vBytes.InsertCopies(0, vFile.data(), uint32_t(vFile.size()));
    for (auto _ : a_rState)
    {
        oCTResourcePtr<oIResource> pHolder;
        oCGeometry::GetLibrary().CreateDynamic(pHolder);
        if (!LoadFromBinaryBuffer(vBytes, pHolder.Get()))
            a_rState.SkipWithError("load failed");
        // Frees each iteration's resources before the next load, so they do not pile up. The
        // queues are emptied from holder to held: the geometry holds meshes, and a mesh holds its
        // buffer and material.
        pHolder.Release();
        oCGeometry::GetLibrary().FreeReleaseQueue();
        oCMesh::GetLibrary().FreeReleaseQueue();
        oCMeshBuffer::GetLibrary().FreeReleaseQueue();
        oCMaterial::GetLibrary().FreeReleaseQueue();
    }
    // The rate counts stored bytes, so a smaller file with the same load time shows fewer MB/s;
    // file_MB beside it gives the size in units of 10^6 bytes.
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(vFile.size()));
    a_rState.counters["file_MB"] = double(vFile.size()) / 1e6;
}

void BM_GeometryLoadPlain(benchmark::State& a_rState)
{
    GeoBenchLoad(a_rState, 0, 0);
}
BENCHMARK(BM_GeometryLoadPlain)->Unit(benchmark::kMillisecond);

void BM_GeometryLoadQuantized(benchmark::State& a_rState)
{
    GeoBenchLoad(a_rState, 2, 2);
}
BENCHMARK(BM_GeometryLoadQuantized)->Unit(benchmark::kMillisecond);

// The same grid as binary little-endian PLY: position, normal, uv, colour.
void BM_AssimpPlyImport(benchmark::State& a_rState)
{
    oSTriangleMesh oMesh;
    GeoBenchFill(oMesh);
    // The property order here fixes the byte layout written below: eight floats and four bytes
    // make 36 bytes a vertex, and a count byte with three indices makes 13 bytes a face, about 31
    // MB in all.
    std::string sFile = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(oMesh.GetNbVertices()) +
                        "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float ny\n"
                        "property float nz\nproperty float s\nproperty float t\nproperty uchar red\n"
                        "property uchar green\nproperty uchar blue\nproperty uchar alpha\nelement face " +
                        std::to_string(oMesh.GetNbTriangles()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const oSVertex& r : oMesh.m_vVertices)
    {
        const float af[8] = {r.m_v3Position.m_fX, r.m_v3Position.m_fY, r.m_v3Position.m_fZ, r.m_v3Normal.m_fX,
                             r.m_v3Normal.m_fY,   r.m_v3Normal.m_fZ,   r.m_v2TexCoord.m_fX, r.m_v2TexCoord.m_fY};
        sFile.append(reinterpret_cast<const char*>(af), sizeof(af));
        // The grid's colour 1, 0.5, 0.25, 1 as bytes: 0.5 * 255 = 127.5 is cut to 127 and 63.75 to
        // 63.
        const uint8_t au8[4] = {255, 127, 63, 255};
        sFile.append(reinterpret_cast<const char*>(au8), 4);
    }
    for (const oSTriangle& r : oMesh.m_vTriangles)
    {
        sFile.push_back(char(3));
        sFile.append(reinterpret_cast<const char*>(r.m_au32), 12);
    }
    for (auto _ : a_rState)
    {
        // The importer owns the scene, so creating it inside the loop puts freeing the scene into
        // the time, as the engine's side does with its release. The flags are 0, so no
        // post-processing is added, and the "ply" hint stands in for a file extension.
        Assimp::Importer oImporter;
        const aiScene* pScene = oImporter.ReadFileFromMemory(sFile.data(), sFile.size(), 0, "ply");
        if (!pScene || pScene->mNumMeshes != 1)
            a_rState.SkipWithError("assimp failed");
        benchmark::DoNotOptimize(pScene);
    }
    a_rState.SetBytesProcessed(int64_t(a_rState.iterations()) * int64_t(sFile.size()));
    a_rState.counters["file_MB"] = double(sFile.size()) / 1e6;
}
BENCHMARK(BM_AssimpPlyImport)->Unit(benchmark::kMillisecond);

// MinimumBits decoding of the grid's indices.
void BM_MinimumBitsDecode(benchmark::State& a_rState)
{
    oSTriangleMesh oMesh;
    GeoBenchFill(oMesh);
    // The width depends on the vertex count: the highest index, 501263, needs 19 bits, as 2^18 is
    // 262144. Encoder and decoder must be given the same width.
    const uint32_t uWidth = oTriangleMeshIndexBits(oMesh.GetNbVertices());
    oCTVector<uint8_t> vBits;
    oEncodeTriangleIndexBits(oMesh.m_vTriangles.Data(), oMesh.GetNbTriangles(), uWidth, vBits);
    oCTVector<oSTriangle> vOut;
    vOut.Resize(oMesh.GetNbTriangles());
    for (auto _ : a_rState)
    {
        oDecodeTriangleIndexBits(vBits.Data(), vBits.Count(), uWidth, vOut.Data(), vOut.Count());
        benchmark::DoNotOptimize(vOut.Data());
    }
    // Counts indices, three per triangle, as the meshoptimizer benchmark does, so the two rates
    // compare directly. The cast comes first to keep the product in 64 bits.
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * oMesh.GetNbTriangles() * 3);
}
BENCHMARK(BM_MinimumBitsDecode)->Unit(benchmark::kMillisecond);

void BM_MeshoptIndexDecode(benchmark::State& a_rState)
{
    oSTriangleMesh oMesh;
    GeoBenchFill(oMesh);
    const size_t uIndices = size_t(oMesh.GetNbTriangles()) * 3;
    // Reads the triangle array as one flat run of indices, which holds as long as oSTriangle
    // contains nothing but its three 32-bit indices.
    const unsigned int* pIndices = oMesh.m_vTriangles.Data()->m_au32;
    // The bound is a worst-case size; the encoder returns the bytes it really used, and the buffer
    // is cut to that length because the decoder is given the exact size.
    std::vector<unsigned char> vEncoded(meshopt_encodeIndexBufferBound(uIndices, oMesh.GetNbVertices()));
    vEncoded.resize(meshopt_encodeIndexBuffer(vEncoded.data(), vEncoded.size(), pIndices, uIndices));
    std::vector<unsigned int> vOut(uIndices);
    for (auto _ : a_rState)
    {
        // The decoder returns 0 on success.
        if (meshopt_decodeIndexBuffer(vOut.data(), uIndices, vEncoded.data(), vEncoded.size()) != 0)
            a_rState.SkipWithError("decode failed");
        benchmark::DoNotOptimize(vOut.data());
    }
    a_rState.SetItemsProcessed(int64_t(a_rState.iterations()) * int64_t(uIndices));
}
BENCHMARK(BM_MeshoptIndexDecode)->Unit(benchmark::kMillisecond);
} // namespace
