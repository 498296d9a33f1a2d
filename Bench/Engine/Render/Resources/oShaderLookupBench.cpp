// Parameter lookups of a set (FindParam on 8 to 128 parameters) against
// std::unordered_map, and variant lookups of a shader's cache (GetVariant on
// 256 cached keys, reader lock included) against std::map.
// pair: BM_FindParam/8 | BM_FindParamUnorderedMap/8 | <= 1.5
// pair: BM_FindParam/16 | BM_FindParamUnorderedMap/16 | <= 1.5
// pair: BM_FindParam/32 | BM_FindParamUnorderedMap/32 | <= 1.5
// pair: BM_FindParam/64 | BM_FindParamUnorderedMap/64 | <= 1.5
// pair: BM_FindParam/128 | BM_FindParamUnorderedMap/128 | <= 1.5
// pair: BM_GetVariant | BM_GetVariantStdMap | <= 1
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include "Kernel/Threads/oThread.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// The order of the lookups: a long pseudo-random walk over n items, the same
// for both sides, so that no branch predictor learns a short cycle.
std::vector<std::uint32_t> ShaderBenchOrder(std::size_t a_uItems)
{
    // The length is a power of two and the timing loops wrap their position with & 4095, so this
    // size and those masks must change together.
    std::vector<std::uint32_t> vOrder(4096);
    std::uint32_t uState = 12345;
    for (std::uint32_t& rIndex : vOrder)
    {
        uState = uState * 1664525u + 1013904223u;
        // The top 24 bits of the state are scaled to the item count, which keeps the index below
        // a_uItems without a division: with 8 items a draw of 0x800000 gives 0x800000 * 8 >> 24 =
        // 4. The dropped low bits are the least random ones of such a generator.
        rIndex = static_cast<std::uint32_t>((std::uint64_t(uState >> 8) * a_uItems) >> 24);
    }
    return vOrder;
}

// Both parameter benchmarks take their names from here, u_Param0 up to the count less one, so at
// equal counts they search for the same keys.
std::vector<oCHashId> ShaderBenchKeys(int a_iCount)
{
    std::vector<oCHashId> vKeys;
    for (int i = 0; i < a_iCount; ++i)
        vKeys.emplace_back(oSStringRef(("u_Param" + std::to_string(i)).c_str()));
    return vKeys;
}

void BM_FindParam(benchmark::State& a_rState)
{
    const std::vector<oCHashId> vKeys = ShaderBenchKeys(static_cast<int>(a_rState.range(0)));
    const std::vector<std::uint32_t> vOrder = ShaderBenchOrder(vKeys.size());
    oCShaderParamSet oSet;
    for (const oCHashId& rKey : vKeys)
        oSet.AddFloatParam(rKey);
    // The index is rebuilt once, after the last parameter is added and before timing starts, so
    // the loop measures lookups alone.
    oSet.RebuildIndex();
    std::size_t i = 0;
    for (auto _ : a_rState)
    {
        benchmark::DoNotOptimize(oSet.FindParam(vKeys[vOrder[i]]));
        i = (i + 1) & 4095;
    }
}

void BM_FindParamUnorderedMap(benchmark::State& a_rState)
{
    const std::vector<oCHashId> vKeys = ShaderBenchKeys(static_cast<int>(a_rState.range(0)));
    const std::vector<std::uint32_t> vOrder = ShaderBenchOrder(vKeys.size());
    oCShaderParamSet oSet;
    std::unordered_map<std::uint32_t, oIShaderParam*> oMap;
    // The set only creates the parameters the map points to, and being declared first it outlives
    // the map. Keys are the 32-bit hashes, so two names with equal hashes would share the first
    // one's entry.
    for (const oCHashId& rKey : vKeys)
        oMap.emplace(rKey.GetHash(), oSet.AddFloatParam(rKey));
    std::size_t i = 0;
    for (auto _ : a_rState)
    {
        const auto oFound = oMap.find(vKeys[vOrder[i]].GetHash());
        benchmark::DoNotOptimize(oFound == oMap.end() ? nullptr : oFound->second);
        i = (i + 1) & 4095;
    }
}

// Compiles nothing: every variant is valid and empty.
class oCBenchRenderModule : public oIRenderModule
{
public:
    const char* GetModuleName() const override { return "Bench render module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<std::uint8_t>&) override {}
    oCTVector<std::uint8_t>& ReadBackBuffer(oCTVector<std::uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
};

constexpr int kShaderBenchVariants = 256;

std::vector<std::uint64_t> ShaderBenchVariantKeys()
{
    std::vector<std::uint64_t> vKeys;
    std::uint64_t uState = 88172645463325252ull;
    for (int i = 0; i < kShaderBenchVariants; ++i)
    {
        uState ^= uState << 13;
        uState ^= uState >> 7;
        uState ^= uState << 17;
        // Only the stored key is cut to its low 45 bits; the state keeps all 64, because the
        // xorshift sequence goes on from the full value. The start value must not be zero, or
        // every later state would be zero too.
        vKeys.push_back(uState & ((1ull << 45) - 1));
    }
    return vKeys;
}

void BM_GetVariant(benchmark::State& a_rState)
{
    oSetMainThreadId(oGetCurrentThreadId());
    oCBenchRenderModule oModule;
    const std::vector<std::uint64_t> vKeys = ShaderBenchVariantKeys();
    const std::vector<std::uint32_t> vOrder = ShaderBenchOrder(vKeys.size());
    {
        // The holder goes out of scope before the libraries are released below, while oModule,
        // declared outside this block, outlives both steps.
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        oCShader* pShader = static_cast<oCShader*>(pHolder.Get());
        // Each key is asked for once before timing, so the loop finds variants already in the
        // shader's cache.
        for (std::uint64_t uKey : vKeys)
            pShader->GetVariant(oSShaderVariantKey(uKey));
        std::size_t i = 0;
        for (auto _ : a_rState)
        {
            benchmark::DoNotOptimize(pShader->GetVariant(oSShaderVariantKey(vKeys[vOrder[i]])));
            i = (i + 1) & 4095;
        }
    }
    oCShader::GetLibrary().ReleaseAll();
    oCShaderVariant::GetLibrary().ReleaseAll();
}

void BM_GetVariantStdMap(benchmark::State& a_rState)
{
    const std::vector<std::uint64_t> vKeys = ShaderBenchVariantKeys();
    const std::vector<std::uint32_t> vOrder = ShaderBenchOrder(vKeys.size());
    std::map<std::uint64_t, void*> oMap;
    // The map's own address serves as a non-null value that is never dereferenced; only the search
    // matters.
    for (std::uint64_t uKey : vKeys)
        oMap.emplace(uKey, &oMap);
    std::size_t i = 0;
    for (auto _ : a_rState)
    {
        const auto oFound = oMap.find(vKeys[vOrder[i]]);
        benchmark::DoNotOptimize(oFound == oMap.end() ? nullptr : oFound->second);
        i = (i + 1) & 4095;
    }
}
} // namespace

// Doubling from 8 to 128 gives runs of 8, 16, 32, 64 and 128 parameters, the names used by the
// pair lines at the top.
BENCHMARK(BM_FindParam)->RangeMultiplier(2)->Range(8, 128);
BENCHMARK(BM_FindParamUnorderedMap)->RangeMultiplier(2)->Range(8, 128);
BENCHMARK(BM_GetVariant);
BENCHMARK(BM_GetVariantStdMap);
