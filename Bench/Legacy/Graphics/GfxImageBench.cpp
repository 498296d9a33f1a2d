// The graphics library's image work beside established peers: a 512 x 512
// true-colour image reduced to a 256-entry palette with its pixels mapped
// (the library's quantizer through GfxImageQuantize, which also makes the
// new image; GraphicsMagick's QuantizeImage without dithering on a clone of
// the same image), and a 1024 x 1024 image resampled to 256 x 256 (the
// library's area averaging; stb_image_resize with its box filter, the same
// average of each 4 x 4 block at this exact quarter).
//
// The quantizers do not do equal work: both file every pixel in a colour
// tree six levels deep and map every pixel to one of 256 colours (counter
// "colours"), but GraphicsMagick then prunes its tree in repeated passes
// over all its nodes until 256 leaves remain and searches each pixel's
// closest colour, which costs it seconds here and gives a lower error
// (counter "error": mean squared error per channel), while ours cuts boxes
// from the tree's statistics. The ratio is reported apart, with no aim.
// pair: BM_GfxQuantize512To256 | BM_GmQuantize512To256 | report | apart -- different algorithms: GraphicsMagick's repeated tree pruning costs far more and reaches a lower error
// pair: BM_GfxResample1024To256 | BM_StbResample1024To256 | <= 2
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxImage.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include <magick/api.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
bool GfxImageBenchStart()
{
    static int s_iWindow = 0;
    static const bool s_bStarted = GfxEngineInit(nullptr) && GfxEngineOpen(&s_iWindow) && GfxEngineStart();
    return s_bStarted;
}

// Smooth gradients with a pattern of small steps: many distinct colours in
// a few broad regions, as in a photographic texture.
std::vector<std::uint8_t> GfxBenchPixels(std::int32_t a_iSide)
{
    std::vector<std::uint8_t> vPixels(std::size_t(a_iSide) * std::size_t(a_iSide) * 4);
    std::uint32_t uSeed = 12345;
    for (std::int32_t y = 0; y < a_iSide; ++y)
        for (std::int32_t x = 0; x < a_iSide; ++x)
        {
            uSeed = uSeed * 214013u + 2531011u;
            const std::uint32_t uNoise = (uSeed >> 16) & 15;
            std::uint8_t* p = &vPixels[(std::size_t(y) * std::size_t(a_iSide) + std::size_t(x)) * 4];
            p[0] = std::uint8_t((x * 255 / a_iSide + uNoise) & 0xFF);
            p[1] = std::uint8_t((y * 255 / a_iSide + (uNoise >> 1)) & 0xFF);
            p[2] = std::uint8_t(((x + y) * 127 / a_iSide + ((x / 32 + y / 32) % 2) * 64) & 0xFF);
            p[3] = 255;
        }
    return vPixels;
}

// The mean squared error per channel of quantized pixels (RGBA bytes)
// against the source, and the number of distinct colours they use: both
// sides of the quantizer pair report them, so equal work shows as equal
// results.
void GfxBenchQuantizeResult(benchmark::State& a_rState, const std::vector<std::uint8_t>& a_vSource,
                            const std::vector<std::uint8_t>& a_vQuantized)
{
    double dError = 0.0;
    for (std::size_t i = 0; i < a_vSource.size(); ++i)
    {
        const double d = double(a_vSource[i]) - double(a_vQuantized[i]);
        dError += d * d;
    }
    std::vector<std::uint32_t> vColours;
    for (std::size_t i = 0; i + 3 < a_vQuantized.size(); i += 4)
    {
        std::uint32_t u;
        std::memcpy(&u, &a_vQuantized[i], 4);
        vColours.push_back(u);
    }
    std::sort(vColours.begin(), vColours.end());
    a_rState.counters["error"] = dError / double(a_vSource.size());
    a_rState.counters["colours"] = double(std::unique(vColours.begin(), vColours.end()) - vColours.begin());
}

GfxImage* GfxBenchImage(const std::vector<std::uint8_t>& a_vPixels, std::int32_t a_iSide)
{
    GfxImage* pImage = GfxImageCreate(a_iSide, a_iSide, 32);
    GfxImageAllocatePixels(pImage);
    std::memcpy(pImage->m_pPixels, a_vPixels.data(), a_vPixels.size());
    return pImage;
}

