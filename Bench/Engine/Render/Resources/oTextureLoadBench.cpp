// Loading a 2048 x 2048 RGBA8 cooked texture from its file (an engine binary
// object file) against libpng decoding the same image from a PNG file; both
// files sit in the page cache after the first pass.
// pair: BM_LoadCookedTexture2048 | BM_LibpngDecode2048 | <= 0.2
#include "Engine/Render/Resources/Textures/oCTexture.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Threads/oSInitHook.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::uint32_t kTextureBenchSide = 2048;

// A photo-like image: smooth gradients with a little noise, so that PNG
// compresses it as it would real art.
std::vector<std::uint8_t> TextureBenchPixels()
{
    // The side is widened to size_t before multiplying; the result is 2048 * 2048 * 4 = 16,777,216
    // bytes, with no padding between rows.
    std::vector<std::uint8_t> v(std::size_t(kTextureBenchSide) * kTextureBenchSide * 4);
    std::uint32_t uState = 1;
    for (std::uint32_t y = 0; y < kTextureBenchSide; ++y)
        for (std::uint32_t x = 0; x < kTextureBenchSide; ++x)
        {
            uState = uState * 1664525u + 1013904223u;
            std::uint8_t* p = &v[(std::size_t(y) * kTextureBenchSide + x) * 4];
            // One draw per pixel supplies both noises: 0 to 7 for red from its top three bits, 0
            // to 3 for green from two lower ones. The cast wraps past 255, so at x = 2047 red can
            // reach 255 + 7 = 262 and is stored as 6. Blue has no noise and peaks at 4094 / 16 =
            // 255.
            p[0] = static_cast<std::uint8_t>(x / 8 + (uState >> 29));
            p[1] = static_cast<std::uint8_t>(y / 8 + ((uState >> 26) & 3));
            p[2] = static_cast<std::uint8_t>((x + y) / 16);
            p[3] = 255;
        }
    return v;
}

struct oSTextureBenchData
{
    oCTVector<std::uint8_t> m_vCooked;
    std::vector<std::uint8_t> m_vPng;
    // The process id in both names keeps two bench processes running at once from overwriting or
    // deleting each other's files.
    std::string m_sCookedPath = "/tmp/korvel_bench_" + std::to_string(::getpid()) + ".Texture.gen";
    std::string m_sPngPath = "/tmp/korvel_bench_" + std::to_string(::getpid()) + ".png";

    oSTextureBenchData()
    {
        oSortInitHooks();
        oRunInitHooks(true);
        const std::vector<std::uint8_t> vPixels = TextureBenchPixels();
        oCTexture oTexture;
        oTexture.SetSize(kTextureBenchSide, kTextureBenchSide);
        std::memcpy(oTexture.AllocLockedData(static_cast<std::uint32_t>(vPixels.size())), vPixels.data(), vPixels.size());
        SaveToBinaryBuffer(&oTexture, m_vCooked);
        png_image oImage;
        std::memset(&oImage, 0, sizeof(oImage));
        oImage.version = PNG_IMAGE_VERSION;
        oImage.width = oImage.height = kTextureBenchSide;
        oImage.format = PNG_FORMAT_RGBA;
        png_alloc_size_t uSize = 0;
        // Given a null buffer, libpng only reports the size needed in uSize; the second call then
        // writes into the resized vector. The row stride of 0 means tightly packed rows, as
        // TextureBenchPixels lays them out.
        png_image_write_to_memory(&oImage, nullptr, &uSize, 0, vPixels.data(), 0, nullptr);
        m_vPng.resize(uSize);
        png_image_write_to_memory(&oImage, m_vPng.data(), &uSize, 0, vPixels.data(), 0, nullptr);
        oWriteFileBytes(m_sCookedPath.c_str(), m_vCooked.Data(), m_vCooked.Count());
        oWriteFileBytes(m_sPngPath.c_str(), m_vPng.data(), static_cast<std::uint32_t>(m_vPng.size()));
    }
    ~oSTextureBenchData()
    {
        std::remove(m_sCookedPath.c_str());
        std::remove(m_sPngPath.c_str());
    }
};

const oSTextureBenchData& TextureBenchData()
{
    // Built on the first call and shared by both benchmarks, which ask for it ahead of their
    // loops, so making the image and writing the files is not timed. The destructor removes the
    // files at normal program exit.
    static const oSTextureBenchData s_oData;
    return s_oData;
}

void BM_LoadCookedTexture2048(benchmark::State& a_rState)
{
    const oSTextureBenchData& rData = TextureBenchData();
    for (auto _ : a_rState)
    {
        // A new texture is made in each pass, so its construction and destruction are timed along
        // with the load.
        oCTexture oTexture;
        const bool bLoaded = LoadObjectFile(&oTexture, oCString(oSStringRef(rData.m_sCookedPath)), true);
        benchmark::DoNotOptimize(bLoaded);
        benchmark::DoNotOptimize(oTexture.m_pLockedData);
    }
    // Counts pixel bytes, 16 MiB a pass, rather than file size, so the rates of both benchmarks
    // compare directly.
    a_rState.SetBytesProcessed(a_rState.iterations() * std::int64_t(kTextureBenchSide) * kTextureBenchSide * 4);
}
BENCHMARK(BM_LoadCookedTexture2048)->Unit(benchmark::kMillisecond);

void BM_LibpngDecode2048(benchmark::State& a_rState)
{
    const oSTextureBenchData& rData = TextureBenchData();
    std::vector<std::uint8_t> vPixels(std::size_t(kTextureBenchSide) * kTextureBenchSide * 4);
    for (auto _ : a_rState)
    {
        png_image oImage;
        std::memset(&oImage, 0, sizeof(oImage));
        oImage.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_file(&oImage, rData.m_sPngPath.c_str());
        // This has to follow the begin call, which fills in the format found in the file; setting
        // it here asks the finish call for four 8-bit channels, the layout vPixels is sized for.
        oImage.format = PNG_FORMAT_RGBA;
        const int iRead = png_image_finish_read(&oImage, nullptr, vPixels.data(), 0, nullptr);
        benchmark::DoNotOptimize(iRead);
        benchmark::DoNotOptimize(vPixels.data());
    }
    a_rState.SetBytesProcessed(a_rState.iterations() * std::int64_t(kTextureBenchSide) * kTextureBenchSide * 4);
}
BENCHMARK(BM_LibpngDecode2048)->Unit(benchmark::kMillisecond);
} // namespace
