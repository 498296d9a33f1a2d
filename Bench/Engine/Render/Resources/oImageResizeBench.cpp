// Resizing RGBA images with the same filter on both sides: an exact halving
// of 2048 x 2048 (2 x 2 averages) beside libyuv's ARGBScale with its box
// filter (2 x 2 averages at an exact half), and a resampling of 1000 x 700
// to 512 x 512 (one bilinear sample of 2 x 2 pixels per output pixel)
// beside ARGBScale with its bilinear filter (likewise; its sample points sit
// half a step further on). Four 8-bit channels are scaled alike, so the
// byte order does not matter.
// pair: BM_ImageHalve2048 | BM_LibyuvHalve2048 | <= 1.5 -- 1.21-1.45x (1.13..1.60, loads 8-12; 1.35 in the last whole-list run), the same 2 x 2 box on both sides: the aim is set from this equal work; 1.51x (1.40..1.52, load 15) when first measured, ours 7.1 ms before the change of the hot path, 0.85-0.88 after, against 0.53-0.70: oImageOpsHalveRowAvx2 is 97% of ours, ScaleARGBRowDown2Box_SSE2 97% of the peer's, which averages with two rounded byte averages (pavgb) where ours sums the four bytes and truncates, as the engine's halving must; tried: 32-byte steps (about a fifth off the 16-byte ones), the exact average built from rounded byte averages and their low bits (no faster than widening to 16 bits)
// pair: BM_ImageResample1000x700To512 | BM_LibyuvResample1000x700To512 | <= 2 -- 1.70x (1.42..1.72, 3 reps twice, load 16-18; 2.24-2.25 in the same sitting before; 0.28 ms against 0.16): the aim is set from this equal work, where the engine's sample takes each channel as a float byte / 255, blends in floats and truncates, on four lanes a pixel, while libyuv blends two taps in 8-bit fixed point, sixteen channels a lane set: 2 is that density's cost; the change: each source row blended across once (its cell pixel's units times 1 - fx plus the next one's times fx, the same float whether the row is a destination row's top or its bottom) and kept for the next destination row that reads it, the units from a product with 1 / 255 corrected by its remainder (the division's own floats, checked for all 256 bytes), the products kept out of the sum's fusing, each column's fx and 1 - fx laid out for the lanes, and the rows down blended eight pixels a step, where the units of the two source rows were kept and both rows blended across for every destination pixel (2.25x; 5.5x before that, with four divisions a pixel; tried then: the quotient as a double product rounded to float, 6.3x); the profile now: oImageOpsSpanAvx2 72% (the units and the blend across, about 1.4 source rows a destination row), oImageOpsBlendRowAvx2 26%, where libyuv's is ScaleARGBFilterCols_SSSE3 68%, InterpolateRow_AVX2 30%; would close: the units and the blend across on 512-bit lanes
#include "Engine/Render/Resources/Textures/oSImage.h"

#include <benchmark/benchmark.h>

#include <libyuv/scale_argb.h>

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

void ImageBenchLibyuv(benchmark::State& a_rState, std::uint32_t a_uWidth, std::uint32_t a_uHeight,
                      std::uint32_t a_uToWidth, std::uint32_t a_uToHeight, libyuv::FilterMode a_eFilter)
{
    oSImage oSource;
    ImageBenchFill(oSource, a_uWidth, a_uHeight);
    std::vector<std::uint8_t> vDest(std::size_t(a_uToWidth) * a_uToHeight * 4);
    for (auto _ : a_rState)
    {
        libyuv::ARGBScale(reinterpret_cast<const std::uint8_t*>(oSource.m_pPixels), int(a_uWidth * 4), int(a_uWidth),
                          int(a_uHeight), vDest.data(), int(a_uToWidth * 4), int(a_uToWidth), int(a_uToHeight), a_eFilter);
        benchmark::DoNotOptimize(vDest.data());
    }
}

void BM_ImageHalve2048(benchmark::State& a_rState)
{
    ImageBenchResize(a_rState, 2048, 2048, 1024, 1024);
}
void BM_LibyuvHalve2048(benchmark::State& a_rState)
{
    ImageBenchLibyuv(a_rState, 2048, 2048, 1024, 1024, libyuv::kFilterBox);
}
void BM_ImageResample1000x700To512(benchmark::State& a_rState)
{
    ImageBenchResize(a_rState, 1000, 700, 512, 512);
}
void BM_LibyuvResample1000x700To512(benchmark::State& a_rState)
{
    ImageBenchLibyuv(a_rState, 1000, 700, 512, 512, libyuv::kFilterBilinear);
}
} // namespace

BENCHMARK(BM_ImageHalve2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibyuvHalve2048)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageResample1000x700To512)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibyuvResample1000x700To512)->Unit(benchmark::kMillisecond);