void BM_GfxQuantize512To256(benchmark::State& a_rState)
{
    if (!GfxImageBenchStart())
    {
        a_rState.SkipWithError("the library does not start");
        return;
    }
    const std::vector<std::uint8_t> vPixels = GfxBenchPixels(512);
    std::vector<std::uint8_t> vResult;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        GfxImage* pImage = GfxBenchImage(vPixels, 512);
        a_rState.ResumeTiming();
        GfxImageQuantize(&pImage, 8);
        benchmark::DoNotOptimize(pImage->m_pPixels[0]);
        a_rState.PauseTiming();
        if (pImage->m_iDepth != 8)
        {
            a_rState.SkipWithError("the image was not quantized");
            GfxImageDestroy(pImage);
            return;
        }
        vResult.resize(vPixels.size());
        for (std::int32_t y = 0; y < 512; ++y)
            for (std::int32_t x = 0; x < 512; ++x)
                std::memcpy(&vResult[(std::size_t(y) * 512 + std::size_t(x)) * 4],
                            pImage->m_pPalette + 4 * std::size_t(pImage->m_pPixels[std::size_t(y) * std::size_t(pImage->m_iStride) + std::size_t(x)]), 4);
        GfxImageDestroy(pImage);
        a_rState.ResumeTiming();
    }
    GfxBenchQuantizeResult(a_rState, vPixels, vResult);
}
BENCHMARK(BM_GfxQuantize512To256)->Unit(benchmark::kMillisecond);

void BM_GmQuantize512To256(benchmark::State& a_rState)
{
    static const bool s_bMagick = (InitializeMagick(nullptr), true);
    (void)s_bMagick;
    const std::vector<std::uint8_t> vPixels = GfxBenchPixels(512);
    ExceptionInfo oException;
    GetExceptionInfo(&oException);
    Image* pSource = ConstituteImage(512, 512, "RGBA", CharPixel, vPixels.data(), &oException);
    if (!pSource)
    {
        a_rState.SkipWithError("GraphicsMagick cannot make the image");
        return;
    }
    QuantizeInfo oInfo;
    GetQuantizeInfo(&oInfo);
    oInfo.number_colors = 256;
    oInfo.dither = MagickFalse;
    std::vector<std::uint8_t> vResult;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        Image* pImage = CloneImage(pSource, 0, 0, MagickTrue, &oException);
        a_rState.ResumeTiming();
        QuantizeImage(&oInfo, pImage);
        benchmark::DoNotOptimize(pImage->colors);
        a_rState.PauseTiming();
        vResult.resize(vPixels.size());
        DispatchImage(pImage, 0, 0, 512, 512, "RGBA", CharPixel, vResult.data(), &oException);
        DestroyImage(pImage);
        a_rState.ResumeTiming();
    }
    GfxBenchQuantizeResult(a_rState, vPixels, vResult);
    DestroyImage(pSource);
    DestroyExceptionInfo(&oException);
}
BENCHMARK(BM_GmQuantize512To256)->Unit(benchmark::kMillisecond);

void BM_GfxResample1024To256(benchmark::State& a_rState)
{
    if (!GfxImageBenchStart())
    {
        a_rState.SkipWithError("the library does not start");
        return;
    }
    GfxImage* pSource = GfxBenchImage(GfxBenchPixels(1024), 1024);
    GfxImage* pDest = GfxImageCreate(256, 256, 32);
    GfxImageAllocatePixels(pDest);
    for (auto _ : a_rState)
    {
        GfxImageResampleInto(pDest, pSource);
        benchmark::DoNotOptimize(pDest->m_pPixels[0]);
    }
    GfxImageDestroy(pDest);
    GfxImageDestroy(pSource);
}
BENCHMARK(BM_GfxResample1024To256)->Unit(benchmark::kMillisecond);

void BM_StbResample1024To256(benchmark::State& a_rState)
{
    const std::vector<std::uint8_t> vSource = GfxBenchPixels(1024);
    std::vector<std::uint8_t> vDest(256 * 256 * 4);
    for (auto _ : a_rState)
    {
        stbir_resize_uint8_generic(vSource.data(), 1024, 1024, 0, vDest.data(), 256, 256, 0, 4, STBIR_ALPHA_CHANNEL_NONE,
                                   0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(vDest[0]);
    }
}
BENCHMARK(BM_StbResample1024To256)->Unit(benchmark::kMillisecond);
} // namespace
