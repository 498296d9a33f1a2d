// Resizing RGBA images: an exact halving of 2048 x 2048 (2 x 2 averages) and
// a resampling of 1000 x 700 to 512 x 512 (bilinear), against
// stb_image_resize with its triangle filter on the same pixels.
// pair: BM_ImageHalve2048 | BM_StbHalve2048 | <= 1.5
// pair: BM_ImageResample1000x700To512 | BM_StbResample1000x700To512 | <= 1.5
#include "Engine/Render/Resources/Textures/oSImage.h"

#include <benchmark/benchmark.h>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
void ImageBenchFill(oSImage& a_rImage, std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    a_rImage.SetSize(a_uWidth, a_uHeight);
    std::uint32_t uState = 7;
    for (std::uint32_t y = 0; y < a_uHeight; ++y)
        for (std::uint32_t x = 0; x < a_uWidth; ++x)
        {
            uState = uState * 1664525u + 1013904223u;
            a_rImage.m_pPixels[std::size_t(y) * a_uWidth + x] =
                ((x + (uState >> 28)) & 0xFF) | ((y & 0xFF) << 8) | (((x ^ y) & 0xFF) << 16) | 0xFF000000u;
        }
}

void ImageBenchResize(benchmark::State& a_rState, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                      std::uint32_t a_uToWidth, std::uint32_t a_uToHeight)
{
    oSImage oSource, oDest;
    ImageBenchFill(oSource, a_uWidth, a_uHeight);
    for (auto _ : a_rState)
    {
        oDest.ResampleFrom(oSource, a_uToWidth, a_uToHeight);
        benchmark::DoNotOptimize(oDest.m_pPixels);
    }
}

void ImageBenchStb(benchmark::State& a_rState, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                   std::uint32_t a_uToWidth, std::uint32_t a_uToHeight)
{
    oSImage oSource;
    ImageBenchFill(oSource, a_uWidth, a_uHeight);
    std::vector<std::uint8_t> vDest(std::size_t(a_uToWidth) * a_uToHeight * 4);
    for (auto _ : a_rState)
    {
        stbir_resize_uint8_generic(reinterpret_cast<const unsigned char*>(oSource.m_pPixels), int(a_uWidth),
                                   int(a_uHeight), 0, vDest.data(), int(a_uToWidth), int(a_uToHeight), 0, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
        benchmark::DoNotOptimize(vDest.data());
    }
}

void BM_ImageHalve2048(benchmark::State& a_rState)
{
    ImageBenchResize(a_rState, 2048, 2048, 1024, 1024);
}
void BM_StbHalve2048(benchmark::State& a_rState)
{
    ImageBenchStb(a_rState, 2048, 2048, 1024, 1024);
}
void BM_ImageResample1000x700To512(benchmark::State& a_rState)
{
    ImageBenchResize(a_rState, 1000, 700, 512, 512);
}
void BM_StbResample1000x700To512(benchmark::State& a_rState)
{
    ImageBenchStb(a_rState, 1000, 700, 512, 512);
}
} // namespace

BENCHMARK(BM_ImageHalve2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbHalve2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageResample1000x700To512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StbResample1000x700To512)->Unit(benchmark::kMillisecond);
