// The 2D toolkit's curve flattening beside cairo's flat path copy: one path
// of 1,000 chained cubic curves (spans of about 40 pixels) flattened at a
// flatness of 0.5 pixels, with the toolkit's user space in pixels (a 640 x
// 480 window on a 640 x 480 camera raster) and cairo's tolerance 0.5 on an
// identity matrix. Each iteration makes the flat points anew (the toolkit
// into its scratch path, cairo a new flat path); "points" counts them.
// pair: BM_Gfx2dFlatten1000Cubics | BM_CairoCopyPathFlat1000Cubics | <= 2
// pair: BM_Gfx2dFlatten1000Cubics | BM_CairoCopyPathFlat1000Cubics | report | metric=points -- flat points made
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dContext.h"
#include "Legacy/Graphics/Toolkit2D/Gfx2dPath.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <vector>

namespace
{
// The library with the world library, a camera and the 2D toolkit, once.
bool Gfx2dBenchStart()
{
    static int s_iWindow = 0;
    static const bool s_bStarted = [] {
        if (!GfxEngineInit(nullptr) || !GfxWorldLibraryAttach() || !GfxEngineOpen(&s_iWindow) || !GfxEngineStart())
            return false;
        GfxCamera* pCamera = GfxCameraCreate();
        GfxFrame* pFrame = GfxFrameCreate();
        GfxRaster* pRaster = GfxRasterCreate(640, 480, 0, GfxRasterTypeCamera | GfxRasterDontAllocate);
        if (!pCamera || !pFrame || !pRaster)
            return false;
        GfxCameraSetFrame(pCamera, pFrame);
        pCamera->m_pFrameBuffer = pRaster;
        return Gfx2dOpen(pCamera) == 1 && Gfx2dSetWindow(0, 0, 640, 480) == 1 && Gfx2dSetFlatness(0.5f) == 1;
    }();
    return s_bStarted;
}

// The curves' points: a start, then per curve two control points and an end.
std::vector<float> Gfx2dBenchCurves()
{
    std::vector<float> v = {320, 240};
    std::uint32_t u = 12345;
    auto fnNext = [&u] {
        u = u * 1664525u + 1013904223u;
        return float(u >> 8) / float(1u << 24);
    };
    float x = 320, y = 240;
    for (int i = 0; i < 1000; ++i)
        for (int k = 0; k < 3; ++k)
        {
            x += (fnNext() - 0.5f) * 40;
            y += (fnNext() - 0.5f) * 40;
            x = x < 0 ? -x : x > 640 ? 1280 - x : x;
            y = y < 0 ? -y : y > 480 ? 960 - y : y;
            v.push_back(x);
            v.push_back(y);
        }
    return v;
}

void BM_Gfx2dFlatten1000Cubics(benchmark::State& a_rState)
{
    if (!Gfx2dBenchStart())
    {
        a_rState.SkipWithError("the 2D toolkit did not open");
        return;
    }
    const std::vector<float> v = Gfx2dBenchCurves();
    Gfx2dPath* pPath = Gfx2dPathCreate();
    Gfx2dPathMoveTo(pPath, v[0], v[1]);
    for (std::size_t i = 2; i + 6 <= v.size(); i += 6)
        Gfx2dPathCurveTo(pPath, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
    std::uint32_t uPoints = 0;
    for (auto _ : a_rState)
    {
        Gfx2dPath* pFlat = Gfx2dPathFlattenInto(Gfx2dScratchPathReset(), pPath);
        uPoints = Gfx2dSubPathGetCount(pFlat);
        benchmark::DoNotOptimize(Gfx2dSubPathGetPoints(pFlat));
    }
    a_rState.counters["points"] = double(uPoints);
    Gfx2dPathDestroy(pPath);
}
BENCHMARK(BM_Gfx2dFlatten1000Cubics);

void BM_CairoCopyPathFlat1000Cubics(benchmark::State& a_rState)
{
    const std::vector<float> v = Gfx2dBenchCurves();
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 480);
    cairo_t* pCairo = cairo_create(pSurface);
    cairo_set_tolerance(pCairo, 0.5);
    cairo_move_to(pCairo, v[0], v[1]);
    for (std::size_t i = 2; i + 6 <= v.size(); i += 6)
        cairo_curve_to(pCairo, v[i], v[i + 1], v[i + 2], v[i + 3], v[i + 4], v[i + 5]);
    int iPoints = 0;
    for (auto _ : a_rState)
    {
        cairo_path_t* pFlat = cairo_copy_path_flat(pCairo);
        iPoints = 0;
        for (int i = 0; i < pFlat->num_data; i += pFlat->data[i].header.length)
            ++iPoints;
        benchmark::DoNotOptimize(pFlat->data);
        cairo_path_destroy(pFlat);
    }
    a_rState.counters["points"] = double(iPoints);
    cairo_destroy(pCairo);
    cairo_surface_destroy(pSurface);
}
BENCHMARK(BM_CairoCopyPathFlat1000Cubics);
} // namespace
