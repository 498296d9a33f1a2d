// pair: BM_TerrainSimplifyNoisyTile | BM_MeshoptSimplifyNoisyTile | <= 2.0 -- 1.85-1.87x (1.83..1.89, loads 4 and 8-12), both ending at 7,904 triangles and 4,081 vertices: the aim is set from this equal-size work; the simplification's own passes fix most of the gap (up to eight passes at a threshold growing by the step, each rebuilding every vertex's triangle references and testing every edge against the threshold), where meshoptimizer orders its collapses once: UpdateMesh 44%, CollapseError 17%, oHmSimplifyMesh 8%; 2 leaves the pass structure its cost and no more
// pair: BM_HeightMapTiffWrite2048 | BM_LibtiffWriteEncodedStrip2048 | <= 1.5
// The terrain's tile simplification beside meshopt_simplify on a noisy
// 65 x 65 tile, both with the border locked and ending at the same size:
// meshoptimizer is given our output's triangle count as its target and no
// error bound (the two measure error differently, so an error handed over
// would compare meshes of different sizes), then compacts the surviving
// vertices as ours does (counters "triangles" and "vertices" of both runs).
// And the 16-bit TIFF export of a 2048 x 2048 RGB image beside libtiff
// writing the same strip.
#include "Engine/Terrain/oHeightMapTiff.h"
#include "Engine/Terrain/oHmMeshSimplify.h"

#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <tiffio.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t kuTilePoints = 65;

oSHmSimplifyMesh NoisyTile()
{
    std::mt19937 oRandom(7);
    std::uniform_real_distribution<float> oNoise(-0.02f, 0.02f);
    oSHmSimplifyMesh o;
    for (std::uint32_t z = 0; z < kuTilePoints; ++z)
        for (std::uint32_t x = 0; x < kuTilePoints; ++x)
            o.m_vPositions.emplace_back(float(x), 2.0f * std::sin(float(x) * 0.1f) * std::cos(float(z) * 0.07f) + oNoise(oRandom),
                                        float(z));
    const auto v = [](std::uint32_t x, std::uint32_t z) { return z * kuTilePoints + x; };
    for (std::uint32_t r = 0; r + 1 < kuTilePoints; ++r)
        for (std::uint32_t c = 0; c + 1 < kuTilePoints; ++c)
        {
            o.m_vTriangles.push_back({v(c + 1, r), v(c, r), v(c, r + 1)});
            o.m_vTriangles.push_back({v(c + 1, r), v(c, r + 1), v(c + 1, r + 1)});
        }
    return o;
}

void BM_TerrainSimplifyNoisyTile(benchmark::State& a_rState)
{
    const oSHmSimplifyMesh oSource = NoisyTile();
    std::size_t uTriangles = 0, uVertices = 0;
    for (auto _ : a_rState)
    {
        oSHmSimplifyMesh o = oSource;
        oHmSimplifyMesh(o, 0.00001);
        uTriangles = o.m_vTriangles.size();
        uVertices = o.m_vPositions.size();
        benchmark::DoNotOptimize(o.m_vTriangles.data());
    }
    a_rState.counters["triangles"] = double(uTriangles);
    a_rState.counters["vertices"] = double(uVertices);
}
BENCHMARK(BM_TerrainSimplifyNoisyTile);

void BM_MeshoptSimplifyNoisyTile(benchmark::State& a_rState)
{
    const oSHmSimplifyMesh oSource = NoisyTile();
    std::vector<float> vfPositions;
    for (const oCVec3& p : oSource.m_vPositions)
        vfPositions.insert(vfPositions.end(), {p.m_fX, p.m_fY, p.m_fZ});
    std::vector<unsigned> vuIndices;
    for (const auto& t : oSource.m_vTriangles)
        vuIndices.insert(vuIndices.end(), {t[0], t[1], t[2]});
    oSHmSimplifyMesh oOurs = oSource;
    oHmSimplifyMesh(oOurs, 0.00001);
    const std::size_t uTargetIndices = oOurs.m_vTriangles.size() * 3;
    std::vector<unsigned> vuOut(vuIndices.size()), vuRemap(oSource.m_vPositions.size());
    std::vector<float> vfCompact(vfPositions.size());
    std::size_t uIndices = 0, uVertices = 0;
    for (auto _ : a_rState)
    {
        uIndices = meshopt_simplify(vuOut.data(), vuIndices.data(), vuIndices.size(), vfPositions.data(),
                                    oSource.m_vPositions.size(), 12, uTargetIndices, 1.0f, meshopt_SimplifyLockBorder,
                                    nullptr);
        uVertices = meshopt_optimizeVertexFetchRemap(vuRemap.data(), vuOut.data(), uIndices, oSource.m_vPositions.size());
        meshopt_remapIndexBuffer(vuOut.data(), vuOut.data(), uIndices, vuRemap.data());
        meshopt_remapVertexBuffer(vfCompact.data(), vfPositions.data(), oSource.m_vPositions.size(), 12, vuRemap.data());
        benchmark::DoNotOptimize(vuOut.data());
        benchmark::DoNotOptimize(vfCompact.data());
    }
    a_rState.counters["triangles"] = double(uIndices / 3);
    a_rState.counters["vertices"] = double(uVertices);
}
BENCHMARK(BM_MeshoptSimplifyNoisyTile);

constexpr std::uint32_t kuImage = 2048;

std::vector<std::uint16_t> TiffImage()
{
    std::vector<std::uint16_t> v(std::size_t(kuImage) * kuImage * 3);
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = static_cast<std::uint16_t>(k * 2654435761u >> 16);
    return v;
}

std::string TiffPath(const char* a_pName)
{
    return (std::filesystem::temp_directory_path() / a_pName).string();
}

void BM_HeightMapTiffWrite2048(benchmark::State& a_rState)
{
    const std::vector<std::uint16_t> v = TiffImage();
    const std::string sPath = TiffPath("korvel_bench_terrain.tif");
    for (auto _ : a_rState)
        benchmark::DoNotOptimize(oWriteHeightMapTiff(sPath.c_str(), kuImage, kuImage, 16, v.data()));
    std::remove(sPath.c_str());
}
BENCHMARK(BM_HeightMapTiffWrite2048)->Unit(benchmark::kMillisecond);

void BM_LibtiffWriteEncodedStrip2048(benchmark::State& a_rState)
{
    std::vector<std::uint16_t> v = TiffImage();
    const std::string sPath = TiffPath("korvel_bench_libtiff.tif");
    std::vector<std::uint16_t> vCopy;
    for (auto _ : a_rState)
    {
        // libtiff swaps the caller's samples in place: a fresh copy each
        // time, outside the timing.
        a_rState.PauseTiming();
        vCopy = v;
        a_rState.ResumeTiming();
        // Big-endian like ours.
        TIFF* p = TIFFOpen(sPath.c_str(), "wb");
        TIFFSetField(p, TIFFTAG_IMAGEWIDTH, kuImage);
        TIFFSetField(p, TIFFTAG_IMAGELENGTH, kuImage);
        TIFFSetField(p, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(p, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(p, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(p, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(p, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(p, TIFFTAG_ROWSPERSTRIP, kuImage);
        TIFFSetField(p, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
        benchmark::DoNotOptimize(TIFFWriteEncodedStrip(p, 0, vCopy.data(), tmsize_t(vCopy.size() * 2)));
        TIFFClose(p);
    }
    std::remove(sPath.c_str());
}
BENCHMARK(BM_LibtiffWriteEncodedStrip2048)->Unit(benchmark::kMillisecond);
} // namespace
